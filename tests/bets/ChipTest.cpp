/*
 * Tests TChip's generation of bets from a compound text under each mode string, its shrinks of the
 * results in the TChipStream, and its project-section round trip. Each generation runs against the
 * stream, which the tests read back through helpers such as test::All and Texts. Expected results
 * are checked against brute-force filters over the compound's singles (Brute and FromA) or against
 * ReferenceShrink. Fault-injecting disks (TSmallDisk, TBadSector) and TCancelAt check that a
 * failure or a cancel gives -1 or a set flag and leaves the stream as it was.
 */
#include "bets/Chip.h"

#include "bets/MatrixFile.h"
#include "config/ExtIniFile.h"
#include "core/ChipExpand.h"
#include "core/LotFunc.h"
#include "support/StreamHelpers.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

using test::SinglesOf;
using test::TCancelAt;
using test::Texts;
using test::TTempDir;

struct TFixture {
    TChipStream Stream{TBlockFile::InMemory()};
    // The matrix directory does not exist, so this fixture can only exercise modes that need no
    // matrix library files.
    TChip Chip{Stream, "/nonexistent/Matrix/"};

    // InitFields runs first so that settings from an earlier Run on the same fixture do not carry
    // into this one; the return is Generate's bet count, and the tests below show -1 on failure.
    std::int64_t Run(const char* compound, const char* mode, const char* set = "") {
        Chip.InitFields();
        Chip.ChipText = compound;
        Chip.ChipMode = mode;
        Chip.ChipSet = set;
        return Chip.Generate();
    }
};

// Singles of a compound picked by a predicate over the bet's codes.
std::set<std::string> Brute(const char* compound, const std::function<bool(const TCodeChip&)>& keep) {
    // Every single of the compound is expanded, then kept only when the predicate accepts its
    // per-position codes; the set removes order and duplicates so it compares with SinglesOf.
    TArrBinChipF all;
    ExpandChipToArray(TAChipFunc::TextToChip(compound), 0, all);
    std::set<std::string> out;
    for (const TBinChip& s : all)
        if (keep(TAChipFunc::ChipToCodes(s))) out.insert(TAChipFunc::ChipToFsText(s));
    return out;
}

// Positions whose code lies in `a`.
int FromA(const TCodeChip& c, const TBinChip& a) {
    int n = 0;
    for (std::size_t p = 0; p < 8; ++p)
        n += (a[p] >> c[p]) & 1;
    return n;
}

TEST(ChipTest, FullSplitPartitionsTheCompound) {
    TFixture f;
    const char* compound = "310,32,0,31,01,12,3,03";
    // The count is the product of codes per position: 3*2*1*2*2*2*1*2 = 96.
    EXPECT_EQ(f.Run(compound, "全排列"), 96);
    const TArrBinChipF records = test::All(f.Stream);
    std::int64_t sum = 0;
    for (const TBinChip& r : records)
        sum += TAChipFunc::ChipCount(r);
    EXPECT_EQ(sum, 96);
    EXPECT_EQ(SinglesOf(records), SinglesOf({TAChipFunc::TextToChip(compound)}));
    // After the full split the two stream counts agree, and expanding the records then gives
    // exactly the 96 singles.
    EXPECT_EQ(f.Stream.FsCount(), f.Stream.RecCount());
    ASSERT_TRUE(f.Stream.ExpandChips());
    EXPECT_EQ(f.Stream.RecCount(), 96);
}

// A full disk when the buffered records are written at the end of a
// generation reaches the caller, and leaves no short result.
TEST(ChipTest, AFullDiskDuringGenerationIsReported) {
    // The disk capacity is far below what the sixteen records of this compound need, so the final
    // write must fail.
    TChipStream stream(std::make_unique<test::TSmallDisk>(32 + 8 * 4));
    TChip chip(stream, "/nonexistent/Matrix/");
    chip.ChipText = "0123,0123,0123,0123,0,0,0,0"; // 16 records
    chip.ChipMode = "全排列";
    EXPECT_EQ(chip.Generate(), -1);
    EXPECT_NE(chip.Message.find("No space left on device"), std::string::npos) << chip.Message;
    // A failed generation leaves the stream empty rather than holding the records that fit.
    EXPECT_EQ(stream.ChipTotal(), 0);
    EXPECT_EQ(stream.RecCount(), 0);
}

