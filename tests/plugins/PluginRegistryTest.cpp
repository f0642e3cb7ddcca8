// The plug-in registry of the settings file and what the manager checks
// before it registers a library.
#include "plugins/PluginRegistry.h"

#include "config/ExtIniFile.h"
#include "core/Encoding.h"
#include "plugins/DllFunc.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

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
    // No execute at all is accepted: such a filter passes every bet.
    EXPECT_TRUE(TPluginRegistry::Inspect(kDir + "/qdg_test_plugin0.so", false, info, error)) << error;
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
}

} // namespace
} // namespace qdg
