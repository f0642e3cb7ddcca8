// The media-tip, media-comparison, hit-combination, pattern, code-relation
// and history-indicator kinds: worked examples and both run paths.
#include "filters/ComboFilters.h"
#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "filters/FilterRun.h"
#include "filters/MediaBatch.h"
#include "filters/MediaFilters.h"

#include "core/Encoding.h"
#include "data/DataModule.h"
#include "support/Mutations.h"
#include "support/TempDir.h"

#include "support/FilterChecks.h"

#include <functional>
#include <gtest/gtest.h>

namespace qdg {
namespace {

using test::Prepared;

// Runs Evaluate on the bet given as text and returns its base and super counts as a pair.
std::pair<int, int> Counts(const TFilter& f, const char* bet) {
    int base = 0, super = 0;
    f.Evaluate(TCurBet::FromText(bet), base, super);
    return {base, super};
}

TEST(MediaComboFiltersTest, MediaTipLevels) {
    // Tip 00000000: the bet's hits are its positions with code 0.
    std::unique_ptr<TFilter> keep = Prepared("超级媒体过滤", "Y|体坛|00000000|4-6|2-8|保留");
    EXPECT_EQ(Counts(*keep, "00011111"), (std::pair{1, 0})) << "3 hits: the hit range only";
    EXPECT_EQ(Counts(*keep, "01111111"), (std::pair{1, 1})) << "1 hit: both ranges";
    EXPECT_EQ(Counts(*keep, "00001111"), (std::pair{0, 0}));
    std::unique_ptr<TFilter> remove = Prepared("超级媒体过滤", "Y|体坛|00000000|0-2|0-1|删除");
    // The delete condition counts inside its ranges instead: 2 hits lie in 0-2 but not in 0-1, 1
    // hit lies in both, and 5 in neither.
    EXPECT_EQ(Counts(*remove, "00111111"), (std::pair{1, 0}));
    EXPECT_EQ(Counts(*remove, "01111111"), (std::pair{1, 1}));
    EXPECT_EQ(Counts(*remove, "00000111"), (std::pair{0, 0}));
    // A "#" position never hits; disabled lines are passed over.
    std::unique_ptr<TFilter> hash =
        Prepared("超级媒体过滤", "Y|体坛|#0000000|8-8|8-8|保留\r\nn|球报|11111111|8-8|8-8|保留");
    // Every 97th bet is sampled. With one position unable to hit, 8 hits is out of reach, so every
    // bet fails the enabled line once and the disabled line adds nothing.
    for (int i = 0; i < kSingleBetCount; i += 97) {
        TCurBet bet;
        bet.SetIndex(i);
        int base = 0, super = 0;
        hash->Evaluate(bet, base, super);
        EXPECT_EQ(base, 1) << bet.Text;
    }
    // With the only line disabled, no bet is counted.
    std::unique_ptr<TFilter> none = Prepared("超级媒体过滤", "n|体坛|00000000|8-8|8-8|保留");
    EXPECT_EQ(Counts(*none, "33333333"), (std::pair{0, 0}));
    TDebugResult why;
    // One hit fails both ranges, so the item shows the hit count 1 with state 2.
    keep->ExplainJudge(TCurBet::FromText("01111111"), false, why);
    ASSERT_EQ(why.Items.size(), 1u);
    EXPECT_EQ(why.Items[0].Value, "1");
    EXPECT_EQ(why.Items[0].State, 2);

    // Settings naming a media-filter file are that file's content (GB18030).
    test::TTempDir dir;
    const std::string file = dir.File("体坛.jsm");
    // The file holds a tolerance line and one condition, written in GB18030. Passing its path as
    // Settings makes the filter read it.
    test::WriteBytes(file, Utf8ToGb("E|0-0\r\nY|体坛|00000000|4-6|2-8|保留\r\n"));
    std::unique_ptr<TFilter> fromFile = Prepared("超级媒体过滤", file);
    // The E line in the file turns tolerance on. The bet's 3 hits give one base failure, which
    // E|0-0 does not forgive, so Judge gives 1.
    EXPECT_TRUE(fromFile->TolOn);
    EXPECT_EQ(fromFile->Judge(TCurBet::FromText("00011111")), 1);
    // A path to a file that does not exist is refused with a reason.
    std::unique_ptr<TFilter> missing = FindKind("超级媒体过滤")->Create();
    missing->Settings = dir.File("nope.jsm");
    EXPECT_FALSE(missing->Prepare());
    EXPECT_FALSE(missing->Problem.empty());
    // Refused: no action field, a four-code tip, and a non-numeric bound.
    for (const char* bad : {"Y|体坛|00000000|4-6|2-8", "Y|体坛|0000|4-6|2-8|保留", "Y|体坛|00000000|a-6|2-8|保留"}) {
        std::unique_ptr<TFilter> f = FindKind("超级媒体过滤")->Create();
        f->Settings = bad;
        EXPECT_FALSE(f->Prepare()) << bad;
    }
}

TEST(MediaComboFiltersTest, MediaComparisonAndSameHit) {
    // A = 00000000, B = 11111111: the difference is (0s) - (1s).
    std::unique_ptr<TFilter> comp =
        Prepared("超级媒体对比过滤", "体坛|00000000,球报|11111111\r\n体坛|00000000-球报|11111111:-2~2|-4~4");
    // The difference is A's hits minus B's hits. 4 - 4 = 0 and 5 - 3 = 2 lie in -2~2, 6 - 2 = 4
    // lies only in -4~4, and 7 - 1 = 6 lies in neither.
    EXPECT_EQ(Counts(*comp, "00001111"), (std::pair{0, 0}));
    EXPECT_EQ(Counts(*comp, "00000111"), (std::pair{0, 0})) << "d = 2";
    EXPECT_EQ(Counts(*comp, "00000011"), (std::pair{1, 0})) << "d = 4";
    EXPECT_EQ(Counts(*comp, "00000001"), (std::pair{1, 1})) << "d = 6";
    // Same right: the bet's code lies in both tips.
    std::unique_ptr<TFilter> same = Prepared("媒体同对同错过滤", "\r\ntd:A|(01)(01)000000-B|(12)(12)111111:2~8");
    EXPECT_EQ(Counts(*same, "11000000").first, 0) << "positions 1 and 2 right in both";
    EXPECT_EQ(Counts(*same, "10000000").first, 1);
    // Code 2 is in neither tip. 22201111 has three places wrong in both, since its 0 matches A and
    // its 1s match B, so the count lies in 0~5 and the bet is not counted.
    std::unique_ptr<TFilter> wrong = Prepared("媒体同对同错过滤", "\r\nTC:A|00000000-B|11111111:0~5");
    EXPECT_EQ(Counts(*wrong, "22222222").first, 1) << "eight positions wrong in both";
    EXPECT_EQ(Counts(*wrong, "22201111").first, 0);
}

TEST(MediaComboFiltersTest, CombinationPatternRelationAndHistoryExamples) {
    // Tips with 2, 2 and 4 hits against 00000000.
    const std::string tips = "00111111| 00222222| 00003333|";
    TDebugResult why;
    // The base count is how many listed counts no tip reaches. Hits occur at 2 and 4, so 5 misses
    // once, 5 and 6 miss twice, and 2,4 never miss; the explanation lists the misses.
    for (const auto& [counts, base, shown] : std::initializer_list<std::tuple<const char*, int, const char*>>{
             {"2,5", 1, "未命中：5"}, {"2,4,5", 1, "未命中：5"}, {"2,5,6", 2, "未命中：5,6"}, {"2,4", 0, "未命中："}}) {
        std::unique_ptr<TFilter> f = Prepared("命中组合过滤", tips + ":" + counts);
        EXPECT_EQ(Counts(*f, "00000000").first, base) << counts;
        // The same why is passed each round, and the size check requires each call to leave
        // exactly one item.
        f->ExplainJudge(TCurBet::FromText("00000000"), true, why);
        ASSERT_EQ(why.Items.size(), 1u);
        EXPECT_EQ(why.Items[0].Value, shown);
        EXPECT_EQ(why.BaseErrors, base ? 1 : 0) << "one explanation line however many are missed";
    }
    // A malformed count list is refused rather than read as requiring nothing.
    std::unique_ptr<TFilter> malformed = CreateFilter("命中组合过滤");
    malformed->Settings = tips + ":2,x";
    EXPECT_FALSE(malformed->Prepare());
    EXPECT_NE(malformed->Problem.find("保留值“x”"), std::string::npos) << malformed->Problem;

    // 00010000 holds three non-overlapping 00 pairs, outside 0~2, so it is counted. The line with
    // the D prefix gives 0 for the same bet.
    EXPECT_EQ(Counts(*Prepared("特征串过滤", "00:0~2"), "00010000").first, 1) << "three non-overlapping 00";
    EXPECT_EQ(Counts(*Prepared("特征串过滤", "D|00:0~2"), "00010000").first, 0);

    // 33300111 has three 3s against two 0s and a code sum of 12. The base count is 1 where the
    // named relation holds and 0 where it does not.
    EXPECT_EQ(Counts(*Prepared("单注组合特征过滤", "C3C0:大于;"), "33300111").first, 1);
    EXPECT_EQ(Counts(*Prepared("单注组合特征过滤", "C3C0:等于;"), "33300111").first, 0);
    EXPECT_EQ(Counts(*Prepared("单注组合特征过滤", "SUM:偶数;"), "33300111").first, 1) << "sum 12";
    EXPECT_EQ(Counts(*Prepared("单注组合特征过滤", "SUM:奇数;"), "33300111").first, 0);

    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
    // Two stored draws, and the target issue with an empty result.
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026001', '33333333'), "
                        "('2026002', '01230123'), ('2026003', '')"));
    const TFilterData data{&dm, "2026003"};
    // G0 reads the latest draw before the target, 01230123, whose sum is 12. So a bet is judged 1
    // exactly when its code sum is 12; every 37th bet is checked.
    std::unique_ptr<TFilter> his = Prepared("历史指标排除过滤", "G0:进球和值", &data);
    for (int i = 0; i < kSingleBetCount; i += 37) {
        TCurBet bet;
        bet.SetIndex(i);
        EXPECT_EQ(his->Judge(bet), TLotFunc::CodeSum(bet.Digits) == 12 ? 1 : 0) << bet.Text;
    }
    // G1 reads the draw before that, 33333333 with eight 3s, and the same bet gives a base count
    // of 1.
    EXPECT_EQ(Counts(*Prepared("历史指标排除过滤", "G1:进3球个数", &data), "33333333").first, 1);
    // Refused: an offset past the two stored draws, a huge offset, and an unknown indicator.
    for (const char* bad : {"G2:进球和值", "G2147483647:进球和值", "G0:不知道"}) {
        std::unique_ptr<TFilter> f = FindKind("历史指标排除过滤")->Create();
        f->Data = &data;
        f->Settings = bad;
        EXPECT_FALSE(f->Prepare()) << bad;
    }
    // A damaged stored draw is refused, never read as some other draw.
    ASSERT_TRUE(dm.Exec("UPDATE FL_Issue SET Result = 'abcdefgh' WHERE LotIssue = '2026002'"));
    std::unique_ptr<TFilter> damaged = FindKind("历史指标排除过滤")->Create();
    damaged->Data = &data;
    damaged->Settings = "G0:进球和值";
    EXPECT_FALSE(damaged->Prepare());
    EXPECT_NE(damaged->Problem.find("“abcdefgh”不是有效的开奖号码"), std::string::npos) << damaged->Problem;
}

