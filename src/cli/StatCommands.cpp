/*
 * Registers the "history", "assist" and "league" commands, which all fill one shared TStatOptions.
 * History and assist load the drawn issues of an issue range into a TStatCalc. They then print
 * per-issue values, propose bounds, or write HTML pages from the StatMod template. League picks
 * one fixture of an issue and shows one league statistics item over a season or date range, as
 * text or chart points. Messages go through UserError, and "key=value" summaries go to ctx.Out.
 */
#include "cli/CliApp.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/TerminalProgress.h"

#include "core/Layout.h"
#include "core/ShareFunc.h"
#include "core/TextUtil.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "stats/Assist.h"
#include "stats/League.h"
#include "stats/StatPages.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

namespace qdg::cli {

namespace {

// Shared by all three commands. CLI11 fills only the parsed command's fields, so Fixture 1 and
// Coverage 100 stand as that command's defaults.
struct TStatOptions {
    std::string Db, Item, From, To, Table, Pages, Issue, Seasons, Chart, Kind, Params, Project, Tolerance;
    bool Total = false;
    int Fixture = 1;
    int Coverage = 100;
    int Id = 0;
    int Tag = 0;
};

// Bounds of an open range: every issue text lies between them.
constexpr const char* kFirstIssue = "";
constexpr const char* kLastIssue = "\xff";

// One line per drawn issue with a value: issue, draw, value; the range met.
TStatView PrintValues(TCommandContext& ctx, TStatCalc& calc) {
    TStatView range;
    for (std::size_t i = 0; i < calc.Draws().size(); ++i) {
        const TStatValue v = calc.DrawValue(i);
        if (v == kNoStatValue) continue;
        range.Meet(v);
        ctx.Out << calc.Draws()[i].Issue << "\t" << calc.Draws()[i].Result << "\t" << StatText(v) << "\n";
    }
    return range;
}

// The drawn issues of --from..--to (all when not given); false after the message.
bool LoadRange(TCommandContext& ctx, const TStatOptions& opt, TStatCalc& calc) {
    // The check applies only when both ends are given, and it compares the texts themselves. For
    // example, "25001" > "24100" is refused.
    if (!opt.From.empty() && !opt.To.empty() && opt.From > opt.To)
        return UserError(ctx, "qdg-cli: 对不起，起始期号 " + opt.From + " 在结束期号 " + opt.To + " 之后！");
    // A missing end is replaced by the matching open-range bound, so omitting both loads every
    // drawn issue.
    if (TStatus st = calc.LoadRange(opt.From.empty() ? kFirstIssue : opt.From, opt.To.empty() ? kLastIssue : opt.To);
        !st)
        return UserError(ctx, "qdg-cli: " + st.Message());
    return true;
}

void RunAssist(TCommandContext& ctx, const TStatOptions& opt) {
    if (!opt.Project.empty()) {
        // Exactly one of --tolerance and --total is required. Giving neither, or giving both,
        // makes the test true.
        if (opt.Tolerance.empty() == !opt.Total) {
            UserError(ctx, "qdg-cli: assist --project wants --tolerance NAME or --total");
            return;
        }
        // The tolerance path ignores --kind and --params, and it handles its own database opening.
        RunToleranceAssist(ctx, {opt.Project, opt.Tolerance, opt.Db, opt.From, opt.To, opt.Coverage});
        return;
    }
    if (opt.Kind.empty()) {
        UserError(ctx, "qdg-cli: assist wants --kind and --params, or --project with --tolerance NAME or --total");
        return;
    }
    TdmLottery dm;
    if (!OpenExistingDatabase(ctx, dm, opt.Db)) return;
    TStatCalc calc(dm);
    if (!LoadRange(ctx, opt, calc)) return;
    // An empty range is refused before AssistCondition runs, so the proposal is never computed
    // from zero draws.
    if (calc.Draws().empty()) {
        UserError(ctx, "qdg-cli: 对不起，统计范围内没有开奖结果！");
        return;
    }
    TAssistResult result;
    if (TStatus st = AssistCondition(calc, opt.Kind, opt.Params, opt.Coverage, result); !st) {
        UserError(ctx, "qdg-cli: " + st.Message());
        return;
    }
    if (result.Shape == TStatShape::Pattern) {
        // A pattern has no bounds to propose: the table and its summary.
        ctx.Out << HtmlRowsToText(result.View.Content);
        return;
    }
    // Chart points from the condition take priority. Otherwise the per-draw values are printed.
    if (!result.View.Points.empty()) {
        for (const TChartPoint& p : result.View.Points)
            ctx.Out << p.Label << "\t" << p.Value << "\n";
    } else {
        PrintValues(ctx, calc);
    }
    // The values are already printed by this point. Only the missing proposal turns the run into a
    // user error.
    if (result.Proposal.empty()) {
        UserError(ctx, "qdg-cli: 对不起，统计范围内的开奖结果都没有这一项的数据！");
        return;
    }
    ctx.Out << "建议=" << result.Proposal << "\n";
}

void RunHistory(TCommandContext& ctx, const TStatOptions& opt) {
    TdmLottery dm;
    if (!OpenExistingDatabase(ctx, dm, opt.Db)) return;
    TStatCalc calc(dm);
    if (!LoadRange(ctx, opt, calc)) return;
    // The template is loaded before the branches because --pages, --tag and --table all write
    // pages with it.
    const std::string templateText = LoadStatTemplate(TLayout::Current().ResourceDir + "Soft/StatMod.htm");
    // --pages outranks --tag and --id, and it runs before the empty-draws check, so pages are
    // built even for an empty range.
    if (!opt.Pages.empty()) {
        TTerminalProgress progress;
        int pages = 0;
        if (TStatus st = BuildStatPages(calc, opt.Pages, templateText, pages, &progress); !st) {
            UserError(ctx, "qdg-cli: " + st.Message());
            return;
        }
        ctx.Out << "网页数量：" << pages << "\n保存路径：" << opt.Pages << "\n";
        return;
    }
    if (calc.Draws().empty()) {
        UserError(ctx, "qdg-cli: 对不起，统计范围内没有开奖结果！");
        return;
    }
    // A fixed table goes only into the --table file and nothing is printed. Empty content means
    // there is no table with that tag.
    if (opt.Tag > 0) {
        const TStatView view = FixedTable(calc, opt.Tag);
        if (view.Content.empty()) {
            UserError(ctx, "qdg-cli: 没有编号为 " + std::to_string(opt.Tag) + " 的统计表。");
            return;
        }
        std::string caption;
        // The caption comes from the last action carrying that tag. If no action matches, it stays
        // empty.
        for (const TStatAction& a : HisStatActions())
            if (a.Tag == opt.Tag) caption = a.Caption;
        // The file name is checked after the table has been built, so a missing --table is
        // reported only for a known tag.
        if (opt.Table.empty()) {
            UserError(ctx, "qdg-cli: --tag needs --table FILE.htm");
            return;
        }
        if (const TStatus st = WriteStatPage(opt.Table, templateText, caption, view.Content); !st)
            UserError(ctx, "qdg-cli: 对不起，无法写入文件“" + opt.Table + "”！ (" + st.Message() + ")");
        return;
    }
    // The item is chosen by id and item text together. Any error in that pair comes back as the
    // status message.
    if (TStatus st = calc.SetItem(opt.Id, opt.Item); !st) {
        UserError(ctx, "qdg-cli: " + st.Message());
        return;
    }
    const TStatView range = PrintValues(ctx, calc);
    // Min greater than Max means no draw in the range had a value for this item.
    if (range.Min > range.Max) {
        UserError(ctx, "qdg-cli: 对不起，统计范围内的开奖结果都没有这一项的数据！");
        return;
    }
    ctx.Out << "范围=" << StatText(range.Min) << "~" << StatText(range.Max) << "\n";
    if (!opt.Table.empty()) {
        // The page caption is the item text, or the id number when no item text is given. For
        // example, --id 501 alone gives "501".
        const std::string caption = opt.Item.empty() ? std::to_string(opt.Id) : opt.Item;
        const TStatView view = ItemTable(calc, caption);
        if (const TStatus st = WriteStatPage(opt.Table, templateText, caption, view.Content); !st)
            UserError(ctx, "qdg-cli: 对不起，无法写入文件“" + opt.Table + "”！ (" + st.Message() + ")");
    }
}

// "YYYY-YYYY" (a season, read by its second year); false for anything else.
bool SeasonYear(const std::string& text, int& year) {
    // Accepts "2023-2024", which gives year 2024. Both "2023-2025" and "2023/2024" are refused.
    std::int32_t first = 0, second = 0;
    if (text.size() != 9 || text[4] != '-' || !TryParseInt(text.substr(0, 4), first) ||
        !TryParseInt(text.substr(5, 4), second) || second != first + 1)
        return false;
    year = second;
    return true;
}

void RunLeague(TCommandContext& ctx, const TStatOptions& opt) {
    TdmLottery dm;
    if (!OpenExistingDatabase(ctx, dm, opt.Db)) return;
    const TArrTeamVs fixtures = TLotFixtures(dm).GetIssueTeams(opt.Issue);
    if (fixtures.empty()) {
        UserError(ctx, "qdg-cli: 对不起，第 " + opt.Issue + " 期没有对阵数据！");
        return;
    }
    // The fixture number is 1-based, so an issue with four fixtures accepts 1 through 4.
    if (opt.Fixture < 1 || opt.Fixture > static_cast<int>(fixtures.size())) {
        UserError(ctx, "qdg-cli: --fixture must be 1-" + std::to_string(fixtures.size()));
        return;
    }
    const TTeamVs& fixture = fixtures[static_cast<std::size_t>(opt.Fixture - 1)];
    TLeagueStat league(dm);
    // --seasons takes precedence over --from and --to. With none of them, league.Range keeps the
    // value it was constructed with.
    if (!opt.Seasons.empty()) {
        league.Range.Kind = TLeagueRange::TKind::Season;
        if (!SeasonYear(opt.Seasons, league.Range.Season)) {
            UserError(ctx, "qdg-cli: 对不起，赛季“" + opt.Seasons + "”应写成 2023-2024 的形式！");
            return;
        }
    } else if (!opt.From.empty() || !opt.To.empty()) {
        league.Range.Kind = TLeagueRange::TKind::Dates;
        // A date range needs both ends to parse, and a start after the end is refused.
        if (!TDatabase::ParseDate(opt.From, league.Range.From) || !TDatabase::ParseDate(opt.To, league.Range.To) ||
            league.Range.From > league.Range.To) {
            UserError(
                ctx, "qdg-cli: 对不起，日期范围应写成 --from 2024-08-01 --to 2025-05-31，且起始日期不在结束日期之后！");
            return;
        }
    }
    int tag = -1;
    std::string names;
    // The tag of the last caption equal to --item is the one used. names gathers every caption so
    // the error can list them.
    for (const TLeagueGroup& g : league.Groups(fixture))
        for (const TLeagueItem& item : g.Items) {
            if (item.Caption == opt.Item) tag = item.Tag;
            names += "  " + item.Caption + "\n";
        }
    if (tag < 0) {
        UserError(ctx, "qdg-cli: 没有统计项目“" + opt.Item + "”；可选的项目：\n" + names);
        return;
    }
    // Any --chart value other than "histogram" or "table", including none, gives the trend chart.
    const TChartKind kind = opt.Chart == "histogram" ? TChartKind::Histogram
                            : opt.Chart == "table"   ? TChartKind::Table
                                                     : TChartKind::Trend;
    TStatView view;
    if (TStatus st = league.Show(tag, fixture, kind, view); !st) {
        UserError(ctx, "qdg-cli: " + st.Message());
        return;
    }
    // A table result takes priority and is printed as tab-separated rows. Only when there is no
    // table are the chart points used.
    if (!view.Content.empty()) {
        ctx.Out << HtmlRowsToText(view.Content);
        return;
    }
    if (view.Points.empty()) {
        UserError(ctx, "qdg-cli: 无相关记录！");
        return;
    }
    for (const TChartPoint& p : view.Points)
        ctx.Out << p.Label << "\t" << p.Value << "\n";
}

} // namespace

void AddStatCommands(CLI::App& app, TCommandContext& ctx) {
    auto opt = std::make_shared<TStatOptions>();
    auto* history = app.add_subcommand(
        "history", "History statistics: the value of a statistics item for each drawn issue of a range (issue, draw, "
                   "value; then 范围=MIN~MAX), a fixed table (--tag) or every page (--pages)");
    history->add_option("--db", opt->Db, "database file (default: the program's Data/qdg.db, see FILES in qdg-cli(1))");
    history->add_option("--id", opt->Id,
                        "statistics id (501 indicator, 601 code set, 622 inheritance, 632 media, ...)");
    history->add_option("--item", opt->Item, "the item text (an indicator name, \"name:YYNN...\", \"YC1\", ...)");
    history->add_option("--from", opt->From, "first issue of the range (default: the oldest)");
    history->add_option("--to", opt->To, "last issue of the range (default: the newest)");
    history->add_option("--table", opt->Table, "also write the item's page (.htm)");
    history->add_option("--tag", opt->Tag, "a fixed table of the history window (2001, 2005-2008, 2604, 2633)");
    history->add_option("--pages", opt->Pages, "write every page of the history window into this folder");
    history->callback([&ctx, opt] {
        // At least one of --id, --tag or --pages is required. With several given, RunHistory
        // applies --pages first and then --tag.
        if (opt->Id == 0 && opt->Tag == 0 && opt->Pages.empty()) {
            UserError(ctx, "qdg-cli: history needs --id, --tag or --pages");
            return;
        }
        RunHistory(ctx, *opt);
    });

    auto* assist = app.add_subcommand(
        "assist",
        "The filter assistant: a condition's value for each drawn issue of a range (issue, draw, value), then "
        "the proposed bounds 建议=LOW~HIGH keeping --coverage percent of the draws");
    assist->add_option("--db", opt->Db, "database file (default: the program's Data/qdg.db, see FILES in qdg-cli(1))");
    assist->add_option("--kind", opt->Kind, "the filter kind (\"号码和值过滤\", \"常用过滤\", ...)");
    assist->add_option("--params", opt->Params,
                       "the condition's parameters as the kind's assistant takes them (\"进球和值:YYYYnnnn\"; "
                       "for 常用过滤 the indicator name)");
    assist->add_option("--from", opt->From, "first issue of the range (default: the oldest)");
    assist->add_option("--to", opt->To, "last issue of the range (default: the newest)");
    assist->add_option("--coverage", opt->Coverage, "percent of the draws the proposal keeps, 1-100 (default 100)");
    assist->add_option("--project", opt->Project,
                       "the tolerance assistant over this project's chain (.zcp) instead of a condition");
    assist->add_option("--tolerance", opt->Tolerance, "with --project: the filter whose base count is looked at");
    assist->add_flag("--total", opt->Total, "with --project: the chain's total tolerance");
    assist->callback([&ctx, opt] { RunAssist(ctx, *opt); });

    auto* league = app.add_subcommand(
        "league", "The bet assistant: one item of the league statistics for a fixture of an issue, as text (tables "
                  "tab-separated; value items one match per line, or counts per value with --chart histogram)");
    league->add_option("--db", opt->Db, "database file (default: the program's Data/qdg.db, see FILES in qdg-cli(1))");
    league->add_option("--issue", opt->Issue, "the issue whose fixtures are looked at")->required();
    league->add_option("--fixture", opt->Fixture, "the fixture of the issue, 1-4 (default 1)");
    league->add_option("--item", opt->Item, "the item as the window names it (\"主客队历史交手记录\", ...)")
        ->required();
    league->add_option("--seasons", opt->Seasons, "one season, \"2023-2024\" (default: every season)");
    league->add_option("--from", opt->From, "first day of a date range (yyyy-MM-dd)");
    league->add_option("--to", opt->To, "last day of a date range (yyyy-MM-dd)");
    league->add_option("--chart", opt->Chart, "value items: trend (default), histogram or table");
    league->callback([&ctx, opt] { RunLeague(ctx, *opt); });
}

} // namespace qdg::cli
