/*
 * Searches ternary covering codes by the matrix method. TSyndromes does digit-wise mod-3
 * arithmetic on k-digit base-3 syndromes. Reach lists the syndromes of all error patterns up to
 * the radius for one column choice, and TSyndromeCover runs a depth-first search over bitset
 * coverage levels to find a set S whose translates by that reach cover every syndrome.
 * SearchMatrixMethod draws random columns until such an S exists and expands it into all points
 * whose syndrome lies in S; ImproveByMatrixMethod plans (rows, |S|) pairs that would beat a given
 * size and splits the time among them.
 */
#include "MatrixMethod.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace qdg::matrixgen {
namespace {

using TClock = std::chrono::steady_clock;

// Largest |S| that ImproveByMatrixMethod plans, because the search per matrix is exhaustive.
constexpr int kMaxSyndromes = 8;

int Pow3(int e) {
    int r = 1;
    for (int i = 0; i < e; ++i)
        r *= 3;
    return r;
}

// Syndromes are base-3 numbers of k digits; addition is digit-wise mod 3.
class TSyndromes {
public:
    explicit TSyndromes(int k) : k_(k), count_(Pow3(k)) {}
    int Count() const { return count_; }
    // Adds digit by digit from the least significant. E.g. with k = 2, 5 (base 3: 12) plus 7 (base
    // 3: 21) gives digit sums 3 and 3, so the result is 0.
    int Add(int a, int b) const {
        int r = 0, m = 1;
        for (int i = 0; i < k_; ++i, a /= 3, b /= 3, m *= 3)
            r += (a % 3 + b % 3) % 3 * m;
        return r;
    }
    // Each digit is multiplied by c mod 3; precedence reads ((a % 3) * c) % 3 * m.
    int Scale(int a, int c) const {
        int r = 0, m = 1;
        for (int i = 0; i < k_; ++i, a /= 3, m *= 3)
            r += a % 3 * c % 3 * m;
        return r;
    }
    // -1 ≡ 2 mod 3, so scaling by 2 negates.
    int Negate(int a) const { return Scale(a, 2); }

private:
    int k_;
    int count_;
};

using TBits = std::vector<std::uint64_t>;

// levels_[d] holds the syndromes covered by chosen_[0..d-1]. Each depth writes only level d + 1,
// so backtracking needs no undo.
class TSyndromeCover {
public:
    TSyndromeCover(const TSyndromes& syn, const std::vector<int>& reach, int size, TClock::time_point deadline,
                   const std::atomic<bool>* stop)
        : syn_(syn), reach_(reach), size_(size), words_((static_cast<std::size_t>(syn.Count()) + 63) / 64),
          deadline_(deadline), stop_(stop) {
        // balls_[s] marks s + m for every reachable m, which is every syndrome a member s covers.
        balls_.assign(static_cast<std::size_t>(syn.Count()), TBits(words_, 0));
        for (int s = 0; s < syn.Count(); ++s)
            for (int m : reach)
                Set(balls_[static_cast<std::size_t>(s)], syn.Add(s, m));
        negReach_.reserve(reach.size());
        for (int m : reach)
            negReach_.push_back(syn.Negate(m));
        // Solve fills level 1 from the ball of 0, and each deeper call writes the next level, up
        // to level size.
        levels_.assign(static_cast<std::size_t>(size) + 1, TBits(words_, 0));
        chosen_.assign(static_cast<std::size_t>(size), 0);
    }

    // A set S of `size` syndromes whose reach covers every syndrome; empty
    // when there is none (or time ran out). S contains 0 without loss: any
    // solution translated by one of its members is one.
    std::vector<int> Solve() {
        chosen_[0] = 0;
        levels_[1] = balls_[0];
        if (Dfs(1)) return chosen_;
        return {};
    }

    bool TimedOut() const { return timedOut_; }

private:
    static void Set(TBits& b, int i) { b[static_cast<std::size_t>(i) / 64] |= std::uint64_t{1} << (i % 64); }

    // Padding bits past Count in the last word are never set, so a fully covered set still shows a
    // zero there. An index at or past Count therefore means nothing real is uncovered.
    int FirstUncovered(const TBits& b) const {
        for (std::size_t w = 0; w < words_; ++w)
            if (~b[w] != 0) {
                int i = static_cast<int>(w * 64) + __builtin_ctzll(~b[w]);
                return i < syn_.Count() ? i : -1;
            }
        return -1;
    }