TEST(MediaComboFiltersTest, BatchChainAndTemplates) {
    test::TTempDir dir;
    const std::string a = dir.File("a.jsm"), b = dir.File("b.jsm");
    test::WriteBytes(a, Utf8ToGb("Y|体坛|00000000|4-8|0-8|保留\r\n"));
    test::WriteBytes(b, Utf8ToGb("Y|球报|11111111|4-8|0-8|保留\r\n"));
    // Two files, with tolerance on and a total range of 0-1. Stored gives the E line followed by
    // the paths joined by ';', and FromStored reads it back unchanged.
    TMediaBatch batch{{a, b}, true, 0, 1};
    EXPECT_EQ(TMediaBatch::FromStored(batch.Stored()).Stored(), batch.Stored());
    EXPECT_EQ(batch.Stored(), "E|0-1;" + a + ";" + b);
    TFilterFactory chain;
    // BuildChain adds one filter per file.
    batch.BuildChain(chain);
    ASSERT_EQ(chain.Count(), 2);
    ASSERT_TRUE(chain.PrepareAll());
    // 00000000 passes a but fails b with no hits, one failure within 0-1, so the chain keeps it.
    // 22222222 fails both files and is removed.
    EXPECT_FALSE(chain.JudgeBet(TCurBet::FromText("00000000"))) << "fails one file: within the total";
    EXPECT_TRUE(chain.JudgeBet(TCurBet::FromText("22222222"))) << "fails both";

    TMediaTemplates templates(dir.File("ZCMTSet.mtm"));
    std::vector<std::string> lines = {"Y|体坛|00000000|4-6|2-8|保留", "Y|球报|11111111|3-5|1-7|删除",
                                      "Y||22222222|1-2|0-3|保留"};
    // Saving keeps medium names and ranges but drops tips. The line with no medium name is not
    // stored, and the delete action comes back as keep.
    ASSERT_TRUE(templates.Save("周末", lines));
    EXPECT_EQ(templates.Names(), std::vector<std::string>{"周末"});
    EXPECT_EQ(templates.Lines("周末"), (std::vector<std::string>{"Y|体坛||4-6|2-8|保留", "Y|球报||3-5|1-7|保留"}));
    std::vector<std::string> other = {"Y|球报|(01)1111111|8-8|8-8|保留", "Y|足彩|00000000|8-8|8-8|保留"};
    // Apply sets ranges on lines whose medium the template holds and returns the indices of the
    // rest. The first line takes 3-5 and 1-7 and keeps its own tip; the second stays as written.
    EXPECT_EQ(templates.Apply("周末", other), std::vector<std::size_t>{1});
    EXPECT_EQ(other[0], "Y|球报|(01)1111111|3-5|1-7|保留");
    EXPECT_EQ(other[1], "Y|足彩|00000000|8-8|8-8|保留");
}

