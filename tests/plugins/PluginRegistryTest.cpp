// The plug-in registry of the settings file and what the manager checks
// before it registers a library.
#include "plugins/PluginRegistry.h"

#include "config/ExtIniFile.h"
#include "core/Encoding.h"
#include "core/TextUtil.h"
#include "plugins/DllFunc.h"
#include "support/FakeFileSystem.h"
#include "support/Mutations.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

namespace fs = std::filesystem;
const std::string kDir = QDG_TEST_PLUGINS;

TEST(PluginRegistryTest, RowsRoundTripWithPathsRelativeToTheProgram) {
    test::TTempDir dir;
    TExtIniFile settings(dir.File("qdg.ini"));
    TPluginRegistry registry(settings, dir.Path() + "prog", dir.File("user/"));
    const std::vector<TDllFltInfo> rows = {{"乙", "2.0", "某", dir.Path() + "prog/Com/Flt/b.so"},
                                           {"甲", "1.0", "某某", "/elsewhere/a.so"},
                                           {"  ", "9", "", "/x.so"}};
    ASSERT_TRUE(registry.Write(TPluginRegistry::kFilterSection, rows));
    const std::string bytes = test::ReadBytes(dir.File("qdg.ini"));
    EXPECT_NE(bytes.find(Utf8ToGb("乙=2.0&_&某&_&Com/Flt/b.so\r\n甲=1.0&_&某某&_&/elsewhere/a.so")), std::string::npos);
    const std::vector<TDllFltInfo> back = registry.Read(TPluginRegistry::kFilterSection);
    ASSERT_EQ(back.size(), 2U); // a row without a name is left out
    EXPECT_EQ(back[0].Name, "乙");
    EXPECT_EQ(back[0].File, rows[0].File);
    EXPECT_EQ(back[1].File, "/elsewhere/a.so");
}

TEST(PluginRegistryTest, LibrariesWithoutTheRequiredEntryPointsAreRefused) {
    TDllFltInfo info;
    std::string error;
    ASSERT_TRUE(TPluginRegistry::Inspect(kDir + "/qdg_test_plugin1.so", false, info, error)) << error;
    EXPECT_EQ(info.Name, "首位插件");
    EXPECT_EQ(info.Version, "1.0");
    // No execute at all: refused (such a filter would keep every bet without a word).
    EXPECT_FALSE(TPluginRegistry::Inspect(kDir + "/qdg_test_plugin0.so", false, info, error));
    EXPECT_NE(error.find("FltExecute 或 ZcExecute"), std::string::npos) << error;
    EXPECT_FALSE(TPluginRegistry::Inspect(kDir + "/qdg_test_plugin3.so", false, info, error));
    EXPECT_NE(error.find("GetFilterStr、SetFilterStr"), std::string::npos) << error;
    EXPECT_FALSE(TPluginRegistry::Inspect(kDir + "/none.so", false, info, error));
    EXPECT_EQ(error, "过滤插件没有成功装入!\r\n" + kDir + "/none.so");
    // A function plug-in answers GetFuncName; the test library does not.
    EXPECT_FALSE(TPluginRegistry::Inspect(kDir + "/qdg_test_plugin1.so", true, info, error));
    EXPECT_EQ(error, "对不起，您所选择的不是正确的过滤插件文件！");
}

TEST(PluginRegistryTest, PickedFilesAreCopiedIntoTheUsersPluginFolder) {
    test::TTempDir dir;
    TExtIniFile settings(dir.File("qdg.ini"));
    fs::create_directories(dir.File("prog/Com/Flt"));
    fs::copy_file(kDir + "/qdg_test_plugin1.so", dir.File("prog/Com/Flt/in.so"));
    TPluginRegistry registry(settings, dir.File("prog"), dir.File("user/"));
    std::string adopted;
    ASSERT_TRUE(registry.Adopt(dir.File("prog/Com/Flt/in.so"), adopted));
    EXPECT_EQ(adopted, dir.File("prog/Com/Flt/in.so"));
    ASSERT_TRUE(registry.Adopt(kDir + "/qdg_test_plugin2.so", adopted));
    EXPECT_EQ(adopted, dir.File("user/qdg_test_plugin2.so"));
    EXPECT_TRUE(fs::exists(adopted));

    // Another library of the same file name never replaces the one there: it gets a name of its own.
    fs::create_directories(dir.File("other"));
    fs::copy_file(kDir + "/qdg_test_plugin6.so", dir.File("other/qdg_test_plugin2.so"));
    const std::string first = test::ReadBytes(dir.File("user/qdg_test_plugin2.so"));
    TDllFltInfo info;
    ASSERT_TRUE(registry.Register(dir.File("other/qdg_test_plugin2.so"), false, info));
    EXPECT_EQ(info.File, dir.File("user/qdg_test_plugin2-2.so"));
    EXPECT_EQ(test::ReadBytes(dir.File("user/qdg_test_plugin2.so")), first);
    // The same bytes again are that copy, not a third one.
    ASSERT_TRUE(registry.Register(dir.File("other/qdg_test_plugin2.so"), false, info));
    EXPECT_EQ(info.File, dir.File("user/qdg_test_plugin2-2.so"));
    // A refused library leaves no copy behind; a bare name is the current folder's file, never the system's.
    ASSERT_FALSE(registry.Register(kDir + "/qdg_test_plugin0.so", false, info));
    EXPECT_FALSE(fs::exists(dir.File("user/qdg_test_plugin0.so")));
    const TStatus bare = registry.Register("libc.so.6", false, info);
    EXPECT_FALSE(bare);
    EXPECT_NE(bare.Message().find("找不到插件文件"), std::string::npos) << bare.Message();
}

