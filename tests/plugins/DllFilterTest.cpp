// The plug-in host on the test plug-in (tests/plugins/TestPlugin.c, three
// builds), through the real loading, binding and calls.
#include "plugins/DllFilter.h"
#include "plugins/PluginRegistry.h"

#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace qdg {
namespace {

const std::string kDir = QDG_TEST_PLUGINS;

std::unique_ptr<TDllFilter> Load(int generation, const std::string& settings, const std::string& copies) {
    auto f = MakeDllFilter("首位插件", kDir + "/qdg_test_plugin" + std::to_string(generation) + ".so", {kDir}, copies);
    f->Settings = settings;
    return f;
}

TEST(DllFilterTest, CurrentGenerationJudgesLikeTheBuiltInFilter) {
    test::TTempDir dir;
    std::unique_ptr<TDllFilter> plugin = Load(1, "03", dir.Path());
    ASSERT_TRUE(plugin->Loaded()) << plugin->LoadError();
    ASSERT_TRUE(plugin->Prepare());
    std::unique_ptr<TFilter> builtIn = FindKind("定位过滤")->Create();
    builtIn->Settings = "D|0*******\r\nD|3*******";
    ASSERT_TRUE(builtIn->Prepare());
    for (int i = 0; i < kSingleBetCount; i += 7) {
        TCurBet bet;
        bet.SetIndex(i);
        ASSERT_EQ(plugin->Judge(bet), builtIn->Judge(bet)) << bet.Text;
    }
    // Its tolerance is its own: no failed condition lies outside 1-2.
    std::unique_ptr<TDllFilter> tolerant = Load(1, "E|1-2\r\n03", dir.Path());
    ASSERT_TRUE(tolerant->Prepare());
    EXPECT_EQ(tolerant->Judge(TCurBet::FromText("11111111")), 1);
    EXPECT_EQ(tolerant->Judge(TCurBet::FromText("01111111")), 0);
    TDebugResult why;
    plugin->ExplainJudge(TCurBet::FromText("31111111"), true, why);
    EXPECT_EQ(why.FilterName, "首位插件");
    ASSERT_EQ(why.Items.size(), 1u);
    EXPECT_EQ(why.Items[0].Condition, "03");
    EXPECT_EQ(why.Items[0].Value, "3");
    EXPECT_EQ(why.Outcome, 1);
}

TEST(DllFilterTest, EachInstanceHasItsOwnCopyAndSettings) {
    test::TTempDir dir;
    TFilterFactory chain;
    chain.Add(Load(1, "0", dir.Path()));
    chain.Add(Load(1, "3", dir.Path()));
    ASSERT_TRUE(chain.PrepareAll());
    EXPECT_TRUE(chain.JudgeBet(TCurBet::FromText("01111111")));
    EXPECT_TRUE(chain.JudgeBet(TCurBet::FromText("31111111")));
    EXPECT_FALSE(chain.JudgeBet(TCurBet::FromText("11111111")));
    // Each copy loses its name once loaded: a run killed at any point after leaves none behind.
    int copies = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++copies;
    EXPECT_EQ(copies, 0);
    // One an older run left (killed between copying and loading) goes at the next start; nothing else does.
    test::WriteBytes(dir.File("qdg-plugin-a1b2c3.so"), "left");
    std::filesystem::last_write_time(dir.File("qdg-plugin-a1b2c3.so"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    test::WriteBytes(dir.File("mine.so"), "a user's file");
    EXPECT_EQ(TDllFilterBase::RemoveLeftoverCopies(dir.Path()), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.File("mine.so")));
}

TEST(DllFilterTest, OlderGenerationAndLibrariesWithoutExecute) {
    test::TTempDir dir;
    std::unique_ptr<TDllFilter> old = Load(2, "3", dir.Path());
    ASSERT_TRUE(old->Prepare());
    EXPECT_EQ(old->Judge(TCurBet::FromText("31111111")), 1);
    EXPECT_EQ(old->Judge(TCurBet::FromText("11111111")), 0);
    TDebugResult why;
    old->ExplainJudge(TCurBet::FromText("31111111"), true, why);
    EXPECT_TRUE(why.Items.empty());
    EXPECT_EQ(why.Note, "首位 3：滤除") << "the older generation explains in the note";

    // Settings the plug-in could not see whole: refused before they reach it.
    std::unique_ptr<TDllFilter> cut = Load(1,
                                           std::string("03\0"
                                                       "1",
                                                       4),
                                           dir.Path());
    EXPECT_FALSE(cut->Prepare());
    EXPECT_NE(cut->Problem.find("空字符"), std::string::npos) << cut->Problem;
    std::unique_ptr<TDllFilter> huge = Load(1, std::string(TDllFilterBase::kMaxSettings + 1, '0'), dir.Path());
    EXPECT_FALSE(huge->Prepare());

    // Without an execute entry it would keep every bet without a word: refused, with the reason.
    std::unique_ptr<TDllFilter> none = Load(0, "3", dir.Path());
    EXPECT_FALSE(none->Loaded());
    EXPECT_FALSE(none->HasExecute());
    EXPECT_FALSE(none->Prepare());
    EXPECT_NE(none->Problem.find(TDllFilterBase::kLacksExecute), std::string::npos) << none->Problem;
    EXPECT_FALSE(none->EditSettings(nullptr)) << "no dialog";
}

// A plug-in that names its interface version is read as that generation; one
// the host does not know is refused with a reason instead of being guessed at.
TEST(DllFilterTest, TheInterfaceVersionEntryPointChoosesOrRefusesTheGeneration) {
    test::TTempDir dir;
    std::unique_ptr<TDllFilter> older = Load(6, "3", dir.Path());
    ASSERT_TRUE(older->Prepare());
    TDebugResult why;
    older->ExplainJudge(TCurBet::FromText("31111111"), true, why);
    EXPECT_EQ(why.Note, "首位 3：滤除") << "read as the older generation although it exports both";

    std::unique_ptr<TDllFilter> unknown = Load(5, "3", dir.Path());
    EXPECT_FALSE(unknown->Loaded());
    EXPECT_FALSE(unknown->Prepare());
    EXPECT_NE(unknown->Problem.find("接口版本 99 不受本程序支持"), std::string::npos) << unknown->Problem;
    TDllFltInfo info;
    std::string error;
    EXPECT_FALSE(TPluginRegistry::Inspect(kDir + "/qdg_test_plugin5.so", false, info, error));
    EXPECT_NE(error.find("接口版本 99"), std::string::npos) << error;
    EXPECT_TRUE(TPluginRegistry::Inspect(kDir + "/qdg_test_plugin6.so", false, info, error)) << error;
}

TEST(DllFilterTest, LibrariesOutsideThePluginFolderAreRefused) {
    test::TTempDir dir, elsewhere;
    const std::string outside = elsewhere.File("qdg_test_plugin1.so");
    std::filesystem::copy_file(kDir + "/qdg_test_plugin1.so", outside);
    for (const std::string& path :
         {outside, kDir + "/../test-plugins/../test-plugins/../qdg_test_plugin1.so", kDir + "/missing.so"}) {
        auto f = MakeDllFilter("首位插件", path, {kDir}, dir.Path());
        EXPECT_FALSE(f->Loaded()) << path;
        f->Settings = "3";
        EXPECT_FALSE(f->Prepare());
        EXPECT_FALSE(f->Problem.empty());
    }
    EXPECT_TRUE(TDllFilterBase::IsAllowed(kDir + "/../test-plugins/qdg_test_plugin1.so", kDir));
}

} // namespace
} // namespace qdg