// The template editors' file operations on a file another tool wrote: only
// the template touched changes, everything else stays byte for byte.
TEST(MediaComboFiltersTest, TemplateFilesAreEditedInPlace) {
    test::TTempDir dir;
    const std::string file = dir.File("ZCCompSet.mtm");
    // The file holds a comment line, a section with one entry and a blank line, then a second
    // section.
    const std::string head = Utf8ToGb("; 模板\r\n[周末]\r\n体坛|球报=-1~3@_@-3~5\r\n\r\n");
    const std::string tail = Utf8ToGb("[中场]\r\n足彩|体坛=0~2@_@-8~8\r\n");
    test::WriteBytes(file, head + tail);
    TTemplateFile templates(file, TTemplateFile::TKind::Comparison);
    EXPECT_EQ(templates.Names(), (std::vector<std::string>{"周末", "中场"}));
    EXPECT_EQ(templates.Entries("周末"), (TTemplateFile::TEntries{{"体坛|球报", "-1~3@_@-3~5"}}));

    // Replace trims key and value and rewrites only that section, so the first section stays byte
    // for byte.
    ASSERT_TRUE(templates.Replace("中场", {{" 足彩|球报 ", "1~2@_@0~4 "}}));
    EXPECT_EQ(test::ReadBytes(file), head + Utf8ToGb("[中场]\r\n足彩|球报=1~2@_@0~4\r\n"));
    // Rename keeps the section's place in the order.
    ASSERT_TRUE(templates.Rename("周末", "周中"));
    EXPECT_EQ(templates.Names(), (std::vector<std::string>{"周中", "中场"})) << "renamed where it stands";
    // Refused: a name already in use, and a template that does not exist.
    EXPECT_FALSE(templates.Rename("周中", "中场")) << "a name in use";
    EXPECT_FALSE(templates.Rename("没有", "新名"));
    // Removing the first section removes its blank line too, leaving the comment line and the
    // other section.
    ASSERT_TRUE(templates.Remove("周中"));
    EXPECT_EQ(test::ReadBytes(file), Utf8ToGb("; 模板\r\n[中场]\r\n足彩|球报=1~2@_@0~4\r\n"));

    // What each kind refuses; a refused entry changes nothing.
    TTemplateFile media(dir.File("ZCMTSet.mtm"), TTemplateFile::TKind::Media);
    // Comparison entries need a pair of media and two ordered '~' ranges within 0..8. Media
    // entries need one name with '-' ranges not below 0.
    const std::tuple<TTemplateFile*, const char*, const char*> refused[] = {
        {&templates, "体坛", "0~2@_@0~2"},      // one medium only
        {&templates, "体坛|球报", "0~2"},       // no second range
        {&templates, "体坛|球报", "3~1@_@0~2"}, // inverted
        {&templates, "体坛|球报", "0~9@_@0~2"}, // past 8
        {&media, "体坛|球报", "3-6@_@2-8"},     // a pair in the media file
        {&media, "体坛", "3~6@_@2-8"},          // the comparison's form
        {&media, "", "3-6@_@2-8"},              // no name
        {&media, "体坛", "-1-6@_@2-8"},         // below 0
    };
    // Each entry must be refused both by CheckEntry, which returns a reason, and by Replace.
    for (const auto& [t, key, value] : refused) {
        EXPECT_FALSE(t->CheckEntry(key, value).empty()) << key << "=" << value;
        EXPECT_FALSE(t->Replace("新", {{key, value}})) << key << "=" << value;
    }
    // The accepted media form returns an empty string.
    EXPECT_EQ(media.CheckEntry("体坛", "3-6@_@2-8"), "");
    // Blank names and names containing ']' are refused.
    EXPECT_FALSE(media.CheckName(" ").empty());
    EXPECT_FALSE(media.CheckName("a]b").empty());
    // After the refused replaces, the comparison file is unchanged and the media file has no
    // template.
    EXPECT_EQ(test::ReadBytes(file), Utf8ToGb("; 模板\r\n[中场]\r\n足彩|球报=1~2@_@0~4\r\n"));
    EXPECT_TRUE(media.Names().empty());
}