TEST(ChipTest, PickGeneratorsMatchTheirDefinitions) {
    TFixture f;
    const char* compound = "013,23,0,13,01,12,3,0123";
    // The first code of each position of the compound, for example "013" gives 0 and "23" gives 2.
    const TBinChip first = TAChipFunc::TextToChip("0,2,0,1,0,1,3,0");

    // With 8-8 every position must take its first code, so exactly one bet remains.
    EXPECT_EQ(f.Run(compound, "普通胆拖", "8-8"), 1);
    EXPECT_EQ(Texts(f.Stream), (std::vector<std::string>{"02010130"}));

    f.Run(compound, "普通胆拖", "5-6");
    EXPECT_EQ(SinglesOf(test::All(f.Stream)), Brute(compound, [&](const TCodeChip& c) {
                  int n = FromA(c, first);
                  return n >= 5 && n <= 6;
              }));

    // Each group is a position mask and a hit range: the first four positions must hit 2 to 3 of
    // `first`, the last four 1 to 4.
    f.Run(compound, "分组胆拖", "YYYYnnnn:2-3;nnnnYYYY:1-4");
    EXPECT_EQ(SinglesOf(test::All(f.Stream)), Brute(compound, [&](const TCodeChip& c) {
                  int front = 0, back = 0;
                  for (std::size_t p = 0; p < 8; ++p)
                      (p < 4 ? front : back) += (first[p] >> c[p]) & 1;
                  return front >= 2 && front <= 3 && back >= 1 && back <= 4;
              }));

    // The banker adds code 1 at the last position, so a bet ending in 0 or 1 counts a hit there.
    const TBinChip banker = TAChipFunc::TextToChip("0,2,0,1,0,1,3,01");
    f.Run(compound, "复式胆拖", "0,2,0,1,0,1,3,01:6-7");
    EXPECT_EQ(SinglesOf(test::All(f.Stream)), Brute(compound, [&](const TCodeChip& c) {
                  int n = FromA(c, banker);
                  return n >= 6 && n <= 7;
              }));

    // "03" sets codes 0 and 3 as bankers: at least one position takes one; the
    // extra digit 1 keeps only bets using 0, 3 and 1.
    f.Run(compound, "设胆全排", "031");
    EXPECT_EQ(SinglesOf(test::All(f.Stream)), Brute(compound, [&](const TCodeChip& c) {
                  unsigned used = 0;
                  for (std::uint8_t code : c)
                      used |= 1u << code;
                  // 0b1011 has bits 0, 1 and 3, so all three codes must appear somewhere in the
                  // bet; code 2 may appear too.
                  return (used & 0b1011) == 0b1011;
              }));
    // For this mode the total written equals the record count.
    EXPECT_EQ(f.Stream.ChipTotal(), f.Stream.RecCount());
}