    int Uncovered(const TBits& b) const {
        int covered = 0;
        for (std::uint64_t w : b)
            covered += __builtin_popcountll(w);
        return syn_.Count() - covered;
    }

    bool Dfs(int depth) {
        const TBits& cov = levels_[static_cast<std::size_t>(depth)];
        const int p = FirstUncovered(cov);
        if (p < 0) return true;
        if (depth == size_) return false;
        // Each of the size_ - depth members still to choose covers at most |reach| syndromes. E.g.
        // 10 uncovered with reach 3 and 3 members left gives at most 9, so the branch is pruned.
        if (Uncovered(cov) > static_cast<int>(reach_.size()) * (size_ - depth)) return false;
        // The clock and stop flag are read once every 4096 nodes. Once timedOut_ is set it stays
        // set and unwinds the whole search.
        if ((++nodes_ & 0xFFF) == 0 && (TClock::now() >= deadline_ || (stop_ && *stop_))) timedOut_ = true;
        if (timedOut_) return false;
        // Some member must cover p: p - m for a reachable m.
        for (int m : negReach_) {
            // Branching on the lowest uncovered p keeps the search complete: every cover has a
            // member s = p - m for some reachable m.
            const int s = syn_.Add(p, m);
            chosen_[static_cast<std::size_t>(depth)] = s;
            TBits& next = levels_[static_cast<std::size_t>(depth) + 1];
            const TBits& ball = balls_[static_cast<std::size_t>(s)];
            for (std::size_t w = 0; w < words_; ++w)
                next[w] = cov[w] | ball[w];
            if (Dfs(depth + 1)) return true;
        }
        return false;
    }

    const TSyndromes& syn_;
    const std::vector<int>& reach_;
    int size_;
    std::size_t words_;
    TClock::time_point deadline_;
    const std::atomic<bool>* stop_;
    std::vector<TBits> balls_;
    std::vector<int> negReach_;
    std::vector<TBits> levels_;
    std::vector<int> chosen_;
    std::uint64_t nodes_ = 0;
    bool timedOut_ = false;
};

// The syndromes of every error pattern of weight <= radius.
std::vector<int> Reach(const TSyndromes& syn, const std::vector<int>& columns, int radius) {
    // 0 is the syndrome of the weight-zero pattern.
    std::vector<int> reach{0};
    std::vector<char> seen(static_cast<std::size_t>(syn.Count()), 0);
    seen[0] = 1;
    // Columns are taken in increasing index, so each set of up to `left` distinct positions is
    // visited once, with coefficient 1 or 2 at each. The walk recurses even when s was seen
    // before, because adding more columns can still reach new syndromes.
    auto walk = [&](auto&& self, int sum, std::size_t from, int left) -> void {
        if (left == 0) return;
        for (std::size_t i = from; i < columns.size(); ++i)
            for (int c = 1; c <= 2; ++c) {
                const int s = syn.Add(sum, syn.Scale(columns[i], c));
                if (!seen[static_cast<std::size_t>(s)]) {
                    seen[static_cast<std::size_t>(s)] = 1;
                    reach.push_back(s);
                }
                self(self, s, i + 1, left - 1);
            }
    };
    walk(walk, 0, 0, radius);
    return reach;
}

} // namespace

