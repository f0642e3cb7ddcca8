/*
 * Checks that a compound bet expands into its single bets. ExpandChipToArray is run on chips and
 * compared, in order, against a reference built from the set of singles. ExpandFsTexts is run on
 * multi-line compact text with a progress object that can cancel. The first position varies
 * slowest, so the output follows bet-index order.
 */
#include "core/ChipExpand.h"

#include "core/AChipFunc.h"
#include "support/StreamHelpers.h"

#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

// Expands the compact text's chip over its first n positions (0 expands all, as the tests show)
// and returns each result in compact form.
std::vector<std::string> ExpandText(const char* compact, int n = 0) {
    TArrBinChipF out;
    ExpandChipToArray(TAChipFunc::FsTextToChip(compact), n, out);
    std::vector<std::string> texts;
    for (const TBinChip& c : out)
        texts.push_back(TAChipFunc::ChipToFsText(c));
    return texts;
}

// The obviously right expansion: every single bet inside the compound, in
// bet-index order (the texts of a set sort that way).
std::vector<std::string> ReferenceExpand(const TBinChip& chip) {
    const std::set<std::string> singles = test::SinglesOf({chip});
    return {singles.begin(), singles.end()};
}

TEST(ChipExpandTest, OrderIsLexicographicWithPositionOneFirst) {
    EXPECT_EQ(ExpandText("(01)0(23)00000"), (std::vector<std::string>{"00200000", "00300000", "10200000", "10300000"}));
    EXPECT_EQ(ExpandText("*0000000"), (std::vector<std::string>{"00000000", "10000000", "20000000", "30000000"}));
    // Empty positions give a bet count of zero, so nothing is produced.
    EXPECT_TRUE(ExpandText("**######").empty());
    EXPECT_EQ(ExpandText("0(102)2(01)32(23)(02)").size(), 24u);
}

TEST(ChipExpandTest, OnlyTheFirstNPositionsAreExpanded) {
    // With n = 1 only position one splits; the later groups stay as written.
    EXPECT_EQ(ExpandText("(01)(01)(23)00000", 1), (std::vector<std::string>{"0(01)(23)00000", "1(01)(23)00000"}));
    // An empty position beyond n does not stop the expansion.
    EXPECT_EQ(ExpandText("(01)#000000", 1).size(), 2u);
}

TEST(ChipExpandTest, MatchesTheReferenceOnRandomCompounds) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        TBinChip chip;
        for (auto& m : chip)
            m = static_cast<std::uint8_t>(rng() % 16);
        // Every fourth round fills all positions with 15 and randomizes one, giving expansions of
        // up to 4^8 = 65536 bets.
        if (round % 4 == 0) chip.fill(15), chip[round % 8] = static_cast<std::uint8_t>(rng() % 16);
        TArrBinChipF out;
        ExpandChipToArray(chip, 0, out);
        std::vector<std::string> texts;
        for (const TBinChip& c : out)
            texts.push_back(TAChipFunc::ChipToFsText(c));
        ASSERT_EQ(texts, ReferenceExpand(chip)) << TAChipFunc::ChipToFsText(chip);
        ASSERT_EQ(static_cast<int>(out.size()), TAChipFunc::ChipCount(chip));
    }
}

class TCancelAt final : public TSilentProgress {
public:
    explicit TCancelAt(std::int64_t at) : at_(at) {}
    // Cancels once the reported position equals at_, after the base class has recorded that
    // position.
    void SetPos(std::int64_t pos, bool hide) override {
        TSilentProgress::SetPos(pos, hide);
        if (pos == at_) Cancel();
    }

private:
    std::int64_t at_;
};

TEST(ChipExpandTest, TextExpansionKeepsWrittenOrderAndFirstGroupOutermost) {
    std::vector<std::string> out;
    ASSERT_TRUE(ExpandFsTexts("1(20)3\n(01)(1 0)\n0123\n", out, nullptr));
    // Within a line the first group is outermost and codes keep their written order, so (1 0)
    // gives 1 before 0; the space inside the group is skipped.
    EXPECT_EQ(out, (std::vector<std::string>{"123", "103", "01", "00", "11", "10", "0123"}));

    out.clear();
    ASSERT_TRUE(ExpandFsTexts("1,20,3\r\n()1", out, nullptr)); // comma line converted; empty group: nothing
    EXPECT_EQ(out, (std::vector<std::string>{"123", "103"}));
}

TEST(ChipExpandTest, TextExpansionStopsWhenCancelled) {
    TCancelAt progress(1);
    std::vector<std::string> out;
    // Cancelling at position 1 stops after the first line, so only its two bets are kept and the
    // call returns false; the maximum is three, one per line.
    EXPECT_FALSE(ExpandFsTexts("(01)\n(23)\n(01)", out, &progress));
    EXPECT_EQ(out, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(progress.Info(), "正在进行复式分解，请稍等 ...");
    EXPECT_EQ(progress.Max(), 3);
}

} // namespace
} // namespace qdg
