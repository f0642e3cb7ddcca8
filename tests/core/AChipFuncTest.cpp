/*
 * Exercises TAChipFunc, where a bet is a TBinChip of eight 4-bit masks, with bit k set when code k
 * (0 to 3) is chosen for that position. The tests parse the compact form with bracketed groups and
 * the comma form, then write both forms back. They count bets as the product of the codes chosen
 * per position and map single bets to base-four indexes. They also combine chips with set
 * operations and check the validator's message for the first fault in a text.
 */
#include "core/AChipFunc.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

// Builds a chip from up to eight masks in position order; positions not given stay 0, the empty
// mask.
TBinChip Masks(std::initializer_list<int> m) {
    TBinChip chip{};
    std::size_t i = 0;
    for (int v : m)
        chip[i++] = static_cast<std::uint8_t>(v);
    return chip;
}

struct TParseCase {
    const char* Text;
    TBinChip Expected;
    const char* Compact;
    const char* Comma;
    int Count;
};

class ParseTest : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ParseTest, ParsesAndWritesBackInBothForms) {
    const TParseCase& c = GetParam();
    TBinChip chip = TAChipFunc::TextToChip(c.Text);
    EXPECT_EQ(chip, c.Expected);
    EXPECT_EQ(TAChipFunc::ChipToFsText(chip), c.Compact);
    EXPECT_EQ(TAChipFunc::ChipToCommaText(chip), c.Comma);
    EXPECT_EQ(TAChipFunc::ChipCount(chip), c.Count);
    // Both written forms parse back to the same bet.
    EXPECT_EQ(TAChipFunc::TextToChip(c.Compact), chip);
    EXPECT_EQ(TAChipFunc::TextToChip(c.Comma), chip);
}

// In the first case, 0,(102),2,(01),3,2,(23),(02) give masks 1,7,4,3,8,4,12,5 and 1*3*1*2*1*1*2*2
// = 24 bets; groups are written back in ascending code order.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseTest,
    ::testing::Values(
        TParseCase{"0(102)2(01)32(23)(02)", Masks({1, 7, 4, 3, 8, 4, 12, 5}), "0(012)2(01)32(23)(02)",
                   "0,012,2,01,3,2,23,02", 24},
        TParseCase{"310,32,0,31,01,12,3,03", Masks({11, 12, 1, 10, 3, 6, 8, 9}), "(013)(23)0(13)(01)(12)3(03)",
                   "013,23,0,13,01,12,3,03", 96},
        TParseCase{"10230310", Masks({2, 1, 4, 8, 1, 8, 2, 1}), "10230310", "1,0,2,3,0,3,1,0", 1},
        TParseCase{"*0000000", Masks({15, 1, 1, 1, 1, 1, 1, 1}), "(0123)0000000", "0123,0,0,0,0,0,0,0", 4},
        TParseCase{"*,0,0,0,0,0,0,0", Masks({15, 1, 1, 1, 1, 1, 1, 1}), "(0123)0000000", "0123,0,0,0,0,0,0,0", 4},
        TParseCase{"0#000000", Masks({1, 0, 1, 1, 1, 1, 1, 1}), "0#000000", "0,#,0,0,0,0,0,0", 0},
        // "#" resets a comma field, "*" fills it.
        TParseCase{"1#2,0*,0,0,0,0,0,0", Masks({4, 15, 1, 1, 1, 1, 1, 1}), "2(0123)000000", "2,0123,0,0,0,0,0,0", 4},
        // Group with a repeated code means the single code.
        TParseCase{"(00)1111111", Masks({1, 2, 2, 2, 2, 2, 2, 2}), "01111111", "0,1,1,1,1,1,1,1", 1}));

TEST(AChipFuncTest, ChipInfoCountsCodesAndBets) {
    // 15 is the number of codes chosen over all positions (3+2+1+2+2+2+1+2), and 96 is the product
    // of the per-position counts.
    EXPECT_EQ(TAChipFunc::TextChipInfo("310,32,0,31,01,12,3,03"), "选号个数 15，共 96 注");
    EXPECT_EQ(TAChipFunc::TextChipInfo("0(102)2(01)32(23)(02)"), "选号个数 13，共 24 注");
}

