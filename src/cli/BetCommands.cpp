/*
 * Registers the subcommands that make, convert and reshape result files: generate, convert,
 * expand-file, combine, shrink, cover, sort, select and stat. All their options write into one
 * shared TBetOptions, so a field such as In or Out takes whatever meaning the running subcommand
 * gives it. A typical callback loads the input into a TChipStream backed by the work file, runs
 * one workbench or stream operation, saves the stream to OUT and prints the totals. A failure is
 * reported through UserError and ends the callback. stat reads the file's raw header instead of
 * loading records.
 */
#include "cli/CliApp.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/FactoryHost.h"
#include "cli/TerminalProgress.h"

#include "bets/Chip.h"
#include "bets/ChipStream.h"
#include "bets/Coverage.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/Layout.h"
#include "core/ShareFunc.h"
#include "core/TextUtil.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <memory>
#include <ostream>

namespace qdg::cli {

namespace {

// Mode defaults to 全排列, Want to 7 and Seconds to 5; Reach is a percentage that select turns into a
// fraction.
struct TBetOptions {
    std::string In, Out, Chip, Mode = "全排列", Set, Report;
    int Code = 0;
    int Want = 7;
    double Seconds = 5;
    int Tag = 1;
    int Keep = 0;
    double Reach = 0;      // percent
    std::string Issue, Db; // the odds sorts: whose odds, from which database
    bool Any = false, WithinSet = false;
};

void PrintCounts(TCommandContext& ctx, const TChipStream& s) {
    ctx.Out << "ChipTotal=" << s.ChipTotal() << "\nRecCount=" << s.RecCount() << "\n";
}

// The matrix files live under the resource folder of the current layout.
std::string MatrixDir() {
    return TLayout::Current().ResourceDir + "Matrix/";
}

} // namespace

void AddBetCommands(CLI::App& app, TCommandContext& ctx) {
    auto opt = std::make_shared<TBetOptions>();

    auto* generate = app.add_subcommand("generate", "Generate bets from a compound bet by a method and save them");
    generate->add_option("--chip", opt->Chip, "compound bet, compact or comma form")->required();
    generate->add_option("--mode", opt->Mode,
                         "generation method (全排列, 普通胆拖, 分组胆拖, 分组叠加, 标准缩水, "
                         "加胆缩水, 标准注水, 冷号注水)");
    generate->add_option("--set", opt->Set, "settings of the method, e.g. 6-8 or 中8保7");
    generate->add_option("OUT", opt->Out, "result file (.txt: compact lines, else raw stream)")->required();
    generate->callback([&ctx, opt] {
        // The bet may come in comma form: it is turned into the compact form and checked, and a
        // non-empty message from the check stops the run.
        std::string compact = TAChipFunc::CommaToFsText(opt->Chip);
        if (std::string msg = TAChipFunc::CheckFsText(compact); !msg.empty()) {
            UserError(ctx, msg);
            return;
        }
        TChipStream stream(WorkFile());
        TChip chip(stream, MatrixDir());
        // The chip keeps the comma form of the checked compact text.
        chip.ChipText = TAChipFunc::FsToCommaText(compact);
        chip.ChipMode = opt->Mode;
        chip.ChipSet = opt->Set;
        std::int64_t count = 0;
        // Generate fills the stream through the chip and sets count, which this command does not
        // print; the stream's own total is printed instead.
        if (TStatus st = TWorkbench::Generate(chip, count, CliProgress()); !st) {
            UserError(ctx, st.Message());
            return;
        }
        // The single-bet total is printed only once the stream has been saved.
        if (SaveStream(ctx, stream, opt->Out)) ctx.Out << stream.ChipTotal() << "\n";
    });

    auto* convert = app.add_subcommand("convert", "Load a result file in any format and save it in another");
    convert->add_option("IN", opt->In, "input file (.zsf, .txt, .zc, .jsm, report text)")->required();
    convert->add_option("OUT", opt->Out, "output file (.txt: compact lines, else raw stream)")->required();
    convert->callback([&ctx, opt] {
        TChipStream stream(WorkFile());
        // The save runs only after a successful load, and the total is printed only after both
        // succeed.
        if (LoadStream(ctx, stream, opt->In) && SaveStream(ctx, stream, opt->Out))
            ctx.Out << stream.ChipTotal() << "\n";
    });

    auto* expandFile = app.add_subcommand("expand-file", "Expand the compound records of a file into single bets");
    expandFile->add_option("IN", opt->In, "input file")->required();
    expandFile->add_option("OUT", opt->Out, "output file")->required();
    expandFile->callback([&ctx, opt] {
        TChipStream stream(WorkFile());
        if (!LoadStream(ctx, stream, opt->In)) return;
        // Expansion happens in place in the stream, so the counts printed afterwards are those of
        // the expanded records.
        if (TStatus st = stream.ExpandChips(CliProgress()); !st) {
            UserError(ctx, st.Message());
            return;
        }
        if (SaveStream(ctx, stream, opt->Out)) PrintCounts(ctx, stream);
    });

    auto* combine = app.add_subcommand("combine", "Combine the bets of a file into compound records");
    combine->add_option("IN", opt->In, "input file")->required();
    combine->add_option("OUT", opt->Out, "output file")->required();
    combine->callback([&ctx, opt] {
        TChipStream stream(WorkFile());
        if (!LoadStream(ctx, stream, opt->In)) return;
        if (TStatus st = stream.CombineChips(CliProgress()); !st) {
            // A cancelled combine gets its own short message; other failures show the status
            // message.
            UserError(ctx,
                      st.Kind() == TErrorKind::Cancelled ? std::string("qdg-cli: combine cancelled") : st.Message());
            return;
        }
        if (SaveStream(ctx, stream, opt->Out)) PrintCounts(ctx, stream);
    });

    auto* shrink = app.add_subcommand("shrink", "Shrink a result: codes 1-20 result shrink, 101-200 free shrink, "
                                                "201-203 the smallest shrink (最少注数缩水)");
    shrink
        ->add_option("--code", opt->Code,
                     "shrink code, e.g. 1 for 中8保7, 101 for the free 中8保7, 201 for the "
                     "smallest 中8保7 (202 中8保6, 203 中8保5)")
        ->required();
    // A finite budget: "nan", "inf", 1e300 or a negative value would run forever or not at all.
    auto* within = shrink->add_flag("--within-set", opt->WithinSet,
                                    "codes 201-203: only bets of the set itself (the default: nothing the filters "
                                    "removed is bought)");
    shrink
        ->add_flag("--any", opt->Any,
                   "codes 201-203: any bet of the union of the set's codes (smaller; the bets outside the set are "
                   "counted)")
        ->excludes(within);
    // The validator parses the text itself, so text that is not a number is rejected with the same
    // message as an out-of-range value.
    shrink->add_option("--seconds", opt->Seconds, "codes 201-203: the time the search may take, 0.1-3600 (default 5)")
        ->check(CLI::Validator(
            [](std::string& text) {
                double v = 0;
                // std::isfinite first: NaN passes every comparison a range makes.
                if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || v < 0.1 || v > 3600.0)
                    return std::string("--seconds must be a number of seconds from 0.1 to 3600");
                return std::string();
            },
            "0.1-3600"));
    shrink->add_option("IN", opt->In, "input file")->required();
    shrink->add_option("OUT", opt->Out, "output file")->required();
    shrink->callback([&ctx, opt] {
        // Codes 21-100 and anything past 203 are refused here, before the input is read.
        if (!((opt->Code >= 1 && opt->Code <= 20) || (opt->Code >= 101 && opt->Code <= 203))) {
            UserError(ctx, "qdg-cli: shrink code must be 1-20, 101-200 or 201-203");
            return;
        }
        TChipStream stream(WorkFile());
        if (!LoadStream(ctx, stream, opt->In)) return;
        // An empty stream is refused before the shrink, with the shared empty-result text.
        if (!stream.CheckNotEmpty()) {
            UserError(ctx, kEmptyResultText);
            return;
        }
        TChip chip(stream, MatrixDir());
        // Seconds and the within-set choice matter to codes 201-203; --any clears ShrinkWithinSet,
        // and without it the flag stays set.
        chip.ShrinkSeconds = opt->Seconds;
        chip.ShrinkWithinSet = !opt->Any;
        // The command names its files: no reference is kept for a coverage report.
        TFixedAnswers answers(false, false);
        const TShrinkOutcome shrunk =
            CliWorkbench(nullptr, nullptr, answers).Shrink(chip, opt->Code, false, CliProgress());
        // A failed shrink left some result bets uncovered: it guarantees nothing.
        if (!shrunk.Status) {
            UserError(ctx, shrunk.Message());
            return;
        }
        // Lf is applied to the shrink's message before it is printed.
        if (SaveStream(ctx, stream, opt->Out)) ctx.Out << Lf(shrunk.Message()) << "\n";
    });

