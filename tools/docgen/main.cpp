// Writes the manual pages and the bash completion of the programs into the
// folder given, from the command line's own definition (run by the build).
#include "cli/CliDocs.h"
#include "core/FileSystem.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qdg-docgen FOLDER\n";
        return 1;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const std::pair<const char*, std::string> files[] = {
        {"qdg-cli.1", qdg::cli::CliManPage()},
        {"qdg.1", qdg::cli::WindowManPage()},
        {"qdg-cli.bash", qdg::cli::BashCompletion()},
    };
    for (const auto& [name, text] : files)
        if (qdg::TStatus st = qdg::TFileSystem::Real().WriteAtomic(dir + name, text); !st) {
            std::cerr << "qdg-docgen: " << st.Message() << "\n";
            return 1;
        }
    return 0;
}
