#include "project/BatchFilter.h"

#include "bets/Chip.h"
#include "core/ChipExpand.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"
#include "filters/FilterRun.h"
#include "filters/FilterValidation.h"
#include "project/Project.h"

namespace qdg {

namespace {

constexpr const char* kPrepareFailed = "过滤条件设置错误，过滤操作被取消！\r\n";

// Loads a project's filter chain into a fresh factory and prepares it.
std::unique_ptr<TFilterFactory> LoadChain(const std::string& file, const TFilterEnv& env, const TFilterData& data) {
    auto chain = std::make_unique<TFilterFactory>(env);
    chain->Data = data;
    if (!TProject::LoadFilterSet(file, *chain) || !chain->PrepareAll()) return nullptr;
    return chain;
}

} // namespace

bool TBatchList::Load(const std::string& fileName, TBatchList& out, TFileSystem& fs) {
    std::string bytes;
    if (!fs.ReadAll(fileName, bytes)) return false;
    out = {};
    std::vector<std::string> lines = SplitLines(FileBytesToUtf8(bytes));
    if (!lines.empty() && TFilter::ParseTolLine(lines.front(), 'e', out.TolMin, out.TolMax)) {
        out.TolOn = true;
        lines.erase(lines.begin());
    }
    for (const std::string& line : lines) {
        if (TrimView(line).empty()) continue;
        TFltProjectSet entry;
        if (line.size() > 13 && line[0] == '@') {
            entry = {Trim(std::string_view(line).substr(13)), line[3] == '1'};
        } else if (line.size() > 5 && line[0] == '&') {
            entry = {Trim(std::string_view(line).substr(5)), line[3] == '1'};
        } else {
            entry = {Trim(line), false};
        }
        out.Projects.push_back(std::move(entry));
    }
    return true;
}

TStatus TBatchList::Save(const std::string& fileName, TFileSystem& fs) const {
    std::string text;
    if (TolOn) text += "E|" + std::to_string(TolMin) + "-" + std::to_string(TolMax) + "\r\n";
    for (const TFltProjectSet& p : Projects)
        text += std::string("@1 ") + (p.Ticked ? "1" : "0") + " --- --- " + p.FileName + "\r\n";
    return fs.WriteAtomic(fileName, Utf8ToGb(text));
}

bool TBatchFltFactory::LoadBatchFile(const std::string& fileName) {
    factories_.clear();
    return TBatchList::Load(fileName, List);
}

bool TBatchFltFactory::PrepareAll() {
    factories_.clear();
    for (const TFltProjectSet& p : List.Projects) {
        std::unique_ptr<TFilterFactory> chain = LoadChain(p.FileName, env_, data_);
        if (!chain) {
            ErrorText += "过滤条件设置错误，批量过滤操作被取消！\r\n" + p.FileName;
            factories_.clear();
            return false;
        }
        factories_.push_back(std::move(chain));
    }
    return true;
}

bool TBatchFltFactory::JudgeBet(const TCurBet& bet) const {
    int c = 0;
    for (std::size_t i = 0; i < factories_.size(); ++i) {
        if (!factories_[i]->JudgeBet(bet)) continue;
        ++c;
        if (!List.Projects[i].Ticked || c > List.TolMax) return true;
    }
    return c < List.TolMin || c > List.TolMax;
}

TBatchRun::TBatchRun(TBatchList list, bool ofBatches, TFilterEnv env, TFilterData data)
    : list_(std::move(list)), ofBatches_(ofBatches), env_(std::move(env)), data_(data) {
    if (!list_.TolOn) list_.TolMin = list_.TolMax = 0;
}

bool TBatchRun::Prepare() {
    projects_.clear();
    batches_.clear();
    if (list_.Projects.empty()) {
        error_ = kBatchNoFiles;
        return false;
    }
    for (const TFltProjectSet& p : list_.Projects)
        if (!TFileSystem::Real().Exists(p.FileName)) {
            error_ = kBatchMissingFile + p.FileName;
            return false;
        }
    for (const TFltProjectSet& p : list_.Projects) {
        if (ofBatches_) {
            auto set = std::make_unique<TBatchFltFactory>(env_, data_);
            if (!set->LoadBatchFile(p.FileName) || !set->PrepareAll()) {
                error_ = kPrepareFailed + p.FileName;
                if (!set->ErrorText.empty()) error_ += "\r\n" + set->ErrorText;
                return false;
            }
            batches_.push_back(std::move(set));
        } else {
            std::unique_ptr<TFilterFactory> chain = LoadChain(p.FileName, env_, data_);
            if (!chain) {
                error_ = kPrepareFailed + p.FileName;
                return false;
            }
            projects_.push_back(std::move(chain));
        }
    }
    return true;
}

bool TBatchRun::EntryRemoves(std::size_t i, const TCurBet& bet) const {
    return ofBatches_ ? batches_[i]->JudgeBet(bet) : projects_[i]->JudgeBet(bet);
}

bool TBatchRun::Removes(const TCurBet& bet, int* count) const {
    int c = 0;
    bool decided = false;
    for (std::size_t i = 0; i < Count() && !decided; ++i) {
        if (!EntryRemoves(i, bet)) continue;
        ++c;
        decided = !list_.Projects[i].Ticked || c > list_.TolMax;
    }
    if (count) *count = c;
    return decided || list_.Removes(c, false);
}

TBatchRun::TResult TBatchRun::Split(TChipStream& stream, TChipStream& removed, TProgress* progress) const {
    TResult r;
    if (progress) {
        progress->SetInfo(ofBatches_ ? "正在进行批量批量过滤处理，请稍等 ..." : "正在进行批量过滤处理，请稍等 ...");
        progress->SetMax(stream.ChipTotal());
        progress->SetPos(0);
    }
    TArrBinChipF keptBets, removedBets;
    std::int64_t k = 0;
    TStatus st = stream.ForEachChunk([&](const TBinChip* records, std::size_t count) -> TStatus {
        for (std::size_t i = 0; i < count && !r.Cancelled; ++i)
            ForEachExpanded(records[i], 8, [&](const TBinChip& single) {
                if (r.Cancelled) return;
                if (progress && ++k % 500 == 0) {
                    progress->SetPos(k);
                    r.Cancelled = progress->Cancelled();
                }
                TCurBet bet;
                bet.Set(single);
                (Removes(bet) ? removedBets : keptBets).push_back(single);
            });
        return {};
    });
    if (progress) progress->SetPos(progress->GetPos(), true);
    if (r.Cancelled) {
        r.Text = kBatchCancelled;
        return r;
    }
    if (!st) {
        r.Text = st.Message();
        return r;
    }
    // Both sets change together, once every bet is judged.
    const std::string before = std::to_string(keptBets.size() + removedBets.size());
    TStatus written = removed.WriteAll(removedBets, static_cast<std::int64_t>(removedBets.size()));
    if (written) written = stream.WriteAll(keptBets, static_cast<std::int64_t>(keptBets.size()));
    if (!written) {
        r.Text = std::string(kMsgSaveFailed) + " (" + written.Message() + ")";
        return r;
    }
    r.Completed = true;
    r.Kept = static_cast<std::int64_t>(keptBets.size());
    r.Removed = static_cast<std::int64_t>(removedBets.size());
    r.Text = FilterResultText(before, r.Kept);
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
    const std::string head =
        "<head><title>Quadrigo批量批量方案过滤校验结果</title><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=gb2312\"><STYLE type=text/css>BODY {FONT-SIZE: 12px; COLOR: #666666; "
        "FONT-FAMILY: 宋体}TD {FONT-SIZE: 12px; COLOR: #666666; FONT-FAMILY: 宋体}Title {FONT-SIZE: 16px; COLOR: "
        "#666666; FONT-FAMILY: 宋体}.input {color: #000000; background-color: #ffffff; border: 1 solid "
        "#000000}</STYLE></head><body text=\"#000000\" leftmargin=\"5\" topmargin=\"5\"><table border=\"1\" "
        "cellspacing=\"0\" cellpadding=\"4\" align=\"center\" style=\"BORDER-COLLAPSE: collapse\" "
        "bordercolor=#669999>" +
        header;
    const auto row = [&](const TCurBet& bet) {
        std::string line = "<tr align=\"center\"><td nowrap>" + std::string(bet.TextView()) + "</td>";
        int c = 0;
        for (std::size_t e = 0; e < Count(); ++e) {
            const bool removes = EntryRemoves(e, bet);
            c += removes;
            (removes ? removedBy : keptBy)[e] += 1;
            line += removes ? "<td><font color=red>×</font></td>" : "<td><font color=blue>√</font></td>";
        }
        return line + "<td>" + std::to_string(c) + "</td>" +
               (c < list_.TolMin || c > list_.TolMax ? "<td><font color=red>滤除</font></td>"
                                                     : "<td><font color=blue>保留</font></td>") +
               "</tr>\r\n";
    };
    const auto tail = [&] {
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
