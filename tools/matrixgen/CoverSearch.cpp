/*
 * Searches covering codes in a space of ternary and binary coordinates, where every point must lie
 * within a Hamming radius of some codeword. TMixedSpace numbers the points in mixed radix and
 * precomputes their coordinates, their balls and, when asked, their spheres at one fixed distance.
 * SearchCovering builds the balls first, which Greedy, TState and Anneal all read, and takes a
 * greedy code as its first full cover. It then repeatedly drops the cheapest codeword and anneals
 * the smaller code until it covers again. It stops at the target size, at the deadline or when the
 * stop flag is set. TState keeps per-point cover counts and the set of uncovered points up to date
 * after each move.
 */
#include "CoverSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace qdg::matrixgen {

// Ternary positions come first, and weight_[k] is the product of the radices after k, so the last
// position is the least significant. Example with binary=1 and ternary=2: radix {3,3,2}, weights
// {6,2,1}, 18 points, and point 7 has coordinates (1,0,1), since 1*6+0*2+1*1=7.
TMixedSpace::TMixedSpace(int binary, int ternary) : n_(binary + ternary), points_(1) {
    for (int i = 0; i < ternary; ++i)
        radix_.push_back(3);
    for (int i = 0; i < binary; ++i)
        radix_.push_back(2);
    weight_.assign(static_cast<std::size_t>(n_), 1);
    for (int k = n_ - 1; k >= 0; --k) {
        weight_[static_cast<std::size_t>(k)] = points_;
        points_ *= radix_[static_cast<std::size_t>(k)];
    }
    // coords_ holds n_ bytes per point, in point order, so Coord is a lookup instead of a
    // division.
    coords_.resize(static_cast<std::size_t>(points_) * static_cast<std::size_t>(n_));
    for (int p = 0; p < points_; ++p)
        for (int k = 0; k < n_; ++k)
            coords_[static_cast<std::size_t>(p) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(p / weight_[static_cast<std::size_t>(k)] %
                                          radix_[static_cast<std::size_t>(k)]);
}

// Hamming distance: the number of positions where the two points' coordinates differ.
int TMixedSpace::Distance(int a, int b) const {
    const std::uint8_t* x = coords_.data() + static_cast<std::size_t>(a) * static_cast<std::size_t>(n_);
    const std::uint8_t* y = coords_.data() + static_cast<std::size_t>(b) * static_cast<std::size_t>(n_);
    int d = 0;
    for (int k = 0; k < n_; ++k)
        d += x[k] != y[k];
    return d;
}

// Replaces one coordinate by shifting the index by the difference times that position's weight.
// With the example above, point 7 at position 1 set to 2 gives 7+(2-0)*2=11, which is (1,2,1).
int TMixedSpace::WithCoord(int point, int position, int value) const {
    const auto k = static_cast<std::size_t>(position);
    return point + (value - Coord(point, position)) * weight_[k];
}

// Stores every ball in one flat array, with ballStart_ holding points+1 offsets, so the ball of p
// spans ballStart_[p] to ballStart_[p+1]. Each ball lists p itself first.
void TMixedSpace::BuildBalls(int radius) {
    ballStart_.assign(static_cast<std::size_t>(points_) + 1, 0);
    balls_.clear();
    std::vector<int> found;
    for (int p = 0; p < points_; ++p) {
        ballStart_[static_cast<std::size_t>(p)] = static_cast<int>(balls_.size());
        // Change up to `radius` coordinates, in increasing position order.
        found.clear();
        // Positions change in strictly increasing order, and each one changes to a value other
        // than p's, so every point within the radius is reached exactly once. For 3^6 with radius
        // 1 that gives 1+6*2=13 points.
        auto walk = [&](auto&& self, int point, int from, int left) -> void {
            found.push_back(point);
            if (left == 0) return;
            for (int k = from; k < n_; ++k)
                for (int v = 0; v < radix_[static_cast<std::size_t>(k)]; ++v)
                    if (v != Coord(p, k)) self(self, WithCoord(point, k, v), k + 1, left - 1);
        };
        walk(walk, p, 0, radius);
        balls_.insert(balls_.end(), found.begin(), found.end());
    }
    ballStart_[static_cast<std::size_t>(points_)] = static_cast<int>(balls_.size());
}

// Unlike the balls, only points at exactly distance d are kept. The count around point 0 holds for
// every point because the space is a product of coordinates, so spheres_ has a fixed stride of
// sphereSize_ entries per point.
void TMixedSpace::BuildSpheres(int d) {
    spheres_.clear();
    sphereSize_ = 0;
    for (int p = 0; p < points_; ++p)
        sphereSize_ += Distance(0, p) == d;
    spheres_.reserve(sphereSize_ * static_cast<std::size_t>(points_));
    std::vector<int> found;
    for (int p = 0; p < points_; ++p) {
        found.clear();
        auto walk = [&](auto&& self, int point, int from, int left) -> void {
            if (left == 0) {
                found.push_back(point);
                return;
            }
            for (int k = from; k < n_; ++k)
                for (int v = 0; v < radix_[static_cast<std::size_t>(k)]; ++v)
                    if (v != Coord(p, k)) self(self, WithCoord(point, k, v), k + 1, left - 1);
        };
        walk(walk, p, 0, d);
        spheres_.insert(spheres_.end(), found.begin(), found.end());
    }
}

// Packs coordinate+1 into two bits per position, with position k at bits 2k, so a zero field never
// names a valid digit. This limits it to 16 positions. Example: (1,0,1) gives 2 | 1<<2 | 2<<4 =
// 38.
std::uint32_t TMixedSpace::ToRow(int point) const {
    std::uint32_t row = 0;
    for (int k = 0; k < n_; ++k)
        row |= static_cast<std::uint32_t>(Coord(point, k) + 1) << (2 * k);
    return row;
}

// Inverse of ToRow. It returns -1 when any field is 0 or exceeds its radix, such as 3 on a binary
// position. Bits above the last position are ignored.
int TMixedSpace::FromRow(std::uint32_t row) const {
    int point = 0;
    for (int k = 0; k < n_; ++k) {
        int g = static_cast<int>((row >> (2 * k)) & 3u);
        if (g < 1 || g > radix_[static_cast<std::size_t>(k)]) return -1;
        point += (g - 1) * weight_[static_cast<std::size_t>(k)];
    }
    return point;
}

// Ceiling of points divided by ball volume, a lower bound on the size of any covering code. For
// 3^6 with radius 1: (729+12)/13 = 57.
int SphereBound(const TMixedSpace& space, int radius) {
    // Every ball has the same volume; count it around point 0.
    int volume = 0;
    for (int p = 0; p < space.Points(); ++p)
        volume += space.Distance(0, p) <= radius;
    return (space.Points() + volume - 1) / volume;
}

// A brute-force check over every point and codeword that does not use the ball tables. Negative
// codewords are skipped, and the uncovered count is written only when a pointer is given.
bool Covers(const TMixedSpace& space, const std::vector<int>& code, int radius, int* uncovered) {
    int missing = 0;
    for (int p = 0; p < space.Points(); ++p) {
        bool hit = false;
        for (int c : code)
            if (c >= 0 && space.Distance(p, c) <= radius) {
                hit = true;
                break;
            }
        missing += !hit;
    }
    if (uncovered) *uncovered = missing;
    return missing == 0;
}

namespace {

using TClock = std::chrono::steady_clock;

// Codewords, how often each point is covered, and the uncovered points as a
// set with O(1) insert and erase.
class TState {
public:
    // Erase ignores points not yet in the set, so the Add calls here leave uncovered_ empty. Only
    // the points still at cover 0 are inserted afterwards.
    TState(const TMixedSpace& space, std::vector<int> code) : space_(space), code_(std::move(code)) {
        cover_.assign(static_cast<std::size_t>(space.Points()), 0);
        where_.assign(static_cast<std::size_t>(space.Points()), -1);
        at_.assign(static_cast<std::size_t>(space.Points()), 0);
        who_.assign(static_cast<std::size_t>(space.Points()), -1);
        for (std::size_t w = 0; w < code_.size(); ++w) {
            Add(code_[w]);
            Occupy(code_[w], static_cast<int>(w));
        }
        for (int p = 0; p < space.Points(); ++p)
            if (cover_[static_cast<std::size_t>(p)] == 0) Insert(p);
    }

    const std::vector<int>& Code() const { return code_; }
    int Uncovered() const { return static_cast<int>(uncovered_.size()); }
    int RandomUncovered(std::mt19937_64& rng) const {
        return uncovered_[std::uniform_int_distribution<std::size_t>(0, uncovered_.size() - 1)(rng)];
    }

    // Change of the uncovered count if codeword w moved to point q.
    int Delta(int w, int q) const {
        // loss counts the points of the old ball that w alone covers and that q's ball would not
        // reach. gain counts the points of q's ball that are uncovered now. It relies on radius_
        // matching the radius the balls were built with.
        const int from = code_[static_cast<std::size_t>(w)];
        if (from == q) return 0;
        int loss = 0, gain = 0;
        const int* ball = space_.Ball(from);
        for (int i = 0, n = space_.BallSize(from); i < n; ++i)
            loss += cover_[static_cast<std::size_t>(ball[i])] == 1 && space_.Distance(ball[i], q) > radius_;
        ball = space_.Ball(q);
        for (int i = 0, n = space_.BallSize(q); i < n; ++i)
            gain += cover_[static_cast<std::size_t>(ball[i])] == 0;
        return loss - gain;
    }

    void Move(int w, int q) {
        // The old ball is released before the new one is added, and Vacate still sees the old
        // point at index w, which its search skips.
        Remove(code_[static_cast<std::size_t>(w)]);
        Vacate(code_[static_cast<std::size_t>(w)], w);
        code_[static_cast<std::size_t>(w)] = q;
        Add(q);
        Occupy(q, w);
    }

    // A codeword at point p, or -1.
    int CodewordAt(int p) const { return at_[static_cast<std::size_t>(p)] ? who_[static_cast<std::size_t>(p)] : -1; }

    // Drops the codeword whose loss uncovers the fewest points.
    void DropCheapest(std::mt19937_64& rng) {
        // Loss counts the points of a codeword's ball that are covered only once. Ties are taken
        // on a coin flip, so later ties are more likely to win. The code must not be empty, or
        // best stays -1.
        int best = -1, bestLoss = 1 << 30;
        for (std::size_t w = 0; w < code_.size(); ++w) {
            int loss = 0;
            const int* ball = space_.Ball(code_[w]);
            for (int i = 0, n = space_.BallSize(code_[w]); i < n; ++i)
                loss += cover_[static_cast<std::size_t>(ball[i])] == 1;
            if (loss < bestLoss || (loss == bestLoss && rng() % 2)) {
                bestLoss = loss;
                best = static_cast<int>(w);
            }
        }
        Remove(code_[static_cast<std::size_t>(best)]);
        // Keep the codeword indices of the occupancy map valid: the last
        // codeword takes the dropped one's index.
        Vacate(code_[static_cast<std::size_t>(best)], best);
        const int last = static_cast<int>(code_.size()) - 1;
        if (best != last) {
            Vacate(code_[static_cast<std::size_t>(last)], last);
            code_[static_cast<std::size_t>(best)] = code_[static_cast<std::size_t>(last)];
            Occupy(code_[static_cast<std::size_t>(best)], best);
        }
        code_.pop_back();
    }

    void SetRadius(int radius) { radius_ = radius; }

private:
    void Occupy(int p, int w) {
        ++at_[static_cast<std::size_t>(p)];
        who_[static_cast<std::size_t>(p)] = w;
    }
    void Vacate(int p, int w) {
        --at_[static_cast<std::size_t>(p)];
        // When who_ names a different codeword, or no codeword is left, no search is needed.
        // Otherwise code_ is scanned for another codeword at p, because moves can stack several
        // codewords on one point.
        if (who_[static_cast<std::size_t>(p)] != w || at_[static_cast<std::size_t>(p)] == 0) {
            if (at_[static_cast<std::size_t>(p)] == 0) who_[static_cast<std::size_t>(p)] = -1;
            return;
        }
        // Another codeword still sits here: find it.
        for (std::size_t i = 0; i < code_.size(); ++i)
            if (code_[i] == p && static_cast<int>(i) != w) {
                who_[static_cast<std::size_t>(p)] = static_cast<int>(i);
                return;
            }
    }

    // A point whose count rises from 0 leaves the uncovered set, and in Remove a point whose count
    // falls to 0 joins it.
    void Add(int c) {
        const int* ball = space_.Ball(c);
        for (int i = 0, n = space_.BallSize(c); i < n; ++i)
            if (cover_[static_cast<std::size_t>(ball[i])]++ == 0) Erase(ball[i]);
    }
    void Remove(int c) {
        const int* ball = space_.Ball(c);
        for (int i = 0, n = space_.BallSize(c); i < n; ++i)
            if (--cover_[static_cast<std::size_t>(ball[i])] == 0) Insert(ball[i]);
    }
    void Insert(int p) {
        where_[static_cast<std::size_t>(p)] = static_cast<int>(uncovered_.size());
        uncovered_.push_back(p);
    }
    // Swap-with-last removal keeps erase O(1) and where_ pointing at each remaining entry.
    void Erase(int p) {
        int at = where_[static_cast<std::size_t>(p)];
        if (at < 0) return;
        int last = uncovered_.back();
        uncovered_[static_cast<std::size_t>(at)] = last;
        where_[static_cast<std::size_t>(last)] = at;
        uncovered_.pop_back();
        where_[static_cast<std::size_t>(p)] = -1;
    }

    const TMixedSpace& space_;
    std::vector<int> code_;
    std::vector<int> cover_;
    std::vector<int> where_;
    std::vector<int> uncovered_;
    std::vector<int> at_;  // codewords per point
    std::vector<int> who_; // one codeword at the point
    int radius_ = 1;
};

// Greedy start: repeatedly the point that covers the most uncovered points.
std::vector<int> Greedy(const TMixedSpace& space, std::mt19937_64& rng) {
    // Each pass scans every ball for the count of newly covered points, replacing an equal best
    // with probability 1/4. An uncovered point's ball contains itself, so each pick covers at
    // least one point and the loop ends.
    std::vector<char> covered(static_cast<std::size_t>(space.Points()), 0);
    std::vector<int> code;
    int left = space.Points();
    while (left > 0) {
        int best = -1, bestGain = -1;
        for (int p = 0; p < space.Points(); ++p) {
            int gain = 0;
            const int* ball = space.Ball(p);
            for (int i = 0, n = space.BallSize(p); i < n; ++i)
                gain += !covered[static_cast<std::size_t>(ball[i])];
            if (gain > bestGain || (gain == bestGain && rng() % 4 == 0)) {
                bestGain = gain;
                best = p;
            }
        }
        code.push_back(best);
        const int* ball = space.Ball(best);
        for (int i = 0, n = space.BallSize(best); i < n; ++i)
            if (!covered[static_cast<std::size_t>(ball[i])]) {
                covered[static_cast<std::size_t>(ball[i])] = 1;
                --left;
            }
    }
    return code;
}

// Simulated annealing at a fixed size: an uncovered point draws a codeword at
// distance radius+1 one step toward it; worse moves pass with probability
// exp(-delta / T) while T cools. True when every point is covered.
bool Anneal(TState& state, const TMixedSpace& space, int radius, std::mt19937_64& rng, long maxSteps,
            TClock::time_point deadline, const std::atomic<bool>* stop, double t0) {
    const int m = static_cast<int>(state.Code().size());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<int> near;
    double t = t0;
    // Cool from t0 down to 0.02 over the run: at the end only moves that do
    // not uncover points pass.
    const double cool = std::pow(0.02 / t0, 1.0 / static_cast<double>(std::max(1L, maxSteps)));
    for (long step = 1; step <= maxSteps; ++step, t *= cool) {
        if (state.Uncovered() == 0) return true;
        // Checks the clock and the stop flag only every 1024 steps.
        if ((step & 1023) == 0 && (TClock::now() > deadline || (stop && *stop))) return false;
        const int u = state.RandomUncovered(rng);
        near.clear();
        // A codeword at distance radius+1 from u can cover u by changing one coordinate. These
        // come from the sphere table when it was built, or else from scanning the code.
        if (space.SphereSize() > 0) {
            const int* sphere = space.Sphere(u);
            for (int i = 0, n = space.SphereSize(); i < n; ++i)
                if (int w = state.CodewordAt(sphere[i]); w >= 0) near.push_back(w);
        } else {
            for (int w = 0; w < m; ++w)
                if (space.Distance(state.Code()[static_cast<std::size_t>(w)], u) == radius + 1) near.push_back(w);
        }
        int w, q;
        // With no such codeword, a random one jumps to a random point of u's ball, which covers u.
        // This needs a non-empty code.
        if (near.empty()) {
            w = static_cast<int>(rng() % static_cast<unsigned>(m));
            q = space.Ball(u)[rng() % static_cast<unsigned>(space.BallSize(u))];
        } else {
            w = near[rng() % near.size()];
            const int c = state.Code()[static_cast<std::size_t>(w)];
            int k;
            // A differing position always exists because c is at distance radius+1 ≥ 1 from u.
            do
                k = static_cast<int>(rng() % static_cast<unsigned>(space.Positions()));
            while (space.Coord(c, k) == space.Coord(u, k));
            q = space.WithCoord(c, k, space.Coord(u, k));
        }
        const int delta = state.Delta(w, q);
        // Improving and neutral moves always pass, and a worse one passes with probability
        // exp(-delta/t).
        if (delta <= 0 || unit(rng) < std::exp(-delta / t)) state.Move(w, q);
    }
    return state.Uncovered() == 0;
}

} // namespace

std::vector<int> SearchCovering(TMixedSpace& space, int radius, const TSearchOptions& options) {
    // The balls are rebuilt for this radius on every call.
    space.BuildBalls(radius);
    std::mt19937_64 rng(options.Seed);
    const auto deadline =
        TClock::now() + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(options.Seconds));
    const auto stopped = [&] { return TClock::now() >= deadline || (options.Stop && *options.Stop); };
    std::vector<int> best = Greedy(space, rng);
    // A greedy code already at or under the target is returned without annealing.
    if (static_cast<int>(best.size()) <= options.Target) return best;
    // Finding the codewords one step from a point: look them up on the
    // sphere around it when that is shorter than scanning the code.
    {
        int sphere = 0;
        for (int p = 0; p < space.Points(); ++p)
            sphere += space.Distance(0, p) == radius + 1;
        // The sphere table is built only when it is shorter than the codes × positions cost of a
        // scan, and only if the whole table stays under 20 million entries.
        if (static_cast<long>(sphere) < static_cast<long>(best.size()) * space.Positions() &&
            static_cast<long>(sphere) * space.Points() < 20L * 1000 * 1000)
            space.BuildSpheres(radius + 1);
    }

    // Annealing runs grow with the space; a failed run is retried from the
    // best code with twice the steps.
    const long baseSteps = std::max(20000L, 100L * space.Points());
    auto state = std::make_unique<TState>(space, best);
    state->SetRadius(radius);
    // A positive StartSize trims the first annealed code straight down to that size.
    while (options.StartSize > 0 && static_cast<int>(state->Code().size()) > options.StartSize)
        state->DropCheapest(rng);
    long steps = baseSteps;
    // Moves change the uncovered count by about a ball's worth: scale the
    // temperature with the ball (1.0 suits the 13-point balls of 3^6, R = 1).
    static const double scaleEnv = std::getenv("QDG_TSCALE") ? std::atof(std::getenv("QDG_TSCALE")) : 1.0;
    // A ball of 13 points gives scale 1.0 and one of 26 gives 2.0, times QDG_TSCALE.
    const double scale = scaleEnv * std::max(1.0, space.BallSize(0) / 13.0);
    double heat = scale;
    static const double warm = std::getenv("QDG_WARM") ? std::atof(std::getenv("QDG_WARM")) : 0.4;
    while (!stopped() && static_cast<int>(best.size()) > options.Target) {
        // After a success, state matches best and loses one codeword. After a retry, state is
        // already smaller than best, so nothing is dropped.
        if (state->Code().size() >= best.size()) state->DropCheapest(rng);
        if (Anneal(*state, space, radius, rng, steps, deadline, options.Stop, heat)) {
            // best changes only on a full cover, so the code returned always covers the space.
            best = state->Code();
            // The next size starts from a good code: anneal it warm, not hot.
            steps = baseSteps;
            heat = warm * scale;
            continue;
        }
        // Retry the same size from the best code trimmed down, hotter and longer.
        const std::size_t size = state->Code().size();
        state = std::make_unique<TState>(space, best);
        state->SetRadius(radius);
        while (state->Code().size() > size)
            state->DropCheapest(rng);
        // Steps double on each failure at the same size, capped at 400 million.
        steps = std::min(steps * 2, 400L * 1000 * 1000);
        heat = scale;
    }
    return best;
}

} // namespace qdg::matrixgen
