#pragma once

#include "bets/ChipStream.h"
#include "core/Progress.h"
#include "filters/FilterFactory.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qdg {

inline constexpr const char* kRunNoBets = "对不起，请先进行投注操作！";
inline constexpr const char* kRunNoFilters = "对不起，请先设置过滤条件！";
inline constexpr const char* kRunPrepareFailed = "过滤条件设置错误，过滤操作被取消！";
inline constexpr const char* kRunCancelled = "过滤操作被取消！";

// From this many records on, a run builds the verdict of all 65536 bets
// column-wise and looks each record up; below it, judging bet by bet costs
// less (bench_filters, SplitCrossover: a chain of the common filter and six
// group filters splits 4096 records in about 0.23 ms either way).
inline constexpr std::int64_t kWholeSetMinRecords = 4096;

inline constexpr const char* kRunWriteFailed = "对不起，过滤结果保存失败，投注结果未改变！";
// Added when putting the bets back after a failure or a cancel failed too.
inline constexpr const char* kRunNotRestored = "\r\n而且原投注结果未能恢复，请从方案重新投注：";

struct TFilterRunResult {
    std::string Text;       // the result text shown to the user
    TStatus Status;         // a failure to write the results (the bets are put back)
    bool Completed = false; // the split ran to the end
    bool Cancelled = false;
    std::int64_t Kept = 0;
    std::int64_t Removed = 0;
};

// The filter run: checks, prepares the chain (failures put to `ask`), then
// splits `stream` into the bets the chain keeps (left in `stream`) and those it
// removes (written to `removed`, emptied first). `beforeText` is the bet count
// the user saw before the run. A cancelled run puts `stream` back exactly as it
// was and leaves `removed` empty; so does a run whose results could not be
// written (Status says why, Text is kRunWriteFailed and the reason).
TFilterRunResult RunFilter(TChipStream& stream, TFilterFactory& factory, TChipStream& removed,
                           const std::string& beforeText, TProgress* progress = nullptr,
                           const TAskContinue& ask = nullptr);

// How the split judges: by the number of records, or forced either way.
enum class TSplitPath { Auto, PerBet, WholeSet };

// The split alone, on a prepared chain. Both paths (bet by bet, and the
// verdict table, chosen from kWholeSetMinRecords records on) give the same streams.
TFilterRunResult SplitStream(TChipStream& stream, const TFilterFactory& factory, TChipStream& removed,
                             const std::string& beforeText, TProgress* progress = nullptr,
                             TSplitPath path = TSplitPath::Auto);

// What a split asks of each bet: a prepared chain (which may judge the whole
// set at once), or else any function saying whether it removes the bet.
struct TBetJudge {
    const TFilterFactory* Chain = nullptr;
    std::function<bool(const TCurBet&)> Removes;
    std::string Info; // the progress line
};
TFilterRunResult SplitStream(TChipStream& stream, const TBetJudge& judge, TChipStream& removed,
                             const std::string& beforeText, TProgress* progress = nullptr,
                             TSplitPath path = TSplitPath::Auto);

// The run from a stream to files, for the command line: the bets of `input`
// (left as they are) are judged, each distinct bet once, and written straight
// to `keptFile` and, unless it is empty, `removedFile`, in the forms their
// extensions say (".txt" compact lines, else a bet stream). Each file is
// written beside its target and renamed over it only when every file is whole,
// the removed file first, so that a new kept file always has its removed file
// beside it; a cancel or a failure leaves both as they were.
TFilterRunResult FilterToFiles(TChipStream& input, const TBetJudge& judge, const std::string& keptFile,
                               const std::string& removedFile, const std::string& beforeText, TFileSystem& fs,
                               TProgress* progress = nullptr);

// RunFilter's checks and preparation, then FilterToFiles.
TFilterRunResult RunFilterToFiles(TChipStream& input, TFilterFactory& factory, const std::string& keptFile,
                                  const std::string& removedFile, const std::string& beforeText, TFileSystem& fs,
                                  TProgress* progress = nullptr, const TAskContinue& ask = nullptr);

// How often each single bet occurs in `stream` (compound records expanded):
// `occurs` gets kSingleBetCount counts; `odd` counts records that are no
// single bet (a damaged file), which no index holds.
TStatus CountSingleBets(TChipStream& stream, std::vector<std::uint32_t>& occurs, std::int64_t& odd);
// The bet indices that occur at least once, for JudgeAll.
TNeededIndices NeededOf(const std::vector<std::uint32_t>& occurs);
// The single bet of an index (the record SingleBetIndices reads as it).
TBinChip ChipOfIndex(std::uint32_t index);

// The question PrepareAll puts to its `ask` as a statement: "… 过滤条件设置错误",
// then the filter's own reason when it gave one.
std::string UnpreparedStatement(const std::string& question);

// "过滤前为：… 注。" and "过滤后为：… 注。" with the reminder that fits the count.
std::string FilterResultText(const std::string& beforeText, std::int64_t after);

} // namespace qdg
