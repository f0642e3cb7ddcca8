/*
 * Loads and saves batch lists and runs them as one filter. A list is an optional tolerance line
 * "E|min-max" followed by one entry per line naming a project file, or in a batch of batches a
 * batch file, each with a tick. TBatchRun::Prepare builds every entry's prepared chain, or set of
 * chains, through a per-run cache keyed by resolved path, so each distinct file is loaded once.
 * Removes counts how many entries remove a bet and applies the ticks and the tolerance; Split and
 * WriteReport drive that judgement over a bet stream.
 */
#include "project/BatchFilter.h"

#include "bets/Chip.h"
#include "core/ChipExpand.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"
#include "filters/FilterRun.h"
#include "filters/FilterValidation.h"
#include "project/Project.h"

#include <filesystem>
#include <map>

namespace qdg {

namespace {

// The start of the message when a chain's conditions fail to prepare; the file name follows it.
constexpr const char* kPrepareFailed = "过滤条件设置错误，过滤操作被取消！\r\n";

// Only ASCII letters are lowered: ".ZCP" gives ".zcp".
std::string LowerExtension(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// The key a file is shared under: its path with links and ".." resolved.
std::string FileKey(const std::string& file) {
    // When the path cannot be resolved it is used as given, so two spellings of one file are then
    // loaded twice.
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(file, ec);
    return ec ? file : p.string();
}

} // namespace

TStatus TBatchList::Load(const std::string& fileName, TBatchList& out, TFileSystem& fs) {
    std::string bytes;
    if (TStatus st = fs.ReadAll(fileName, bytes); !st) return st;
    TBatchList list;
    std::vector<std::string> lines = SplitLines(FileBytesToUtf8(bytes));
    const auto damaged = [&fileName](const std::string& why) {
        return TStatus::Format(std::string(kOpenFailed) + "\r\n" + fileName + "\r\n" + why);
    };
    // The first line is a tolerance line when, trimmed, it starts with 'E' or 'e' followed by '|',
    // as in "E|1-3".
    if (!lines.empty() && TrimView(lines.front()).size() >= 2 && TrimView(lines.front())[1] == '|' &&
        (TrimView(lines.front())[0] == 'E' || TrimView(lines.front())[0] == 'e')) {
        const std::string_view tol = TrimView(lines.front());
        // A tolerance line that does not parse refuses the whole list.
        if (!TFilter::ParseTolRange(tol, 'e', list.TolMin, list.TolMax))
            return damaged("批量容错“" + std::string(tol) + "”应写作“E|最小值-最大值”");
        list.TolOn = true;
        // Removed so the loop below sees entries only.
        lines.erase(lines.begin());
    }
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    for (const std::string& line : lines) {
        if (TrimView(line).empty()) continue;
        TFltProjectSet entry;
        // The '@' form Save writes, "@1 1 --- --- name", has the tick at position 3 and the name
        // from 13; the '&' form has the tick at 3 and the name from 5. A marked line too short for
        // a name is taken whole as an unticked file name.
        if (line.size() > 13 && line[0] == '@') {
            entry = {Trim(std::string_view(line).substr(13)), line[3] == '1'};
        } else if (line.size() > 5 && line[0] == '&') {
            entry = {Trim(std::string_view(line).substr(5)), line[3] == '1'};
        } else {
            entry = {Trim(line), false};
        }
        if (entry.FileName.empty()) return damaged("条目“" + line + "”没有文件名");
        // A name that does not decode would be saved as another name.
        if (!IsValidUtf8(entry.FileName) || entry.FileName.find("\xEF\xBF\xBD") != std::string::npos)
            return damaged("条目中有无法识别的字符");
        // An entry written relative to the list means the list's folder, not the current one.
        if (std::filesystem::path(entry.FileName).is_relative() && !folder.empty())
            entry.FileName = (folder / entry.FileName).string();
        list.Projects.push_back(std::move(entry));
    }
    // out is assigned only on success, so a failed load leaves it as it was.
    out = std::move(list);
    return {};
}

TStatus TBatchList::Save(const std::string& fileName, TFileSystem& fs) const {
    std::string text;
    // The tolerance line is written only when on, in the form Load reads back.
    if (TolOn) text += "E|" + std::to_string(TolMin) + "-" + std::to_string(TolMax) + "\r\n";
    for (const TFltProjectSet& p : Projects)
        text += std::string("@1 ") + (p.Ticked ? "1" : "0") + " --- --- " + p.FileName + "\r\n";
    // The text goes out in the GB encoding and replaces the file in one atomic write.
    return fs.WriteAtomic(fileName, Utf8ToGb(text));
}

// One batch file used as a filter: its entries' chains, judged with the batch rule.
struct TBatchRun::TSet {
    TBatchList List;
    std::vector<std::shared_ptr<const TFilterFactory>> Chains;