TEST(AChipFuncTest, CompactParserStopsAfterEightPositionsAndKeepsUnreachedOnes) {
    EXPECT_EQ(TAChipFunc::FsTextToChip("000000001111"), Masks({1, 1, 1, 1, 1, 1, 1, 1}));
    TBinChip chip = Masks({8, 8, 8, 8, 8, 8, 8, 8});
    TAChipFunc::FsTextToChip("01", chip);
    EXPECT_EQ(chip, Masks({1, 2, 8, 8, 8, 8, 8, 8}));
}

TEST(AChipFuncTest, TextConversionsBetweenForms) {
    EXPECT_EQ(TAChipFunc::FsToCommaText("0(12)#3"), "0,12,#,3");
    // Spaces are trimmed from each field, and an empty field becomes #.
    EXPECT_EQ(TAChipFunc::CommaToFsText("0, 12,,3"), "0(12)#3");
    EXPECT_EQ(TAChipFunc::FsToCommaText("1,2"), "1,2");     // already comma form
    EXPECT_EQ(TAChipFunc::CommaToFsText("0(12)"), "0(12)"); // no comma: unchanged
    EXPECT_EQ(TAChipFunc::FsToCommaText(""), "");
}

TEST(AChipFuncTest, PerPositionTexts) {
    EXPECT_EQ(TAChipFunc::TextToStrArray("0(12)#3"), (TStrArrayChip{"0", "12", "#", "3"}));
    EXPECT_EQ(TAChipFunc::FirstCodesText("0(12)2(013)0000"), "0,1,2,0,0,0,0,0");
    // Each position lists its codes after the first one, with # where the position has a single
    // code.
    EXPECT_EQ(TAChipFunc::OtherCodesText("0(12)2(013)0000"), "#,2,#,13,#,#,#,#");
}

TEST(AChipFuncTest, MasksAndCodes) {
    EXPECT_EQ(TAChipFunc::CodesOfMask(0), "#");
    // 0x1A sets bits 1, 3 and 4; only codes 1 and 3 are written.
    EXPECT_EQ(TAChipFunc::CodesOfMask(0x1A), "13"); // bits above 3 ignored
    const int expected[16] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0};
    for (int m = 0; m < 16; ++m)
        EXPECT_EQ(TAChipFunc::MaskToCode(static_cast<std::uint8_t>(m)), expected[m]) << m;
    for (int m = 0; m < 16; ++m)
        EXPECT_EQ(TAChipFunc::IsSingleMask(static_cast<std::uint8_t>(m)), m == 1 || m == 2 || m == 4 || m == 8);
    // Digit 3 adds 8 and digit 1 adds 2, while the x adds nothing, giving 10.
    EXPECT_EQ(TAChipFunc::DigitsToMask("31x"), 10);
    EXPECT_EQ(TAChipFunc::FirstCommaMask("13,0"), 10);
    // The first field, 02, gives mask 1|4 = 5, which is set in all eight positions; the field
    // after the comma has no effect here.
    EXPECT_EQ(TAChipFunc::UniformChip("02,1"), Masks({5, 5, 5, 5, 5, 5, 5, 5}));
}

TEST(AChipFuncTest, BetIndexIsBaseFourWithPositionOneFirst) {
    // Position one is the most significant base-four digit: 21331203 is 2*16384 + 1*4096 + 3*1024
    // + 3*256 + 1*64 + 2*16 + 0*4 + 3 = 40803.
    struct {
        const char* Bet;
        int Index;
    } cases[] = {{"00000000", 0}, {"00000001", 1}, {"10000000", 16384}, {"33333333", 65535}, {"21331203", 40803}};
    for (const auto& c : cases) {
        TBinChip chip = TAChipFunc::TextToChip(c.Bet);
        EXPECT_EQ(TAChipFunc::ChipToIndex(chip), c.Index) << c.Bet;
        EXPECT_EQ(TAChipFunc::CodesToText(TAChipFunc::IndexToCodes(c.Index)), c.Bet);
    }
    // Stepping by 97 samples the whole index range for a round trip through codes.
    for (int i = 0; i < kSingleBetCount; i += 97)
        EXPECT_EQ(TAChipFunc::CodesToIndex(TAChipFunc::IndexToCodes(i)), i);
}