TEST(ChipTest, ImmitGenerators) {
    TFixture f;
    const char* compound = "01,1,2,3,0,0,0,0";
    // Both singles of the compound hit all 8 positions, and the output keeps them as one record.
    EXPECT_EQ(f.Run(compound, "标准注水", "8-8"), 2);
    EXPECT_EQ(Texts(f.Stream), (std::vector<std::string>{"(01)1230000"}));
    f.Run(compound, "标准注水", "0-0");
    // A 0-0 range keeps only codes outside the compound at every position, so each position shows
    // its complement, for example (23) for 01 and (023) for 1.
    EXPECT_EQ(Texts(f.Stream), (std::vector<std::string>{"(23)(023)(013)(012)(123)(123)(123)(123)"}));

    const TBinChip cold = TAChipFunc::TextToChip("3,3,3,2,3,3,3,3");
    ASSERT_GT(f.Run(compound, "冷号注水", "3,3,3,2,3,3,3,3:1-2"), 0);
    // The brute space is a superset of compound and cold codes; the filter needs every position
    // drawn from one of them (they are disjoint) and one or two positions drawn from the cold set.
    EXPECT_EQ(SinglesOf(test::All(f.Stream)), Brute("0123,13,23,23,03,03,03,03", [&](const TCodeChip& c) {
                  TBinChip single = TAChipFunc::CodesToChip(c);
                  int fromCold = 0, fromCompound = 0;
                  for (std::size_t p = 0; p < 8; ++p) {
                      fromCold += (single[p] & cold[p]) != 0;
                      fromCompound += (single[p] & TAChipFunc::TextToChip(compound)[p]) != 0;
                  }
                  return fromCold + fromCompound == 8 && fromCold >= 1 && fromCold <= 2;
              }));
}

TEST(ChipTest, OverlayKeepsBetsWithinEveryGroupsHits) {
    TFixture f;
    const char* compound = "01,12,0,3,0,1,2,3";
    // Group 1 picks the first code of positions 1 and 2; group 2 the second code of position 2.
    const std::string g1 = "YnnnYnnn" + std::string(24, 'n') + ":1-1";
    const std::string g2 = "nnnnnYnn" + std::string(24, 'n') + ":0-0";
    f.Run(compound, "分组叠加", (g1 + ";" + g2).c_str());
    // g2 forbids code 2 at position 2, so it is 1 and hits g1 once; g1's 1-1 then forbids code 0
    // at position 1, leaving only 11030123.
    EXPECT_EQ(Texts(f.Stream), (std::vector<std::string>{"11030123"}));
}

TEST(ChipTest, CheckSettingsAndFailures) {
    TFixture f;
    // The '#' leaves the compound incomplete, which the check rejects before looking at the mode.
    f.Chip.ChipText = "0,#,1,1,1,1,1,1";
    f.Chip.ChipMode = "全排列";
    EXPECT_FALSE(f.Chip.CheckSettings());
    EXPECT_EQ(f.Chip.Message, kMsgIncompleteCompound);

    f.Chip.ChipText = "0,1,1,1,1,1,1,1";
    for (const char* mode : {"分组叠加", "分组胆拖", "冷号注水", "标准注水", "设胆全排", "加胆缩水"}) {
        f.Chip.ChipMode = mode;
        // A blank setting is rejected by each of these modes.
        f.Chip.ChipSet = " ";
        EXPECT_FALSE(f.Chip.CheckSettings()) << mode;
        EXPECT_EQ(f.Chip.Message, kMsgBadSettings);
    }
    f.Chip.ChipMode = "冷号注水";
    // Position 2 of the cold set takes code 1, which the compound also uses there, so the check
    // fails and names both texts.
    f.Chip.ChipSet = "3,1,3,3,3,3,3,3:1-2";
    EXPECT_FALSE(f.Chip.CheckSettings());
    EXPECT_EQ(f.Chip.Message, "对不起，所选冷号不能包含投注复式中的投注结果！\r\n\r\n投注复式: 0,1,1,1,1,1,1,1\r\n"
                              "冷号复式: 3,1,3,3,3,3,3,3");
    f.Chip.ChipSet = "3,3,3,3,3,3,3,3:1-2";
    EXPECT_TRUE(f.Chip.CheckSettings());

    EXPECT_EQ(f.Run("", "全排列"), -1);
    EXPECT_EQ(f.Chip.Message, kMsgBadCompound);
    EXPECT_EQ(f.Run("0,1,1,1,1,1,1,1", "不存在的方式"), -1);
    // This mode produces no bets here and reports a generation failure with 0 rather than -1.
    EXPECT_EQ(f.Run("0,1,1,1,1,1,1,1", "全排转换"), 0);
    EXPECT_EQ(f.Chip.Message, kMsgGenerateFailed);
    EXPECT_EQ(f.Run("0,1,1,1,1,1,1,1", "普通胆拖", "x"), -1);
    EXPECT_EQ(f.Run("0,1,1,1,1,1,1,1", "加胆缩水", "中8保7"), -1); // no banker flags
}