    auto* cover = app.add_subcommand("cover", "What a (shrunk) set guarantees: for every single bet of ORIGINAL, "
                                              "the most hits a bet of SHRUNK gets if it is drawn");
    cover->add_option("SHRUNK", opt->In, "the covering set (any result format)")->required();
    cover->add_option("ORIGINAL", opt->Out, "the bets to cover (any result format)")->required();
    cover->add_option("--want", opt->Want, "the guarantee asked for, 0-8 (default 7): bets below it are listed")
        ->check(CLI::Range(0, 8));
    cover->add_option("--report", opt->Report, "write the HTML report there (GB18030)");
    cover->callback([&ctx, opt] {
        // In and Out serve here as SHRUNK and ORIGINAL.
        TChipStream shrunk(WorkFile()), original(WorkFile());
        if (!LoadStream(ctx, shrunk, opt->In) || !LoadStream(ctx, original, opt->Out)) return;
        // An ORIGINAL with no single bet is refused, since there is nothing to cover.
        if (original.ChipTotal() <= 0) {
            UserError(ctx, "qdg-cli: " + opt->Out + " holds no single bet");
            return;
        }
        TCoverage::TReport r;
        if (TStatus st = TWorkbench::Coverage(shrunk, original, opt->Want, r); !st) {
            UserError(ctx, "qdg-cli: " + st.Message());
            return;
        }
        // After the coverage lines come the count below the wanted level, then each entry of
        // FirstBelow with its best hit count.
        ctx.Out << TCoverage::Lines(r);
        ctx.Out << "低于中8保" << r.Wanted << "=" << r.BelowWanted << "\n";
        for (const auto& [bet, best] : r.FirstBelow)
            ctx.Out << bet << "\t" << best << "\n";
        if (opt->Report.empty()) return;
        // The HTML report is converted by Utf8ToGb and written atomically; if that fails, the
        // error is reported and the output already printed stays.
        if (TStatus st = TFileSystem::Real().WriteAtomic(opt->Report, Utf8ToGb(TCoverage::Html(r, opt->In, opt->Out)));
            !st)
            UserError(ctx, "qdg-cli: " + st.Message());
    });

