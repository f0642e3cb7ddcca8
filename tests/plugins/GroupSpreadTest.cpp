// The media-hit group distribution: the plug-in's filter, the same filter
// loaded through the host from the built library, and the program's own
// group-distribution file filters on the files the plug-in's dialog saves.
#include "GroupSpreadFilter.h"

#include "core/Encoding.h"
#include "filters/FilterDialogModel.h"
#include "filters/FzfbFilters.h"
#include "plugins/DllFilter.h"
#include "support/Mutations.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

// Against bet 00000000: two tips hit 5 positions, one 6, five fewer (3, 2, 0, 0, 0).
const std::string kTips = "00000111| 00000111| 00000011| 00011111| 00111111| 11111111| 11111111| 11111111| ";

TEST(GroupSpreadTest, WorkedExamples) {
    struct TCase {
        const char* Settings;
        const char* Bet;
        int Judged;
        const char* Value; // of the first explained condition ("" when none is listed)
        int State;
    };
    const std::string flags56 = "\r\nnnnnnYYnn:";
    const std::vector<std::pair<std::string, TCase>> cases = {
        // 3 of 8 tips hit 5 or 6 positions: 37.5 %, outside 5-20 and outside 0-30.
        {kTips + flags56 + "5.0~20.0|0.0~30.0", {"", "00000000", 1, "37.5", 2}},
        {"E|0-1\r\nS|0-0\r\n" + kTips + flags56 + "5.0~20.0|0.0~30.0", {"", "00000000", 1, "37.5", 2}},
        // Failing the base range only is within the base tolerance.
        {"E|0-1\r\nS|0-0\r\n" + kTips + flags56 + "5.0~20.0|0.0~40.0", {"", "00000000", 0, "37.5", 1}},
        {kTips + flags56 + "30~40|0~100", {"", "00000000", 0, "", 0}},
        // Every hit count flagged: always 100 %.
        {kTips + "\r\nYYYYYYYYY:100~100|0~100", {"", "12301230", 0, "", 0}},
        {kTips + "\r\nYYYYYYYYY:0~99.99|0~100", {"", "12301230", 1, "100", 1}},
        // A tip equal to the bet hits 8; one excluding every code of it hits 0.
        {"00000000| \r\nnnnnnnnnY:100~100|0~100", {"", "00000000", 0, "", 0}},
        {"11111111| \r\nYnnnnnnnn:100~100|0~100", {"", "00000000", 0, "", 0}},
        {"(12)(12)(12)(12)(12)(12)(12)(12)| 00000000| 00000000| \r\nYnnnnnnnn:33.3333~33.3333|0~100",
         {"", "00000000", 0, "", 0}},
        {"(12)(12)(12)(12)(12)(12)(12)(12)| 00000000| 00000000| \r\nYnnnnnnnn:0~33.3332|0~100",
         {"", "00000000", 1, "33.3333", 1}},
    };
    for (const auto& [settings, c] : cases) {
        TGroupSpreadFilter f;
        f.Settings = settings;
        ASSERT_TRUE(f.Prepare()) << settings;
        const TCurBet bet = TCurBet::FromText(c.Bet);
        EXPECT_EQ(f.Judge(bet), c.Judged) << settings;
        TDebugResult r;
        f.ExplainJudge(bet, false, r);
        EXPECT_EQ(r.Outcome, c.Judged) << settings;
        if (*c.Value) {
            ASSERT_FALSE(r.Items.empty()) << settings;
            EXPECT_EQ(r.Items[0].Value, c.Value) << settings;
            EXPECT_EQ(r.Items[0].State, c.State) << settings;
        } else {
            EXPECT_TRUE(r.Items.empty()) << settings;
        }
    }
}

