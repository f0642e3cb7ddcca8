// The whole-set path of a run (the verdict of every bet index, built column
// by column) against the bet-by-bet path, which is the reference.
#include "filters/FilterRun.h"

#include "core/LotFunc.h"
#include "filters/CommFilter.h"
#include "filters/GroupFilter.h"

#include "support/FilterChecks.h"

#include <climits>
#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

using test::AllSingles;
using test::ExpectPathsAgree;
using test::Split;

// A kind without a column-wise evaluation: it fails bets whose first code is
// listed in its line, so the run falls back to Evaluate per needed index.
class TFirstCodeFilter final : public TSupFilter {
public:
    TFirstCodeFilter() { Name = "首位过滤"; }
    void Evaluate(const TCurBet& bet, int& base, int& super) const override {
        super = 0;
        base = Lines.front().find(static_cast<char>('0' + bet.Digits[0])) != std::string::npos;
    }
};

// A kind with base and super counts (zeros and threes of the first half), so
// that both stages of a tolerance are exercised.
class TStagedFilter final : public TSupFilter {
public:
    TStagedFilter() { Name = "分级过滤"; }
    bool ParseConditions() override { return true; } // keeps the super tolerance its S| line set
    void Evaluate(const TCurBet& bet, int& base, int& super) const override {
        base = super = 0;
        for (int p = 0; p < 4; ++p) {
            base += bet.Digits[static_cast<std::size_t>(p)] == 0;
            super += bet.Digits[static_cast<std::size_t>(p)] == 3;
        }
    }
};

TEST(WholeSetTest, SingleBetIndexReadsEveryRecordAsTheRunDoes) {
    TCurBet bet;
    int index = -1;
    for (int i = 0; i < kSingleBetCount; ++i) {
        const TBinChip chip = TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i));
        ASSERT_TRUE(SingleBetIndex(chip, index));
        bet.Set(chip);
        ASSERT_EQ(index, i);
        ASSERT_EQ(bet.Index, i);
    }
    // Records that are not single bets are left to the bet-by-bet judgement.
    for (TBinChip odd : {TBinChip{}, TBinChip{1, 1, 1, 1, 1, 1, 1, 3}, TBinChip{1, 1, 1, 1, 1, 1, 1, 16},
                         TBinChip{0, 1, 1, 1, 1, 1, 1, 1}, TBinChip{1, 1, 1, 1, 1, 1, 1, 0x81}})
        EXPECT_FALSE(SingleBetIndex(odd, index)) << TAChipFunc::ChipToFsText(odd);
}

// A row or line whose lower bound is above its upper holds no value, and
// bounds at the ends of the 32-bit range hold every value, in both paths.
TEST(WholeSetTest, InvertedAndExtremeBoundsFollowTheWrittenRule) {
    struct TCase {
        std::int32_t Min, Max;
    };
    const TCase cases[] = {{5, 3}, {1, 0}, {INT32_MIN, INT32_MAX}, {INT32_MIN, -1}, {9, INT32_MAX},
                           {0, 0}, {2, 4}, {INT32_MAX, INT32_MIN}, {-200, 200},     {127, 300}};
    const TArrBinChipF all = AllSingles();
    for (const TCase& c : cases) {
        const std::string range = std::to_string(c.Min) + "~" + std::to_string(c.Max);
        // The whole-bet column of the common filter, the same in a group line,
        // a group of four positions (its own value table), and a delete line.
        const std::vector<std::pair<const char*, std::string>> filters = {
            {"常用过滤", "进0球个数:" + range + ";"},
            {"分组场次过滤", "进0球个数:YYYYYYYY:" + range},
            {"分组场次过滤", "进0球个数:YYYYnnnn:" + range},
            {"分组场次过滤", "D|进0球个数:nYnYnYnY:" + range},
        };
        for (const auto& [kind, settings] : filters) {
            TFilterFactory chain;
            chain.GetFilter(kind)->Settings = settings;
            // Bounds lie within the statistic's range (0..8 here); others are refused.
            if (c.Min > c.Max || c.Min < 0 || c.Max > 8) {
                EXPECT_FALSE(chain.GetFilter(kind)->Prepare()) << settings;
                continue;
            }
            ASSERT_TRUE(chain.PrepareAll()) << settings;
            const bool isDelete = settings.rfind("D|", 0) == 0;
            TSelection sel{1, 1, 1, 1, 1, 1, 1, 1};
            if (settings.find("YYYYnnnn") != std::string::npos) sel = {1, 1, 1, 1, 0, 0, 0, 0};
            if (settings.find("nYnYnYnY") != std::string::npos) sel = {0, 1, 0, 1, 0, 1, 0, 1};
            std::int64_t expectKept = 0;
            for (int i = 0; i < kSingleBetCount; ++i) {
                const int v = TLotFunc::IndexValueSel(1, TAChipFunc::IndexToCodes(i), sel);
                const bool inside = static_cast<std::int64_t>(v) >= c.Min && static_cast<std::int64_t>(v) <= c.Max;
                expectKept += inside != isDelete;
            }
            for (TSplitPath path : {TSplitPath::PerBet, TSplitPath::WholeSet})
                EXPECT_EQ(static_cast<std::int64_t>(Split(all, chain, path).Kept.size()), expectKept)
                    << kind << " " << settings << " path " << static_cast<int>(path);
        }
    }
}

// Random chains of every kind built so far, with base, super and total
// tolerances and filters inside and outside the total.
struct TRandomChain {
    std::mt19937& Rng;

