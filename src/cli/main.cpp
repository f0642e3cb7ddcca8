#include "cli/CliApp.h"
#include "core/FileSystem.h"
#include "core/Layout.h"
#include "plugins/DllFilter.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace qdg;
    // What a killed run left in the program's own folders: saves never
    // finished and plug-in copies (only the user's files, older than this run).
    const TLayout layout = TLayout::Current();
    TFileSystem::RemoveLeftoverTemporaries(layout.DataDir);
    if (layout.WorkDir != layout.DataDir) TFileSystem::RemoveLeftoverTemporaries(layout.WorkDir);
    TDllFilterBase::RemoveLeftoverCopies(layout.CacheDir + "plugins-run/");
    std::vector<std::string> args(argv + 1, argv + argc);
    return cli::RunCli(args, std::cout, std::cerr);
}
