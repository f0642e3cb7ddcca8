#include "cli/CliApp.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/TerminalProgress.h"

#include "core/ShareFunc.h"
#include "data/DataModule.h"
#include "stats/StatPages.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

namespace qdg::cli {

namespace {

struct TStatOptions {
    std::string Db, Item, From, To, Table, Pages;
    int Id = 0;
    int Tag = 0;
};

// Bounds of an open range: every issue text lies between them.
constexpr const char* kFirstIssue = "";
constexpr const char* kLastIssue = "\xff";

void RunHistory(TCommandContext& ctx, const TStatOptions& opt) {
    TdmLottery dm;
    if (!OpenDatabase(ctx, dm, opt.Db)) return;
    const std::string from = opt.From.empty() ? kFirstIssue : opt.From;
    const std::string to = opt.To.empty() ? kLastIssue : opt.To;
    if (!opt.From.empty() && !opt.To.empty() && opt.From > opt.To) {
        UserError(ctx, "qdg-cli: 对不起，起始期号 " + opt.From + " 在结束期号 " + opt.To + " 之后！");
        return;
    }
    TStatCalc calc(dm);
    if (TStatus st = calc.LoadRange(from, to); !st) {
        UserError(ctx, "qdg-cli: " + st.Message());
        return;
    }
    const std::string templateText = LoadStatTemplate(TShareFunc::AppPath("Soft/StatMod.htm"));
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
    if (opt.Tag > 0) {
        const TStatView view = FixedTable(calc, opt.Tag);
        if (view.Content.empty()) {
            UserError(ctx, "qdg-cli: 没有编号为 " + std::to_string(opt.Tag) + " 的统计表。");
            return;
        }
        std::string caption;
        for (const TStatAction& a : HisStatActions())
            if (a.Tag == opt.Tag) caption = a.Caption;
        if (opt.Table.empty()) {
            UserError(ctx, "qdg-cli: --tag needs --table FILE.htm");
            return;
        }
        if (!WriteStatPage(opt.Table, templateText, caption, view.Content))
            UserError(ctx, "qdg-cli: 对不起，无法写入文件“" + opt.Table + "”！");
        return;
    }
    if (TStatus st = calc.SetItem(opt.Id, opt.Item); !st) {
        UserError(ctx, "qdg-cli: " + st.Message());
        return;
    }
    TStatView range;
    for (std::size_t i = 0; i < calc.Draws().size(); ++i) {
        const TStatValue v = calc.DrawValue(i);
        if (v == kNoStatValue) continue;
        range.Meet(v);
        ctx.Out << calc.Draws()[i].Issue << "\t" << calc.Draws()[i].Result << "\t" << StatText(v) << "\n";
    }
    if (range.Min > range.Max) {
        UserError(ctx, "qdg-cli: 对不起，统计范围内的开奖结果都没有这一项的数据！");
        return;
    }
    ctx.Out << "范围=" << StatText(range.Min) << "~" << StatText(range.Max) << "\n";
    if (!opt.Table.empty()) {
        const std::string caption = opt.Item.empty() ? std::to_string(opt.Id) : opt.Item;
        const TStatView view = ItemTable(calc, caption);
        if (!WriteStatPage(opt.Table, templateText, caption, view.Content))
            UserError(ctx, "qdg-cli: 对不起，无法写入文件“" + opt.Table + "”！");
    }
}

} // namespace

void AddStatCommands(CLI::App& app, TCommandContext& ctx) {
    auto opt = std::make_shared<TStatOptions>();
    auto* history = app.add_subcommand(
        "history", "History statistics: the value of a statistics item for each drawn issue of a range (issue, draw, "
                   "value; then 范围=MIN~MAX), a fixed table (--tag) or every page (--pages)");
    history->add_option("--db", opt->Db, "database file (default: Data/qdg.db beside the program)");
    history->add_option("--id", opt->Id,
                        "statistics id (501 indicator, 601 code set, 622 inheritance, 632 media, ...)");
    history->add_option("--item", opt->Item, "the item text (an indicator name, \"name:YYNN...\", \"YC1\", ...)");
    history->add_option("--from", opt->From, "first issue of the range (default: the oldest)");
    history->add_option("--to", opt->To, "last issue of the range (default: the newest)");
    history->add_option("--table", opt->Table, "also write the item's page (.htm)");
    history->add_option("--tag", opt->Tag, "a fixed table of the history window (2001, 2005-2008, 2604, 2633)");
    history->add_option("--pages", opt->Pages, "write every page of the history window into this folder");
    history->callback([&ctx, opt] {
        if (opt->Id == 0 && opt->Tag == 0 && opt->Pages.empty()) {
            UserError(ctx, "qdg-cli: history needs --id, --tag or --pages");
            return;
        }
        RunHistory(ctx, *opt);
    });
}

} // namespace qdg::cli
