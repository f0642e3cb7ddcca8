#include "bets/MinShrink.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>

namespace qdg {

namespace {

using TClock = std::chrono::steady_clock;

// Weighted local search for the covering at a fixed size: targets left
// uncovered grow heavier, a move drops the word whose targets weigh least
// and adds the allowed bet that covers the most weight of a random uncovered
// target's neighbourhood. Scores are kept per bet and updated as counts change.
class TWeighted {
public:
    TWeighted(const std::vector<std::uint8_t>& isTarget, const std::vector<std::uint8_t>& allowed, int radius,
              const std::vector<int>& code)
        : isTarget_(isTarget), allowed_(allowed), radius_(radius), cover_(kSingleBetCount, 0),
          weight_(kSingleBetCount, 1), score_(kSingleBetCount, 0), inCode_(kSingleBetCount, 0),
          where_(kSingleBetCount, -1), stamp_(kSingleBetCount, 0) {
        for (int t = 0; t < kSingleBetCount; ++t)
            if (isTarget_[static_cast<std::size_t>(t)]) {
                Insert(t);
                TMinShrink::ForEachWithin(t, radius_, [&](int c) { score_[static_cast<std::size_t>(c)] += 1; });
            }
        for (int c : code)
            Add(c);
    }

    std::vector<int> Code() const { return code_; }
    std::size_t Size() const { return code_.size(); }
    std::size_t Uncovered() const { return uncovered_.size(); }

    // Drops the word whose removal loses the least weight (the oldest on
    // ties), not `keep`; returns it.
    // Large coverings look at a sample of words only: a good word is found
    // in far less time than a scan of all of them takes.
    int DropBest(int keep, std::mt19937_64& rng) {
        std::size_t best = code_.size();
        const std::size_t looks = std::min<std::size_t>(code_.size(), 100);
        for (std::size_t k = 0; k < looks; ++k) {
            const std::size_t i = looks == code_.size() ? k : rng() % code_.size();
            if (code_[i] == keep && code_.size() > 1) continue;
            if (best == code_.size() || Better(code_[i], code_[best])) best = i;
        }
        if (best == code_.size()) best = code_[0] == keep && code_.size() > 1 ? 1 : 0;
        const int dropped = code_[best];
        Remove(dropped);
        return dropped;
    }

    // Adds, for a random uncovered target, the allowed bet near it with the
    // best score (not `tabu`, the bet just dropped, unless it is the only
    // one); returns it.
    int AddNear(std::mt19937_64& rng, int tabu) {
        const int u = uncovered_[rng() % uncovered_.size()];
        int best = -1;
        TMinShrink::ForEachWithin(u, radius_, [&](int c) {
            if (!allowed_[static_cast<std::size_t>(c)] || inCode_[static_cast<std::size_t>(c)] || c == tabu) return;
            if (best < 0 || Better(c, best)) best = c;
        });
        if (best < 0) best = tabu;
        Add(best);
        return best;
    }