// A library file in the matrix layout with the covers the tests need.
void WriteTestMatrix(const std::string& dir) {
    std::filesystem::create_directories(dir);
    matrix::TLibrary lib;
    lib[2] = {0b01, 0b10};       // one position of 2 groups: both
    lib[4] = {0b0101, 0b1010};   // two positions of 2 groups, within 1 miss
    lib[3] = {0b01, 0b10, 0b11}; // one position of 3 groups
    // The library is written under the file name the Chip loads for the settings used below.
    test::WriteBytes(dir + "yxb.dll", matrix::Encode(lib));
}

TEST(ChipTest, CoveringMatrixWithAndWithoutBankers) {
    TTempDir dir;
    WriteTestMatrix(dir.File("Matrix/"));
    TChipStream stream(TBlockFile::InMemory());
    TChip chip(stream, dir.File("Matrix"));
    chip.ChipText = "01,01,0,0,0,0,0,0";
    chip.ChipMode = "标准缩水";
    chip.ChipSet = "中12保11";
    // Of the four singles of "01,01", two are kept, and each of the other two is within one miss
    // of a kept bet.
    EXPECT_EQ(chip.Generate(), 2);
    EXPECT_EQ(Texts(stream), (std::vector<std::string>{"00000000", "11000000"}));

    chip.InitFields();
    chip.ChipMode = "加胆缩水";
    chip.ChipSet = "中8保7:Ynnnnnnn";
    // With position 1 as banker, both of its codes stay together in each record, so 2 records hold
    // 4 bets.
    EXPECT_EQ(chip.Generate(), 4);
    EXPECT_EQ(Texts(stream), (std::vector<std::string>{"(01)0000000", "(01)1000000"}));
    EXPECT_EQ(stream.FsCount(), 2);

    // Four codes split as 1, 1 and 2 codes: three groups, key 3.
    chip.InitFields();
    chip.ChipMode = "标准缩水";
    chip.ChipSet = "中8保7";
    chip.ChipText = "0123,0,0,0,0,0,0,0";
    EXPECT_EQ(chip.Generate(), 4);
    EXPECT_EQ(Texts(stream), (std::vector<std::string>{"00000000", "10000000", "(23)0000000"}));

    chip.ChipText = "012,012,0,0,0,0,0,0"; // key 9: not in the library
    // The key the compound asks for is absent from the library, which gives -1 and the no-key
    // message.
    EXPECT_EQ(chip.Generate(), -1);
    EXPECT_EQ(chip.Message, kMsgMatrixNoKey);
    chip.ChipSet = "中8保6"; // xeq.dll is missing
    EXPECT_EQ(chip.Generate(), -1);
    EXPECT_EQ(chip.Message, kMsgMatrixMissing);
}

// The result shrink as written: centres and thresholds over plain bets.
TArrBinChipF ReferenceShrink(const TArrBinChipF& r, int k) {
    // 0 means not yet decided; only bets left at 2 are dropped from the result.
    std::vector<int> state(r.size(), 0); // 1 centre, 2 removed
    if (r.empty()) return {};
    std::size_t c = 0;
    // T is the distance a bet must exceed to become the next centre; when no such bet remains, T
    // drops, and the loop ends once T falls below k.
    for (int T = 8; T >= k;) {
        state[c] = 1;
        long next = -1;
        for (std::size_t i = 0; i < r.size(); ++i) {
            if (state[i] != 0) continue;
            // Each undecided bet is measured against the current centre: within k it is removed,
            // beyond T it is a candidate, and the last such candidate becomes the next centre.
            int d = TLotFunc::MissCount(r[c], r[i]);
            if (d <= k)
                state[i] = 2;
            else if (d > T)
                next = static_cast<long>(i);
        }
        if (next < 0)
            --T;
        else
            c = static_cast<std::size_t>(next);
    }
    TArrBinChipF kept;
    for (std::size_t i = 0; i < r.size(); ++i)
        if (state[i] != 2) kept.push_back(r[i]);
    return kept;
}