// Base and super counts of every kind agree between the two run paths.
TEST(MediaComboFiltersTest, BothRunPathsAgree) {
    TFilterFactory chain;
    // Media lines with a tolerance line, an S line and three conditions that mix keep and delete.
    chain.GetFilter("超级媒体过滤")->Settings = "E|0-1\r\nS|0-0\r\nY|a|0(12)(13)01230|3-6|2-8|保留\r\nY|b|(01)(01)(01)("
                                                "01)2222|0-2|0-1|删除\r\nY|c|33333333|0-3|0-4|保留";
    chain.GetFilter("超级媒体对比过滤")->Settings =
        "E|0-0\r\nS|0-0\r\n\r\na|00112233-b|(012)3(01)2(12)0(13)3:-2~3|-5~5";
    chain.GetFilter("媒体同对同错过滤")->Settings = "\r\nDC:a|00112233-b|(012)3(01)2(12)0(13)3:1~7";
    chain.GetFilter("命中组合过滤")->Settings = "00112233| (012)3(01)2(12)0(13)3| 11111111|:1,2";
    chain.GetFilter("特征串过滤")->Settings = "K|12:0~1\r\nD|333:1~3";
    chain.GetFilter("单注组合特征过滤")->Settings = "C3C0:大于;C2C1:等于;";
    ASSERT_TRUE(chain.PrepareAll());
    // Both run paths must agree on every single bet and keep at least one.
    EXPECT_GT(test::ExpectPathsAgree(test::AllSingles(), chain, "the chain").size(), 0u);
}

} // namespace
} // namespace qdg