// The registry reads its section past blank lines, so what is listed is what
// a removal touches; a removal deletes its row only, and each change is one save.
TEST(PluginRegistryTest, RemoveTouchesOnlyTheNamedRowInOneSave) {
    test::TTempDir dir;
    const std::string text = "[SYSTEM]\r\nx=1\r\n[过滤插件]\r\n甲=1&_&a&_&/a.so\r\n\r\n乙=2&_&b&_&/b.so\r\n"
                             "; note\r\n丙=3&_&c&_&/c.so\r\n[后]\r\ny=2\r\n";
    test::WriteBytes(dir.File("qdg.ini"), Utf8ToGb(text));
    TExtIniFile settings(dir.File("qdg.ini"));
    TPluginRegistry registry(settings, dir.File("prog"), dir.File("user/"));
    std::vector<std::string> names;
    for (const TDllFltInfo& row : registry.Read(TPluginRegistry::kFilterSection))
        names.push_back(row.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"甲", "乙", "丙"}));
    bool found = false;
    ASSERT_TRUE(registry.Remove(TPluginRegistry::kFilterSection, "乙", found));
    EXPECT_TRUE(found);
    std::string expected = text;
    expected.erase(expected.find("乙=2&_&b&_&/b.so\r\n"), std::string("乙=2&_&b&_&/b.so\r\n").size());
    EXPECT_EQ(GbToUtf8(test::ReadBytes(dir.File("qdg.ini"))), expected);
    ASSERT_TRUE(registry.Remove(TPluginRegistry::kFilterSection, "丁", found));
    EXPECT_FALSE(found);
    // Put replaces the row where it stands.
    ASSERT_TRUE(registry.Put(TPluginRegistry::kFilterSection, {"丙", "4", "d", "/d.so"}));
    EXPECT_EQ(settings.ReadString(TPluginRegistry::kFilterSection, "甲", ""), "1&_&a&_&/a.so");
    TExtIniFile again(dir.File("qdg.ini"));
    TSettingsBase::TEntries entries;
    again.ReadEntries(TPluginRegistry::kFilterSection, entries);
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"丙", "4&_&d&_&/d.so"}));

    // 5,000 rows are written by one save, not one per row.
    test::TFakeFileSystem fake;
    TExtIniFile counted("/cfg/qdg.ini", fake);
    TPluginRegistry big(counted, "/prog", "/user/");
    std::vector<TDllFltInfo> rows;
    for (int i = 0; i < 5000; ++i)
        rows.push_back({"p" + std::to_string(i), "1", "m", "/p.so"});
    ASSERT_TRUE(big.Write(TPluginRegistry::kFilterSection, rows));
    EXPECT_EQ(fake.Writes, 1);
    ASSERT_TRUE(big.Remove(TPluginRegistry::kFilterSection, "p17", found));
    EXPECT_EQ(fake.Writes, 2);
    EXPECT_EQ(big.Read(TPluginRegistry::kFilterSection).size(), 4999U);
}

TEST(PluginRegistryTest, TheShippedPluginIsRegisteredOnce) {
    test::TTempDir dir;
    TExtIniFile settings(dir.File("qdg.ini"));
    const std::string prog = fs::path(QDG_GROUPSPREAD).parent_path().parent_path().parent_path().string();
    TPluginRegistry registry(settings, prog, dir.File("user/"));
    ASSERT_TRUE(registry.RegisterShipped());
    std::vector<TDllFltInfo> rows = registry.Read(TPluginRegistry::kFilterSection);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].Name, "分组分布");
    EXPECT_EQ(rows[0].Version, "1.0.1");
    EXPECT_EQ(rows[0].Maker, "Norvale");
    EXPECT_EQ(settings.ReadString(TPluginRegistry::kFilterSection, "分组分布", ""),
              "1.0.1&_&Norvale&_&Com/Flt/groupspread.so");
    // Removed by the user, it stays removed.
    ASSERT_TRUE(registry.Write(TPluginRegistry::kFilterSection, {}));
    EXPECT_FALSE(registry.RegisterShipped());
    EXPECT_TRUE(registry.Read(TPluginRegistry::kFilterSection).empty());
}