    // Counts the chains that remove the bet. An unticked entry that removes it, or a count above
    // TolMax, removes it at once; otherwise it is removed when the count falls outside
    // TolMin..TolMax. With bounds 0..1 and all entries ticked, one removing chain keeps the bet
    // and a second removes it.
    bool Removes(const TCurBet& bet) const {
        int c = 0;
        for (std::size_t i = 0; i < Chains.size(); ++i) {
            if (!Chains[i]->JudgeBet(bet)) continue;
            ++c;
            if (!List.Projects[i].Ticked || c > List.TolMax) return true;
        }
        return c < List.TolMin || c > List.TolMax;
    }
};

// Prepared chains and sets by file, so that memory grows with the distinct
// files, not with the entries naming them.
struct TBatchRun::TCache {
    // Env and Data are copied into each chain made below.
    TFilterEnv Env;
    TFilterData Data;
    std::map<std::string, std::shared_ptr<const TFilterFactory>> Chains;
    std::map<std::string, std::shared_ptr<const TSet>> Sets;

    TStatus Chain(const std::string& file, std::shared_ptr<const TFilterFactory>& out) {
        const std::string key = FileKey(file);
        if (auto found = Chains.find(key); found != Chains.end()) {
            out = found->second;
            return {};
        }
        const std::string ext = LowerExtension(file);
        // Batch files are refused as entries of a project list.
        if (ext == ".zcb" || ext == ".zbb")
            return TStatus::Format("“" + file + "”是批量文件：批量方案列表只能包含方案文件（.zcp）");
        auto chain = std::make_shared<TFilterFactory>(Env);
        chain->Data = Data;
        if (TStatus st = TProject::LoadFilterSet(file, *chain); !st) return st;
        std::string unprepared;
        // The callback records the message for the statement that failed to prepare and answers
        // false.
        if (!chain->PrepareAll([&unprepared](const std::string& q) {
                unprepared = UnpreparedStatement(q);
                return false;
            }))
            return TStatus::Format(kPrepareFailed + file + (unprepared.empty() ? "" : "\r\n" + unprepared));
        // Only a prepared chain is cached; a failure caches nothing, and the whole Prepare then
        // fails.
        Chains.emplace(key, chain);
        out = std::move(chain);
        return {};
    }

