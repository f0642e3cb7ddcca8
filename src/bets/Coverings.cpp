#include "bets/Coverings.h"

#include "core/AChipFunc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <set>
#include <utility>

namespace qdg {

namespace {

using TWord = std::vector<std::uint8_t>; // symbol indices over a block's positions
using TCode = std::vector<TWord>;

// All words over alphabets `q`, in counting order.
std::vector<TWord> AllWords(const std::vector<int>& q) {
    std::vector<TWord> words{TWord{}};
    for (int size : q) {
        std::vector<TWord> next;
        next.reserve(words.size() * static_cast<std::size_t>(size));
        for (const TWord& w : words)
            for (int s = 0; s < size; ++s) {
                TWord x = w;
                x.push_back(static_cast<std::uint8_t>(s));
                next.push_back(std::move(x));
            }
        words = std::move(next);
    }
    return words;
}

// The perfect Hamming codes the constructions use, as words over their own
// alphabet: the words whose syndrome under the check matrix is zero.
TCode Hamming(int q, int n) {
    // Arithmetic of GF(2), GF(3) and GF(4) (GF(4): 2 = a, 3 = a + 1, addition is XOR).
    static const int kMul4[4][4] = {{0, 0, 0, 0}, {0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}};
    const auto add = [q](int a, int b) { return q == 3 ? (a + b) % 3 : a ^ b; };
    const auto mul = [q](int a, int b) { return q == 4 ? kMul4[a][b] : q == 3 ? (a * b) % 3 : a & b; };
    // Columns: one point of each line through the origin.
    std::vector<std::vector<int>> columns;
    if (q == 2) {
        const int rows = n == 7 ? 3 : 2;
        for (int v = 1; v < (1 << rows); ++v) {
            std::vector<int> c;
            for (int r = 0; r < rows; ++r)
                c.push_back((v >> r) & 1);
            columns.push_back(c);
        }
    } else {
        columns.push_back({0, 1});
        for (int a = 0; a < q; ++a)
            columns.push_back({1, a});
    }
    TCode code;
    for (const TWord& w : AllWords(std::vector<int>(static_cast<std::size_t>(n), q))) {
        bool zero = true;
        for (std::size_t r = 0; r < columns[0].size() && zero; ++r) {
            int s = 0;
            for (int i = 0; i < n; ++i)
                s = add(s, mul(columns[static_cast<std::size_t>(i)][r], w[static_cast<std::size_t>(i)]));
            zero = s == 0;
        }
        if (zero) code.push_back(w);
    }
    return code;
}

// A code over a larger alphabet on a block of alphabets `q`: a word off the
// block's codes at more places than the radius covers nothing there and
// goes; one off at fewer keeps its coverage with those places moved onto
// code 0.
TCode Project(const TCode& code, const std::vector<int>& q, int radius) {
    std::set<TWord> kept;
    for (TWord w : code) {
        int off = 0;
        for (std::size_t i = 0; i < w.size(); ++i)
            if (w[i] >= q[i]) {
                ++off;
                w[i] = 0;
            }
        if (off <= radius) kept.insert(std::move(w));
    }
    return {kept.begin(), kept.end()};
}

int Distance(const TWord& a, const TWord& b) {
    int d = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        d += a[i] != b[i];
    return d;
}

// The greedy covering of a small block: repeatedly the word covering the
// most words left (ties: the first in counting order).
TCode Greedy(const std::vector<int>& q, int radius) {
    const std::vector<TWord> words = AllWords(q);
    const std::size_t n = words.size();
    std::vector<std::vector<std::uint16_t>> ball(n);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            if (Distance(words[a], words[b]) <= radius) ball[a].push_back(static_cast<std::uint16_t>(b));
    std::vector<int> gain(n);
    for (std::size_t a = 0; a < n; ++a)
        gain[a] = static_cast<int>(ball[a].size());
    std::vector<std::uint8_t> covered(n, 0);
    std::size_t left = n;
    TCode code;
    while (left > 0) {
        const std::size_t best = static_cast<std::size_t>(std::max_element(gain.begin(), gain.end()) - gain.begin());
        code.push_back(words[best]);
        for (std::uint16_t t : ball[best]) {
            if (covered[t]) continue;
            covered[t] = 1;
            --left;
            for (std::uint16_t c : ball[t])
                --gain[c];
        }
    }
    return code;
}

// Up to this many words a block's greedy covering is worked out directly
// (its cost grows with the square of the words).
constexpr std::int64_t kGreedyWords = 256;

// The greedy covering of a block whatever the order of its alphabets: worked
// out once on them sorted, then its coordinates put back in the block's order.
TCode GreedyAnyOrder(const std::vector<int>& q, int radius) {
    std::vector<std::size_t> order(q.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&q](std::size_t a, std::size_t b) { return q[a] < q[b]; });
    std::vector<int> sorted;
    for (std::size_t i : order)
        sorted.push_back(q[i]);
    const TCode code = Greedy(sorted, radius);
    TCode out;
    out.reserve(code.size());
    for (const TWord& w : code) {
        TWord x(w.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            x[order[k]] = w[k];
        out.push_back(std::move(x));
    }
    return out;
}

class TBuilder {
public:
    TBuilder(const std::vector<int>& q, int radius) : q_(q), radius_(radius) {
        const std::size_t subsets = std::size_t{1} << q_.size();
        best_.assign(subsets, std::vector<TChoice>(static_cast<std::size_t>(radius_) + 1));
        for (std::size_t s = 1; s < subsets; ++s)
            for (int r = 0; r <= radius_; ++r)
                Choose(static_cast<unsigned>(s), r);
    }

