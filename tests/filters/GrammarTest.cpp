#include "filters/Grammar.h"

#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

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
};

TEST(GrammarTest, StoredLinesReadBackToThemselvesAndPrepare) {
    for (const TLineCase& c : kStored) {
        const TFilterKind* kind = FindKind(c.Kind);
        ASSERT_TRUE(kind && kind->Grammar) << c.Kind;
        EXPECT_EQ(kind->Grammar->Check(c.Line), "") << c.Line;
        EXPECT_EQ(kind->Grammar->Normal(c.Line), c.Line);
        std::unique_ptr<TFilter> f = CreateFilter(c.Kind);
        f->Settings = c.Line;
        EXPECT_TRUE(f->Prepare()) << c.Kind << " " << c.Line;
    }
}

struct TBadCase {
    const char* Kind;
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
};

TEST(GrammarTest, RefusedLinesSayWhyAndCannotBePrepared) {
    for (const TBadCase& c : kRefused) {
        const TFilterKind* kind = FindKind(c.Kind);
        ASSERT_TRUE(kind && kind->Grammar) << c.Kind;
        EXPECT_EQ(kind->Grammar->Check(c.Line), std::string("对不起，过滤条件“") + c.Line + "”格式错误：" + c.Why);
        EXPECT_EQ(kind->Grammar->Normal(c.Line), "");
        std::unique_ptr<TFilter> f = CreateFilter(c.Kind);
        f->Settings = std::string("E|0-1\r\n") + c.Line;
        EXPECT_FALSE(f->Prepare()) << c.Kind << " " << c.Line;
    }
}

// Lines other tools may write differently read into the program's own form.
TEST(GrammarTest, OtherSpellingsReadIntoTheProgramsForm) {
    const TLineCase cases[][2] = {
        {{"号码和值过滤", " k|进球和值:YnYn: 0 ~ 6 "}, {"", "K|进球和值:YnYn:0~6"}},
        {{"310命中过滤", "(3)(013)*#:3,1,1"}, {"", "3(310)*#:1,3"}},
        {{"进球差过滤", "YYnn:-0+1+1"}, {"", "YYnn:+0+1"}},
        {{"比分个数过滤", "YYYY:1-0|:0"}, {"", "YYYY:1-0:0"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindKind(c[0].Kind)->Grammar->Normal(c[0].Line), c[1].Line) << c[0].Line;
}

} // namespace
} // namespace qdg
