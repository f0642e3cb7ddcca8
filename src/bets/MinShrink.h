#pragma once

#include "core/ChipTypes.h"
#include "core/Progress.h"

#include <cstdint>
#include <vector>

namespace qdg {

// "最少注数缩水": as few bets as the time allows that cover every bet of a set
// within `Radius` misses, chosen from the bets a mask allows (the union of the
// set's codes per position). The search starts from a covering (the greedy
// one or a better shrink) and runs a weighted local search over coverage
// counters: whenever every bet is covered it drops a bet and repairs.
struct TMinShrinkOptions {
    int Radius = 1;
    double Seconds = 5;
    std::uint64_t Seed = 1;
    TProgress* Progress = nullptr; // its range is the time budget in milliseconds
    std::int64_t Floor = 0;        // a lower bound: a covering this small ends the search
};

class TMinShrink {
public:
    // `targets`: bet indices to cover (repeats ignored); `allowed`: one flag
    // per bet index, the candidates; every target must be allowed.
    TMinShrink(const std::vector<int>& targets, std::vector<std::uint8_t> allowed, int radius);

    // The greedy covering: repeatedly the allowed bet covering the most targets
    // left. When `until` turns cancelled the targets still uncovered are
    // added as they are, so a covering comes back in time.
    std::vector<int> Greedy(const TProgress* until = nullptr) const;
    // The smallest covering found from `start` (a covering) in the time given;
    // `cancelled` set (and `start` returned) when the progress was cancelled.
    std::vector<int> Search(std::vector<int> start, const TMinShrinkOptions& options, bool& cancelled) const;
    // Whether every target lies within the radius of some bet of `code`.
    bool Covers(const std::vector<int>& code) const;
    // `code` restricted to the targets: the words that cover one, less those
    // whose targets all others cover too (the words covering fewest looked
    // at first). A covering stays a covering.
    std::vector<int> Restrict(const std::vector<int>& code) const;
    // A lower bound on the size of any covering of the targets by allowed
    // bets: the best of the sphere bound and a Lagrangian bound of the
    // set-cover program, improved for at most `seconds`; `upper` is the size
    // of a covering known (it sets the steps).
    std::int64_t LowerBound(double seconds, std::int64_t upper) const;
    // Every bet index within `radius` misses of `index` (itself included).
    template <class Fn> static void ForEachWithin(int index, int radius, Fn&& fn);

private:
    std::vector<int> targets_;
    std::vector<std::uint8_t> isTarget_;
    std::vector<std::uint8_t> allowed_;
    int radius_;
};

template <class Fn> void TMinShrink::ForEachWithin(int index, int radius, Fn&& fn) {
    // Changes at positions p1 < p2 < ... (up to `radius` of them), each to
    // one of the three other codes; position p is the base-4 digit at 2 * (7 - p).
    fn(index);
    const auto change = [](int idx, int p, int d) {
        const int shift = 2 * (kPositionCount - 1 - p);
        const int digit = (idx >> shift) & 3;
        return (idx & ~(3 << shift)) | (((digit + d) & 3) << shift);
    };
    for (int a = 0; a < kPositionCount && radius >= 1; ++a)
        for (int da = 1; da <= 3; ++da) {
            const int ia = change(index, a, da);
            fn(ia);
            for (int b = a + 1; b < kPositionCount && radius >= 2; ++b)
                for (int db = 1; db <= 3; ++db) {
                    const int ib = change(ia, b, db);
                    fn(ib);
                    for (int c = b + 1; c < kPositionCount && radius >= 3; ++c)
                        for (int dc = 1; dc <= 3; ++dc)
                            fn(change(ib, c, dc));
                }
        }
}

} // namespace qdg