    std::int64_t Size() const {
        return q_.empty() ? 1 : best_[(std::size_t{1} << q_.size()) - 1][static_cast<std::size_t>(radius_)].Size;
    }

    // The words over all positions of the builder, in position order.
    TCode Words() const {
        if (q_.empty()) return {TWord{}};
        return Words((1u << q_.size()) - 1, radius_);
    }

private:
    struct TChoice {
        std::int64_t Size = 0;
        unsigned Part = 0; // 0: a direct construction; else the first part of a split
        int PartRadius = 0;
    };

    std::vector<int> Alphabets(unsigned s) const {
        std::vector<int> q;
        for (std::size_t i = 0; i < q_.size(); ++i)
            if ((s >> i) & 1) q.push_back(q_[i]);
        return q;
    }

    // The block's own constructions, the smallest kept.
    const TCode& Direct(unsigned s, int r) {
        const auto key = std::make_pair(s, r);
        if (auto found = direct_.find(key); found != direct_.end()) return found->second;
        const std::vector<int> q = Alphabets(s);
        const int n = static_cast<int>(q.size());
        std::int64_t words = 1;
        for (int size : q)
            words *= size;
        std::vector<TCode> candidates;
        if (r >= n) candidates.push_back({TWord(static_cast<std::size_t>(n), 0)});
        if (r == 0 && words <= 65536) candidates.push_back(AllWords(q));
        const int top = *std::max_element(q.begin(), q.end());
        if (r == 1 && n == 5) candidates.push_back(Project(Hamming(4, 5), q, 1));
        if (r == 1 && n == 4 && top <= 3) candidates.push_back(Project(Hamming(3, 4), q, 1));
        if (r == 1 && (n == 3 || n == 7) && top <= 2) candidates.push_back(Hamming(2, n));
        if (r >= 1 && r < n && words <= kGreedyWords) candidates.push_back(GreedyAnyOrder(q, r));
        TCode smallest;
        bool any = false;
        for (TCode& c : candidates)
            if (!any || c.size() < smallest.size()) {
                smallest = std::move(c);
                any = true;
            }
        return direct_.emplace(key, std::move(smallest)).first->second;
    }

