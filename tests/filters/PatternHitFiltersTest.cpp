// The pattern, bet-list, hit-count and win/draw/loss odds kinds: the worked
// examples of their rules, and their counts over every bet against the rules
// computed bet by bet.
#include "filters/EuroBetFilter.h"
#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "filters/FilterRun.h"
#include "filters/HitFilters.h"
#include "filters/PatternFilters.h"

#include "data/DataModule.h"
#include "support/TempDir.h"

#include "support/FilterChecks.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

using test::Bet;
using test::ExpectKeeps;
using test::Prepared;

int CountOf(const TCodeChip& codes, std::uint8_t set) {
    int n = 0;
    for (std::uint8_t c : codes)
        n += (set >> c) & 1;
    return n;
}

TEST(PatternHitFiltersTest, WorkedExamples) {
    struct TCase {
        const char* Kind;
        std::string Settings;
        std::function<bool(const TCodeChip&)> Kept;
    };
    const TCase cases[] = {
        {"定位过滤", "K|1*******", [](const TCodeChip& c) { return c[0] == 1; }},
        {"定位过滤", "D|1*******", [](const TCodeChip& c) { return c[0] != 1; }},
        {"定位过滤", "1*******", [](const TCodeChip& c) { return c[0] != 1; }},
        {"数字特征过滤", "K|数字大小特征:11111111", [](const TCodeChip& c) { return CountOf(c, 0b1100) == 8; }},
        {"数字特征过滤", "D|数字奇偶特征:1*1*0***",
         [](const TCodeChip& c) { return !(c[0] % 2 == 1 && c[2] % 2 == 1 && c[4] % 2 == 0); }},
        {"交集保留", "0(12)301223",
         [](const TCodeChip& c) {
             const std::string t = TAChipFunc::CodesToText(c);
             return t == "01301223" || t == "02301223";
         }},
        {"交集滤除", "0(12)301223\r\n33333333",
         [](const TCodeChip& c) {
             const std::string t = TAChipFunc::CodesToText(c);
             return t != "01301223" && t != "02301223" && t != "33333333";
         }},
        {"号码个数过滤", "03:2~4",
         [](const TCodeChip& c) { return CountOf(c, 0b1001) >= 2 && CountOf(c, 0b1001) <= 4; }},
        {"冷门过滤", "(23)(23)(23)(23)(23)(23)(23)(23):0~2",
         [](const TCodeChip& c) { return CountOf(c, 0b1100) <= 2; }},
        {"命中场次过滤", "D|0(12)3(01)223:8~8",
         [](const TCodeChip& c) {
             return TLotFunc::HitCount(TAChipFunc::CodesToChip(c), TAChipFunc::TextToChip("0(12)3(01)223")) != 8;
         }},
        {"命中场次过滤", "K|0(12)3(01)223:8~8",
         [](const TCodeChip& c) {
             return TLotFunc::HitCount(TAChipFunc::CodesToChip(c), TAChipFunc::TextToChip("0(12)3(01)223")) == 8;
         }},
        {"号码遗传过滤", "JO0:01230123:8~8",
         [](const TCodeChip& c) {
             const int draw[8] = {0, 1, 2, 3, 0, 1, 2, 3};
             for (int p = 0; p < 8; ++p)
                 if (c[static_cast<std::size_t>(p)] % 2 != draw[p] % 2) return false;
             return true;
         }},
        // "*" allows every code at its position (a hit), whatever the widening.
        {"号码遗传过滤", "JO0:*1*3****:8~8", [](const TCodeChip& c) { return c[1] % 2 == 1 && c[3] % 2 == 1; }},
        {"号码遗传过滤", "DX0:0*******:8~8", [](const TCodeChip& c) { return c[0] <= 1; }},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TFilter> f = Prepared(c.Kind, c.Settings);
        ExpectKeeps(*f, c.Kept, std::string(c.Kind) + " " + c.Settings);
    }

    // Average hits over two tips: 3 and 4 hits pass (3.5), 1 and 2 fail.
    std::unique_ptr<TFilter> avg = Prepared("平均命中过滤", "2.8~4.8\r\n00000000\r\n11111111");
    EXPECT_EQ(avg->Judge(TCurBet::FromText("00011112")), 0); // 3 and 4 hits
    EXPECT_EQ(avg->Judge(TCurBet::FromText("01222222")), 1); // 1 and 1 hits
    EXPECT_EQ(avg->Judge(TCurBet::FromText("01122222")), 1); // 1 and 2 hits
    TDebugResult why;
    avg->ExplainJudge(TCurBet::FromText("00011112"), true, why);
    ASSERT_EQ(why.Items.size(), 1u);
    EXPECT_EQ(why.Items[0].Condition, "2.800000-4.800000");
    EXPECT_EQ(why.Items[0].Value, "3.5");

    // Lines that are not conditions: the kind cannot be prepared.
    for (const auto& [kind, settings] :
         std::initializer_list<std::pair<const char*, const char*>>{{"定位过滤", "K|1****"},
                                                                    {"定位过滤", "1******"},
                                                                    {"数字特征过滤", "K|数字形状特征:11111111"},
                                                                    {"号码个数过滤", ":1~2"},
                                                                    {"号码个数过滤", "03:x~2"},
                                                                    {"冷门过滤", "(23)(23):1"},
                                                                    {"号码遗传过滤", "XX0:01230123:1~4"},
                                                                    {"平均命中过滤", "2.8~4.8"},
                                                                    {"平均命中过滤", "a~4\r\n00000000"},
                                                                    {"胜负赔率过滤", "1.5#3#5#"},
                                                                    {"交集滤除", "01230123\r\nabc"},
                                                                    {"交集保留", "0123012(3"},
                                                                    {"冷门过滤", "(23)(23)(23):0~2"},
                                                                    {"命中场次过滤", "K|0(12:1~3"},
                                                                    {"平均命中过滤", "2~3\r\n0000000x"}}) {
        std::unique_ptr<TFilter> f = FindKind(kind)->Create();
        f->Settings = settings;
        EXPECT_FALSE(f->Prepare()) << kind << ": " << settings;
    }
}

