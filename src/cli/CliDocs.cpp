/*
 * Builds the troff manual pages and the bash completion of qdg-cli from the same CLI11 definition
 * the command runs with. TDefinition defines the app over string streams without parsing, so no
 * command runs. Walk lists its subcommands and Shown their visible options, and SubcommandsText
 * and BashCompletion turn these into text. Text taken from the definition passes through Roff
 * before it enters a page, while the fixed page text is escaped by hand.
 */
#include "cli/CliDocs.h"

#include "cli/CliApp.h"
#include "cli/Commands.h"

#include <CLI/CLI.hpp>
#include <map>
#include <sstream>
#include <vector>

namespace qdg::cli {

namespace {

constexpr const char* kPageDate = "2026-12-14";
constexpr const char* kSource = "qdg 1.05";

// Text as troff reads it: backslashes and hyphens escaped, no line starting a request.
std::string Roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        // A dot or apostrophe at the start of a line would start a troff request, so the
        // zero-width \& goes before it: the two lines "a-b" and ".c" become "a\-b" and "\&.c".
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        // The first character of the text counts as a line start, and so does each character right
        // after a newline.
        lineStart = c == '\n';
    }
    return out;
}

// The options a subcommand shows in its help (not the hidden ones, nor the
// help and version flags every subcommand repeats).
std::vector<const CLI::Option*> Shown(const CLI::App& app) {
    return app.get_options([](const CLI::Option* o) {
        const std::vector<std::string>& l = o->get_lnames();
        const bool common = !l.empty() && (l[0] == "help" || l[0] == "help-all" || l[0] == "version");
        // Hidden options have an empty group in CLI11, so they drop out together with the common
        // flags, which are known by their first long name.
        return !o->get_group().empty() && !common;
    });
}

// All short names come first, then all long names, joined by commas, so an option with -h and
// --help gives "-h, --help".
std::string OptionNames(const CLI::Option& o) {
    std::string names;
    for (const std::string& s : o.get_snames())
        names += (names.empty() ? "" : ", ") + std::string("-") + s;
    for (const std::string& l : o.get_lnames())
        names += (names.empty() ? "" : ", ") + std::string("--") + l;
    return names;
}

// Every subcommand below `app` with its path ("db demo"), depth first in the help's order.
void Walk(const CLI::App& app, const std::string& path, std::vector<std::pair<std::string, const CLI::App*>>& out) {
    // A filter that accepts every subcommand lists all the defined ones, not only those parsed.
    // Each is added before its own children, so "db" comes before "db init".
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        const std::string name = path.empty() ? sub->get_name() : path + " " + sub->get_name();
        out.emplace_back(name, sub);
        Walk(*sub, name, out);
    }
}

// The definition, built without running anything.
struct TDefinition {
    // The streams are declared before ctx, which refers to them, and ctx before app, whose
    // callbacks hold a reference to ctx. Destruction runs in reverse order, so the app goes first.
    std::ostringstream out, err;
    TCommandContext ctx{out, err, kExitOk, nullptr, {}};
    CLI::App app{"qdg-cli: the qdg engine without windows: bets, results, generation and shrinks", "qdg-cli"};
    // This only defines the command line: nothing is parsed, so no callback runs and no input
    // stream is needed.
    TDefinition() { DefineCli(app, ctx); }
};

// Shared FILES and ENVIRONMENT sections, already written in troff, so they go into both pages
// without Roff.
const char* kFilesAndEnvironment = R"(.SH FILES
Where the programs read and write depends on how they were started.
.TP
.B Installed
(the programs in \fIPREFIX\fR/bin with \fIPREFIX\fR/share/qdg beside them, or a program folder
that cannot be written): resources (covering matrices, names table, page template, help) are read
from \fIPREFIX\fR/share/qdg, the shipped plug-ins from \fIPREFIX\fR/lib/.../qdg; nothing is written
into the prefix.
.RS
.TP
.I ~/.local/share/qxnet/qdg/
the data folder: the database \fIData/qdg.db\fR, projects and results in \fIUser/\fR, working
and scratch files (\fI~*.tmp\fR, \fI~*.htm\fR), downloads, user plug-ins in \fICom/Flt/\fR
.TP
.I ~/.config/qxnet/qdg/qdg.ini
the settings (an older \fIqdg.ini\fR of the data folder is copied here once and kept)
.TP
.I ~/.cache/qxnet/qdg/
private copies of plug-ins while they run
.RE
.TP
.B Beside the program
(the build folder, a portable copy whose folder can be written): resources, shipped plug-ins,
the database \fIData/qdg.db\fR, \fIUser/\fR and scratch files in the program folder; settings
(\fIqdg.ini\fR) and working files in the data folder \fI~/.local/share/qxnet/qdg/\fR.
.SH ENVIRONMENT
.TP
.B QDG_DATA_DIR
the data folder instead of the one above; it then holds everything written, the settings too
.TP
.B QDG_APP_DIR
the program folder instead of the executable's
.TP
.BR XDG_DATA_HOME ", " XDG_CONFIG_HOME ", " XDG_CACHE_HOME
the bases of the data, settings and cache folders (defaults \fI~/.local/share\fR,
\fI~/.config\fR, \fI~/.cache\fR)
)";

} // namespace

