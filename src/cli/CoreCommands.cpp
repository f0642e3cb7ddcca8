/*
 * Defines the subcommands that work on a single bet text: info, check, expand, indicators and
 * input. Each callback reads its arguments from one shared options object and writes to the
 * context's streams. Where a subcommand validates, bad text goes to the error stream with the
 * user-error exit code; otherwise results go to the output stream. The top level requires exactly
 * one subcommand, so sharing the options does not mix values.
 */
#include "cli/CliApp.h"
#include "cli/Commands.h"

#include "core/AChipFunc.h"
#include "core/ChipExpand.h"
#include "core/LotFunc.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

namespace qdg::cli {

namespace {

// Compact text of a compound bet typed in either form, or a message.
bool ToValidCompact(const std::string& text, std::string& compact, std::string& message) {
    // Converting first lets text in either form reach the check; an empty message means the text
    // is valid.
    compact = TAChipFunc::CommaToFsText(text);
    message = TAChipFunc::CheckFsText(compact);
    return message.empty();
}

bool ParseSingleBet(const std::string& text, TCodeChip& codes) {
    // The text must be exactly kPositionCount characters, each 0 to 3: "21331203" gives the codes
    // 2,1,3,3,1,2,0,3. On failure, codes may already be partly written.
    if (text.size() != kPositionCount) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '3') return false;
        codes[i] = static_cast<std::uint8_t>(text[i] - '0');
    }
    return true;
}

} // namespace

void AddCoreCommands(CLI::App& app, TCommandContext& ctx) {
    // Option values live as long as the app's callbacks that share them.
    struct TOptions {
        std::string Text;
        std::string Flags;
    };
    // The options are held by a shared_ptr copied into every callback, so the values outlive this
    // function; all five subcommands bind to the same fields.
    auto opt = std::make_shared<TOptions>();

    auto* info = app.add_subcommand("info", "Print the compact form, the comma form and the count of a bet");
    info->add_option("TEXT", opt->Text, "bet in compact or comma form")->required();
    info->callback([&ctx, opt] {
        // No validation happens here: the text goes straight to TextToChip.
        TBinChip chip = TAChipFunc::TextToChip(opt->Text);
        ctx.Out << TAChipFunc::ChipToFsText(chip) << "\n"
                << TAChipFunc::ChipToCommaText(chip) << "\n"
                << TAChipFunc::ChipInfo(chip) << "\n";
    });

    auto* check = app.add_subcommand("check", "Validate a compound bet in compact form (exit 1 with the message)");
    check->add_option("TEXT", opt->Text, "compound bet in compact form")->required();
    check->callback([&ctx, opt] {
        // Only the compact form is accepted; unlike expand, the comma form is not converted first.
        std::string message = TAChipFunc::CheckFsText(opt->Text);
        if (!message.empty()) {
            ctx.Err << message << "\n";
            ctx.ExitCode = kExitUserError;
        }
    });

    auto* expand = app.add_subcommand("expand", "Print the single bets of a compound bet, one per line");
    expand->add_option("TEXT", opt->Text, "compound bet in compact or comma form")->required();
    expand->callback([&ctx, opt] {
        std::string compact, message;
        if (!ToValidCompact(opt->Text, compact, message)) {
            ctx.Err << message << "\n";
            ctx.ExitCode = kExitUserError;
            return;
        }
        // One line buffer is reused for every single bet, and each position is overwritten by the
        // digit of its mask.
        std::string line(kPositionCount, '0');
        ForEachExpanded(TAChipFunc::FsTextToChip(compact), 0, [&](const TBinChip& single) {
            for (std::size_t i = 0; i < single.size(); ++i)
                line[i] = static_cast<char>('0' + TAChipFunc::MaskToCode(single[i]));
            ctx.Out << line << '\n';
        });
    });

    auto* indicators = app.add_subcommand("indicators", "Print every indicator of a single bet");
    indicators->add_option("BET", opt->Text, "single bet of 8 digits 0-3, e.g. 21331203")->required();
    indicators->add_option("--sel", opt->Flags, "position selection, \"Y\" selects (e.g. YYnnYYnn; matches: first 4)");
    indicators->callback([&ctx, opt] {
        TCodeChip codes{};
        if (!ParseSingleBet(opt->Text, codes)) {
            ctx.Err << "qdg-cli: \"" << opt->Text << "\" is not a single bet (8 digits 0-3)\n";
            ctx.ExitCode = kExitUserError;
            return;
        }
        TSelection sel{};
        // Without --sel, the plain IndexValue is used instead of the selection variant.
        bool useSel = !opt->Flags.empty();
        if (useSel) TLotFunc::FlagsFromText(opt->Flags, sel);
        // Prints one line per catalogue entry: its id, its name and its value.
        for (const TIndicatorInfo& e : TLotFunc::Catalogue()) {
            int v = useSel ? TLotFunc::IndexValueSel(e.Id, codes, sel) : TLotFunc::IndexValue(e.Id, codes);
            ctx.Out << e.Id << ' ' << e.Name << '=' << v << '\n';
        }
    });

    auto* input = app.add_subcommand("input", "Print the compact form of a typed compound bet");
    input->add_option("TEXT", opt->Text, "typed text, fields separated by blanks, \",\", \"-\" or \"_\"")->required();
    // The conversion is printed as it comes, with no check.
    input->callback([&ctx, opt] { ctx.Out << TAChipFunc::InputToFsText(opt->Text) << "\n"; });
}

} // namespace qdg::cli