namespace qdg {
namespace {

// Mutated media-filter files: read whole (every condition's ranges within
// 0..8 and in order) or refused with the reason; never cut short in silence.
TEST(MediaComboFiltersTest, MutatedMediaFilesAreReadWholeOrRefused) {
    test::TTempDir dir;
    // A tolerance line, two enabled conditions and one disabled one. Each round mutates the bytes
    // before Prepare reads them.
    const std::string file = Utf8ToGb("E|0-1\r\nY|体坛|0(12)000000|4-8|0-8|保留\r\nn|球报|11111111|2-6|1-7|删除\r\n"
                                      "Y|足报|*3333333|0-3|0-8|删除\r\n");
    // A fixed seed, so each of the 300 rounds is the same on every run.
    std::mt19937 rng(7);
    int read = 0;
    for (int round = 0; round < 300; ++round) {
        test::WriteBytes(dir.File("m.jsm"), test::Mutate(file, rng));
        TSupMTFilter f;
        // File and Settings both hold the path, so the filter reads the mutated file.
        f.File = f.Settings = dir.File("m.jsm");
        if (!f.Prepare()) {
            ASSERT_FALSE(f.Problem.empty()) << round;
            continue;
        }
        ++read;
        // Every condition read must have ordered ranges within 0..8.
        for (const TSupMTFilter::TCondition& c : f.Conditions) {
            ASSERT_TRUE(0 <= c.HitMin && c.HitMin <= c.HitMax && c.HitMax <= 8) << round << " " << c.Line;
            ASSERT_TRUE(0 <= c.TolMin && c.TolMin <= c.TolMax && c.TolMax <= 8) << round << " " << c.Line;
        }
        // Every line of the file that is a condition of its own was read.
        const std::string text = GbToUtf8(test::ReadBytes(dir.File("m.jsm")));
        // After decoding the mutated bytes, counts the lines that have a '|' and whose trimmed
        // first field is Y or y, which are the enabled conditions. The filter must hold exactly
        // that many.
        int on = 0;
        for (const std::string& line : SplitLines(text)) {
            const std::string_view state = TrimView(std::string_view(line).substr(0, line.find('|')));
            on += line.find('|') != std::string::npos && (state == "Y" || state == "y");
        }
        ASSERT_EQ(static_cast<int>(f.Conditions.size()), on) << round;
    }
    // At least one mutated file must prepare.
    EXPECT_GT(read, 0);
}

// The explanation of a media filter agrees with its verdict: the base
// tolerance on, the super one off, conditions failed at either level.
TEST(MediaComboFiltersTest, MediaExplanationAgreesWithTheVerdict) {
    // E|0-1 forgives the one base failure of a second-level condition: with s| off it passes.
    for (const char* tolerance : {"E|0-1", "E|0-0"}) {
        TSupMTFilter f;
        // One keep condition under each tolerance line. Without an S line, super tolerance stays
        // off.
        f.Settings = std::string(tolerance) + "\r\nY|体坛|00000000|4-6|2-8|保留";
        ASSERT_TRUE(f.Prepare());
        ASSERT_TRUE(f.TolOn);
        ASSERT_FALSE(f.SupTolOn);
        // 8 and 0 hits lie outside both ranges (the second level), 2 only outside the first, 4 and 5 inside.
        for (const char* text : {"00000000", "11111111", "00111111", "00001111", "00000111"}) {
            const TCurBet bet = TCurBet::FromText(text);
            TDebugResult r;
            f.ExplainJudge(bet, true, r);
            EXPECT_EQ(r.Outcome, f.Judge(bet)) << tolerance << " " << text;
        }
    }
}

} // namespace
} // namespace qdg
