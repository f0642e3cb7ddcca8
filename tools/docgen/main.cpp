// Writes the manual pages and the bash completion of the programs into the
// folder given, from the command line's own definition (run by the build).
#include "MatrixgenCli.h"
#include "cli/CliDocs.h"
#include "core/FileSystem.h"

#include <iostream>
#include <string>

namespace {

// Defines the qdg-matrixgen command line into a scratch app only so that SubcommandsText can list
// its subcommands, which are then spliced between fixed roff sections; the subcommand list follows
// DefineMatrixgen, while the other sections are literal text.
std::string MatrixgenManPage() {
    CLI::App app{"qdg-matrixgen: builds and verifies the covering-matrix libraries of Matrix/", "qdg-matrixgen"};
    qdg::TMatrixgenArgs args;
    qdg::DefineMatrixgen(app, args);
    return qdg::cli::PageHead("QDG\\-MATRIXGEN") +
           ".SH NAME\nqdg\\-matrixgen \\- builds and verifies the covering matrices of qdg\n"
           ".SH SYNOPSIS\n.B qdg\\-matrixgen\n.I subcommand\n.RI [ options ]\n"
           ".SH DESCRIPTION\nThe covering modes and the free shrink of \\fBqdg\\fR(1) read their matrices "
           "from three files of \\fIMatrix/\\fR (\\fIyxb.dll\\fR, \\fIxeq.dll\\fR, \\fIzizi.dll\\fR, data "
           "despite the name). \\fBqdg\\-matrixgen\\fR searches covering codes, writes the three files "
           "and checks every matrix of them exhaustively.\n"
           ".SH SUBCOMMANDS\n" +
           qdg::cli::SubcommandsText(app) +
           ".SH EXIT STATUS\n0 on success, 1 when an argument is wrong or a check fails.\n"
           ".SH SEE ALSO\n.BR qdg (1),\n.BR qdg\\-cli (1)\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qdg-docgen FOLDER\n";
        return 1;
    }
    // The only argument is the target folder; each file name is joined to it after a slash.
    const std::string dir = std::string(argv[1]) + "/";
    // All four texts are built before anything is written, and the files are then written in this
    // order.
    const std::pair<const char*, std::string> files[] = {
        {"qdg-cli.1", qdg::cli::CliManPage()},
        {"qdg.1", qdg::cli::WindowManPage()},
        {"qdg-matrixgen.1", MatrixgenManPage()},
        {"qdg-cli.bash", qdg::cli::BashCompletion()},
    };
    // The first write that fails prints its message and exits with 1, so files written before it
    // stay in the folder and later ones are not attempted.
    for (const auto& [name, text] : files)
        if (qdg::TStatus st = qdg::TFileSystem::Real().WriteAtomic(dir + name, text); !st) {
            std::cerr << "qdg-docgen: " << st.Message() << "\n";
            return 1;
        }
    return 0;
}