    TStatus Set(const std::string& file, std::shared_ptr<const TSet>& out) {
        const std::string key = FileKey(file);
        if (auto found = Sets.find(key); found != Sets.end()) {
            out = found->second;
            return {};
        }
        std::error_code ec;
        if (std::filesystem::is_directory(file, ec)) return TStatus::Format("“" + file + "”是文件夹，不是批量文件");
        if (LowerExtension(file) != ".zcb")
            return TStatus::Format("“" + file + "”不是批量方案文件（.zcb）：批量批量列表只能包含批量方案文件");
        auto set = std::make_shared<TSet>();
        if (TStatus st = TBatchList::Load(file, set->List); !st) return st;
        if (set->List.Projects.empty()) return TStatus::Format("批量方案文件中没有方案：" + file);
        // Without a tolerance line both bounds are 0, so the first entry that removes a bet
        // removes it (1 > 0).
        if (!set->List.TolOn) set->List.TolMin = set->List.TolMax = 0;
        for (const TFltProjectSet& p : set->List.Projects) {
            std::shared_ptr<const TFilterFactory> chain;
            // Chains come from the shared cache, so a project file named in several sets is
            // prepared once.
            if (TStatus st = Chain(p.FileName, chain); !st)
                return TStatus::Format(st.Message() + "\r\n（批量方案文件 " + file + "）");
            set->Chains.push_back(std::move(chain));
        }
        Sets.emplace(key, set);
        out = std::move(set);
        return {};
    }
};

TBatchRun::TBatchRun(TBatchList list, bool ofBatches, TFilterEnv env, TFilterData data)
    : list_(std::move(list)), ofBatches_(ofBatches), env_(std::move(env)), data_(data) {
    // The run's own list follows the same rule: no tolerance means bounds 0..0.
    if (!list_.TolOn) list_.TolMin = list_.TolMax = 0;
}

TBatchRun::~TBatchRun() = default;

bool TBatchRun::Prepare() {
    projects_.clear();
    batches_.clear();
    // A fresh cache on every Prepare, so files changed since the last run are read again.
    cache_ = std::make_unique<TCache>();
    cache_->Env = env_;
    cache_->Data = data_;
    error_.clear();
    if (list_.Projects.empty()) {
        error_ = kBatchNoFiles;
        return false;
    }
    // Every entry is checked for existence before any file is loaded, so a missing one is reported
    // before slow preparation starts.
    for (const TFltProjectSet& p : list_.Projects)
        if (!TFileSystem::Real().Exists(p.FileName)) {
            error_ = kBatchMissingFile + p.FileName;
            return false;
        }
    for (const TFltProjectSet& p : list_.Projects) {
        TStatus st;
        if (ofBatches_) {
            std::shared_ptr<const TSet> set;
            st = cache_->Set(p.FileName, set);
            if (st) batches_.push_back(std::move(set));
        } else {
            std::shared_ptr<const TFilterFactory> chain;
            st = cache_->Chain(p.FileName, chain);
            if (st) projects_.push_back(std::move(chain));
        }
        // A failure empties both lists, so no partly prepared run is left behind.
        if (!st) {
            error_ = st.Message();
            projects_.clear();
            batches_.clear();
            return false;
        }
    }
    return true;
}

std::size_t TBatchRun::PreparedChains() const {
    // The number of distinct project files prepared; zero before the first Prepare.
    return cache_ ? cache_->Chains.size() : 0;
}

bool TBatchRun::EntryRemoves(std::size_t i, const TCurBet& bet) const {
    // i indexes the prepared list that matches ofBatches_, in the order of list_.Projects.
    return ofBatches_ ? batches_[i]->Removes(bet) : projects_[i]->JudgeBet(bet);
}

bool TBatchRun::Removes(const TCurBet& bet, int* count) const {
    int c = 0;
    bool decided = false;
    for (std::size_t i = 0; i < Count() && !decided; ++i) {
        if (!EntryRemoves(i, bet)) continue;
        ++c;
        // The loop stops as soon as an unticked entry removes the bet or the count passes TolMax;
        // count then holds the removers seen so far.
        decided = !list_.Projects[i].Ticked || c > list_.TolMax;
    }
    if (count) *count = c;
    // Without an early decision, the list's Removes decides from the count.
    return decided || list_.Removes(c, false);
}

TBatchRun::TResult TBatchRun::Split(TChipStream& stream, TChipStream& removed, TProgress* progress) const {
    // Removes is the per-bet judgement, and the progress text names which kind of batch is
    // running.
    const TBetJudge judge{nullptr, [this](const TCurBet& bet) { return Removes(bet); },
                          ofBatches_ ? "正在进行批量批量过滤处理，请稍等 ..." : "正在进行批量过滤处理，请稍等 ..."};
    TResult r = SplitStream(stream, judge, removed, std::to_string(stream.ChipTotal()), progress, TSplitPath::PerBet);
    // A cancelled split reports the batch cancellation message in place of its own text.
    if (r.Cancelled) r.Text = kBatchCancelled;
    return r;
}

TStatus TBatchRun::WriteReport(TChipStream& bets, bool showAll, const std::string& reportFile,
                               TProgress* progress) const {
    if (!ofBatches_) {
        TFilterValidation::TColumnReport report;
        report.Title = "Quadrigo批量方案过滤校验结果";
        report.ColumnPrefix = "方案";
        report.Columns = Count();
        report.Removes = [this](std::size_t e, const TCurBet& bet) { return EntryRemoves(e, bet); };
        // unticked is true when any unticked entry removed the bet; the list's Removes then
        // decides with the count.
        report.Decide = [this](int c, const std::vector<bool>& removedBy) {
            bool unticked = false;
            for (std::size_t e = 0; e < removedBy.size(); ++e)
                unticked = unticked || (removedBy[e] && !list_.Projects[e].Ticked);
            return list_.Removes(c, unticked);
        };
        return TFilterValidation::WriteColumnReport(bets, report, showAll, reportFile, progress);
    }
    // Batch files: every bet, and a footer of what each set removed and kept.
    std::string header = "<tr align=\"center\" bgcolor=\"#C0C0C0\"><td height=\"25\" nowrap>被校验投注</td>";
    for (std::size_t k = 1; k <= Count(); ++k)
        header += "<td width=\"40\">方案" + std::to_string(k) + "</td>";
    header += "<td width=\"40\">容错</td><td width=\"40\">判定</td></tr>";
    std::vector<std::int64_t> removedBy(Count(), 0), keptBy(Count(), 0);
    const std::string bareHead =
        "<head><title>Quadrigo批量批量方案过滤校验结果</title><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=gb2312\"><STYLE type=text/css>BODY {FONT-SIZE: 12px; COLOR: #666666; "
        "FONT-FAMILY: 宋体}TD {FONT-SIZE: 12px; COLOR: #666666; FONT-FAMILY: 宋体}Title {FONT-SIZE: 16px; COLOR: "
        "#666666; FONT-FAMILY: 宋体}.input {color: #000000; background-color: #ffffff; border: 1 solid "
        "#000000}</STYLE></head><body text=\"#000000\" leftmargin=\"5\" topmargin=\"5\"><table border=\"1\" "
        "cellspacing=\"0\" cellpadding=\"4\" align=\"center\" style=\"BORDER-COLLAPSE: collapse\" "
        "bordercolor=#669999>" +
        header;
    // WithPagePolicy is applied to the finished page head before any row is written.
    const std::string head = WithPagePolicy(bareHead);
    const auto row = [&](const TCurBet& bet) {
        std::string line = "<tr align=\"center\"><td nowrap>" + std::string(bet.TextView()) + "</td>";
        int c = 0;
        for (std::size_t e = 0; e < Count(); ++e) {
            const bool removes = EntryRemoves(e, bet);
            // Every entry is evaluated, with no early stop, so each column's totals count all
            // bets.
            c += removes;
            (removes ? removedBy : keptBy)[e] += 1;
            line += removes ? "<td><font color=red>×</font></td>" : "<td><font color=blue>√</font></td>";
        }
        // The verdict column compares the count with TolMin..TolMax alone.
        return line + "<td>" + std::to_string(c) + "</td>" +
               (c < list_.TolMin || c > list_.TolMax ? "<td><font color=red>滤除</font></td>"
                                                     : "<td><font color=blue>保留</font></td>") +
               "</tr>\r\n";
    };
    const auto tail = [&] {
        // The footer repeats the header, then each set's removed and kept totals.
        std::string footer = header + "<tr align=\"center\"><td>过滤注数</td>";
        for (std::int64_t n : removedBy)
            footer += "<td>" + std::to_string(n) + "</td>";
        footer += "<td colspan=2>过滤注数</td></tr><tr align=\"center\"><td>保留注数</td>";
        for (std::int64_t n : keptBy)
            footer += "<td>" + std::to_string(n) + "</td>";
        return footer + "<td colspan=2>保留注数</td></tr></table></body></html>";
    };
    return TFilterValidation::WriteBetReport(bets, head, row, tail, reportFile, progress, kBatchCancelled);
}

} // namespace qdg