    void Choose(unsigned s, int r) {
        TChoice& choice = best_[s][static_cast<std::size_t>(r)];
        const TCode& direct = Direct(s, r);
        choice = {direct.empty() ? INT64_MAX : static_cast<std::int64_t>(direct.size()), 0, 0};
        // Splits: the part holding the lowest position, and the rest.
        const unsigned low = s & (~s + 1);
        const unsigned rest = s & ~low;
        for (unsigned sub = rest;; sub = (sub - 1) & rest) {
            const unsigned a = low | sub;
            const unsigned b = s & ~a;
            if (b != 0)
                for (int ra = 0; ra <= r; ++ra) {
                    const std::int64_t x = best_[a][static_cast<std::size_t>(ra)].Size;
                    const std::int64_t y = best_[b][static_cast<std::size_t>(r - ra)].Size;
                    if (x == INT64_MAX || y == INT64_MAX) continue;
                    if (x * y < choice.Size) choice = {x * y, a, ra};
                }
            if (sub == 0) break;
        }
    }

    // Words over the positions of `s` (in position order).
    TCode Words(unsigned s, int r) const {
        const TChoice& choice = best_[s][static_cast<std::size_t>(r)];
        if (choice.Part == 0) return direct_.at({s, r});
        const unsigned a = choice.Part, b = s & ~a;
        const TCode left = Words(a, choice.PartRadius), right = Words(b, r - choice.PartRadius);
        TCode out;
        out.reserve(left.size() * right.size());
        for (const TWord& x : left)
            for (const TWord& y : right) {
                // Interleave back into position order.
                TWord w;
                std::size_t i = 0, j = 0;
                for (std::size_t p = 0; p < q_.size(); ++p) {
                    if ((a >> p) & 1) w.push_back(x[i++]);
                    if ((b >> p) & 1) w.push_back(y[j++]);
                }
                out.push_back(std::move(w));
            }
        return out;
    }

    std::vector<int> q_;
    int radius_;
    std::vector<std::vector<TChoice>> best_;
    std::map<std::pair<unsigned, int>, TCode> direct_;
};

// The positions with more than one code and their codes.
struct TFree {
    std::vector<std::size_t> Positions;
    std::vector<std::vector<std::uint8_t>> Codes;
    std::vector<int> Alphabets;
};

bool FreePositions(const TBinChip& mask, TFree& free) {
    for (std::size_t p = 0; p < kPositionCount; ++p) {
        std::vector<std::uint8_t> codes;
        for (std::uint8_t c = 0; c < 4; ++c)
            if ((mask[p] >> c) & 1) codes.push_back(c);
        if (codes.empty()) return false;
        if (codes.size() == 1) continue;
        free.Positions.push_back(p);
        free.Alphabets.push_back(static_cast<int>(codes.size()));
        free.Codes.push_back(std::move(codes));
    }
    return true;
}

} // namespace

std::int64_t TCoverings::Size(const TBinChip& mask, int radius) {
    TFree free;
    if (!FreePositions(mask, free)) return 0;
    return TBuilder(free.Alphabets, radius).Size();
}

std::vector<int> TCoverings::Build(const TBinChip& mask, int radius) {
    TFree free;
    if (!FreePositions(mask, free)) return {};
    TCodeChip fixed{};
    for (std::size_t p = 0; p < kPositionCount; ++p)
        fixed[p] = static_cast<std::uint8_t>(std::countr_zero(static_cast<unsigned>(mask[p])));
    std::vector<int> out;
    for (const TWord& w : TBuilder(free.Alphabets, radius).Words()) {
        TCodeChip codes = fixed;
        for (std::size_t i = 0; i < w.size(); ++i)
            codes[free.Positions[i]] = free.Codes[i][w[i]];
        out.push_back(TAChipFunc::CodesToIndex(codes));
    }
    return out;
}

} // namespace qdg
