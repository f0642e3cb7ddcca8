// Facts about the source tree that the compiler does not check: which folder
// may include which, that logic folders stay free of Qt, and that every Qt
// connection has a context object (Qt 6.4 has no switch that refuses one).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QDG_SOURCE_DIR;

// The layers, lowest first. A folder may include its own files and those of
// lower layers; folders of one layer may not include each other.
const std::map<std::string, int> kLayer = {
    {"core", 0},    {"config", 1}, {"bets", 2},      {"data", 3}, {"filters", 4}, {"plugins", 5}, {"stats", 6},
    {"project", 7}, {"net", 8},    {"workbench", 9}, {"cli", 10}, {"ui", 10},     {"app", 11},
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> SourceFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::exists(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The targets of the file's #include lines, each with its line number.
std::vector<std::pair<int, std::string>> Includes(const std::string& text) {
    std::vector<std::pair<int, std::string>> out;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        const std::size_t at = line.find("#include");
        if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
        const std::size_t open = line.find_first_of("\"<", at);
        if (open == std::string::npos) continue;
        const std::size_t close = line.find_first_of("\">", open + 1);
        out.emplace_back(n, line.substr(open, close - open + 1));
    }
    return out;
}

// Fails for every code line (comments left out) of the source folders
// `folders` that holds one of `refused`; the number of files read.
int ExpectNoneOf(const std::vector<std::string>& folders, std::span<const char* const> refused) {
    int files = 0;
    for (const std::string& folder : folders)
        for (const fs::path& file : SourceFiles(kSource / "src" / folder)) {
            ++files;
            std::istringstream in(ReadFile(file));
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string code = line.substr(0, line.find("//"));
                for (const char* r : refused)
                    EXPECT_EQ(code.find(r), std::string::npos)
                        << file.lexically_relative(kSource).string() << ":" << n << ": " << r;
            }
        }
    return files;
}

TEST(LayeringTest, EveryFolderIncludesOnlyItsOwnAndLowerLayers) {
    int checked = 0;
    for (const auto& [folder, layer] : kLayer) {
        for (const fs::path& file : SourceFiles(kSource / "src" / folder)) {
            const bool logic = folder != "ui" && folder != "app";
            for (const auto& [line, target] : Includes(ReadFile(file))) {
                const std::string where = file.lexically_relative(kSource).string() + ":" + std::to_string(line);
                ++checked;
                if (target.front() == '<') {
                    // Qt headers start with a Q and have no extension.
                    const bool qt = target.size() > 2 && target[1] == 'Q' && target.find('.') == std::string::npos;
                    EXPECT_FALSE(logic && qt) << where << " includes Qt " << target;
                    continue;
                }
                const std::size_t slash = target.find('/');
                if (slash == std::string::npos) continue; // a file beside it
                const std::string to = target.substr(1, slash - 1);
                const auto it = kLayer.find(to);
                if (it == kLayer.end()) continue;
                EXPECT_TRUE(to == folder || it->second < layer) << where << " (" << folder << ") includes " << target;
            }
        }
    }
    EXPECT_GT(checked, 0) << "no sources under " << kSource;
}

// Windows ask the logic layers for file work (core/TextFiles.h and the
// services of each layer); they open no file stream, change no file through
// std::filesystem and call no file-system object of their own.
TEST(LayeringTest, WindowsDoNoFileWork) {
    const char* refused[] = {"<fstream>",
                             "std::ofstream",
                             "std::ifstream",
                             "std::fstream",
                             "std::filesystem::remove",
                             "std::filesystem::rename",
                             "std::filesystem::create_director",
                             "std::filesystem::copy",
                             "std::filesystem::resize_file",
                             "std::filesystem::permissions",
                             "TFileSystem::Real().Write",
                             "TFileSystem::Real().ReadAll",
                             "fopen(",
                             "QFile::remove",
                             "QFile::rename",
                             "QFile::copy"};
    EXPECT_GT(ExpectNoneOf({"ui"}, refused), 0);
}

