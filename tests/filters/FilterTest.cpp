/*
 * Drives the tolerance logic of TFilter and TSupFilter through TLineFilter, whose verdict depends
 * only on the text of its condition lines, so each settings string gives a known count of base and
 * super failures. Prepare splits Settings into a tolerance header and condition lines and must
 * succeed before Judge, ExplainJudge or RawCount; JudgeOf keeps that order.
 */
#include "filters/Filter.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

// A filter whose condition lines are "ok" (met) or "bad" (failed), and
// "super" (failed at both levels): enough to drive the tolerance stages.
class TLineFilter final : public TSupFilter {
public:
    // The bet is ignored: any line other than "ok" adds one base failure, and "super" adds one to
    // both counts, so "bad" raises only the base count.
    void Evaluate(const TCurBet&, int& base, int& super) const override {
        base = super = 0;
        for (const std::string& l : Lines) {
            base += l != "ok";
            super += l == "super";
        }
    }
    // Fills the base result first, then replaces its error counts with this filter's own, which
    // ExplainJudge then reports as BaseErrors.
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override {
        TFilter::Explain(bet, listAll, out);
        int base = 0, super = 0;
        Evaluate(bet, base, super);
        out.BaseErrors = base;
        out.SuperErrors = super;
    }
    bool ParseConditions() override { return true; } // keeps the super level
};

// Returns -1 when Prepare refuses the settings, so a refusal is never mistaken for a verdict of 0
// or 1.
int JudgeOf(const std::string& settings, bool* prepared = nullptr) {
    TLineFilter f;
    f.Settings = settings;
    bool ok = f.Prepare();
    if (prepared) *prepared = ok;
    return ok ? f.Judge(TCurBet::FromText("00000000")) : -1;
}

// The tag matches either case, must equal the line's own letter and needs the '|'; negative or
// non-numeric bounds fail. Only nine digits are kept: 1234567890 reads as 123456789.
TEST(FilterTest, ToleranceLineGrammar) {
    struct {
        const char* Line;
        char Tag;
        bool Ok;
        int Lo, Hi;
    } cases[] = {
        {"E|0-2", 'e', true, 0, 2},   {"e|1-12", 'e', true, 1, 12}, {"S|0-1", 's', true, 0, 1},
        {"S|0-1", 'e', false, 0, 0},  {"E|x-2", 'e', false, 0, 0},  {"E0-2", 'e', false, 0, 0},
        {"E|-1-2", 'e', false, 0, 0}, {"EE|0-2", 'e', false, 0, 0}, {"E|3-1234567890", 'e', true, 3, 123456789},
    };
    for (const auto& c : cases) {
        // Preset to -5 so a bound that is never written shows up; bounds of refused lines are not
        // checked.
        std::int32_t lo = -5, hi = -5;
        EXPECT_EQ(TFilter::ParseTolLine(c.Line, c.Tag, lo, hi), c.Ok) << c.Line;
        if (c.Ok) {
            EXPECT_EQ(lo, c.Lo) << c.Line;
            EXPECT_EQ(hi, c.Hi) << c.Line;
        }
    }
}

TEST(FilterTest, StoredFormRoundTrips) {
    const std::string text = "E|0-2\r\nK|进球和值:YYYYnnnn:0~6\r\nbad";
    const std::string stored = TFilter::LinesToStored(text);
    EXPECT_EQ(stored, "E|0-2;\x07K|进球和值:YYYYnnnn:0~6;\x07"
                      "bad");
    EXPECT_EQ(TFilter::StoredToLines(stored), text);
    const std::vector<std::string> lines = {"E|0-2", "K|进球和值:YYYYnnnn:0~6", "bad"};
    EXPECT_EQ(TFilter::SplitSettings(text), lines);
    EXPECT_EQ(TFilter::SplitSettings(stored), lines);
    EXPECT_EQ(TFilter::SplitSettings("E|0-2;K|进球和值:YYYYnnnn:0~6;bad"), lines); // ".flt" form
    EXPECT_EQ(TFilter::SplitSettings("E|0-2\nK|进球和值:YYYYnnnn:0~6\rbad"), lines);
    // A lone LF gets the same separator as CRLF, so only CRLF text comes back exactly from
    // StoredToLines.
    EXPECT_EQ(TFilter::LinesToStored("a\nb"), "a;\x07"
                                              "b"); // a bare LF cannot stay in a one-line value
}

