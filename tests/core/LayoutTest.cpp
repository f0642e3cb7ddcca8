/*
 * Checks how TLayout places each kind of file from the program folder and a probe of the machine,
 * and how settings move into the configuration folder. TMachine answers the environment,
 * folder-existence and writability questions from its maps, so the placement cases never touch the
 * disk. Only the settings move uses real temporary folders.
 */
#include "core/Layout.h"

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace qdg {
namespace {

// A machine as the layout sees it: environment, folders, writable folders.
struct TMachine {
    // Environment variables; a name that is not present reads as the empty string.
    std::map<std::string, std::string> Env;
    std::set<std::string> Dirs, Writable;
    // The three lambdas capture this, so the machine must outlive the returned probe.
    TLayout::TProbe Probe() const {
        return {[this](const char* n) {
                    const auto it = Env.find(n);
                    return it == Env.end() ? std::string() : it->second;
                },
                [this](const std::string& d) { return Dirs.count(d) > 0; },
                [this](const std::string& d) { return Writable.count(d) > 0; }};
    }
};

TEST(LayoutTest, EachKindOfFileHasItsPlace) {
    struct TCase {
        const char* What;
        TMachine Machine;
        const char* Program;
        bool Installed;
        const char *Resources, *Plugins, *Work, *Data, *Config, *Cache;
    };
    const std::map<std::string, std::string> home{{"HOME", "/home/u"}};
    // Across these cases, only a writable program folder with no share/qdg/help under its prefix
    // is not installed; there, resources and plugins sit next to the program.
    const TCase cases[] = {
        {"the build folder",
         {home, {}, {"/src/build/bin/"}},
         "/src/build/bin/",
         false,
         "/src/build/bin/",
         "/src/build/bin/",
         "/src/build/bin/",
         "/home/u/.local/share/qxnet/qdg/",
         "/home/u/.local/share/qxnet/qdg/",
         "/home/u/.local/share/qxnet/qdg/"},
        {"an installed prefix",
         {home, {"/usr/share/qdg/help"}, {}},
         "/usr/bin/",
         true,
         "/usr/share/qdg/",
         "/usr/lib/qdg/",
         "/home/u/.local/share/qxnet/qdg/",
         "/home/u/.local/share/qxnet/qdg/",
         "/home/u/.config/qxnet/qdg/",
         "/home/u/.cache/qxnet/qdg/"},
        {"a prefix the user owns is installed all the same",
         {home, {"/opt/q/share/qdg/help"}, {"/opt/q/bin/"}},
         "/opt/q/bin",
         true,
         "/opt/q/share/qdg/",
         "/opt/q/lib/qdg/",
         "/home/u/.local/share/qxnet/qdg/",
         "/home/u/.local/share/qxnet/qdg/",
         "/home/u/.config/qxnet/qdg/",
         "/home/u/.cache/qxnet/qdg/"},
        {"a read-only portable copy writes in the user's folders",
         {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_CACHE_HOME", "/k"}}, {}, {}},
         "/media/cd/qdg/",
         true,
         "/media/cd/qdg/",
         "/media/cd/qdg/",
         "/d/qxnet/qdg/",
         "/d/qxnet/qdg/",
         "/c/qxnet/qdg/",
         "/k/qxnet/qdg/"},
        {"QDG_DATA_DIR holds everything written, settings too",
         {{{"HOME", "/home/u"}, {"QDG_DATA_DIR", "/tmp/q"}}, {"/usr/share/qdg/help"}, {}},
         "/usr/bin/",
         true,
         "/usr/share/qdg/",
         "/usr/lib/qdg/",
         "/tmp/q/",
         "/tmp/q/",
         "/tmp/q/",
         "/tmp/q/"},
    };
    for (const TCase& c : cases) {
        // A program path without a trailing slash, such as /opt/q/bin, still yields folders that
        // end in slashes.
        const TLayout l = TLayout::Of(c.Program, c.Machine.Probe());
        EXPECT_EQ(l.Installed, c.Installed) << c.What;
        EXPECT_EQ(l.ResourceDir, c.Resources) << c.What;
        EXPECT_EQ(l.PluginDir, c.Plugins) << c.What;
        EXPECT_EQ(l.WorkDir, c.Work) << c.What;
        EXPECT_EQ(l.DataDir, c.Data) << c.What;
        EXPECT_EQ(l.ConfigDir, c.Config) << c.What;
        EXPECT_EQ(l.CacheDir, c.Cache) << c.What;
        // In every case the database sits under the work folder and the settings file under the
        // configuration folder.
        EXPECT_EQ(l.DatabaseFile(), std::string(c.Work) + "Data/qdg.db") << c.What;
        EXPECT_EQ(l.SettingsFile(), std::string(c.Config) + "qdg.ini") << c.What;
    }
}

// Installed, the data folder's settings move to the configuration folder
// once; the old file stays, and a newer file there is never overwritten.
TEST(LayoutTest, SettingsMoveOnceAndTheOldFileStays) {
    test::TTempDir dir;
    // ConfigDir is pointed away from the data folder so the settings file there and the data
    // folder's qdg.ini are different files.
    TLayout l = TLayout::Beside(dir.File("bin"), dir.File("data"));
    l.ConfigDir = dir.File("config") + "/";
    std::filesystem::create_directories(l.DataDir);
    std::ofstream(l.DataDir + "qdg.ini") << "[SYSTEM]\nold=1\n";
    ASSERT_TRUE(l.MoveSettingsOnce());
    std::ifstream moved(l.SettingsFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "[SYSTEM]\nold=1\n");
    EXPECT_TRUE(std::filesystem::exists(l.DataDir + "qdg.ini"));
    // This newer file in the configuration folder must survive the second call unchanged.
    std::ofstream(l.SettingsFile()) << "[SYSTEM]\nnew=1\n";
    ASSERT_TRUE(l.MoveSettingsOnce());
    std::ifstream kept(l.SettingsFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "[SYSTEM]\nnew=1\n");
}

} // namespace
} // namespace qdg