// A shrink that cannot read every result says so and leaves the results as
// they are, rather than shrinking the part it could read.
TEST(ChipTest, ShrinksStopOnAResultsReadError) {
    for (int code : {1, 201}) {
        auto disk = std::make_unique<test::TBadSector>();
        test::TBadSector* bad = disk.get();
        TChipStream stream(std::move(disk));
        TChip chip(stream, "");
        EXPECT_TRUE(stream.SetText("00000000\r\n11000000\r\n00110000\r\n22220000", 4));
        // From this point the disk fails reads, so the shrink cannot read all four results.
        bad->FailFrom = 32 + 8 * 2;
        chip.ShrinkSeconds = 1;
        // The returned count is the unchanged four records.
        EXPECT_EQ(chip.Shrink(code), 4) << code;
        EXPECT_TRUE(chip.ShrinkFailed) << code;
        EXPECT_EQ(chip.Message.rfind(kOpenFailed, 0), 0U) << chip.Message;
        // Reads are allowed again so that the count below reflects what the shrink left in the
        // stream.
        bad->FailFrom = -1;
        EXPECT_EQ(stream.RecCount(), 4) << code;
    }
}

TEST(ChipTest, ResultShrinkMatchesTheReferenceAndGuaranteesItsHits) {
    TFixture f;
    f.Run("0123,0123,01,01,0,0,1,1", "全排列");
    ASSERT_TRUE(f.Stream.SortChips(1));
    // k = 8 lets the first centre remove every other bet, leaving the first of the 64 sorted
    // singles.
    EXPECT_EQ(f.Chip.Shrink(8), 1);
    EXPECT_EQ(Texts(f.Stream), (std::vector<std::string>{"00000011"}));

    // Bets that pairwise differ in two positions survive k = 1 whole.
    EXPECT_TRUE(f.Stream.SetText("00000000\r\n11000000\r\n00110000\r\n22220000", 4));
    EXPECT_EQ(f.Chip.Shrink(1), 4);

    std::mt19937 rng(5);
    for (int k : {1, 2, 3}) {
        for (int round = 0; round < 4; ++round) {
            TArrBinChipF bets;
            for (int i = 0; i < kSingleBetCount; ++i)
                if (rng() % 40 == 0) bets.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i)));
            EXPECT_TRUE(f.Stream.WriteAll(bets, static_cast<std::int64_t>(bets.size())));
            const std::int64_t kept = f.Chip.Shrink(k);
            const TArrBinChipF result = test::All(f.Stream);
            ASSERT_EQ(result, ReferenceShrink(bets, k)) << "k=" << k;
            ASSERT_EQ(kept, static_cast<std::int64_t>(result.size()));
            for (const TBinChip& b : bets) {
                int best = 8;
                for (const TBinChip& r : result)
                    best = std::min(best, TLotFunc::MissCount(b, r));
                // Every original bet is within k misses of some kept bet.
                ASSERT_LE(best, k);
            }
        }
    }
}

// The shrinks work on each distinct bet once (memory bounded by 65,536 bets);
// with copies in the stream the result is still the one of the whole list.
TEST(ChipTest, ResultShrinkOfCopiesMatchesTheReference) {
    TFixture f;
    std::mt19937 rng(17);
    for (int k : {1, 2, 3}) {
        for (int round = 0; round < 3; ++round) {
            TArrBinChipF bets;
            for (int i = 0; i < 3000; ++i)
                bets.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(static_cast<int>(rng() % 900) * 71)));
            EXPECT_TRUE(f.Stream.WriteAll(bets, static_cast<std::int64_t>(bets.size())));
            const std::int64_t kept = f.Chip.Shrink(k);
            ASSERT_EQ(test::All(f.Stream), ReferenceShrink(bets, k)) << "k=" << k << " round " << round;
            ASSERT_EQ(kept, f.Stream.RecCount());
        }
    }
}