// Odds where the home win is the favourite in every match, the draw second.
const std::string kHomeFavourites = "1.5#3.2#5#1.6#3.3#4.8#1.7#3.4#4.2#1.8#3.1#4#";

TEST(PatternHitFiltersTest, EuroOddsExamples) {
    // All home wins, PL1 allowing only 4: kept; a draw in one match: removed.
    std::unique_ptr<TFilter> all = Prepared("胜负赔率过滤", kHomeFavourites + ",PL1:nnnnY");
    EXPECT_EQ(all->Judge(TCurBet::FromText("10102030")), 0);
    EXPECT_EQ(all->Judge(TCurBet::FromText("10112030")), 1);
    // With the draw the favourite of match 2, the same bet no longer agrees four times.
    std::unique_ptr<TFilter> drawn = Prepared("胜负赔率过滤", "1.5#3.2#5#3.3#1.6#4.8#1.7#3.4#4.2#1.8#3.1#4#,PL1:nnnnY");
    EXPECT_EQ(drawn->Judge(TCurBet::FromText("10102030")), 1);

    // Match 2 at 3:3 may be any outcome: the sum range 8.0..8.5 is met when
    // the lowest sum is at most 8.5 and the highest at least 8.0.
    std::unique_ptr<TFilter> sum = Prepared("胜负赔率过滤", kHomeFavourites + ",PLH:8.0~8.5");
    for (const char* bet : {"10331020", "01330102", "10332010", "00331111"}) {
        TOdds low = 0, high = 0;
        TEuroBet::Bet310SumRange(TEuroBet::ParseBet310(kHomeFavourites), TCurBet::FromText(bet).Digits, low, high);
        EXPECT_EQ(sum->Judge(TCurBet::FromText(bet)) == 0, low <= 85000 && high >= 80000) << bet;
    }
    // One uncertain match and 3 hits: PL2 allowing only 2 is met (2 lies in 2..3).
    std::unique_ptr<TFilter> second = Prepared("胜负赔率过滤", kHomeFavourites + ",PL2:nnYnn");
    TDebugResult why;
    second->ExplainJudge(TCurBet::FromText("11331120"), true, why); // two draws, the 3:3 and a home win
    ASSERT_EQ(why.Items.size(), 1u);
    EXPECT_EQ(why.Items[0].Value, "2-3");
    EXPECT_EQ(why.Outcome, 0);
    // PL3 allowing only 4 keeps exactly the bets agreeing with the away win everywhere.
    std::unique_ptr<TFilter> third = Prepared("胜负赔率过滤", kHomeFavourites + ",PL3:nnnnY");
    ExpectKeeps(
        *third,
        [](const TCodeChip& c) {
            for (std::size_t m = 0; m < 4; ++m)
                if (!(c[2 * m] < c[2 * m + 1] || (c[2 * m] == 3 && c[2 * m + 1] == 3))) return false;
            return true;
        },
        "PL3:nnnnY");
    // Missing odds: not prepared, and the filter says why.
    std::unique_ptr<TFilter> missing = FindKind("胜负赔率过滤")->Create();
    missing->Settings = "1.5#3.2#5#1.6#3.3#4.8#1.7#3.4#4.2#1.8##4#,PL1:nnnnY";
    EXPECT_FALSE(missing->Prepare());
    EXPECT_NE(missing->Problem.find("不完整"), std::string::npos);
}