    auto* sort = app.add_subcommand(
        "sort",
        "Sort a result: tag 1 by bet, 3-10 by an issue's odds, 11/12 by chance, 21/22 by number of single bets");
    sort->add_option("--tag", opt->Tag,
                     "1 (按字母顺序), 3/4 波胆赔率和, 5/6 波胆赔率积, 7/8 进球数赔率和, 9/10 进球数赔率积, "
                     "11/12 概率 (由小到大/由大到小), 21 (注数由小到大) or 22 (注数由大到小)")
        ->required();
    sort->add_option("--issue", opt->Issue, "the issue whose odds the tags 3-12 read");
    sort->add_option("--db", opt->Db, "lottery database (default: the program's Data/qdg.db, see FILES in qdg-cli(1))");
    sort->add_option("IN", opt->In, "input file")->required();
    sort->add_option("OUT", opt->Out, "output file")->required();
    sort->callback([&ctx, opt] {
        TdmLottery db;
        TFixedAnswers answers(false, false);
        TSortKeyFn key;
        // The key is first asked for without a database, so a database is opened only when SortKey
        // reports NoDatabase.
        TSortOutcome sorted = CliWorkbench(nullptr, nullptr, answers).SortKey(opt->Tag, opt->Issue, key);
        // The odds and chance sorts read the issue's odds from the database.
        if (sorted.Problem == TSortProblem::NoDatabase) {
            if (!OpenExistingDatabase(ctx, db, opt->Db)) return;
            // The retry with the opened database replaces the first outcome, key included.
            sorted = CliWorkbench(&db, nullptr, answers).SortKey(opt->Tag, opt->Issue, key);
        }
        // This names the odds kind for the NoOdds and BadOdds message.
        const char* odds = sorted.Odds == TOddsKind::Score ? "波胆赔率" : "进球数赔率";
        switch (sorted.Problem) {
        case TSortProblem::None:
            break;
        case TSortProblem::BadTag:
            UserError(ctx, "qdg-cli: sort tag must be 1, 3-12, 21 or 22");
            return;
        case TSortProblem::NoIssue:
            UserError(ctx, "qdg-cli: the odds and chance sorts (tags 3-12) need --issue N");
            return;
        case TSortProblem::NoOdds:
        case TSortProblem::BadOdds:
            UserError(ctx, "qdg-cli: 第 " + PrintableText(opt->Issue) + " 期没有完整的" + odds);
            return;
        case TSortProblem::NoChances:
            UserError(ctx,
                      "qdg-cli: 第 " + PrintableText(opt->Issue) + " 期无赔率数据（没有完整的比分赔率或进球数赔率）");
            return;
        // These two end the command without a message of their own here.
        case TSortProblem::NoDatabase:
        case TSortProblem::Failed:
            return;
        }
        TChipStream stream(WorkFile());
        if (!LoadStream(ctx, stream, opt->In)) return;
        // A key is passed only when SortKey set one; otherwise null is given and the tag alone
        // decides the order.
        if (TStatus st = stream.SortChips(opt->Tag, CliProgress(), key ? &key : nullptr); !st) {
            UserError(ctx, st.Kind() == TErrorKind::Cancelled ? std::string("qdg-cli: sort cancelled") : st.Message());
            return;
        }
        if (SaveStream(ctx, stream, opt->Out)) PrintCounts(ctx, stream);
    });