// A function plug-in works on the result file it is handed, from the plug-in folders only.
TEST(PluginRegistryTest, FunctionPluginsRunOnTheResultFile) {
    test::TTempDir dir;
    TDllFltInfo info;
    std::string error;
    ASSERT_TRUE(TPluginRegistry::Inspect(kDir + "/qdg_test_plugin4.so", true, info, error)) << error;
    EXPECT_EQ(info.Name, "追加插件");
    test::WriteBytes(dir.File("r.txt"), "00000000\r\n");
    TDllFuncBase func(kDir + "/qdg_test_plugin4.so", {kDir});
    ASSERT_TRUE(func.Loaded()) << func.Error();
    ASSERT_TRUE(func.RunApp(dir.File("r.txt"), nullptr));
    EXPECT_EQ(test::ReadBytes(dir.File("r.txt")), "00000000\r\n33333333\r\n");
    TDllFuncBase noRunApp(kDir + "/qdg_test_plugin1.so", {kDir});
    EXPECT_FALSE(noRunApp.RunApp(dir.File("r.txt"), nullptr));
    EXPECT_EQ(noRunApp.Error(), "过滤模块没有成功装入，文件被破坏或丢失!\r\n" + kDir + "/qdg_test_plugin1.so");
    TDllFuncBase elsewhere(kDir + "/qdg_test_plugin4.so", {dir.Path()});
    EXPECT_FALSE(elsewhere.Loaded());
    EXPECT_FALSE(elsewhere.RunApp(dir.File("r.txt"), nullptr));
    EXPECT_EQ(test::ReadBytes(dir.File("r.txt")), "00000000\r\n33333333\r\n");

    // The program's own fixed library says its failures in its own words.
    TDllFuncBase noWindow(kDir + "/qdg_test_plugin1.so", {kDir}, TDllFuncBase::TKind::Fixed);
    ASSERT_TRUE(noWindow.Loaded());
    EXPECT_FALSE(noWindow.RunFixed(dir.File("qdg.db"), nullptr));
    EXPECT_EQ(noWindow.Error(), "对不起，定位应用入口函数失败!\r\n" + kDir + "/qdg_test_plugin1.so");
    TDllFuncBase missing(kDir + "/FixtureDesk.so", {kDir}, TDllFuncBase::TKind::Fixed);
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(missing.Error(), "对不起，功能文件没有成功装入!\r\n" + kDir + "/FixtureDesk.so\r\n（文件不存在）");
}

} // namespace
} // namespace qdg

namespace qdg {
namespace {

// Mutated settings files: the registry lists what a removal touches, and a
// removal deletes that row's lines and nothing else.
TEST(PluginRegistryTest, MutatedRegistriesListWhatARemovalTouches) {
    test::TTempDir dir;
    const std::string text = Utf8ToGb("[SYSTEM]\r\nx=1\r\n[过滤插件]\r\n甲=1&_&a&_&/a.so\r\n乙=2&_&b&_&/b.so\r\n\r\n"
                                      "丙=3&_&c&_&/c.so\r\n[功能插件]\r\n丁=4&_&d&_&/d.so\r\n");
    std::mt19937 rng(8);
    for (int round = 0; round < 300; ++round) {
        test::WriteBytes(dir.File("qdg.ini"), test::Mutate(text, rng));
        TExtIniFile settings(dir.File("qdg.ini"));
        const TPluginRegistry registry(settings, dir.File("prog"), dir.File("user/"));
        const std::vector<TDllFltInfo> rows = registry.Read(TPluginRegistry::kFilterSection);
        if (rows.empty() || TrimView(rows.front().Name).empty()) continue;
        const std::string name = Trim(rows.front().Name);
        const std::vector<std::string> before = settings.Lines();
        bool found = false;
        ASSERT_TRUE(registry.Remove(TPluginRegistry::kFilterSection, name, found)) << round;
        ASSERT_TRUE(found) << round;
        // The rows left are the others, in order.
        std::vector<std::string> expected, left;
        for (const TDllFltInfo& r : rows)
            if (r.Name != name) expected.push_back(r.Name);
        TExtIniFile reread(dir.File("qdg.ini"));
        for (const TDllFltInfo& r :
             TPluginRegistry(reread, dir.File("prog"), dir.File("user/")).Read(TPluginRegistry::kFilterSection))
            left.push_back(r.Name);
        ASSERT_EQ(left, expected) << round;
        // Every line but the removed row's is still there, in order.
        std::vector<std::string> kept;
        bool inSection = false, seenSection = false;
        for (const std::string& line : before) {
            if (!line.empty() && line[0] == '[') {
                inSection = !seenSection && line == "[过滤插件]";
                seenSection = seenSection || inSection;
            }
            const bool row = line.find('=') != std::string::npos && Trim(line.substr(0, line.find('='))) == name;
            if (!(inSection && row)) kept.push_back(line);
        }
        ASSERT_EQ(reread.Lines(), kept) << round;
    }
}

} // namespace
} // namespace qdg
