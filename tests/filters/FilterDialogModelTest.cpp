/*
 * Tests TFilterDialogModel, which reads a settings text into a base level, a super level and
 * condition lines and composes the text back. The same tests step one range bound within limits,
 * keep several named filters in one ".flt" file through a fake file system, and simulate one bet
 * against a filter. Each model is filled by LoadSettings first. What ComposeSettings writes then
 * depends on SuperShown and Base.On.
 */
#include "filters/FilterDialogModel.h"

#include "core/Encoding.h"
#include "filters/GroupFilter.h"
#include "support/FakeFileSystem.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

// Each case sets SuperShown before loading, so a super line can survive composing. The second case
// shows that ";\x07" also separates lines. The third shows a lower-case "e" read as the base level
// and composed back as "E". The last shows "\n" breaks read as lines, with the trailing break
// dropped and "\r\n" written between lines.
TEST(FilterDialogModelTest, SettingsLoadAndComposeBackTheSame) {
    struct TCase {
        const char* Text;
        bool BaseOn, SuperOn;
        std::size_t Lines;
        const char* Composed; // with the super controls shown
    };
    const TCase cases[] = {
        {"E|1-3\r\n进球和值:YYYYYYYY:0~9", true, false, 1, "E|1-3\r\n进球和值:YYYYYYYY:0~9"},
        {"E|0-2;\x07S|0-1;\x07"
         "a:YYYYYYYY:1~2;\x07"
         "b:YYYYYYYY:3~4",
         true, true, 2, "E|0-2\r\nS|0-1\r\na:YYYYYYYY:1~2\r\nb:YYYYYYYY:3~4"},
        {"e|0-0;a:YYYYYYYY:1~2", true, false, 1, "E|0-0\r\na:YYYYYYYY:1~2"}, // a ".flt" file's ";" form
        {"a:YYYYYYYY:1~2\nb:YYYYYYYY:3~4\n", false, false, 2, "a:YYYYYYYY:1~2\r\nb:YYYYYYYY:3~4"},
    };
    for (const TCase& c : cases) {
        TFilterDialogModel m;
        m.SuperShown = true;
        m.LoadSettings(c.Text);
        EXPECT_EQ(m.Base.On, c.BaseOn) << c.Text;
        EXPECT_EQ(m.Super.On, c.SuperOn) << c.Text;
        EXPECT_EQ(m.Lines.size(), c.Lines) << c.Text;
        EXPECT_EQ(m.ComposeSettings(), c.Composed) << c.Text;
    }
    TFilterDialogModel m;
    // The base level "E|1-3" fills Base.Min and Base.Max with 1 and 3.
    m.LoadSettings("E|1-3\r\nx:YYYYYYYY:1~2");
    EXPECT_EQ(std::tie(m.Base.Min, m.Base.Max), std::make_tuple(1, 3));
    m.LoadSettings("   "); // a blank text changes nothing
    EXPECT_EQ(m.Lines.size(), 1u);
    // Hidden super controls compose no super line; neither does a super level without a base level.
    m.LoadSettings("E|0-2\r\nS|0-1\r\nx:YYYYYYYY:1~2");
    EXPECT_EQ(m.ComposeSettings(), "E|0-2\r\nx:YYYYYYYY:1~2");
    // With the super controls shown but the base level off, neither the base line nor the super
    // line is composed; only the condition lines remain.
    m.SuperShown = true;
    m.Base.On = false;
    EXPECT_EQ(m.ComposeSettings(), "x:YYYYYYYY:1~2");
}

// Each case moves one bound of a "min~max" range by Delta within the limits 0 and 8. Second picks
// the second range of a line such as "K|a:1~3|2~6", and Upper picks the max. A step past a limit
// leaves the bound where it is, and the call still returns true, so true means a range was found.
TEST(FilterDialogModelTest, StepsStayWithinTheirLimits) {
    struct TCase {
        const char* Line;
        bool Second, Upper;
        int Delta;
        const char* After;
    };
    const TCase cases[] = {
        {"进球和值:YYYYYYYY:0~8", false, true, +1, "进球和值:YYYYYYYY:0~8"},  // upper at 8 stays
        {"进球和值:YYYYYYYY:0~8", false, false, -1, "进球和值:YYYYYYYY:0~8"}, // lower at 0 stays
        {"进球和值:YYYYYYYY:2~5", false, false, +1, "进球和值:YYYYYYYY:3~5"},
        {"进球和值:YYYYYYYY:2~5", false, true, -1, "进球和值:YYYYYYYY:2~4"},
        {"K|a:1~3|2~6", true, true, +1, "K|a:1~3|2~7"},
        {"K|a:1~3|2~6", true, false, -1, "K|a:1~3|1~6"},
    };
    for (const TCase& c : cases) {
        std::string line = c.Line;
        EXPECT_TRUE(TFilterDialogModel::StepBounds(line, c.Second, c.Upper, c.Delta, 0, 8)) << c.Line;
        EXPECT_EQ(line, c.After) << c.Line;
    }
    std::string plain = "no range here";
    // A line with no range, or a request for a second range where the line has only one, returns
    // false.
    EXPECT_FALSE(TFilterDialogModel::StepBounds(plain, false, true, 1, 0, 8));
    std::string one = "a:1~3";
    EXPECT_FALSE(TFilterDialogModel::StepBounds(one, true, true, 1, 0, 8));
    EXPECT_EQ(one, "a:1~3");
}