// The window and qdg-cli reach the back-test, the data service, the odds
// update and the filter run through the workbench only, so that the two
// front ends cannot drift apart in what a use-case does.
TEST(LayeringTest, FrontEndsReachTheUseCasesThroughTheWorkbench) {
    const char* refused[] = {"\"stats/Backtest.h\"",  "\"net/DataService.h\"",   "\"net/OddsUpdate.h\"",
                             "\"data/OddsSort.h\"",   "TBacktest::Run",          "TBacktestLog::Clear",
                             "qdg::RunFilter(",       "RunFilterToFiles(",       "FinishOddsUpdate(",
                             "TDataService service(", "TDataService(",           "OddsSortKey(",
                             "service.UpdateOdds(",   "service.DownloadIssues(", "service.RunScript(",
                             "RunScriptFile(",        "TBacktest::LastDrawn",    "PrepareAll(",
                             "SplitStream(",          "\"filters/FilterRun.h\"", "CountSingleBets("};
    EXPECT_GT(ExpectNoneOf({"ui", "cli", "app"}, refused), 0);
}

// Statements on the lottery tables live in the data layer: a front end or a
// statistic asks it for typed rows, so that a schema change has one place to go.
TEST(LayeringTest, OnlyTheDataLayerSpeaksSqlToTheLotteryTables) {
    const char* refused[] = {"FROM FL_", "FROM FT_", "INTO FL_", "INTO FT_", "UPDATE FL_", "UPDATE FT_", "JOIN FL_"};
    std::vector<std::string> folders;
    for (const auto& [folder, layer] : kLayer)
        if (folder != "data") folders.push_back(folder);
    EXPECT_GT(ExpectNoneOf(folders, refused), 0);
}

// connect(sender, signal, functor) runs the functor after the receiver is
// gone; every connection names its context (or a receiver and its slot).
TEST(LayeringTest, EveryConnectionHasAContextObject) {
    int connections = 0;
    std::vector<fs::path> files = SourceFiles(kSource / "src" / "ui");
    for (const fs::path& p : SourceFiles(kSource / "src" / "app"))
        files.push_back(p);
    for (const fs::path& p : SourceFiles(kSource / "groupspread"))
        files.push_back(p);
    for (const fs::path& file : files) {
        const std::string text = ReadFile(file);
        EXPECT_EQ(text.find("SIGNAL("), std::string::npos) << file << ": string-based connect";
        for (std::size_t at = text.find("connect("); at != std::string::npos; at = text.find("connect(", at + 1)) {
            const char before = at ? text[at - 1] : ' ';
            if (std::isalnum(static_cast<unsigned char>(before)) || before == '_') continue; // disconnect(, etc.
            // Split the arguments at the commas outside brackets and literals.
            std::vector<std::string> args(1);
            int depth = 1;
            char quote = 0;
            for (std::size_t i = at + 8; i < text.size() && depth > 0; ++i) {
                const char c = text[i];
                if (quote) {
                    if (c == '\\')
                        ++i;
                    else if (c == quote)
                        quote = 0;
                    args.back() += c;
                    continue;
                }
                if (c == '"' || c == '\'') quote = c;
                if (c == '(' || c == '[' || c == '{') ++depth;
                if (c == ')' || c == ']' || c == '}') --depth;
                if (depth == 1 && c == ',')
                    args.emplace_back();
                else if (depth > 0)
                    args.back() += c;
            }
            // A declaration or a call with fewer arguments is not a connection.
            if (args.size() < 3) continue;
            ++connections;
            std::string third = args[2];
            third.erase(0, third.find_first_not_of(" \t\r\n"));
            const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
            EXPECT_FALSE(args.size() == 3 && third.rfind('&', 0) != 0)
                << file.lexically_relative(kSource).string() << ":" << line << ": connect without a context object";
        }
    }
    EXPECT_GT(connections, 0);
}

} // namespace