std::vector<int> SearchMatrixMethod(const TMixedSpace& space, int radius, const TMatrixMethodOptions& options) {
    const int n = space.Positions();
    const int k = options.ParityRows;
    // Only all-ternary spaces qualify, and k must lie in 1..min(n - 1, 7).
    for (int i = 0; i < n; ++i)
        if (space.Radix(i) != 3) return {};
    if (k < 1 || k >= n || k > 7 || options.Syndromes < 1) return {};
    const TSyndromes syn(k);
    // Columns are drawn from the projective points (first non-zero digit 1),
    // distinct while there are enough of them.
    std::vector<int> projective;
    // Keeps each v whose lowest non-zero base-3 digit is 1, one of each pair {v, 2v}. E.g. k = 2
    // keeps 1, 3, 4 and 7.
    for (int v = 1; v < syn.Count(); ++v) {
        int a = v;
        while (a % 3 == 0)
            a /= 3;
        if (a % 3 == 1) projective.push_back(v);
    }
    const auto deadline =
        TClock::now() + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(options.Seconds));
    std::mt19937_64 rng(options.Seed);
    std::vector<int> columns(static_cast<std::size_t>(n));
    while (TClock::now() < deadline && !(options.Stop && *options.Stop)) {
        // Columns are drawn without replacement. The pool is refilled only when n exceeds the
        // number of projective points, so repeats appear only then.
        std::vector<int> pool = projective;
        for (int i = 0; i < n; ++i) {
            if (pool.empty()) pool = projective;
            std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
            const std::size_t j = pick(rng);
            columns[static_cast<std::size_t>(i)] = pool[j];
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(j));
        }
        const std::vector<int> reach = Reach(syn, columns, radius);
        // A matrix whose reach times |S| falls short of 3^k syndromes cannot be covered, so it is
        // skipped.
        if (static_cast<long>(reach.size()) * options.Syndromes < syn.Count()) continue;
        TSyndromeCover cover(syn, reach, options.Syndromes, deadline, options.Stop);
        const std::vector<int> chosen = cover.Solve();
        // An empty result means no cover exists for this matrix or time ran out; the loop
        // condition ends the search once the deadline passes.
        if (chosen.empty()) continue;
        std::vector<char> inS(static_cast<std::size_t>(syn.Count()), 0);
        for (int s : chosen)
            inS[static_cast<std::size_t>(s)] = 1;
        std::vector<int> code;
        // A point's syndrome is the sum of each coordinate times its column. The point joins the
        // code exactly when that syndrome is in S.
        for (int p = 0; p < space.Points(); ++p) {
            int s = 0;
            for (int i = 0; i < n; ++i)
                s = syn.Add(s, syn.Scale(columns[static_cast<std::size_t>(i)], space.Coord(p, i)));
            if (inS[static_cast<std::size_t>(s)]) code.push_back(p);
        }
        return code;
    }
    return {};
}

std::vector<int> ImproveByMatrixMethod(const TMixedSpace& space, int radius, int bestSize, double seconds,
                                       std::uint64_t seed, const std::atomic<bool>* stop) {
    const int n = space.Positions();
    struct TTry {
        int Rows, Syndromes, Size;
    };
    std::vector<TTry> tries;
    for (int k = 1; k < n && k <= 7; ++k) {
        // Each syndrome class holds q = 3^(n-k) points, so |S| = s gives s · q words.
        const int q = Pow3(n - k);
        // |S| below which the reach cannot cover 3^k: a ball of the space
        // restricted to syndromes holds at most V(n, radius) of them.
        long ball = 1, term = 1;
        // ball = Σ C(n, r) 2^r. Each term is the previous one times (n - r + 1) / r times 2, and
        // the division is exact; e.g. n = 8 at radius 1 gives 1 + 16 = 17.
        for (int r = 1; r <= radius; ++r) {
            term = term * (n - r + 1) / r * 2;
            ball += term;
        }
        // The search over S is exhaustive per matrix: only small sets are tried.
        for (int s = static_cast<int>((Pow3(k) + ball - 1) / ball);
             s <= kMaxSyndromes && static_cast<long>(s) * q < bestSize; ++s)
            tries.push_back({k, s, s * q});
    }
    // Tries go by size, smallest first; the sort is stable, so equal sizes keep increasing k. E.g.
    // n = 8, radius 1, k = 4: s starts at ceil(81 / 17) = 5, giving sizes 405, 486, ... while
    // below bestSize and s ≤ 8.
    std::stable_sort(tries.begin(), tries.end(), [](const TTry& a, const TTry& b) { return a.Size < b.Size; });
    if (tries.empty()) return {};
    // Every try gets an equal share of the budget.
    const double slice = seconds / static_cast<double>(tries.size());
    for (const TTry& t : tries) {
        TMatrixMethodOptions opt;
        opt.ParityRows = t.Rows;
        opt.Syndromes = t.Syndromes;
        opt.Seconds = slice;
        // Each (rows, |S|) pair gets its own seed derived from the base seed.
        opt.Seed = seed + static_cast<std::uint64_t>(t.Rows) * 131u + static_cast<std::uint64_t>(t.Syndromes);
        opt.Stop = stop;
        std::vector<int> code = SearchMatrixMethod(space, radius, opt);
        // Each code is rechecked by Covers here, and the first one that passes is returned.
        if (!code.empty() && Covers(space, code, radius)) return code;
    }
    return {};
}

} // namespace qdg::matrixgen