TEST(GroupSpreadTest, SettingsThatCannotRunAreRefused) {
    for (const std::string& settings :
         {std::string(), kTips + "\r\nYYYYY:1~2|0~3", kTips + "\r\nYYYYYYYYY:a~2|0~3", kTips + "\r\nYYYYYYYYY:1~2",
          std::string("E|0-1\r\n| | \r\nYYYYYYYYY:1~2|0~3"),
          // Damaged values are refused, never read as something else.
          std::string("hello| 00000000| \r\nYYYYYYYYY:1~2|0~3"), kTips + "\r\nABCDEFGHI:1~2|0~3",
          kTips + "\r\nYYYYYYYYYY:1~2|0~3", kTips + "\r\nYYYYYYYYY:50~0|0~3", kTips + "\r\nYYYYYYYYY:1~2|3~0",
          kTips + std::string("\r\nYYYYYYYYY:1~2|0~3\0\r\nnnnnnnnnY:0~0|0~0", 39)}) {
        TGroupSpreadFilter f;
        f.Settings = settings;
        EXPECT_FALSE(f.Prepare()) << settings;
    }
    EXPECT_EQ(TGroupSpread::ShareText(375000), "37.5");
    EXPECT_EQ(TGroupSpread::ShareText(1000000), "100");
    EXPECT_EQ(TGroupSpread::ShareText(5), "0.0005");
    std::int64_t v = 0;
    ASSERT_TRUE(TGroupSpread::ParseShare(" 20.0 ", v));
    EXPECT_EQ(v, 200000);
}

TEST(GroupSpreadTest, TipFilesReadAsTheDialogImportsThem) {
    test::TTempDir dir;
    test::WriteBytes(dir.File("a.jsm"), Utf8ToGb("[媒体]\r\n1|甲|0(12)000000|x\r\n2|乙|1(23)111111|x\r\n"
                                                 "3|丙|short|x\r\n"));
    EXPECT_EQ(TGroupSpreadFilter::ReadTipFile(dir.File("a.jsm")),
              (std::vector<std::string>{"1(23)111111", "0(12)000000"}));
    test::WriteBytes(dir.File("b.TXT"), "00000000\r\n11111111\r\n22222222\r\n\r\n33333333\r\n");
    EXPECT_EQ(TGroupSpreadFilter::ReadTipFile(dir.File("b.TXT")),
              (std::vector<std::string>{"00000000", "11111111", "22222222"}));
    test::WriteBytes(dir.File("c.txt"), Utf8ToGb("大赢家 投注报告\r\n说明: 00000000\r\n[投注处理结果]\r\n"
                                                 "第1组: 00000000  1(23)111111  12\r\n<end>\r\n2: 33333333\r\n"));
    EXPECT_EQ(TGroupSpreadFilter::ReadTipFile(dir.File("c.txt")),
              (std::vector<std::string>{"00000000", "1(23)111111"}));
    EXPECT_TRUE(TGroupSpreadFilter::ReadTipFile(dir.File("c.csv")).empty());
    EXPECT_EQ(TGroupSpreadFilter::InputToTip("310,32,0,31,01,12,3,"), "(310)(32)0(31)(01)(12)3#");
}

// The library loaded through the host, and the file its dialog saves read
// by the program, judge every bet alike.
TEST(GroupSpreadTest, PluginAndSavedFileJudgeAlike) {
    test::TTempDir dir;
    const std::string settings = "E|0-1\r\nS|0-0\r\n" + kTips +
                                 "\r\nnnnnnYYnn:5.0~20.0|0.0~30.0\r\nYYYnnnnnn:40~80|20~90\r\nnnnnnnnYY:0~0|0~12.5";
    std::unique_ptr<TDllFilter> plugin =
        MakeDllFilter("分组分布", QDG_GROUPSPREAD, {std::filesystem::path(QDG_GROUPSPREAD).parent_path()}, dir.Path());
    ASSERT_TRUE(plugin->Loaded()) << plugin->LoadError();
    plugin->Settings = settings;
    ASSERT_TRUE(plugin->Prepare());
    ASSERT_TRUE(TFilterDialogModel::SaveFlt(dir.File("g.flt"), kGroupSpreadKey, settings));
    TFzfbFilter file;
    file.Settings = dir.File("g.flt");
    ASSERT_TRUE(file.Prepare()) << file.Problem;
    int removed = 0;
    for (int i = 0; i < kSingleBetCount; ++i) {
        TCurBet bet;
        bet.SetIndex(i);
        const int judged = file.Judge(bet);
        ASSERT_EQ(plugin->Judge(bet), judged) << bet.Text;
        removed += judged;
        if (i % 4099 == 0) {
            TDebugResult a, b;
            plugin->ExplainJudge(bet, true, a);
            file.ExplainJudge(bet, true, b);
            EXPECT_EQ(a.Outcome, judged) << bet.Text;
            ASSERT_EQ(a.Items.size(), b.Items.size());
            for (std::size_t k = 0; k < a.Items.size(); ++k) {
                EXPECT_EQ(a.Items[k].Condition, b.Items[k].Condition);
                EXPECT_EQ(a.Items[k].Value, b.Items[k].Value);
                EXPECT_EQ(a.Items[k].State, b.Items[k].State);
            }
        }
    }
    EXPECT_GT(removed, 0);
    EXPECT_LT(removed, kSingleBetCount);
}