TEST(ChipTest, CancelledResultShrinkLeavesTheStream) {
    TFixture f;
    f.Run("0123,0123,0123,01,0,0,1,1", "全排列");
    ASSERT_TRUE(f.Stream.ExpandChips());
    const TArrBinChipF before = test::All(f.Stream);
    TCancelAt cancel(1);
    // A cancel makes the shrink return -1, and the stream keeps every record it had.
    EXPECT_EQ(f.Chip.Shrink(1, &cancel), -1);
    EXPECT_EQ(test::All(f.Stream), before);
}

TEST(ChipTest, FreeShrinkCoversEveryResultOrSaysWhy) {
    TTempDir dir;
    WriteTestMatrix(dir.File("Matrix/"));
    TChipStream stream(TBlockFile::InMemory());
    TChip chip(stream, dir.File("Matrix/"));
    EXPECT_TRUE(stream.SetText("00000000\r\n01000000\r\n11000000", 3));
    // 01000000 is within one miss of both others, so the two remaining bets cover all three.
    EXPECT_EQ(chip.Shrink(101), 2); // "中8保7": every result within one miss
    EXPECT_FALSE(chip.ShrinkFailed);
    EXPECT_EQ(Texts(stream), (std::vector<std::string>{"00000000", "11000000"}));

    EXPECT_TRUE(stream.SetText("00000000\r\n01000000\r\n11000000", 3));
    TCancelAt cancel(0);
    // A cancel here leaves all three records.
    EXPECT_EQ(chip.Shrink(101, &cancel), -1);
    EXPECT_EQ(stream.RecCount(), 3);

    // Unlike the read error above, this failure returns 0 and leaves the stream with no records.
    EXPECT_EQ(chip.Shrink(102), 0); // "中8保6" lives in xeq.dll, which is missing
    EXPECT_TRUE(chip.ShrinkFailed);
    EXPECT_EQ(chip.Message, kMsgFreeShrinkFailed);
    EXPECT_EQ(stream.RecCount(), 0);
}

TEST(ChipTest, ProjectSectionRoundTrip) {
    TTempDir dir;
    TFixture f;
    f.Chip.Issue = "2026150";
    f.Chip.SelectMode = 2;
    f.Chip.ChipText = "01,1,2,3,0,0,0,0";
    f.Chip.ChipMode = "普通胆拖";
    f.Chip.ChipSet = "6-8";
    f.Chip.PosSelect = "YYYYYYYY";
    TExtIniFile project(dir.File("p.zcp"));
    ASSERT_TRUE(f.Chip.SaveSection(project));

    TExtIniFile reread(dir.File("p.zcp"));
    TFixture g;
    // A fresh fixture shows that every field comes from the reread file rather than from memory.
    g.Chip.LoadSection(reread);
    EXPECT_EQ(g.Chip.Issue, "2026150");
    EXPECT_EQ(g.Chip.SelectMode, 2);
    EXPECT_EQ(g.Chip.ChipText, "01,1,2,3,0,0,0,0");
    EXPECT_EQ(g.Chip.ChipMode, "普通胆拖");
    EXPECT_EQ(g.Chip.ChipSet, "6-8");
    EXPECT_EQ(g.Chip.PosSelect, "YYYYYYYY");

    TExtIniFile old("");
    // The first key holds only a blank, so loading falls back to the second key and keeps its
    // value without the surrounding spaces.
    ASSERT_TRUE(old.WriteString("投注", "彩票期号", " "));
    ASSERT_TRUE(old.WriteString("投注", "足彩期号", " 2025001 "));
    g.Chip.LoadSection(old);
    EXPECT_EQ(g.Chip.Issue, "2025001");
}

} // namespace
} // namespace qdg
