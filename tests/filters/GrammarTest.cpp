/*
 * Checks that each filter kind's grammar, reached through FindKind, agrees with the filter that
 * CreateFilter builds. Check returns an empty string or the full refusal message, and Normal
 * returns the program's own spelling or an empty string. Prepare must succeed or fail exactly as
 * Check does. The kStored and kRefused tables drive most tests, and kinds in kReadsMoreThanTheLine
 * are checked only by their grammar. Separate tests cover the average-hit and odds header
 * grammars, media band files through a fake file system, and a seeded mutation run over every
 * stored line.
 */
#include "filters/Grammar.h"

#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "filters/HitGrammar.h"
#include "filters/MediaBatch.h"
#include "filters/OddsGrammar.h"
#include "support/FakeFileSystem.h"
#include "support/Mutations.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace qdg {
namespace {

// A table row: the kind's display name, as FindKind and CreateFilter take it, and one condition
// line in stored form.
struct TLineCase {
    const char* Kind;
    const char* Line;
};

// Lines as the program and the tests' fixtures store them: each reads back
// to itself, and the kind's filter prepares it.
const TLineCase kStored[] = {
    {"分组场次过滤", "进0球个数:YYYYYYYY:1~4"},
    {"号码和值过滤", "K|进球和值:YnYnYnYn:0~6"},
    {"号码和值过滤", "进球和值:YYYYYYYY:0~24"},
    {"号码场数差过滤", "D|0-1场数差:YYYYYYYY:-8~8"},
    {"断点过滤", "K|断点数:YYYYnnnn:0~7"},
    {"比分过滤", "nYnn:1-0|3-3|"},
    {"比分个数过滤", "YYYY:0-0|1-1|2-2|3-3:0,1"},
    {"冷门比分过滤", "YYYY:10|20||33:0"},
    {"冷门比分过滤", "YnnY::1"},
    {"310个数过滤", "胜场数:YYYY:2"},
    {"310个数过滤", "负场数:YYYYnnnn:0,4"},
    {"310命中过滤", "3#*(10):3"},
    {"310命中过滤", "(31)*1#:1,2,3"},
    {"进球差过滤", "YYnn:+0"},
    {"进球差过滤", "YYYY:-3-2-1+0+1+2+3+4"},
    {"号码个数过滤", "03:2~4"},
    {"冷门过滤", "(23)(23)(23)(23)(23)(23)(23)(23):0~2"},
    {"命中场次过滤", "D|0(12)3(01)223:8~8"},
    {"命中场次过滤", "K|1,2,3,01,*,#,0,0:2~6"},
    {"号码遗传过滤", "JO0:01230123:8~8"},
    {"号码遗传过滤", "YC12:0123012#:1~4"},
    {"平均命中过滤", "1(12)111111"},
    {"定位过滤", "K|1*0**3**"},
    {"定位过滤", "D|33******"},
    {"定位过滤", "0123*123"},
    {"数字特征过滤", "K|数字大小特征:11*1*0**"},
    {"数字特征过滤", "数字奇偶特征:1*1*0***"},
    {"交集滤除", "0(12)301223"},
    {"交集保留", "33333333"},
    {"开奖历史过滤", "D0"},
    {"开奖历史过滤", "D8"},
    {"命中组合过滤", "00111111| 00222222|:2,5"},
    {"命中组合过滤", "0(12)000000|:8"},
    {"特征串过滤", "K|00:0~2"},
    {"特征串过滤", "D|333:1~3"},
    {"特征串过滤", "0123:0~1"},
    {"单注组合特征过滤", "SUM:偶数"},
    {"单注组合特征过滤", "C3C0:大于"},
    {"单注组合特征过滤", "C2C1:不等于"},
    {"历史指标排除过滤", "G0:进球和值"},
    {"历史指标排除过滤", "G12:进3球个数"},
    {"进球数赔率过滤", "K|赔率和:YYnnnnnn:3.00~5.00"},
    {"进球数赔率过滤", "D|赔率积:nnnnnnYY:0.00~9.5"},
    {"波胆赔率过滤", "K|赔率均值:YnnY:6~12"},
    {"胜负赔率过滤", "1.5#3.2#5#1.6#3.3#4.8#1.7#3.4#4.2#1.8#3.1#4#,PLH:8.0~18.0,PL1:nnYYY"},
    {"超级媒体过滤", "Y|体坛|00000000|4-6|2-8|保留"},
    {"超级媒体过滤", "n|球报|1(12)111111|3-5|1-7|删除"},
    {"批量分组分布过滤", "0-1|a.flt|b.flt"},
    {"常用过滤", "进0球个数:1~4"},
    {"常用过滤", "进球差绝对和:0~12"},
    {"常用过滤", "K|断点数:4~7"},
    {"超级媒体对比过滤", "体坛|00000000-球报|11111111:-2~2|-4~4"},
    {"媒体同对同错过滤", "TC:A|0(12)000000-B|11111111:0~5"},
    {"媒体同对同错过滤", "DC:体坛-周报|0(12)000000-B|11111111:0~8"},
};

// Kinds whose settings start with a line of their own (the media pair
// dialogs' list of media) before the condition lines.
std::string WithHeader(const char* kind, const std::string& line) {
    // Both media pair kinds get a fixed first line naming one medium and its bet, so the tested
    // line sits where their conditions begin; other kinds use the line alone.
    const std::string k = kind;
    return k == "超级媒体对比过滤" || k == "媒体同对同错过滤" ? "体坛|00000000\r\n" + line : line;
}

// Kinds that read more than their lines (the database, the odds of the issue,
// the ".flt" files a line names) prepare in their own tests.
const std::set<std::string> kReadsMoreThanTheLine = {"批量分组分布过滤", "开奖历史过滤", "历史指标排除过滤",
                                                     "进球数赔率过滤", "波胆赔率过滤"};

// Each stored line must pass Check, be its own normal form, and prepare as the whole settings of a
// fresh filter.
TEST(GrammarTest, StoredLinesReadBackToThemselvesAndPrepare) {
    for (const TLineCase& c : kStored) {
        const TFilterKind* kind = FindKind(c.Kind);
        ASSERT_TRUE(kind && kind->Grammar) << c.Kind;
        EXPECT_EQ(kind->Grammar->Check(c.Line), "") << c.Line;
        EXPECT_EQ(kind->Grammar->Normal(c.Line), c.Line);
        if (kReadsMoreThanTheLine.count(c.Kind)) continue;
        std::unique_ptr<TFilter> f = CreateFilter(c.Kind);
        f->Settings = WithHeader(c.Kind, c.Line);
        EXPECT_TRUE(f->Prepare()) << c.Kind << " " << c.Line;
    }
}

struct TBadCase {
    const char* Kind;
    // The refused line as typed; the message quotes it unchanged.
    const char* Line;
    const char* Why; // after "对不起，过滤条件“line”格式错误："
};

// What the grammar refuses, the filter cannot prepare, and the dialog shows
// the same message.
const TBadCase kRefused[] = {
    {"号码和值过滤", "进球和值:YYYYYYYY:5~3", "最小值 5 大于最大值 3"},
    {"号码和值过滤", "进球和值:YYYYYYYY:0~25", "范围 0~25 超出 0~24"},
    {"号码场数差过滤", "0-1场数差:YYYYYYYY:-9~0", "范围 -9~0 超出 -8~8"},
    {"分组场次过滤", "进0球个数:YYYYYYYY:a~3", "范围“a~3”不是整数"},
    {"分组场次过滤", "进0球个数:YYYYYYYY:0-3", "范围应写作“最小值~最大值”"},
    {"分组场次过滤", "X|进0球个数:YYYYYYYY:0~3", "前缀只能是“K|”（保留）或“D|”（删除）"},
    {"分组场次过滤", "不知道:YYYYYYYY:0~3", "未知的统计项目“不知道”"},
    {"分组场次过滤", "进0球个数:YYxYYYYY:0~3", "场次标记只能是“Y”或“n”"},
    {"分组场次过滤", "进0球个数:YYYYYYYYY:0~3", "场次标记多于 8 个"},
    {"分组场次过滤", "进0球个数:YYYYYYYY", "应写作“统计项目:分组:最小值~最大值”"},
    {"比分过滤", "nnnn:1-0|", "没有选择比赛"},
    {"比分过滤", "nYnn:1-4|", "比分“1-4”只能由 0 到 3 组成"},
    {"比分过滤", "nYnn:10|", "比分“10”应写作“主-客”"},
    {"比分个数过滤", "YYYYY:1-0:1", "应以四场比赛的标记开头，例如“YYnn:”"},
    {"比分个数过滤", "YYYY:1-0", "缺少保留值"},
    {"比分个数过滤", "YYYY:1-0:x", "保留值“x”不是 0 到 255 的整数"},
    {"冷门比分过滤", "YYYY:1|||:0", "比分“1”不成对"},
    {"冷门比分过滤", "YYYY:10|10|10|10|10:0", "冷门比分多于四场"},
    {"310个数过滤", "胜场:YYYY:2", "统计项目只能是“胜场数”“平场数”或“负场数”"},
    {"310个数过滤", "胜场数:YYYY", "应写作“统计项目:场次:保留值”"},
    {"310命中过滤", "3#*:1", "胜平负应正好四场"},
    {"310命中过滤", "3#*x:1", "胜平负只能由 3、1、0、括号、“#”和“*”组成"},
    {"310命中过滤", "3#*(10)", "应写作“四场胜平负:命中个数”"},
    {"进球差过滤", "YYnn:0", "进球差应写作“+1”或“-1”"},
    {"进球差过滤", "YYnn:+1-", "进球差“-”应写作“+1”或“-1”"},
    {"进球差过滤", "YYnn:+13", "进球差 +13 超出 -12~+12"},
    {"进球差过滤", "YYn:+0", "应以四场比赛的标记开头，例如“YYnn:”"},
    {"号码个数过滤", ":1~2", "没有选择号码"},
    {"号码个数过滤", "04:1~2", "号码只能是 0 到 3"},
    {"号码个数过滤", "03:2~9", "范围 2~9 超出 0~8"},
    {"冷门过滤", "(23)(23):1~2", "“(23)(23)”不是八场的投注"},
    {"冷门过滤", "(23)(23)(23)(23)(23)(23)(23)(23)", "应写作“投注:最小值~最大值”"},
    {"命中场次过滤", "X|01230123:1~3", "应以“K|”（保留）或“D|”（删除）开头"},
    {"命中场次过滤", "01230123:1~3", "应以“K|”（保留）或“D|”（删除）开头"},
    {"命中场次过滤", "K|0(12:1~3", "“0(12”不是八场的投注"},
    {"号码遗传过滤", "XX0:01230123:1~4", "应以“YC”“JO”或“DX”开头"},
    {"号码遗传过滤", "YCa:01230123:1~4", "历史期号序号应是不小于 0 的整数"},
    {"号码遗传过滤", "YC0:01230123", "应写作“类型期号:开奖号码:最小值~最大值”"},
    {"平均命中过滤", "0000000x", "“0000000x”不是八场的投注"},
    {"定位过滤", "X|01230123", "前缀只能是“K|”（保留）或“D|”（删除）"},
    {"定位过滤", "K|0123", "“0123”不是八场的投注"},
    {"定位过滤", "1******", "格式应正好八场"},
    {"数字特征过滤", "K|数字特征:11*1*0**", "特征类型只能是“数字大小特征”或“数字奇偶特征”"},
    {"数字特征过滤", "D|数字奇偶特征:1*1*0*", "特征应是八位“1”“0”或“*”"},
    {"数字特征过滤", "D|数字奇偶特征:1*1*0*2*", "特征应是八位“1”“0”或“*”"},
    {"数字特征过滤", "D|11*1*0**", "应写作“特征类型:特征”"},
    {"交集滤除", "0(12)301", "“0(12)301”不是八场的投注"},
    {"开奖历史过滤", "D9", "应是“D0”到“D8”"},
    {"开奖历史过滤", "X1", "应是“D0”到“D8”"},
    {"命中组合过滤", "00111111|:9", "命中个数只能是 0 到 8"},
    {"命中组合过滤", "00111111|:", "没有命中个数"},
    {"命中组合过滤", "|:2", "没有媒体推荐投注"},
    {"命中组合过滤", "001111|:2", "“001111”不是八场的投注"},
    {"特征串过滤", "K|04:0~2", "特征串应是一到八个 0 到 3 的号码"},
    {"特征串过滤", "K|:0~2", "特征串应是一到八个 0 到 3 的号码"},
    {"特征串过滤", "K|00:0~12", "范围 0~12 超出 0~8"},
    {"单注组合特征过滤", "SUM:单数", "积分和只能是“奇数”或“偶数”"},
    {"单注组合特征过滤", "C4C0:大于", "项目只能是“SUM”或“C3C0”这样的号码个数比较"},
    {"单注组合特征过滤", "C3C0:多于", "比较只能是大于、大于等于、小于、小于等于、等于或不等于"},
    {"历史指标排除过滤", "G2147483648:进球和值", "往前的期数应是不小于 0 的整数"},
    {"历史指标排除过滤", "H0:进球和值", "应写作“G期数:统计项目”"},
    {"历史指标排除过滤", "G0:不知道", "未知的统计项目“不知道”"},
    {"进球数赔率过滤", "K|赔率积:YYYYYYYY:0~1e20", "“1e20”不是小数"},
    {"进球数赔率过滤", "K|赔率积:YYYYYYYY:0~1000000000000000", "数值 1000000000000000 过大"},
    {"进球数赔率过滤", "K|赔率和:YYnnnnnn:5~3", "最小值 5 大于最大值 3"},
    {"进球数赔率过滤", "K|赔率差:YYnnnnnn:3~5", "统计项目只能是“赔率和”“赔率积”或“赔率均值”"},
    {"进球数赔率过滤", "赔率和:YYnnnnnn:3~5", "应以“K|”（保留）或“D|”（删除）开头"},
    {"波胆赔率过滤", "K|赔率和:YYnnn:3~5", "场次标记多于 4 个"},
    {"波胆赔率过滤", "K|赔率和:YYnn:-1~5", "“-1”不是小数"},
    {"胜负赔率过滤", "1.5#3.2#5#1.6#3.3#4.8#1.7#3.4#4.2#1.8#3.1#4#,PLH:18~8", "最小值 18 大于最大值 8"},
    {"胜负赔率过滤", "1.5#3.2#5#1.6#3.3#4.8#1.7#3.4#4.2#1.8#3.1#4#,PL4:nnYYY", "未知的条件“PL4”"},
    {"胜负赔率过滤", "1.5#3.2#5#1.6#3.3#4.8#1.7#3.4#4.2#1.8#3.1#4#,PL1:nnxYY", "“PL1”的命中场数标记只能是“Y”或“n”"},
    {"胜负赔率过滤", "1.5#3.2#5#1.6#3.3#4.8#1.7#3.4#4.2#1.8#3.1#4#", "没有过滤条件"},
    {"超级媒体过滤", "Y|体坛|00000000|4-6|2-8", "应写作“Y|媒体|投注|命中范围|容错范围|保留”"},
    {"超级媒体过滤", "X|体坛|00000000|4-6|2-8|保留", "状态只能是“Y”或“n”"},
    {"超级媒体过滤", "Y|体坛|0000|4-6|2-8|保留", "“0000”不是八场的投注"},
    {"超级媒体过滤", "Y|体坛|00000000|6-4|2-8|保留", "最小值 6 大于最大值 4"},
    {"超级媒体过滤", "Y|体坛|00000000|4-6|2~8|保留", "范围“2~8”应写作“最小值-最大值”"},
    {"超级媒体过滤", "Y|体坛|00000000|4-6|2-9|保留", "范围 2~9 超出 0~8"},
    {"超级媒体过滤", "Y|体坛|00000000|4-6|2-8|留下", "操作只能是“保留”或“删除”"},
    {"超级媒体对比过滤", "体坛|00000000-球报|11111111:-2~2", "应有两个范围：“范围|容错范围”"},
    {"超级媒体对比过滤", "体坛|00000000-球报|11111111:-9~2|-4~4", "范围 -9~2 超出 -8~8"},
    {"超级媒体对比过滤", "体坛|00000000球报|11111111:-2~2|-4~4", "应写作“媒体A|投注-媒体B|投注”"},
    {"媒体同对同错过滤", "XY:A|00000000-B|11111111:0~5", "应以“TD:”“TC:”或“DC:”开头"},
    {"媒体同对同错过滤", "TD:A|00000000-B|11111111:-1~5", "范围 -1~5 超出 0~8"},
    {"批量分组分布过滤", "0-3|a.flt|b.flt", "范围 0~3 超出 0~2"},
    {"批量分组分布过滤", "1-0|a.flt", "最小值 1 大于最大值 0"},
    {"批量分组分布过滤", "0-1|", "没有分组分布过滤文件"},
    {"批量分组分布过滤", "01|a.flt", "范围应写作“最小值-最大值”"},
    {"常用过滤", "进0球个数:4~1", "最小值 4 大于最大值 1"},
    {"常用过滤", "断点数:4~8", "范围 4~8 超出 0~7"},
    {"常用过滤", "断点数 4~7", "应写作“统计项目:最小值~最大值”"},
    {"常用过滤", "不知道:1~2", "未知的统计项目“不知道”"},
};

// The header line of 平均命中过滤.
TEST(GrammarTest, TheAverageHitHeaderReadsDecimalsWithinEightHits) {
    // Format must reproduce each accepted text as written: equal bounds are allowed, and 3.2500
    // keeps its trailing zeros.
    for (const char* good : {"2.8~4.8", "0~8", "3.25~3.2500"})
        EXPECT_EQ(TShotAvgHeaderGrammar::Format(TShotAvgHeaderGrammar::Parse(good).Value()), good);
    const std::pair<const char*, const char*> bad[] = {
        {"a~4", "平均命中范围应是两个小数"},
        {"4.8~2.8", "最小值 4.8 大于最大值 2.8"},
        {"0~8.5", "平均命中范围超出 0~8"},
        {"2.8", "平均命中范围应写作“最小值~最大值”"},
    };
    for (const auto& [line, why] : bad) {
        // Every refusal is the fixed prefix, then the line in quotes, then the reason.
        EXPECT_EQ(TShotAvgHeaderGrammar::Parse(line).Error(),
                  std::string("对不起，过滤条件“") + line + "”格式错误：" + why);
        if (std::string(line).find('~') == std::string::npos) continue; // a first line without it is a tip
        // A header holding '~' is read as the range, so the filter must refuse it and put the
        // grammar's own message in Problem.
        std::unique_ptr<TFilter> f = CreateFilter("平均命中过滤");
        f->Settings = std::string(line) + "\r\n00000000";
        EXPECT_FALSE(f->Prepare()) << line;
        EXPECT_EQ(f->Problem, TShotAvgHeaderGrammar::Parse(line).Error());
    }
}

// The odds header: one reading for the dialog, the filter and the statistics.
TEST(GrammarTest, TheOddsHeaderSwapsItsSeparatorsAndFindsOddsOfZero) {
    // Store trims outer spaces and turns ';' into '|'; Read turns '|' back into ';'.
    EXPECT_EQ(TOddsHeaderGrammar::Store(" 1.5,2;3.1,4 "), "1.5,2|3.1,4");
    EXPECT_EQ(TOddsHeaderGrammar::Read("1.5,2|3.1,4"), "1.5,2;3.1,4");
    // IsCondition accepts a K| or D| prefix in either case, even after leading spaces. Odds lists,
    // including score odds that use '|', are not conditions.
    EXPECT_TRUE(TOddsHeaderGrammar::IsCondition("K|赔率和:YYnnnnnn:3~5"));
    EXPECT_TRUE(TOddsHeaderGrammar::IsCondition(" d|x:1"));
    EXPECT_FALSE(TOddsHeaderGrammar::IsCondition("1.5,2|3.1,4"));
    EXPECT_FALSE(TOddsHeaderGrammar::IsCondition("1-0:6.5|0-0:8"));
    const struct {
        const char* Odds;
        TOddsKind Kind;
        bool Zero;
    } cases[] = {
        {"0,1.5;2,3", TOddsKind::GoalCount, true}, {"1,0,2", TOddsKind::GoalCount, true},
        {"1,0;2", TOddsKind::GoalCount, true},     {"1;0,2", TOddsKind::GoalCount, true},
        {"1,2,0", TOddsKind::GoalCount, true},     {"1,2.0;3,10", TOddsKind::GoalCount, false},
        {"1-2,6.5;3-4", TOddsKind::Score, false},  {"6.5-0,8", TOddsKind::Score, true},
        {"6.5-0;8", TOddsKind::Score, true},       {"8,6.5-0", TOddsKind::Score, true},
        {"8,6.5-10,7", TOddsKind::Score, false},
    };
    // A zero counts only as a whole value split off by ',' or ';', or by '-' for scores. So 2.0,
    // 10 and 6.5-10 hold no zero odds.
    for (const auto& c : cases)
        EXPECT_EQ(TOddsHeaderGrammar::HasZeroOdds(c.Odds, c.Kind), c.Zero) << c.Odds;
}

// The band file of the media dialog: what it saves loads back; a line that is
// no band is named, not read as zeros or clamped.
TEST(GrammarTest, MediaBandFilesLoadBackAndNameWhatTheyRefuse) {
    test::TFakeFileSystem fs;
    // Each band is six integers, saved as "a-b|c-d:e-f". The first pair may go past 8, as 193-256
    // shows.
    const std::vector<TMediaBand> bands = {{1, 1, 4, 6, 2, 8}, {2, 3, 0, 8, 0, 0}, {193, 256, 3, 5, 1, 7}};
    ASSERT_TRUE(SaveMediaBands("b.txt", bands, fs));
    // Save ends every band with CRLF, the last one included.
    EXPECT_EQ(fs.Files.at("b.txt"), "1-1|4-6:2-8\r\n2-3|0-8:0-0\r\n193-256|3-5:1-7\r\n");
    std::vector<TMediaBand> back;
    std::vector<std::string> refused;
    // Loading returns true even when some lines are refused; only the missing file at the end
    // makes it false.
    ASSERT_TRUE(LoadMediaBands("b.txt", back, refused, fs));
    ASSERT_EQ(back.size(), bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i)
        EXPECT_EQ(TMediaBandGrammar::Format(back[i]), TMediaBandGrammar::Format(bands[i]));
    EXPECT_TRUE(refused.empty());

    fs.Files["b.txt"] = "4-6|3-5:1-7\n4-6|5-3:1-7\n4-6|3-9:1-7\nx\n\n4-6|3-5\n 7-12 | 2-4 : 0-8 \n";
    ASSERT_TRUE(LoadMediaBands("b.txt", back, refused, fs));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(TMediaBandGrammar::Format(back[1]), "7-12|2-4:0-8");
    ASSERT_EQ(refused.size(), 4u);
    EXPECT_EQ(refused[0].rfind("第 2 行：", 0), 0u) << refused[0];
    EXPECT_NE(refused[0].find("大于"), std::string::npos) << refused[0];
    EXPECT_NE(refused[1].find("超出 0-8"), std::string::npos) << refused[1];
    EXPECT_EQ(refused[3].rfind("第 6 行：", 0), 0u) << refused[3];
    EXPECT_FALSE(LoadMediaBands("missing.txt", back, refused, fs));
}

// A refused condition must stop Prepare even behind a valid E|0-1 tolerance line, and Normal gives
// nothing for it.
TEST(GrammarTest, RefusedLinesSayWhyAndCannotBePrepared) {
    for (const TBadCase& c : kRefused) {
        const TFilterKind* kind = FindKind(c.Kind);
        ASSERT_TRUE(kind && kind->Grammar) << c.Kind;
        EXPECT_EQ(kind->Grammar->Check(c.Line), std::string("对不起，过滤条件“") + c.Line + "”格式错误：" + c.Why);
        EXPECT_EQ(kind->Grammar->Normal(c.Line), "");
        std::unique_ptr<TFilter> f = CreateFilter(c.Kind);
        f->Settings = "E|0-1\r\n" + WithHeader(c.Kind, c.Line);
        EXPECT_FALSE(f->Prepare()) << c.Kind << " " << c.Line;
    }
}

// Lines other tools may write differently read into the program's own form.
TEST(GrammarTest, OtherSpellingsReadIntoTheProgramsForm) {
    // Each pair holds the other spelling and the normal form. A lowercase prefix and inner spaces
    // go. Single codes lose their parentheses, a group is ordered 3, 1, 0, and hit counts are
    // sorted without repeats. -0 is written +0 and repeated differences drop. A trailing '|' and a
    // leading ',' go.
    const TLineCase cases[][2] = {
        {{"号码和值过滤", " k|进球和值:YnYn: 0 ~ 6 "}, {"", "K|进球和值:YnYn:0~6"}},
        {{"310命中过滤", "(3)(013)*#:3,1,1"}, {"", "3(310)*#:1,3"}},
        {{"进球差过滤", "YYnn:-0+1+1"}, {"", "YYnn:+0+1"}},
        {{"比分个数过滤", "YYYY:1-0|:0"}, {"", "YYYY:1-0:0"}},
        // Without odds of their own (the issue's are read when prepared).
        {{"胜负赔率过滤", "PL2:YYnnn,PL3:nYYYn"}, {"", "PL2:YYnnn,PL3:nYYYn"}},
        {{"胜负赔率过滤", ",PL1:nnYYY"}, {"", "PL1:nnYYY"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindKind(c[0].Kind)->Grammar->Normal(c[0].Line), c[1].Line) << c[0].Line;
}

} // namespace
} // namespace qdg

namespace qdg {
namespace {

// Every stored line of every kind, mutated: the dialog's grammar and the
// filter agree on each (a line the grammar refuses cannot be prepared, and
// a refusal always says why), and an accepted line's own form reads back to
// itself. Never a crash (the sanitizer build runs this too).
TEST(GrammarTest, MutatedLinesAreJudgedAlikeByGrammarAndFilter) {
    // The fixed seed gives the same 60 mutations of each stored line on every run.
    std::mt19937 rng(27);
    for (const TLineCase& c : kStored) {
        const TFilterKind* kind = FindKind(c.Kind);
        for (int round = 0; round < 60; ++round) {
            const std::string line = test::Mutate(c.Line, rng);
            // A line break, ';' or the '\a' of the stored separator would split the mutation into
            // several settings lines, and a blank mutation leaves no condition, so both are
            // skipped.
            if (line.find_first_of("\r\n;\a") != std::string::npos || TrimView(line).empty()) continue;
            const std::string why = kind->Grammar->Check(line);
            if (why.empty()) {
                const std::string normal = kind->Grammar->Normal(line);
                // An accepted line's normal form must itself be its own normal form.
                ASSERT_EQ(kind->Grammar->Normal(normal), normal) << c.Kind << " " << line;
            }
            if (kReadsMoreThanTheLine.count(c.Kind)) continue;
            std::unique_ptr<TFilter> f = CreateFilter(c.Kind);
            f->Settings = WithHeader(c.Kind, line);
            const bool prepared = f->Prepare();
            ASSERT_EQ(prepared, why.empty()) << c.Kind << " " << line << ": " << why << " / " << f->Problem;
            if (!prepared) {
                ASSERT_FALSE(f->Problem.empty()) << c.Kind << " " << line;
            }
        }
    }
}

} // namespace
} // namespace qdg