TEST(AChipFuncTest, SetOperations) {
    TBinChip a = Masks({1, 3, 15, 0, 8, 4, 2, 1}), b = Masks({3, 2, 5, 1, 8, 8, 2, 0});
    EXPECT_EQ(TAChipFunc::ChipOr(a, b), Masks({3, 3, 15, 1, 8, 12, 2, 1}));
    EXPECT_EQ(TAChipFunc::ChipAnd(a, b), Masks({1, 2, 5, 0, 8, 0, 2, 0}));
    EXPECT_EQ(TAChipFunc::ChipAndNot(a, b), Masks({0, 1, 10, 0, 0, 4, 0, 1}));
    EXPECT_EQ(TAChipFunc::ChipXor(a, b), Masks({2, 1, 10, 1, 0, 12, 0, 1}));
    EXPECT_EQ(TAChipFunc::ChipUnionMask(a), 15);
    EXPECT_EQ(TAChipFunc::ChipFill(), Masks({15, 15, 15, 15, 15, 15, 15, 15}));
    // WidenParity spreads each code to the codes of its parity, so 2 (code 1) becomes 10 (codes 1
    // and 3) and 1 (code 0) becomes 5. WidenSize pairs 0 with 1 and 2 with 3, so 4 becomes 12 and
    // 1 becomes 3.
    EXPECT_EQ(TAChipFunc::WidenParity(Masks({2, 1, 4, 8, 0, 1, 1, 1})), Masks({10, 5, 5, 10, 0, 5, 5, 5}));
    EXPECT_EQ(TAChipFunc::WidenSize(Masks({4, 1, 2, 8, 0, 1, 1, 1})), Masks({12, 3, 3, 12, 0, 3, 3, 3}));
    // "*" (every code) and codes of both classes allow every code.
    EXPECT_EQ(TAChipFunc::WidenParity(Masks({15, 3, 6, 10, 5, 1, 1, 1})), Masks({15, 15, 15, 10, 5, 5, 5, 5}));
    // Mask 6 (codes 1 and 2) spans both size classes and widens to 15, and so does 9 (codes 0 and
    // 3).
    EXPECT_EQ(TAChipFunc::WidenSize(Masks({15, 6, 3, 12, 9, 1, 1, 1})), Masks({15, 15, 3, 12, 15, 3, 3, 3}));
}

TEST(AChipFuncTest, MatchResultsOfASingleBet) {
    TCodeChip codes = TAChipFunc::ChipToCodes(TAChipFunc::TextToChip("21331203"));
    EXPECT_EQ(TAChipFunc::ChipToResults(codes, false), (TResultMasks{8, 2, 1, 1}));
    EXPECT_EQ(TAChipFunc::ChipToResults(codes, true), (TResultMasks{8, 11, 1, 1}));
    EXPECT_EQ(TAChipFunc::CountTopDraws(codes), 1);
    EXPECT_EQ(TAChipFunc::CountTopDrawsSel(codes, TResultMasks{1, 0, 1, 1}), 0);
    // The bet's codes are 2,1,3,3,1,2,0,3; a 1 marks code 2 or 3 in the first text and an odd code
    // in the second.
    EXPECT_EQ(TAChipFunc::BigSmallText(codes), "10110101");
    EXPECT_EQ(TAChipFunc::OddEvenText(codes), "01111001");
    // Here * gives mask 11, not 15, and the fifth token 0 lies beyond the four results.
    EXPECT_EQ(TAChipFunc::ResultTextToMasks("3(10)#*0"), (TResultMasks{8, 3, 0, 11}));
}