TEST(PatternHitFiltersTest, DrawHistoryCountsPastDrawsAtTheChosenDistances) {
    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026001', '00000000'), "
                        "('2026002', '00000001'), ('2026003', '11111111'), ('2026004', '')"));
    const TFilterData data{&dm, "2026004"};
    std::unique_ptr<TFilter> f = Prepared("开奖历史过滤", "E|0-1\r\nD0\r\nD1", &data);
    // Equal to one past result and one away from another: two, removed.
    EXPECT_EQ(f->Judge(TCurBet::FromText("00000000")), 1);
    // Within 0 or 1 of exactly one: passes.
    EXPECT_EQ(f->Judge(TCurBet::FromText("11111110")), 0);
    EXPECT_EQ(f->Judge(TCurBet::FromText("22222222")), 0);
    TDebugResult why;
    f->ExplainJudge(TCurBet::FromText("00000000"), false, why);
    ASSERT_EQ(why.Items.size(), 2u);
    EXPECT_EQ(why.Items[0].Condition + "=" + why.Items[0].Value, "00000000=0");
    EXPECT_EQ(why.Items[1].Condition + "=" + why.Items[1].Value, "00000001=1");

    // Every bet against the rule, for near distances (counted around each
    // drawn bet) and far ones (counted over every bet), a "*" in a draw too.
    ASSERT_TRUE(dm.Exec("UPDATE FL_Issue SET Result = '1*111111' WHERE LotIssue = '2026003'"));
    for (const char* settings : {"D0\r\nD2", "D1\r\nD4", "D3\r\nD8"}) {
        std::unique_ptr<TFilter> g = Prepared("开奖历史过滤", settings, &data);
        const TArrBinChipF draws = static_cast<TKjRecFilter*>(g.get())->History;
        int wrong = 0;
        for (int i = 0; i < kSingleBetCount && wrong < 3; ++i) {
            const TCurBet bet = Bet(i);
            int expected = 0;
            for (const TBinChip& d : draws) {
                const int differences = TLotFunc::MissCount(bet.Packed, d);
                expected += std::string(settings).find("D" + std::to_string(differences)) != std::string::npos;
            }
            int base = 0, super = 0;
            g->Evaluate(bet, base, super);
            if (base != expected) {
                ADD_FAILURE() << settings << ": " << bet.Text << " counts " << base << ", not " << expected;
                ++wrong;
            }
        }
    }

    // Only the draws before the issue bet on count.
    const TFilterData earlier{&dm, "2026002"};
    std::unique_ptr<TFilter> early = Prepared("开奖历史过滤", "D1", &earlier);
    EXPECT_EQ(early->Judge(TCurBet::FromText("00000001")), 1);
    EXPECT_EQ(early->Judge(TCurBet::FromText("11111110")), 0);

    // No database, no drawn issue before the issue, or a damaged stored draw:
    // not prepared, with the reason.
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026005', 'abcdefgh')"));
    for (const TFilterData& none : {TFilterData{}, TFilterData{&dm, "2026001"}, TFilterData{&dm, "2026006"}}) {
        std::unique_ptr<TFilter> g = FindKind("开奖历史过滤")->Create();
        g->Data = &none;
        g->Settings = "D0";
        EXPECT_FALSE(g->Prepare());
        EXPECT_FALSE(g->Problem.empty());
    }
    TFilterFactory chain;
    chain.Data = {&dm, "2026001"};
    chain.GetFilter("开奖历史过滤")->Settings = "D0";
    std::string asked;
    EXPECT_FALSE(chain.PrepareAll([&asked](const std::string& q) {
        asked = q;
        return false;
    }));
    EXPECT_EQ(
        asked.rfind("开奖历史过滤 过滤条件设置错误，忽略并继续吗？\r\n\r\n第 2026001 期之前没有已开奖的历史期号", 0),
        0u)
        << asked;
}

