#pragma once

#include "bets/ChipStream.h"
#include "core/Progress.h"
#include "core/Status.h"
#include "filters/FilterFactory.h"
#include "filters/FilterRun.h"

#include <memory>
#include <string>
#include <vector>

namespace qdg {

// One entry of a batch list: a project (or, one level up, a batch file) and
// whether it takes part in the batch tolerance.
struct TFltProjectSet {
    std::string FileName;
    bool Ticked = false;
};
using TArrFltProject = std::vector<TFltProjectSet>;

// A batch list as its ".zcb"/".zbb" file holds it: the batch tolerance (off:
// 0 and 0) and the entries in order.
struct TBatchList {
    bool TolOn = false;
    std::int32_t TolMin = 0, TolMax = 0;
    TArrFltProject Projects;

    // NotFound when the file does not exist; refused (the damaged-file
    // message naming the line) when its tolerance line is not "E|min-max"
    // with 0 <= min <= max. Relative entries are read against the list's folder.
    static TStatus Load(const std::string& fileName, TBatchList& out, TFileSystem& fs = TFileSystem::Real());
    // "E|min-max" when the tolerance is on, then "@1 <tick> --- --- <path>" per entry.
    TStatus Save(const std::string& fileName, TFileSystem& fs = TFileSystem::Real()) const;
    // A bet removed by `c` entries, `untickedRemoved` telling whether an
    // unticked one was among them: removed?
    bool Removes(int c, bool untickedRemoved) const { return untickedRemoved || c > TolMax || c < TolMin; }
};

// The judges of a batch run: one per entry of the list (a project's chain or
// a batch file's set), each saying whether it removes a bet. A file named by
// many entries (or by several batch files) is read and prepared once.
class TBatchRun {
public:
    // `ofBatches`: the entries are batch files ("批量批量方案过滤"), else projects.
    TBatchRun(TBatchList list, bool ofBatches, TFilterEnv env = {}, TFilterData data = {});
    ~TBatchRun();
    TBatchRun(const TBatchRun&) = delete;
    TBatchRun& operator=(const TBatchRun&) = delete;
    // Loads and prepares every entry; false with Error naming the first that
    // cannot be used and why ("方案文件不存在…", "过滤条件设置错误…" with the
    // filter's reason, a folder, a file of the wrong kind).
    [[nodiscard]] bool Prepare();
    const std::string& Error() const { return error_; }
    const TBatchList& List() const { return list_; }
    std::size_t Count() const { return list_.Projects.size(); }
    // How many distinct project files were prepared.
    std::size_t PreparedChains() const;
    // Whether entry i removes the bet.
    bool EntryRemoves(std::size_t i, const TCurBet& bet) const;
    // The batch decision, stopping at the first entry that decides removal;
    // `count` gets the number of entries that removed the bet.
    bool Removes(const TCurBet& bet, int* count = nullptr) const;

    // Splits `stream` (compound records expanded) into the bets kept (left in
    // `stream`) and those removed (written to `removed`), a chunk at a time as
    // the filter run does; on a cancel or a failure `stream` is put back and
    // `removed` emptied. The result text is the filter run's.
    using TResult = TFilterRunResult;
    TResult Split(TChipStream& stream, TChipStream& removed, TProgress* progress = nullptr) const;

    // "批量方案过滤校验" / "批量批量方案过滤校验": a row per bet (compound
    // records expanded) with a column per entry (× removes, √ keeps), the
    // count and the verdict; for projects only the removed bets unless
    // `showAll`, for batch files every bet and a footer of each set's counts.
    // Written to `reportFile` (GB18030) as it is produced; a cancel writes nothing.
    TStatus WriteReport(TChipStream& bets, bool showAll, const std::string& reportFile,
                        TProgress* progress = nullptr) const;
    bool OfBatches() const { return ofBatches_; }

private:
    struct TSet;
    struct TCache;
    TBatchList list_;
    bool ofBatches_;
    TFilterEnv env_;
    TFilterData data_;
    std::unique_ptr<TCache> cache_;
    std::vector<std::shared_ptr<const TFilterFactory>> projects_;
    std::vector<std::shared_ptr<const TSet>> batches_;
    std::string error_;
};

inline constexpr const char* kBatchNoBets = "对不起，投注结果为空，请先进行投注操作！";
inline constexpr const char* kBatchNoFiles = "对不起，请选择添加方案文件后再进行批量过滤！";
inline constexpr const char* kBatchMissingFile = "方案文件不存在，请检查或删除后重试！\r\n";
inline constexpr const char* kBatchCancelled = "批量过滤操作被取消！";

} // namespace qdg