    auto* select = app.add_subcommand("select", "Keep the lines of a result most likely to be drawn under an issue's "
                                                "odds, most probable first, each once (as the window's 按概率选注)");
    // --keep and --reach exclude each other; with neither given both stay 0 and the callback
    // refuses the run.
    auto* keep = select->add_option("--keep", opt->Keep, "the K most probable lines")->check(CLI::Range(1, 65536));
    select->add_option("--reach", opt->Reach, "the fewest lines whose first-prize chance reaches P percent")
        ->check(CLI::Range(0.01, 100.0))
        ->excludes(keep);
    select->add_option("--issue", opt->Issue, "the issue whose odds count")->required();
    select->add_option("--db", opt->Db,
                       "lottery database (default: the program's Data/qdg.db, see FILES in qdg-cli(1))");
    select->add_option("IN", opt->In, "input file")->required();
    select->add_option("OUT", opt->Out, "output file")->required();
    select->callback([&ctx, opt] {
        if (opt->Keep <= 0 && opt->Reach <= 0) {
            UserError(ctx, "qdg-cli: select wants --keep K or --reach P");
            return;
        }
        TdmLottery db;
        if (!OpenExistingDatabase(ctx, db, opt->Db)) return;
        TFixedAnswers answers(false, false);
        // The chances come from the workbench given the opened database; unknown chances stop the
        // run before the input is loaded.
        const TLineChances chances = CliWorkbench(&db, nullptr, answers).Chances(opt->Issue);
        if (!chances.Known()) {
            UserError(ctx,
                      "qdg-cli: 第 " + PrintableText(opt->Issue) + " 期无赔率数据（没有完整的比分赔率或进球数赔率）");
            return;
        }
        TChipStream stream(WorkFile());
        if (!LoadStream(ctx, stream, opt->In)) return;
        // Reach is passed as a fraction, so --reach 50 becomes 0.5.
        if (TStatus st = TWorkbench::SelectByChance(stream, chances, {opt->Keep, opt->Reach / 100}); !st) {
            UserError(ctx, "qdg-cli: " + st.Message());
            return;
        }
        if (!SaveStream(ctx, stream, opt->Out)) return;
        // The counts are taken again from the saved stream so that the printed chance is that of
        // the kept lines; if counting fails, nothing is printed.
        std::vector<std::uint32_t> kept;
        if (TWorkbench::LineCounts(stream, kept)) ctx.Out << ChanceText(SetChance(chances, kept)) << "\n";
    });

    auto* stat = app.add_subcommand("stat", "Print the header of a stream file");
    stat->add_option("FILE", opt->In, "stream file (.zsf or a working file)")->required();
    stat->callback([&ctx, opt] {
        std::string bytes;
        // The whole file is read, but only the header is decoded; the records are not read.
        if (!TFileSystem::Real().ReadAll(opt->In, bytes)) {
            UserError(ctx, "qdg-cli: cannot read " + opt->In);
            return;
        }
        if (bytes.size() < stream::kHeaderSize) {
            UserError(ctx, "qdg-cli: " + opt->In + " is not a stream file (shorter than its 32-byte header)");
            return;
        }
        // The fields are printed as stored, in the order of the header.
        stream::THeader h = stream::DecodeHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
        ctx.Out << "ChipTotal=" << h.ChipTotal << "\nRecCount=" << h.RecCount << "\nRecSize=" << h.RecSize
                << "\nFsCount=" << h.FsCount << "\n";
    });
}

} // namespace qdg::cli