    int Pick(int lo, int hi) { return lo + static_cast<int>(Rng() % static_cast<unsigned>(hi - lo + 1)); }

    std::string Range(int lo, int hi, bool extremes = true) {
        // Mostly sensible ranges, sometimes inverted or extreme ones.
        switch (extremes ? Pick(0, 9) : 9) {
        case 0:
            return std::to_string(Pick(lo, hi) + 1) + "~" + std::to_string(Pick(lo, hi) - 1);
        case 1:
            return "-2147483648~" + std::to_string(Pick(lo, hi));
        case 2:
            return std::to_string(Pick(lo, hi)) + "~2147483647";
        default: {
            const int a = Pick(lo, hi);
            return std::to_string(a) + "~" + std::to_string(std::min(hi, a + Pick(0, 4)));
        }
        }
    }

    std::string Tolerance(char tag) {
        const int a = Pick(0, 2);
        return std::string(1, tag) + "|" + std::to_string(a) + "-" + std::to_string(a + Pick(0, 2)) + "\r\n";
    }

    void Build(TFilterFactory& chain) {
        chain.Clear();
        if (Pick(0, 3)) {
            std::string settings, total;
            for (const TCommItem& item : kCommItems) {
                if (Pick(0, 2)) continue;
                settings += std::string(item.Name) + ":" + Range(item.OfferMin, item.OfferMax, false) + ";";
                if (Pick(0, 1)) total += std::string(item.Name) + "|";
            }
            if (!settings.empty()) {
                auto* comm = static_cast<TCommFilter*>(chain.GetFilter(kCommFilterName));
                comm->Settings = settings;
                comm->TotalItems = total;
            }
        }
        static const char* const kinds[6] = {"分组场次过滤", "号码和值过滤", "连续场次过滤",
                                             "断点过滤",     "号码间隔过滤", "号码场数差过滤"};
        for (int type = 0; type < 6; ++type) {
            if (Pick(0, 2) == 0) continue;
            std::string settings;
            if (Pick(0, 1)) settings += Tolerance('E');
            if (Pick(0, 2) == 0) settings += Tolerance('S');
            const std::vector<std::string> items = TCommGroupFilter::FamilyItems(type);
            for (int n = Pick(1, 3); n > 0; --n) {
                const std::string& item = items[static_cast<std::size_t>(Pick(0, static_cast<int>(items.size()) - 1))];
                std::string group;
                for (int p = 0; p < 8; ++p)
                    group += Pick(0, 2) ? 'Y' : 'n';
                int lo = 0, hi = 0;
                TLotFunc::IndexRange(TLotFunc::IndexOfName(item), false, lo, hi);
                settings +=
                    std::string(Pick(0, 3) ? "K|" : "D|") + item + ":" + group + ":" + Range(lo, hi, false) + "\r\n";
            }
            TFilter* f = chain.GetFilter(kinds[type]);
            f->Settings = settings;
            f->InTotal = Pick(0, 1);
        }
        if (Pick(0, 1) == 0) {
            // Staged: its base and super counts go through E| and S| tolerances.
            auto f = std::make_unique<TStagedFilter>();
            f->Settings =
                (Pick(0, 3) ? Tolerance('E') : std::string()) + (Pick(0, 3) ? Tolerance('S') : std::string()) + "x";
            f->InTotal = Pick(0, 1);
            chain.Add(std::move(f));
        }
        if (Pick(0, 2) == 0) {
            auto f = std::make_unique<TFirstCodeFilter>();
            f->Settings = std::to_string(Pick(0, 3));
            f->InTotal = Pick(0, 1);
            chain.Add(std::move(f));
        }
        const bool totalOn = Pick(0, 1);
        const int min = Pick(0, 2);
        chain.SetTotal(totalOn, totalOn ? min : 0, totalOn ? min + Pick(0, 3) : 0);
        if (!totalOn)
            for (int i = 0; i < chain.Count(); ++i)
                if (chain.Item(i)->Name != kCommFilterName) chain.Item(i)->InTotal = false;
    }
};

TEST(WholeSetTest, BothStagesOfATolerance) {
    const TArrBinChipF all = AllSingles();
    for (const char* settings : {"E|1-2\r\nS|1-2\r\nx", "S|1-1\r\nx", "E|0-0\r\nx"}) {
        TFilterFactory chain;
        auto f = std::make_unique<TStagedFilter>();
        f->Settings = settings;
        chain.Add(std::move(f));
        ASSERT_TRUE(chain.PrepareAll()) << settings;
        ExpectPathsAgree(all, chain, settings);
    }
}

TEST(WholeSetTest, RandomChainsGiveTheSameStreamsThroughBothPaths) {
    std::mt19937 rng(20261212);
    TRandomChain random{rng};
    const TArrBinChipF all = AllSingles();
    for (int round = 0; round < 24; ++round) {
        TFilterFactory chain;
        random.Build(chain);
        if (chain.Count() == 0) continue;
        ASSERT_TRUE(chain.PrepareAll()) << round;
        ExpectPathsAgree(all, chain, "all bets, round " + std::to_string(round));

        // A shuffled subset with repeated bets, and records that are not single bets.
        TArrBinChipF some;
        for (int i = 0; i < 3000; ++i)
            some.push_back(all[rng() % all.size()]);
        some.push_back(some.front());
        some.push_back(TBinChip{});
        some.push_back(TBinChip{1, 1, 3, 1, 1, 1, 1, 1});
        ExpectPathsAgree(some, chain, "subset, round " + std::to_string(round));
    }
}

} // namespace
} // namespace qdg