// Random settings: each kind's count of every bet, built at preparation,
// against its rule applied bet by bet; and a chain of them through both run paths.
TEST(PatternHitFiltersTest, CountsOfEveryBetFollowTheRules) {
    std::mt19937 rng(7);
    const auto random = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto compound = [&] {
        std::string text;
        for (int p = 0; p < 8; ++p) {
            std::string codes;
            for (char c : {'0', '1', '2', '3'})
                if (random(2)) codes += c;
            if (codes.empty()) codes = "1";
            text += codes.size() == 1 ? codes : "(" + codes + ")";
        }
        return text;
    };
    const auto range = [&] {
        const int a = random(9), b = random(9);
        return std::to_string(std::min(a, b)) + "~" + std::to_string(std::max(a, b));
    };
    for (int round = 0; round < 6; ++round) {
        const std::string sel1 = compound(), sel2 = compound(), r1 = range(), r2 = range();
        const std::string codes =
            std::string(1, static_cast<char>('0' + random(4))) + static_cast<char>('0' + random(4));
        struct TRule {
            const char* Kind;
            std::string Settings;
            std::function<int(const TBinChip&, const TCodeChip&)> Count;
        };
        const auto hits = [](const TBinChip& bet, const std::string& sel) {
            return TLotFunc::HitCount(bet, TAChipFunc::TextToChip(sel));
        };
        const auto outside = [](int v, const std::string& r) {
            const int lo = std::stoi(r), hi = std::stoi(r.substr(r.find('~') + 1));
            return v < lo || v > hi;
        };
        const TRule rules[] = {
            {"冷门过滤", sel1 + ":" + r1 + "\r\n" + sel2 + ":" + r2,
             [&](const TBinChip& b, const TCodeChip&) {
                 return outside(hits(b, sel1), r1) + outside(hits(b, sel2), r2);
             }},
            {"命中场次过滤", "D|" + sel1 + ":" + r1 + "\r\nK|" + sel2 + ":" + r2,
             [&](const TBinChip& b, const TCodeChip&) {
                 return !outside(hits(b, sel1), r1) + outside(hits(b, sel2), r2);
             }},
            {"号码个数过滤", codes + ":" + r1,
             [&](const TBinChip&, const TCodeChip& c) {
                 return int{outside(CountOf(c, TAChipFunc::DigitsToMask(codes)), r1)};
             }},
            {"定位过滤", "K|" + sel1 + "\r\nD|" + sel2,
             [&](const TBinChip& b, const TCodeChip&) { return (hits(b, sel1) != 8) + (hits(b, sel2) == 8); }},
            {"交集滤除", sel1 + "\r\n" + sel2,
             [&](const TBinChip& b, const TCodeChip&) { return int{hits(b, sel1) == 8 || hits(b, sel2) == 8}; }},
            {"平均命中过滤", "3.2~5.1\r\n" + sel1 + "\r\n" + sel2,
             [&](const TBinChip& b, const TCodeChip&) {
                 const int avg = (hits(b, sel1) + hits(b, sel2)) * 5000; // the average of two, times 10000
                 return int{avg < 32000 || avg > 51000};
             }},
        };
        TFilterFactory chain;
        for (const TRule& r : rules) {
            std::unique_ptr<TFilter> f = Prepared(r.Kind, r.Settings);
            int wrong = 0;
            for (int i = 0; i < kSingleBetCount && wrong < 3; ++i) {
                const TCurBet bet = Bet(i);
                int base = 0, super = 0;
                f->Evaluate(bet, base, super);
                if (base != r.Count(bet.Packed, bet.Digits)) {
                    ADD_FAILURE() << r.Kind << " " << r.Settings << ": " << bet.Text << " counts " << base;
                    ++wrong;
                }
            }
            chain.GetFilter(r.Kind)->Settings = "E|0-1\r\n" + r.Settings;
        }
        ASSERT_TRUE(chain.PrepareAll());
        test::ExpectPathsAgree(test::AllSingles(), chain, "round " + std::to_string(round));
    }
}

} // namespace
} // namespace qdg
