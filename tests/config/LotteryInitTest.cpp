/*
 * Checks that TLotteryInit::Init fills a TProgramContext for the goal-count game. It sets the
 * fixed game record, builds folder and file paths from the program and data folders, applies
 * display defaults, and reads values from the qdg.ini settings file. The two-folder overload runs
 * on fresh temporary folders. The TLayout overload keeps its settings in a separate configuration
 * folder, so a test can block that folder and see the old settings kept.
 */
#include "config/LotteryInit.h"

#include "config/ExtIniFile.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace qdg {
namespace {

TEST(LotteryInitTest, FillsTheGameRecordPathsAndDefaults) {
    test::TTempDir app, data;
    const std::string dataDir = data.Path() + "qxnet/qdg"; // created by Init
    TProgramContext ctx;
    ctx.ProjectModified = true;
    // ProjectModified is set to true first, so the check below shows that Init sets it to false.
    ASSERT_TRUE(TLotteryInit::Init(ctx, app.Path(), dataDir));

    EXPECT_EQ(ctx.LotteryInfo.LotteryId, 18);
    EXPECT_EQ(ctx.LotteryInfo.LotteryName, "足球进球彩票");
    EXPECT_EQ(ctx.LotteryInfo.PositionCount, 8);
    EXPECT_EQ(ctx.LotteryInfo.MaxCode, 3);
    EXPECT_EQ(ctx.LotteryInfo.ExtraPositions, 0);

    EXPECT_TRUE(std::filesystem::is_directory(dataDir));
    EXPECT_EQ(ctx.DataDir, dataDir + "/");
    // DataDir gains a trailing slash, and the current-bet temporary file is built from that
    // slashed folder.
    EXPECT_EQ(ctx.CurBetFile, dataDir + "/~CurTZ.tmp");
    EXPECT_EQ(ctx.DbConnectionString, app.Path() + "Data/qdg.db");
    EXPECT_EQ(ctx.DefaultChipDir, app.Path() + "User/");
    EXPECT_TRUE(ctx.ShowChipInfo);
    EXPECT_TRUE(ctx.ShowFltInfo);
    EXPECT_EQ(ctx.DataUrl, keys::DefaultDataUrl.Default);
    EXPECT_FALSE(ctx.ProjectModified);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/qdg.ini")); // nothing written yet
}

TEST(LotteryInitTest, ReadsTheSettingsFile) {
    test::TTempDir app, data;
    {
        TExtIniFile ini(data.File("qdg.ini"));
        ASSERT_TRUE(ini.WriteString("SYSTEM", "DefaultChipDir", "/bets/"));
        ASSERT_TRUE(ini.WriteBool("SYSTEM", "ShowFltInfo", false));
        // Two addresses are separated by a semicolon, and uslast=1 on the next line picks the
        // second one, counting from zero.
        ASSERT_TRUE(ini.WriteString("SYSTEM", "daturl", "http://one.example;http://two.example"));
        ASSERT_TRUE(ini.WriteInteger("SYSTEM", "uslast", 1));
    }
    TProgramContext ctx;
    ASSERT_TRUE(TLotteryInit::Init(ctx, app.Path(), data.Path()));
    EXPECT_EQ(ctx.DefaultChipDir, "/bets/");
    EXPECT_FALSE(ctx.ShowFltInfo);
    EXPECT_TRUE(ctx.ShowChipInfo);
    EXPECT_EQ(ctx.DataUrls.size(), 2u);
    EXPECT_EQ(ctx.DataUrl, "http://two.example/");
    // Keys the file does not hold are read back through the same ini object that Init left in the
    // context.
    EXPECT_EQ(ReadIntSetting(*ctx.IniFile, keys::RedoTimes), 5);
    EXPECT_TRUE(ReadBoolSetting(*ctx.IniFile, keys::ReDo));
    EXPECT_EQ(ReadSetting(*ctx.IniFile, keys::StartParamKey).size(), 7u);
}

// Installed, the settings move to the configuration folder; when that cannot
// be written, the run keeps the old file and says so (a fresh empty file there
// would have put the user's settings aside for good).
TEST(LotteryInitTest, SettingsThatCannotMoveStayInUse) {
    test::TTempDir app, data, config;
    {
        TExtIniFile ini(data.File("qdg.ini"));
        ASSERT_TRUE(ini.WriteString("SYSTEM", "DefaultChipDir", "/bets/"));
    }
    TLayout layout = TLayout::Beside(app.Path(), data.Path());
    layout.ConfigDir = config.File("qxnet") + "/";
    TProgramContext moved;
    ASSERT_TRUE(TLotteryInit::Init(moved, layout));
    EXPECT_EQ(moved.DefaultChipDir, "/bets/");
    EXPECT_TRUE(std::filesystem::exists(layout.SettingsFile()));

    layout.ConfigDir = config.File("blocked/qdg") + "/";
    // A plain file named blocked makes the qdg folder under it impossible to create, so the move
    // into the configuration folder fails.
    test::WriteBytes(config.File("blocked"), "a file where the folder would go");
    TProgramContext kept;
    const TStatus st = TLotteryInit::Init(kept, layout);
    EXPECT_FALSE(st);
    EXPECT_NE(st.Message().find("本次仍使用原来的设置文件"), std::string::npos) << st.Message();
    EXPECT_EQ(kept.DefaultChipDir, "/bets/");
}

} // namespace
} // namespace qdg
