#pragma once

// What the filter tests share: a prepared kind, the bets by index, a filter
// checked over every bet against its rule, and a chain run through both paths.
#include "core/AChipFunc.h"
#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "filters/FilterRun.h"
#include "support/StreamHelpers.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace qdg::test {

inline std::unique_ptr<TFilter> Prepared(const char* kind, const std::string& settings,
                                         const TFilterData* data = nullptr) {
    std::unique_ptr<TFilter> f = FindKind(kind)->Create();
    f->Data = data;
    f->Settings = settings;
    EXPECT_TRUE(f->Prepare()) << kind << ": " << settings << " " << f->Problem;
    return f;
}

inline TCurBet Bet(int index) {
    TCurBet bet;
    bet.SetIndex(index);
    return bet;
}

inline TArrBinChipF AllSingles() {
    TArrBinChipF all(kSingleBetCount);
    for (int i = 0; i < kSingleBetCount; ++i)
        all[static_cast<std::size_t>(i)] = TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i));
    return all;
}

// Every bet the filter keeps is one `kept` accepts, and the other way round
// (the first three differences reported).
inline void ExpectKeeps(const TFilter& f, const std::function<bool(const TCodeChip&)>& kept, const std::string& what) {
    int wrong = 0;
    for (int i = 0; i < kSingleBetCount && wrong < 3; ++i) {
        const TCurBet bet = Bet(i);
        if ((f.Judge(bet) == 0) != kept(bet.Digits)) {
            ADD_FAILURE() << what << ": " << bet.Text;
            ++wrong;
        }
    }
}

struct TSplit {
    TArrBinChipF Kept, Removed;
};

inline TSplit Split(const TArrBinChipF& records, const TFilterFactory& chain, TSplitPath path) {
    TChipStream stream(TBlockFile::InMemory()), removed(TBlockFile::InMemory());
    EXPECT_TRUE(stream.WriteAll(records, static_cast<std::int64_t>(records.size())));
    TFilterRunResult r = SplitStream(stream, chain, removed, "0", nullptr, path);
    EXPECT_TRUE(r.Completed);
    return {test::All(stream), test::All(removed)};
}

// The bet-by-bet path is the reference; returns what it kept.
inline TArrBinChipF ExpectPathsAgree(const TArrBinChipF& records, const TFilterFactory& chain,
                                     const std::string& what) {
    TSplit perBet = Split(records, chain, TSplitPath::PerBet);
    const TSplit wholeSet = Split(records, chain, TSplitPath::WholeSet);
    EXPECT_EQ(perBet.Kept, wholeSet.Kept) << what;
    EXPECT_EQ(perBet.Removed, wholeSet.Removed) << what;
    return std::move(perBet.Kept);
}

} // namespace qdg::test
