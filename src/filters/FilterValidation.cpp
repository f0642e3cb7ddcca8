/*
 * Builds the filter-validation reports. For each single bet of a stream, every filter of a chain
 * is asked to explain its judgement, and the answer becomes HTML rows, tab-separated text, or a
 * ×/√ column table for batch judges. WriteBetReport is the shared frame for the per-bet reports:
 * it writes the head, then one row per expanded bet, then the tail, through an atomic writer in
 * pieces of about a megabyte, converted from UTF-8. It updates progress and checks for a cancel
 * every 500 bets. The history part walks the drawn issues and prepares the issue-dependent filters
 * again for each one before judging its draw. It then restores the chain's own issue; History
 * gathers marks and totals, and HistoryHtml renders them.
 */
#include "filters/FilterValidation.h"

#include "bets/ChipStream.h"
#include "core/ChipExpand.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "filters/FilterKinds.h"

#include <algorithm>

namespace qdg {

namespace {

// The shared page prelude (charset, styles, end of head, start of body); DetailHead and
// HistoryHtml each write their own title before it.
constexpr const char* kStyle =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><STYLE type=text/css>BODY {FONT-SIZE: "
    "12px; COLOR: #666666; FONT-FAMILY: 宋体}TD {FONT-SIZE: 12px; COLOR: #666666; FONT-FAMILY: 宋体}</STYLE></head>"
    "<body text=\"#000000\" leftmargin=\"5\" topmargin=\"5\">";
// Each bet block of the detail report opens this same 590-wide table, so the header and every
// block are separate tables whose columns line up.
constexpr const char* kTable = "<table border=\"1\" width=\"590\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\" "
                               "style=\"BORDER-COLLAPSE: collapse\" bordercolor=#669999>";
// Opens each row of a block after its first; the first row is opened by the bet cell in BetBlock.
constexpr const char* kRow = "<tr align=\"center\">";

// The header table is closed at once; every bet block that follows is a table of its own.
std::string DetailHead() {
    std::string head = "<head><title>Quadrigo过滤校验结果</title>";
    head += kStyle;
    head += "\r\n";
    head += kTable;
    head +=
        "<tr align=\"center\" bgcolor=\"#C0C0C0\"><td width=\"100\" height=\"25\">被校验投注</td><td "
        "width=\"80\">过滤名称</td><td width=\"210\">过滤条件</td><td width=\"60\">校验结果</td><td "
        "width=\"40\">判定</td><td width=\"30\">本容</td><td width=\"30\">超容</td><td width=\"40\">总容错</td></tr>"
        "</table>\r\n";
    return WithPagePolicy(head);
}

// State 0 is blue, 1 is red, and any other value falls to the last text, the same mapping BetText
// spells out inline.
const char* Verdict(int state) {
    return state == 0   ? "<font color=\"blue\">对</font>"
           : state == 1 ? "<font color=\"red\">错</font>"
                        : "<font color=\"red\">超错</font>";
}

} // namespace

// One TDebugResult is handed to each filter in turn and copied out only when it then holds
// condition items or a note, so filters that add neither appear in no report.
std::vector<TDebugResult> TFilterValidation::Explained(const TCurBet& bet, const TFilterFactory& chain, bool showAll) {
    std::vector<TDebugResult> out;
    TDebugResult d;
    for (int f = 0; f < chain.Count(); ++f) {
        chain.Item(f)->ExplainJudge(bet, showAll, d);
        if (!d.Items.empty() || !d.Note.empty()) out.push_back(d);
    }
    return out;
}

// Each explained filter gives a header line with its counts, then one line per condition; a filter
// with no conditions gives its note instead, with CRLFs turned to spaces so the note stays on one
// line.
std::string TFilterValidation::BetText(const TCurBet& bet, const TFilterFactory& chain, bool showAll) {
    std::string text;
    for (const TDebugResult& d : Explained(bet, chain, showAll)) {
        text += std::string(bet.TextView()) + "\t" + d.FilterName + "\t" + std::to_string(d.BaseErrors) + "\t" +
                std::to_string(d.SuperErrors) + "\t" + std::to_string(d.Outcome) + "\n";
        for (const TOneDebugResult& item : d.Items)
            text += "\t" + item.Condition + "\t" + item.Value + "\t" +
                    (item.State == 0   ? "对"
                     : item.State == 1 ? "错"
                                       : "超错") +
                    "\n";
        if (d.Items.empty()) text += "\t" + ReplaceAll(d.Note, "\r\n", " ") + "\n";
    }
    return text;
}

// Rows are gathered first because the bet cell needs the total row count r as its rowspan, and r
// is known only after every filter is seen.
std::string TFilterValidation::BetBlock(const TCurBet& bet, const TFilterFactory& chain, bool showAll) {
    std::string rows;
    int r = 0;
    for (const TDebugResult& d : Explained(bet, chain, showAll)) {
        const std::size_t n = d.Items.size();
        if (n > 0) {
            if (r > 0) rows += kRow;
            // With one condition there is no rowspan attribute; with n above 1, the name and the
            // three count cells span all n condition rows.
            const std::string span = n == 1 ? std::string() : " rowspan=\"" + std::to_string(n) + "\" ";
            rows += "<td " + span + "width=\"80\">" + Xml(d.FilterName) + "</td>";
            for (std::size_t i = 0; i < n; ++i) {
                if (i > 0) rows += kRow;
                ++r;
                rows += "<td width=\"210\" height=\"20\">" + Xml(d.Items[i].Condition) + "</td><td width=\"60\">" +
                        Xml(d.Items[i].Value) + "</td><td width=\"40\">" + Verdict(d.Items[i].State) + "</td>";
                // Condition rows after the first carry only condition, value and verdict, since
                // the first row's count cells already span them.
                if (i > 0) {
                    rows += "</tr>";
                    continue;
                }
                rows += "<td " + span + "width=\"30\">" + std::to_string(d.BaseErrors) + "</td><td " + span +
                        "width=\"30\">" + std::to_string(d.SuperErrors) + "</td><td " + span + "width=\"40\">" +
                        std::to_string(d.Outcome) + "</td></tr>";
            }
        } else {
            // A note-only filter takes one row; colspan 6 covers the three condition columns and
            // the three count columns, and its CRLFs become <br>.
            if (r > 0) rows += kRow;
            ++r;
            rows += "<td width=\"80\">" + Xml(d.FilterName) + "</td><td colspan=\"6\" align=\"left\">" +
                    ReplaceAll(Xml(d.Note), "\r\n", "<br>") + "</td></tr>";
        }
    }
    // An empty result makes WriteDetailReport write nothing for this bet.
    if (r == 0) return {};
    const std::string text(bet.TextView());
    std::string block = kTable;
    // Example: a filter with two conditions and a note-only filter give r = 3, so the bet cell
    // spans three rows.
    block += r == 1 ? "<tr align=\"center\"><td width=\"100\">" + text + "</td>"
                    : "<tr align=\"center\"><td rowspan=\"" + std::to_string(r) + "\" width=\"100\">" + text + "</td>";
    block += rows;
    block += "</tr></table>";
    return block;
}

TStatus TFilterValidation::WriteBetReport(TChipStream& bets, const std::string& head,
                                          const std::function<std::string(const TCurBet&)>& row,
                                          const std::function<std::string()>& tail, const std::string& reportFile,
                                          TProgress* progress, const char* cancelText) {
    if (progress) {
        progress->SetMax(bets.ChipTotal());
        progress->SetInfo("正在进行过滤条件校验，请稍等 ...");
        progress->SetPos(0);
    }
    // k counts every expanded single bet across all chunks, not records.
    std::int64_t k = 0;
    bool cancelled = false;
    // The writer calls this source with its sink `put`. A failing put or a cancel returns a failed
    // status, which stops the write.
    const TChunkSource source = [&](const TChunkPut& put) -> TStatus {
        if (TStatus st = put(Utf8ToGb(head)); !st) return st;
        std::string chunk;
        // Holds the result of the last flush; once a flush fails, no further bet is judged and the
        // failure is returned from the chunk callback.
        TStatus written;
        // Written out every megabyte, within a record too: one compound record
        // may stand for 65,536 rows.
        TStatus st = bets.ForEachChunk([&](const TBinChip* records, std::size_t count) -> TStatus {
            for (std::size_t i = 0; i < count && !cancelled && written; ++i)
                ForEachExpanded(records[i], 8, [&](const TBinChip& single) {
                    if (cancelled || !written) return;
                    // Progress moves and the cancel is read only on every 500th bet (500, 1000,
                    // …), so a cancel takes effect within 500 bets.
                    if (++k % 500 == 0 && progress) {
                        progress->SetPos(k);
                        cancelled = progress->Cancelled();
                        if (cancelled) return;
                    }
                    TCurBet bet;
                    bet.Set(single);
                    chunk += row(bet);
                    // The buffer is flushed once it reaches 1 << 20 = 1,048,576 bytes, even in the
                    // middle of a compound record's expansion.
                    if (chunk.size() < (1 << 20)) return;
                    written = put(Utf8ToGb(chunk));
                    chunk.clear();
                });
            // The cancel status carries the caller's text, so each report names its own operation.
            if (cancelled) return TStatus::Cancelled(cancelText);
            return written;
        });
        if (!st) return st;
        // Whatever is left in the buffer is written together with the tail.
        return put(Utf8ToGb(chunk + tail()));
    };
    // With no file name the source still runs against a sink that discards everything, so the row
    // callbacks, and with them any text callback, still see every bet.
    TStatus st = reportFile.empty() ? source([](std::string_view) { return TStatus{}; })
                                    : TFileSystem::Real().WriteAtomicFrom(reportFile, source);
    if (progress) progress->SetPos(progress->GetPos(), true);
    return st;
}

TStatus TFilterValidation::WriteDetailReport(TChipStream& bets, const TFilterFactory& chain, bool showAll,
                                             const std::string& reportFile, TProgress* progress,
                                             const std::function<void(const std::string&)>& text) {
    // Each row both feeds the optional text callback and returns the HTML block plus CRLF; a bet
    // with no block adds nothing to the page.
    return WriteBetReport(
        bets, DetailHead(),
        [&](const TCurBet& bet) {
            if (text) text(BetText(bet, chain, showAll));
            std::string block = BetBlock(bet, chain, showAll);
            return block.empty() ? block : block + "\r\n";
        },
        [] { return std::string("</body></html>"); }, reportFile, progress, kCancelled);
}

TStatus TFilterValidation::WriteColumnReport(TChipStream& bets, const TColumnReport& report, bool showAll,
                                             const std::string& reportFile, TProgress* progress) {
    // The width is 64 for the bet column, 50 per judge and 100 for the verdict and count columns;
    // three judges give 314.
    const std::string table = "<table border=\"1\" width=\"" + std::to_string(64 + report.Columns * 50 + 100) +
                              "\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\" style=\"BORDER-COLLAPSE: "
                              "collapse\" bordercolor=#669999>";
    std::string head = "<head><title>" + Xml(report.Title) +
                       "</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><STYLE "
                       "type=text/css>BODY {FONT-SIZE: 12px; COLOR: #666666; FONT-FAMILY: 宋体}TD {FONT-SIZE: 12px; "
                       "COLOR: #666666; FONT-FAMILY: 宋体}Title {FONT-SIZE: 16px; COLOR: #666666; FONT-FAMILY: "
                       "宋体}.input {color: #000000; background-color: #ffffff; border: 1 solid #000000}</STYLE></head>"
                       "<body text=\"#000000\" leftmargin=\"5\" topmargin=\"5\">" +
                       table +
                       "<tr align=\"center\" bgcolor=\"#C0C0C0\"><td height=\"25\" width=\"64\">被校验投注</td>";
    for (std::size_t k = 1; k <= report.Columns; ++k)
        head += "<td width=\"50\">" + Xml(report.ColumnPrefix) + std::to_string(k) + "</td>";
    head += "<td width=\"50\">判定</td><td width=\"50\">容错</td></tr></table>\r\n";
    head = WithPagePolicy(std::move(head));
    // Allocated once and reused for every bet; the row lambda captures it by reference and refills
    // it before each Decide.
    std::vector<bool> removedBy(report.Columns);
    return WriteBetReport(
        bets, head,
        [&](const TCurBet& bet) {
            std::string cells;
            int c = 0;
            for (std::size_t col = 0; col < report.Columns; ++col) {
                removedBy[col] = report.Removes(col, bet);
                // c is the number of columns that removed the bet, the count Decide and the last
                // cell use.
                c += removedBy[col];
                cells += removedBy[col] ? "<td width=\"50\"><font color=red>×</font></td>"
                                        : "<td width=\"50\"><font color=blue>√</font></td>";
            }
            const bool out = report.Decide(c, removedBy);
            // Kept bets are left out unless showAll; an empty string writes nothing.
            if (!out && !showAll) return std::string();
            return table + "<tr align=\"center\"><td width=\"64\">" + std::string(bet.TextView()) + "</td>" + cells +
                   (out ? "<td width=\"50\"><font color=red>滤除</font></td>"
                        : "<td width=\"50\"><font color=blue>保留</font></td>") +
                   "<td width=\"50\">" + std::to_string(c) + "</td></tr></table>\r\n";
        },
        [] { return std::string("</body></html>"); }, reportFile, progress, "批量过滤操作被取消！");
}

TStatus TFilterValidation::WriteMediaBatchReport(TChipStream& bets, const TFilterFactory& chain, bool showAll,
                                                 const std::string& reportFile, TProgress* progress) {
    TColumnReport report;
    report.Title = "Quadrigo批量媒体过滤校验结果";
    report.ColumnPrefix = "媒体";
    report.Columns = static_cast<std::size_t>(chain.Count());
    // A filter's column removes the bet when Judge returns more than 0.
    report.Removes = [&chain](std::size_t col, const TCurBet& bet) {
        return chain.Item(static_cast<int>(col))->Judge(bet) > 0;
    };
    // With TotalOn, a bet is removed when its count lies outside [TotalMin, TotalMax]; with min 1
    // and max 2, counts 0 or 3 and more remove it. Otherwise any single removing filter removes
    // it.
    report.Decide = [&chain](int c, const std::vector<bool>&) {
        return chain.TotalOn ? c < chain.TotalMin || c > chain.TotalMax : c > 0;
    };
    return WriteColumnReport(bets, report, showAll, reportFile, progress);
}

bool TFilterValidation::WalkHistory(TdmLottery& db, const std::string& from, const std::string& to,
                                    TFilterFactory& chain, const TIssueVisit& visit, std::string& problem,
                                    TProgress* progress, const std::string& info) {
    std::vector<TLotIssueInfo> issues;
    if (!TLotIssue(db).GetDrawnRange(from, to, issues)) {
        problem = "对不起，读取开奖数据失败！";
        return false;
    }
    if (issues.empty()) {
        problem = "从 " + from + " 至 " + to + " 没有已开奖的期号。";
        return false;
    }
    if (progress) {
        progress->SetMax(static_cast<std::int64_t>(issues.size()));
        progress->SetInfo(info);
        progress->SetPos(0);
    }
    // A draw judged against data that includes itself (its own odds are
    // fine, but "the draws before" must stop before it) would fail every issue.
    const std::string ownIssue = chain.Data.Issue;
    // Filters not prepared per issue keep true throughout; a per-issue filter's entry is
    // overwritten with its Prepare result for each issue.
    std::vector<bool> judges(static_cast<std::size_t>(chain.Count()), true);
    bool cancelled = false;
    for (std::size_t i = 0; i < issues.size() && !cancelled; ++i) {
        if (progress) {
            progress->SetPos(static_cast<std::int64_t>(i));
            // The cancel is checked before each issue, so a cancel leaves the remaining issues
            // unvisited.
            if ((cancelled = progress->Cancelled())) break;
        }
        // The filters of the kinds PreparedPerIssue selects are prepared again after Data.Issue is
        // set, so they read that issue's data.
        chain.Data.Issue = issues[i].Issue;
        for (int f = 0; f < chain.Count(); ++f)
            if (PreparedPerIssue(*chain.Item(f))) judges[static_cast<std::size_t>(f)] = chain.Item(f)->Prepare();
        visit(issues[i], TCurBet::FromText(issues[i].Result), judges);
    }
    // The chain's own issue is put back whether the walk ended or was cancelled.
    chain.Data.Issue = ownIssue;
    // Each was prepared for its own issue before: only a database changed
    // meanwhile fails here, which the chain's next preparation reports.
    for (int f = 0; f < chain.Count(); ++f)
        if (PreparedPerIssue(*chain.Item(f))) (void)chain.Item(f)->Prepare();
    if (progress) progress->SetPos(static_cast<std::int64_t>(issues.size()), true);
    if (cancelled) problem = kCancelled;
    return !cancelled;
}

bool TFilterValidation::History(TdmLottery& db, const std::string& from, const std::string& to, TFilterFactory& chain,
                                THistory& out, std::string& problem, TProgress* progress) {
    // out is cleared first, so a failed walk leaves only the filter names and zeroed column
    // totals.
    out = {};
    for (int f = 0; f < chain.Count(); ++f)
        out.Filters.push_back(chain.Item(f)->Name);
    out.ColumnTotals.assign(out.Filters.size(), 0);
    return WalkHistory(
        db, from, to, chain,
        [&](const TLotIssueInfo& issue, const TCurBet& bet, const std::vector<bool>& judges) {
            THistoryRow row{issue.Issue, issue.Result, {}, 0};
            for (int f = 0; f < chain.Count(); ++f) {
                // A filter that could not be prepared for this issue is marked kNotJudged and adds
                // nothing to the row or column totals.
                if (!judges[static_cast<std::size_t>(f)]) {
                    row.Marks.push_back(kNotJudged);
                    continue;
                }
                int a = chain.Item(f)->JudgeRaw(bet);
                // 999999 from JudgeRaw is counted as 1, so it both marks and totals as a single
                // error.
                if (a == 999999) a = 1;
                row.Marks.push_back(a);
                out.ColumnTotals[static_cast<std::size_t>(f)] += a;
                row.Total += a;
            }
            out.Total += row.Total;
            out.Rows.push_back(std::move(row));
        },
        problem, progress);
}

std::string TFilterValidation::HistoryHtml(const THistory& h) {
    std::string html = "<head><title>Quadrigo历史校验结果</title>";
    html += kStyle;
    html += "\r\n<table width=\"96%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" align=\"center\" "
            "bordercolor=\"#ffffff\" bordercolorlight=\"#6699ff\">\r\n";
    // The two header rows are kept in `head` because they are written twice: above the rows and
    // again above the totals.
    std::string head = "<tr align=\"center\" bgcolor=\"#F3F3F3\"><td rowspan=2 nowrap>期号</td><td rowspan=2 "
                       "nowrap>开奖号码</td><td colspan=" +
                       std::to_string(h.Filters.size()) + ">过滤项目</td><td rowspan=2>总容错</td></tr>\r\n" +
                       "<tr align=\"center\" bgcolor=\"#F3F3F3\">";
    for (const std::string& name : h.Filters)
        head += "<td>" + Xml(name) + "</td>";
    head += "</tr>";
    html += head;
    for (const THistoryRow& row : h.Rows) {
        html += "<tr align=\"center\"><td>" + Xml(row.Issue) + "</td><td>" + Xml(row.Result) + "</td>";
        // -1 is a gray dash and 1 is a red ×; any other value below 2, such as 0, is a blue √; 2
        // and more are shown as the red number.
        for (int a : row.Marks)
            html += a == kNotJudged ? std::string("<td><font color=gray>-</font></td>")
                    : a == 1        ? std::string("<td><font color=red>×</font></td>")
                    : a < 2         ? std::string("<td><font color=blue>√</font></td>")
                                    : "<td><font color=red>" + std::to_string(a) + "</font></td>";
        html += "<td><font color=#880000>" + std::to_string(row.Total) + "</font></td></tr>\r\n";
    }
    html += head;
    // The count cell stays open, as the page has always been written.
    html += "<tr align=\"center\"><td>合计</td><td>" + std::to_string(h.Rows.size()) + " 期";
    for (int total : h.ColumnTotals)
        html += "<td><font color=red>" + std::to_string(total) + "</font></td>";
    html += "<td><font color=#880000>" + std::to_string(h.Total) + "</font></td></tr>\r\n</table></body></html>";
    return WithPagePolicy(std::move(html));
}

// `issues` runs newest first, so going count - 1 entries past `to` reaches older issues. With
// [A,B,C,D,E], to B and count 3, the index is 1 + 2 = 3, giving D; count 10 clamps to E.
std::string TFilterValidation::RangeStart(const std::vector<std::string>& issues, const std::string& to, int count) {
    if (issues.empty()) return {};
    auto at = std::find(issues.begin(), issues.end(), to);
    // A `to` that is not in the list counts from the newest entry.
    std::size_t i = at == issues.end() ? 0 : static_cast<std::size_t>(at - issues.begin());
    // A count below 1 is treated as 1, which returns `to` itself.
    i += static_cast<std::size_t>(std::max(count, 1) - 1);
    return issues[std::min(i, issues.size() - 1)];
}

} // namespace qdg