    // The targets still uncovered weigh one more.
    void Weigh() {
        for (int t : uncovered_) {
            ++weight_[static_cast<std::size_t>(t)];
            TMinShrink::ForEachWithin(t, radius_, [&](int c) { score_[static_cast<std::size_t>(c)] += 1; });
        }
    }

private:
    bool Better(int a, int b) const {
        const auto sa = score_[static_cast<std::size_t>(a)], sb = score_[static_cast<std::size_t>(b)];
        return sa > sb || (sa == sb && stamp_[static_cast<std::size_t>(a)] < stamp_[static_cast<std::size_t>(b)]);
    }
    // A bet's score: in the covering, minus the weight only it covers; out of
    // it, the weight it would newly cover.
    void Add(int c) {
        code_.push_back(c);
        inCode_[static_cast<std::size_t>(c)] = 1;
        stamp_[static_cast<std::size_t>(c)] = ++clock_;
        score_[static_cast<std::size_t>(c)] = -score_[static_cast<std::size_t>(c)];
        TMinShrink::ForEachWithin(c, radius_, [&](int t) {
            if (!isTarget_[static_cast<std::size_t>(t)]) return;
            const std::int64_t w = weight_[static_cast<std::size_t>(t)];
            int& n = cover_[static_cast<std::size_t>(t)];
            if (n == 0) {
                Erase(t);
                // Others no longer gain it by joining.
                TMinShrink::ForEachWithin(t, radius_, [&](int d) {
                    if (d != c && !inCode_[static_cast<std::size_t>(d)]) score_[static_cast<std::size_t>(d)] -= w;
                });
            } else if (n == 1) {
                // Its one word no longer loses it by leaving.
                TMinShrink::ForEachWithin(t, radius_, [&](int d) {
                    if (d != c && inCode_[static_cast<std::size_t>(d)]) score_[static_cast<std::size_t>(d)] += w;
                });
            }
            ++n;
        });
    }
    void Remove(int c) {
        auto it = std::find(code_.begin(), code_.end(), c);
        *it = code_.back();
        code_.pop_back();
        inCode_[static_cast<std::size_t>(c)] = 0;
        stamp_[static_cast<std::size_t>(c)] = ++clock_;
        score_[static_cast<std::size_t>(c)] = -score_[static_cast<std::size_t>(c)];
        TMinShrink::ForEachWithin(c, radius_, [&](int t) {
            if (!isTarget_[static_cast<std::size_t>(t)]) return;
            const std::int64_t w = weight_[static_cast<std::size_t>(t)];
            int& n = cover_[static_cast<std::size_t>(t)];
            --n;
            if (n == 0) {
                Insert(t);
                TMinShrink::ForEachWithin(t, radius_, [&](int d) {
                    if (d != c && !inCode_[static_cast<std::size_t>(d)]) score_[static_cast<std::size_t>(d)] += w;
                });
            } else if (n == 1) {
                TMinShrink::ForEachWithin(t, radius_, [&](int d) {
                    if (d != c && inCode_[static_cast<std::size_t>(d)]) score_[static_cast<std::size_t>(d)] -= w;
                });
            }
        });
    }
    void Insert(int p) {
        where_[static_cast<std::size_t>(p)] = static_cast<int>(uncovered_.size());
        uncovered_.push_back(p);
    }
    void Erase(int p) {
        const int at = where_[static_cast<std::size_t>(p)];
        if (at < 0) return;
        const int last = uncovered_.back();
        uncovered_[static_cast<std::size_t>(at)] = last;
        where_[static_cast<std::size_t>(last)] = at;
        uncovered_.pop_back();
        where_[static_cast<std::size_t>(p)] = -1;
    }