// Mutated settings, a NUL among them: the plug-in through the host and the
// saved file either both refuse (each saying why) or judge sample bets alike.
TEST(GroupSpreadTest, MutatedSettingsArePreparedAndJudgedAlikeByPluginAndFile) {
    test::TTempDir dir;
    const std::string settings = "E|0-1\r\n" + kTips + "\r\nnnnnnYYnn:5.0~20.0|0.0~30.0\r\nYYYnnnnnn:40~80|20~90";
    std::unique_ptr<TDllFilter> plugin =
        MakeDllFilter("分组分布", QDG_GROUPSPREAD, {std::filesystem::path(QDG_GROUPSPREAD).parent_path()}, dir.Path());
    ASSERT_TRUE(plugin->Loaded()) << plugin->LoadError();
    std::mt19937 rng(10);
    for (int round = 0; round < 150; ++round) {
        const std::string mutated = test::Mutate(settings, rng);
        plugin->Settings = mutated;
        const bool pluginOk = plugin->Prepare();
        // The file holds what the dialog would save: only text without a NUL reaches it whole.
        if (mutated.find('\0') != std::string::npos) {
            ASSERT_FALSE(pluginOk) << round;
            continue;
        }
        if (!TFilterDialogModel::SaveFlt(dir.File("g.flt"), kGroupSpreadKey, mutated)) continue;
        TFzfbFilter file;
        file.Settings = dir.File("g.flt");
        const bool fileOk = file.Prepare();
        ASSERT_EQ(pluginOk, fileOk) << round << ": " << plugin->Problem << " / " << file.Problem << "\n[" << mutated
                                    << "]";
        if (!fileOk) continue;
        for (int i = 0; i < kSingleBetCount; i += 997) {
            TCurBet bet;
            bet.SetIndex(i);
            ASSERT_EQ(plugin->Judge(bet), file.Judge(bet)) << round << " " << bet.Text;
        }
    }
}

TEST(GroupSpreadTest, BatchCountsTheFilesThatRejectABet) {
    test::TTempDir dir;
    // File k rejects a bet unless its first code is among the first k + 1 codes.
    const char* tips[] = {"0*******| ", "(01)*******| ", "(012)*******| "};
    std::string paths;
    for (int k = 0; k < 3; ++k) {
        const std::string file = dir.File("f" + std::to_string(k) + ".flt");
        ASSERT_TRUE(
            TFilterDialogModel::SaveFlt(file, kGroupSpreadKey, std::string(tips[k]) + "\r\nnnnnnnnnY:100~100|0~100"));
        paths += "|" + file;
    }
    struct TCase {
        const char* Range;
        const char* Bet;
        int Judged;
    };
    for (const TCase& c : {TCase{"0-1", "00000000", 0}, TCase{"0-1", "10000000", 0}, TCase{"0-1", "20000000", 1},
                           TCase{"0-1", "30000000", 1}, TCase{"1-3", "00000000", 1}, TCase{"1-3", "30000000", 0}}) {
        TBatFzfbFilter batch;
        batch.Settings = c.Range + paths;
        ASSERT_TRUE(batch.Prepare()) << batch.Problem;
        EXPECT_EQ(batch.Judge(TCurBet::FromText(c.Bet)), c.Judged) << c.Range << " " << c.Bet;
        TDebugResult r;
        batch.ExplainJudge(TCurBet::FromText(c.Bet), true, r);
        ASSERT_EQ(r.Items.size(), 1U);
        EXPECT_EQ(r.Items[0].Condition, std::string(c.Range) + "|共3个文件");
    }
    // A ".flt" of another filter is not a group-distribution file; the batch says which.
    ASSERT_TRUE(TFilterDialogModel::SaveFlt(dir.File("other.flt"), "定位过滤", "D|0*******"));
    TBatFzfbFilter batch;
    batch.Settings = "0-1|" + dir.File("other.flt");
    EXPECT_FALSE(batch.Prepare());
    EXPECT_NE(batch.Problem.find("other.flt"), std::string::npos);
    batch.Settings = "0|" + dir.File("f0.flt");
    EXPECT_FALSE(batch.Prepare());
}

} // namespace
} // namespace qdg