std::string SubcommandsText(const CLI::App& app) {
    std::ostringstream m;
    std::vector<std::pair<std::string, const CLI::App*>> subs;
    Walk(app, "", subs);
    for (const auto& [path, sub] : subs) {
        // Positional arguments appear only in the heading, after the path; the remaining options
        // follow as .TP entries.
        std::string positionals;
        for (const CLI::Option* o : Shown(*sub))
            if (o->get_positional()) positionals += " " + o->get_name(true);
        m << ".SS \"" << Roff(path) << Roff(positionals) << "\"\n" << Roff(sub->get_description()) << "\n";
        for (const CLI::Option* o : Shown(*sub)) {
            if (o->get_positional()) continue;
            m << ".TP\n.B " << Roff(OptionNames(*o));
            // An option that takes a value shows its type name in italics; a flag has a type size
            // of zero and shows none.
            if (o->get_type_size() != 0) m << " \\fI" << Roff(o->get_type_name()) << "\\fR";
            m << "\n" << Roff(o->get_description()) << "\n";
        }
    }
    return m.str();
}

std::string FilesAndEnvironmentText() {
    return kFilesAndEnvironment;
}

std::string PageHead(const std::string& title) {
    // The title is written as given, not through Roff, so the caller escapes it, as CliManPage
    // does with QDG\-CLI. The first line is a troff comment that names the encoding.
    return "'\\\" -*- coding: utf-8 -*-\n.TH " + title + " 1 \"" + kPageDate + "\" \"" + kSource +
           "\" \"User Commands\"\n";
}

std::string CliManPage() {
    // A fresh definition is built on each call; only the SUBCOMMANDS section comes from it, and
    // the rest is fixed text.
    TDefinition def;
    std::ostringstream m;
    m << PageHead("QDG\\-CLI")
      << ".SH NAME\nqdg\\-cli \\- the qdg engine without windows: bets, results, generation and shrinks\n"
      << ".SH SYNOPSIS\n.B qdg\\-cli\n.I subcommand\n.RI [ options ]\n.RI [ arguments ]\n.br\n"
      << ".B qdg\\-cli\n.BR \\-\\-help \" | \" \\-\\-help\\-all \" | \" \\-\\-version\n"
      << ".SH DESCRIPTION\n"
      << "\\fBqdg\\-cli\\fR runs the engine of \\fBqdg\\fR(1) from a shell: it reads and writes the "
         "program's own files (projects \\fI.zcp\\fR, bet streams \\fI.zsf\\fR, filter settings "
         "\\fI.flt\\fR, text bet lists), prints its counts and results on standard output and its "
         "messages on standard error. Text that came from files or the network is filtered of "
         "control characters before it reaches the terminal.\n"
      << ".SH OPTIONS\n.TP\n.BR \\-h \", \" \\-\\-help\nthe help of qdg\\-cli, or of the subcommand it follows\n"
      << ".TP\n.B \\-\\-help\\-all\nthe help of every subcommand\n.TP\n.B \\-\\-version\nthe version\n"
      << ".SH SUBCOMMANDS\n";
    m << SubcommandsText(def.app);
    m << ".SH EXIT STATUS\n.TP\n.B 0\nsuccess\n.TP\n.B 1\na user error: bad text, a missing or damaged "
         "file, a refused request (the message says which)\n.TP\n.B 2\nan internal failure\n"
      << kFilesAndEnvironment << ".SH EXAMPLES\n.nf\n"
      << "qdg\\-cli db import\\-matches matches.csv && qdg\\-cli db demo\n"
      << "qdg\\-cli generate \\-\\-chip \"(01)(12)0(123)1(01)22\" bets.zsf\n"
      << "qdg\\-cli filter \\-\\-project week.zcp bets.zsf kept.zsf\n"
      << "qdg\\-cli backtest \\-\\-project week.zcp \\-\\-last 30\n"
      << ".fi\n"
      << ".SH SEE ALSO\n.BR qdg (1)\n";
    return m.str();
}