TEST(AChipFuncTest, CompactTextHelpers) {
    // The prefix counts positions, not characters, so a group like (12) counts as one.
    EXPECT_EQ(TAChipFunc::FsTextPrefix("0(12)2(01)3210", 3), "0(12)2");
    EXPECT_EQ(TAChipFunc::FsTextPrefix("0(12)2(01)3210", 2), "0(12)");
    EXPECT_EQ(TAChipFunc::FsTextPrefix("012", 5), "012");
    EXPECT_EQ(TAChipFunc::JoinPlus(" a ", "  "), "a");
    EXPECT_EQ(TAChipFunc::JoinPlus("a", " b"), "a + b");
    std::string a, b;
    EXPECT_FALSE(TAChipFunc::SplitPlus("   ", a, b));
    // Only the first plus splits the text; the right part keeps its inner plus, and both sides are
    // trimmed.
    ASSERT_TRUE(TAChipFunc::SplitPlus(" x + y+z ", a, b));
    EXPECT_EQ(a, "x");
    EXPECT_EQ(b, "y+z");
    ASSERT_TRUE(TAChipFunc::SplitPlus("x", a, b));
    EXPECT_EQ(b, "");
}

struct TCheckCase {
    const char* Text;
    const char* Message;
};

class CheckFsTextTest : public ::testing::TestWithParam<TCheckCase> {};

// An empty message means the text is accepted.
TEST_P(CheckFsTextTest, ReportsTheFirstFault) {
    EXPECT_EQ(TAChipFunc::CheckFsText(GetParam().Text), GetParam().Message);
}

// (00) passes because a repeated code is allowed, while a five-code group like (01230) is reported
// by its position number.
INSTANTIATE_TEST_SUITE_P(Messages, CheckFsTextTest,
                         ::testing::Values(TCheckCase{"0(102)2(01)32(23)(02)", ""}, TCheckCase{"**######", ""},
                                           TCheckCase{"(00)(0123)000000", ""},
                                           TCheckCase{"0(12)2(01)32(23)", "0(12)2(01)32(23) 包含 7 场比赛结果！"},
                                           TCheckCase{"310,32,0,31,01,12,3,03",
                                                      "310,32,0,31,01,12,3,03 包含非法字符：,"},
                                           TCheckCase{"0000 0000", "0000 0000 包含非法字符： "},
                                           TCheckCase{"0000000４", "0000000４ 包含非法字符：４"},
                                           TCheckCase{"0()2(01)322(02)", "0()2(01)322(02) 中第 2 场结果()错误！"},
                                           TCheckCase{"0(01230)000000", "0(01230)000000 中第 2 场结果(01230)错误！"},
                                           TCheckCase{"", " 包含 0 场比赛结果！"},
                                           // Misplaced brackets would parse to a bet with an empty position.
                                           TCheckCase{"0000000(01", "0000000(01 包含非法字符：("},
                                           TCheckCase{"0000000)01", "0000000)01 包含非法字符：)"},
                                           TCheckCase{"000000((01))", "000000((01)) 包含非法字符：("}));

// When typed text has separators, a comma field of several codes becomes a bracketed group and an
// empty field becomes #. Spaces, - and _ split fields just as commas do.
TEST(AChipFuncTest, InputToFsTextTurnsFieldsIntoTokens) {
    struct {
        const char* Typed;
        const char* Compact;
    } cases[] = {
        {"310,32,0,31,01,12,3,03", "(310)(32)0(31)(01)(12)3(03)"},
        {"0(102)2(01)32(23)(02)", "0(102)2(01)32(23)(02)"}, // one long field passes unchanged
        {"0 1 2", "012"},
        {"3,,1", "3#1"},
        {"   ", ""},
        {" 1-2_3 ", "123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TAChipFunc::InputToFsText(c.Typed), c.Compact) << c.Typed;
}

} // namespace
} // namespace qdg