    const std::vector<std::uint8_t>& isTarget_;
    const std::vector<std::uint8_t>& allowed_;
    int radius_;
    std::vector<int> cover_;
    std::vector<std::int64_t> weight_;
    std::vector<std::int64_t> score_;
    std::vector<std::uint8_t> inCode_;
    std::vector<int> where_;
    std::vector<std::uint64_t> stamp_;
    std::uint64_t clock_ = 0;
    std::vector<int> code_;
    std::vector<int> uncovered_;
};

} // namespace

TMinShrink::TMinShrink(const std::vector<int>& targets, std::vector<std::uint8_t> allowed, int radius)
    : isTarget_(kSingleBetCount, 0), allowed_(std::move(allowed)), radius_(radius) {
    for (int t : targets)
        if (!isTarget_[static_cast<std::size_t>(t)]) {
            isTarget_[static_cast<std::size_t>(t)] = 1;
            targets_.push_back(t);
        }
}

bool TMinShrink::Covers(const std::vector<int>& code) const {
    std::vector<std::uint8_t> covered(kSingleBetCount, 0);
    for (int c : code)
        ForEachWithin(c, radius_, [&](int t) { covered[static_cast<std::size_t>(t)] = 1; });
    return std::all_of(targets_.begin(), targets_.end(),
                       [&](int t) { return covered[static_cast<std::size_t>(t)] != 0; });
}

std::vector<int> TMinShrink::Greedy(const TProgress* until) const {
    // Gains of every allowed bet, then lazily: take the largest, recount it,
    // keep it when it still beats the next.
    std::vector<int> gain(kSingleBetCount, 0);
    for (int t : targets_)
        ForEachWithin(t, radius_, [&](int c) {
            if (allowed_[static_cast<std::size_t>(c)]) ++gain[static_cast<std::size_t>(c)];
        });
    std::vector<std::pair<int, int>> heap; // (gain, bet)
    for (int c = 0; c < kSingleBetCount; ++c)
        if (gain[static_cast<std::size_t>(c)] > 0) heap.emplace_back(gain[static_cast<std::size_t>(c)], c);
    std::make_heap(heap.begin(), heap.end());
    std::vector<std::uint8_t> covered(kSingleBetCount, 0);
    std::size_t left = targets_.size();
    std::vector<int> code;
    for (long picks = 0; left > 0 && !heap.empty(); ++picks) {
        if (until && (picks & 63) == 0 && until->Cancelled()) {
            // Out of time: first fit, each target still uncovered taken as
            // it is with the targets around it (no gains to keep up).
            for (int t : targets_)
                if (!covered[static_cast<std::size_t>(t)]) {
                    code.push_back(t);
                    ForEachWithin(t, radius_, [&](int d) { covered[static_cast<std::size_t>(d)] = 1; });
                }
            break;
        }
        std::pop_heap(heap.begin(), heap.end());
        auto [g, c] = heap.back();
        heap.pop_back();
        const int now = gain[static_cast<std::size_t>(c)];
        if (now <= 0) continue;
        if (now < g) {
            heap.emplace_back(now, c);
            std::push_heap(heap.begin(), heap.end());
            continue;
        }
        code.push_back(c);
        ForEachWithin(c, radius_, [&](int t) {
            if (!isTarget_[static_cast<std::size_t>(t)] || covered[static_cast<std::size_t>(t)]) return;
            covered[static_cast<std::size_t>(t)] = 1;
            --left;
            ForEachWithin(t, radius_, [&](int d) { --gain[static_cast<std::size_t>(d)]; });
        });
    }
    return code;
}

std::vector<int> TMinShrink::Search(std::vector<int> start, const TMinShrinkOptions& options, bool& cancelled) const {
    cancelled = false;
    std::vector<int> best = std::move(start);
    if (best.size() <= 1 || targets_.empty() || options.Seconds <= 0) return best;
    if (static_cast<std::int64_t>(best.size()) <= options.Floor) return best;
    std::mt19937_64 rng(options.Seed);
    const auto begin = TClock::now();
    const auto budget = std::chrono::duration<double>(options.Seconds);
    TProgress* progress = options.Progress;
    if (progress) progress->SetMax(static_cast<std::int64_t>(options.Seconds * 1000));
    const auto stop = [&] {
        const auto spent = TClock::now() - begin;
        if (progress) {
            progress->SetPos(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
            cancelled = progress->Cancelled();
        }
        return cancelled || spent >= budget;
    };
    TWeighted state(isTarget_, allowed_, radius_, best);
    int added = -1;
    for (long step = 0;; ++step) {
        // Steps on large sets at a wide radius take long enough for the
        // clock to be read often: the budget is kept to a few milliseconds.
        if ((step & 15) == 0 && stop()) break;
        if (state.Uncovered() == 0) {
            // A covering: keep it, and look for one a bet smaller.
            if (state.Size() < best.size()) best = state.Code();
            if (state.Size() <= 1 || static_cast<std::int64_t>(best.size()) <= options.Floor) break;
            state.DropBest(-1, rng);
            continue;
        }
        const int dropped = state.DropBest(added, rng);
        added = state.AddNear(rng, dropped);
        state.Weigh();
    }
    return best;
}

std::vector<int> TMinShrink::Restrict(const std::vector<int>& code) const {
    std::vector<int> count(kSingleBetCount, 0);
    std::vector<std::pair<int, int>> words; // (targets covered, word)
    std::vector<std::uint8_t> seen(kSingleBetCount, 0);
    for (int c : code) {
        if (seen[static_cast<std::size_t>(c)]) continue;
        seen[static_cast<std::size_t>(c)] = 1;
        int n = 0;
        ForEachWithin(c, radius_, [&](int t) {
            if (!isTarget_[static_cast<std::size_t>(t)]) return;
            ++n;
            ++count[static_cast<std::size_t>(t)];
        });
        if (n > 0) words.emplace_back(n, c);
    }
    std::stable_sort(words.begin(), words.end());
    std::vector<int> kept;
    for (const auto& [n, c] : words) {
        bool needed = false;
        ForEachWithin(c, radius_, [&](int t) {
            needed = needed || (isTarget_[static_cast<std::size_t>(t)] && count[static_cast<std::size_t>(t)] == 1);
        });
        if (needed) {
            kept.push_back(c);
            continue;
        }
        ForEachWithin(c, radius_, [&](int t) {
            if (isTarget_[static_cast<std::size_t>(t)]) --count[static_cast<std::size_t>(t)];
        });
    }
    return kept;
}

std::int64_t TMinShrink::LowerBound(double seconds, std::int64_t known) const {
    if (targets_.empty()) return 0;
    const auto begin = TClock::now();
    const auto budget = std::chrono::duration<double>(seconds);
    // The plain sphere bound: no bet covers more than its ball. When even the
    // first passes over the targets' balls would not fit the time, it is all.
    std::int64_t ball = 0;
    ForEachWithin(0, radius_, [&ball](int) { ++ball; });
    const auto targets = static_cast<std::int64_t>(targets_.size());
    const std::int64_t sphere = (targets + ball - 1) / ball;
    if (2.0 * static_cast<double>(targets * ball) > seconds * 4e8) return sphere;
    // The candidates that cover some target, and how many each covers.
    std::vector<int> candidates;
    std::vector<int> reach(kSingleBetCount, 0);
    {
        std::vector<std::uint8_t> seen(kSingleBetCount, 0);
        for (int t : targets_)
            ForEachWithin(t, radius_, [&](int c) {
                if (!allowed_[static_cast<std::size_t>(c)]) return;
                ++reach[static_cast<std::size_t>(c)];
                if (!seen[static_cast<std::size_t>(c)]) {
                    seen[static_cast<std::size_t>(c)] = 1;
                    candidates.push_back(c);
                }
            });
    }
    // A dual solution to start from: each target weighs one over the most
    // targets any bet near it covers, so no bet covers more than weight 1.
    std::vector<double> u(kSingleBetCount, 0.0);
    double dual = 0;
    for (int t : targets_) {
        int most = 1;
        ForEachWithin(t, radius_, [&](int c) {
            if (allowed_[static_cast<std::size_t>(c)]) most = std::max(most, reach[static_cast<std::size_t>(c)]);
        });
        u[static_cast<std::size_t>(t)] = 1.0 / most;
        dual += u[static_cast<std::size_t>(t)];
    }
    double best = dual;
    // Subgradient steps on the Lagrangian L(u) = sum u + sum over bets of
    // min(0, 1 - the weight they cover): every u >= 0 gives a bound.
    const double upper = static_cast<double>(known > 0 ? known : static_cast<std::int64_t>(targets_.size()));
    double step = 1.0;
    std::vector<int> hits(kSingleBetCount, 0);
    for (int iteration = 0; iteration < 2000 && TClock::now() - begin < budget; ++iteration) {
        double value = 0;
        for (int t : targets_)
            value += u[static_cast<std::size_t>(t)];
        for (int t : targets_)
            hits[static_cast<std::size_t>(t)] = 0;
        bool whole = true;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            // Wide radii make one pass long: out of time, the pass is left unfinished and counts for nothing.
            if ((i & 1023) == 1023 && TClock::now() - begin >= budget) {
                whole = false;
                break;
            }
            const int c = candidates[i];
            double covered = 0;
            ForEachWithin(c, radius_, [&](int t) {
                if (isTarget_[static_cast<std::size_t>(t)]) covered += u[static_cast<std::size_t>(t)];
            });
            if (covered <= 1.0) continue;
            value += 1.0 - covered;
            ForEachWithin(c, radius_, [&](int t) {
                if (isTarget_[static_cast<std::size_t>(t)]) ++hits[static_cast<std::size_t>(t)];
            });
        }
        if (!whole) break;
        if (value > best + 1e-9) {
            best = value;
        } else {
            step *= 0.97;
        }
        double norm = 0;
        for (int t : targets_) {
            const double g = 1.0 - hits[static_cast<std::size_t>(t)];
            norm += g * g;
        }
        if (norm == 0) break; // an optimum of the relaxation
        const double move = step * (upper - value) / norm;
        for (int t : targets_) {
            double& v = u[static_cast<std::size_t>(t)];
            v = std::max(0.0, v + move * (1.0 - hits[static_cast<std::size_t>(t)]));
        }
    }
    // Rounding errors of the sums never lift the bound past a whole covering.
    return std::max(sphere, static_cast<std::int64_t>(std::ceil(best - 1e-6)));
}

} // namespace qdg