std::string WindowManPage() {
    // This page needs no definition: it lists no subcommands, and it shares only the head and the
    // FILES and ENVIRONMENT sections.
    std::ostringstream m;
    m << PageHead("QDG") << ".SH NAME\nqdg \\- bets for four\\-match football goal pools\n"
      << ".SH SYNOPSIS\n.B qdg\n.RI [ file ]\n"
      << ".SH DESCRIPTION\n"
      << "\\fBqdg\\fR is the window program: pick a draw, enter a compound bet, turn it into single "
         "bets (plain expansion, banker and drag picks, covering matrices), run a chain of filters "
         "with tolerances, then page, edit, sort, shrink, save, validate and buy the bets that "
         "remain. Draws, fixtures, odds and media tips are kept in a local database, refreshed from "
         "a data service; statistics and a strategy lab look at past draws.\n"
      << ".PP\nOne \\fBqdg\\fR runs per program folder and user: a second start hands its file to "
         "the running window and ends.\n"
      << ".PP\nThe first start of an installed \\fBqdg\\fR builds a demo database in the data folder "
         "from the shipped league results.\n"
      << ".SH OPTIONS\n.TP\n.I file\n"
      << "a project (\\fI.zcp\\fR) to load, or a bet stream (\\fI.zsf\\fR) to show as the results; "
         "any other argument is the start parameter of the online services\n"
      << kFilesAndEnvironment << ".SH SEE ALSO\n.BR qdg\\-cli (1)\n";
    return m.str();
}

std::string BashCompletion() {
    TDefinition def;
    std::vector<std::pair<std::string, const CLI::App*>> subs;
    // The program itself goes first under the empty path, so the shell functions also answer for
    // the words before any subcommand.
    subs.emplace_back("", &def.app);
    Walk(def.app, "", subs);
    std::ostringstream b;
    // The script finds the subcommand path from the earlier words. It completes file names after
    // an option that takes a value, option names after a leading dash, and otherwise subcommand
    // names, falling back to file names when none match.
    b << "# bash completion of qdg-cli, made from its command-line definition.\n"
      << "_qdg_cli() {\n"
      << "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"\" path=\"\" i w\n"
      << "    [ \"$COMP_CWORD\" -gt 0 ] && prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
      << "    # The subcommand path so far: each word that names a subcommand of the path before it.\n"
      << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
      << "        w=\"${COMP_WORDS[i]}\"\n"
      << "        case \" $(_qdg_cli_subs \"$path\") \" in *\" $w \"*) path=\"${path:+$path }$w\" ;; esac\n"
      << "    done\n"
      << "    case \" $(_qdg_cli_valued \"$path\") \" in\n"
      << "        *\" $prev \"*) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
      << "    esac\n"
      << "    if [[ \"$cur\" == -* ]]; then\n"
      << "        COMPREPLY=($(compgen -W \"$(_qdg_cli_options \"$path\")\" -- \"$cur\"))\n"
      << "        return\n"
      << "    fi\n"
      << "    COMPREPLY=($(compgen -W \"$(_qdg_cli_subs \"$path\")\" -- \"$cur\"))\n"
      << "    [ ${#COMPREPLY[@]} -eq 0 ] && COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      << "}\n";
    // For each path: its direct subcommands, every option name, and the names of the options that
    // take a value, each as a space-separated list.
    std::map<std::string, std::string> subsOf, optionsOf, valuedOf;
    for (const auto& [path, app] : subs) {
        for (const CLI::App* sub : app->get_subcommands([](const CLI::App*) { return true; }))
            subsOf[path] += (subsOf[path].empty() ? "" : " ") + sub->get_name();
        // Unlike Shown, this counts every option, hidden ones and help flags included; long names
        // come before short names.
        for (const CLI::Option* o : app->get_options()) {
            for (const std::string& l : o->get_lnames()) {
                optionsOf[path] += (optionsOf[path].empty() ? "--" : " --") + l;
                if (o->get_type_size() != 0) valuedOf[path] += (valuedOf[path].empty() ? "--" : " --") + l;
            }
            for (const std::string& s : o->get_snames()) {
                optionsOf[path] += (optionsOf[path].empty() ? "-" : " -") + s;
                if (o->get_type_size() != 0) valuedOf[path] += (valuedOf[path].empty() ? "-" : " -") + s;
            }
        }
    }
    // Writes one shell function as a case over the paths in Walk's order. A path with no words
    // gets no arm, so the function prints nothing for it, as for a subcommand without subcommands.
    const auto table = [&b, &subs](const char* name, const std::map<std::string, std::string>& words) {
        b << name << "() {\n    case \"$1\" in\n";
        for (const auto& entry : subs) {
            const auto it = words.find(entry.first);
            if (it != words.end()) b << "        \"" << entry.first << "\") echo \"" << it->second << "\" ;;\n";
        }
        b << "    esac\n}\n";
    };
    table("_qdg_cli_subs", subsOf);
    table("_qdg_cli_options", optionsOf);
    table("_qdg_cli_valued", valuedOf);
    // With -o filenames, bash treats the replies as file names, for example adding a slash to
    // directories.
    b << "complete -o filenames -F _qdg_cli qdg-cli\n";
    return b.str();
}

} // namespace qdg::cli