TEST(FilterTest, ToleranceStages) {
    // Base range 1-2: failing no condition fails the filter, failing one passes it.
    EXPECT_EQ(JudgeOf("E|1-2\r\nok"), 1);
    EXPECT_EQ(JudgeOf("E|1-2\r\nbad"), 0);
    // No tolerance: two failed conditions give 1 (clamped).
    EXPECT_EQ(JudgeOf("ok\r\nbad\r\nbad"), 1);
    EXPECT_EQ(JudgeOf("ok\r\nok"), 0);
    // e|0-0 judges as no tolerance, but alone it leaves no condition.
    EXPECT_EQ(JudgeOf("e|0-0\r\nbad"), 1);
    bool prepared = true;
    JudgeOf("e|0-0", &prepared);
    EXPECT_FALSE(prepared);
    // Whitespace alone also leaves no condition line, so Prepare fails.
    JudgeOf("   ", &prepared);
    EXPECT_FALSE(prepared);
    // Super level: a failure inside S|0-0 fails the filter once more.
    EXPECT_EQ(JudgeOf("E|0-5\r\nS|0-0\r\nsuper"), 1);
    EXPECT_EQ(JudgeOf("E|0-5\r\nS|0-1\r\nsuper"), 0);
}

// A leading S line ends the header, so the E|0-2 after it stays a condition, which TLineFilter
// counts as a failure.
TEST(FilterTest, SuperLineBeforeBaseLineIsTheSuperLine) {
    TLineFilter f;
    f.Settings = "S|0-1\r\nE|0-2\r\nok";
    ASSERT_TRUE(f.Prepare());
    EXPECT_FALSE(f.TolOn);
    EXPECT_TRUE(f.SupTolOn);
    EXPECT_EQ(f.Lines, (std::vector<std::string>{"E|0-2", "ok"}));
}

// The tolerance line becomes the only listed item: its value is the base count 0, outside 2-5, so
// state and outcome are 1.
TEST(FilterTest, ExplainJudgeAddsTheToleranceLine) {
    TLineFilter f;
    f.Settings = "E|2-5\r\nok";
    ASSERT_TRUE(f.Prepare());
    TDebugResult r;
    f.ExplainJudge(TCurBet::FromText("00000000"), true, r);
    EXPECT_EQ(r.FilterName, "过滤");
    ASSERT_EQ(r.Items.size(), 1u);
    EXPECT_EQ(r.Items[0].Condition, "本级容错：2-5");
    EXPECT_EQ(r.Items[0].Value, "0");
    EXPECT_EQ(r.Items[0].State, 1);
    EXPECT_EQ(r.Outcome, 1);

    // Without tolerance the outcome stays clamped at 1, while BaseErrors and RawCount report both
    // failures.
    f.Settings = "bad\r\nbad\r\nok";
    ASSERT_TRUE(f.Prepare());
    f.ExplainJudge(TCurBet::FromText("00000000"), false, r);
    EXPECT_EQ(r.BaseErrors, 2);
    EXPECT_EQ(r.Outcome, 1);
    EXPECT_EQ(f.RawCount(TCurBet::FromText("00000000"), 1), 2);
}

TEST(FilterTest, PlainFilterCannotBePrepared) {
    TFilter f;
    f.Settings = "anything";
    EXPECT_FALSE(f.Prepare());
}

// Index reads the digits in base 4, first digit highest: 2·16384 + 1·4096 + 3·1024 + 3·256 + 1·64
// + 2·16 + 0·4 + 3 = 40803.
TEST(FilterTest, CurrentBetFormsAgree) {
    TCurBet bet = TCurBet::FromText("21331203");
    EXPECT_EQ(bet.TextView(), "21331203");
    EXPECT_EQ(bet.Index, 40803);
    EXPECT_EQ(bet.Digits, (TCodeChip{2, 1, 3, 3, 1, 2, 0, 3}));
    EXPECT_EQ(bet.Packed, TAChipFunc::TextToChip("21331203"));
}

} // namespace
} // namespace qdg