// Two SaveFlt calls to one path keep both filters under their own names. The stored entry is
// GB-encoded, with "\r\n" breaks written as ";" (the find below). LoadFlt returns false for a name
// not in the file, for a file without the expected section, and for a missing file.
TEST(FilterDialogModelTest, FltFilesHoldSeveralFilters) {
    test::TFakeFileSystem fs;
    ASSERT_TRUE(TFilterDialogModel::SaveFlt("/u.flt", "号码和值过滤", "E|0-1\r\na:YYYYYYYY:0~9\r\nb:YYYYYYYY:1~2", fs));
    ASSERT_TRUE(TFilterDialogModel::SaveFlt("/u.flt", "断点过滤", "断点数:YYYYYYYY:2~6", fs));
    EXPECT_NE(fs.Files["/u.flt"].find(Utf8ToGb("号码和值过滤=E|0-1;a:YYYYYYYY:0~9;b:YYYYYYYY:1~2")), std::string::npos);
    std::string settings;
    ASSERT_TRUE(TFilterDialogModel::LoadFlt("/u.flt", "号码和值过滤", settings, fs));
    TFilterDialogModel m;
    m.LoadSettings(settings);
    EXPECT_EQ(m.ComposeSettings(), "E|0-1\r\na:YYYYYYYY:0~9\r\nb:YYYYYYYY:1~2");
    EXPECT_FALSE(TFilterDialogModel::LoadFlt("/u.flt", "冷门过滤", settings, fs));
    fs.Files["/bad.flt"] = "random bytes, no section";
    EXPECT_FALSE(TFilterDialogModel::LoadFlt("/bad.flt", "断点过滤", settings, fs));
    EXPECT_FALSE(TFilterDialogModel::LoadFlt("/missing.flt", "断点过滤", settings, fs));
}

// A bet that fails no condition with the base range 1 to 2 is removed, and
// the explanation says why in its last line.
TEST(FilterDialogModelTest, SimulationExplainsTheJudgement) {
    TCodeSumFilter filter;
    TFilterDialogModel::TSimulation sim =
        TFilterDialogModel::Simulate(filter, "E|1-2\r\n进球和值:YYYYYYYY:0~24", "01230123");
    ASSERT_TRUE(sim.Message.empty());
    ASSERT_EQ(sim.Result.Items.size(), 2u);
    EXPECT_EQ(sim.Result.Items[1].Condition, "本级容错：1-2");
    EXPECT_EQ(sim.Result.Items[1].Value, "0");
    EXPECT_EQ(sim.Result.BaseErrors, 1);
    EXPECT_TRUE(sim.Removed);
    // A bet of seven codes, or one holding a non-digit, yields kSimulationBadBet. Settings with
    // only a base line and no condition yield kSimulationBadSettings.
    EXPECT_EQ(TFilterDialogModel::Simulate(filter, "进球和值:YYYYYYYY:0~24", "0123012").Message, kSimulationBadBet);
    EXPECT_EQ(TFilterDialogModel::Simulate(filter, "进球和值:YYYYYYYY:0~24", "0123012x").Message, kSimulationBadBet);
    EXPECT_EQ(TFilterDialogModel::Simulate(filter, "E|0-1", "01230123").Message, kSimulationBadSettings);
    // Spaces around the bet are trimmed, and with no base level the same bet is kept.
    sim = TFilterDialogModel::Simulate(filter, "进球和值:YYYYYYYY:0~24", " 01230123 ");
    EXPECT_FALSE(sim.Removed);
}

} // namespace
} // namespace qdg
