#include "bets/Chip.h"

#include "bets/Coverings.h"
#include "bets/MatrixFile.h"
#include "bets/MinShrink.h"
#include "bets/PackedChip.h"
#include "core/AChipFunc.h"
#include "core/ChipExpand.h"
#include "core/LotFunc.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qdg {

namespace {

// The single bets of a stream as the shrinks need them: each distinct bet
// once, the stream's first bet first, then the others in the order of their
// last copy. Copies of a bet have the same distance to everything, so they
// are removed together, and a bet chosen as the next centre is its last copy
// (the result shrink takes the last active bet): on this list the shrinks
// give exactly what they give on the whole stream. Memory stays at 65,536
// bets whatever the stream's size; the stream is read a chunk at a time.
struct TDistinctSingles {
    TArrBinChipF Chips;
    std::int64_t Total = 0; // single bets in the stream, copies included
    TStatus Read;           // a failed read leaves the list short: no shrink may run on it
};

TDistinctSingles DistinctSinglesOf(TChipStream& stream) {
    TDistinctSingles out;
    std::vector<std::int64_t> last(kSingleBetCount, -1);
    int firstBet = -1;
    TArrBinChipF singles;
    out.Read = stream.ForEachChunk([&](const TBinChip* chips, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            singles.clear();
            ExpandChipToArray(chips[i], 0, singles);
            for (const TBinChip& b : singles) {
                const int index = TAChipFunc::ChipToIndex(b);
                if (firstBet < 0) firstBet = index;
                last[static_cast<std::size_t>(index)] = out.Total++;
            }
        }
        return TStatus{};
    });
    if (!out.Read || firstBet < 0) return out;
    std::vector<std::pair<std::int64_t, int>> order;
    for (int index = 0; index < kSingleBetCount; ++index)
        if (last[static_cast<std::size_t>(index)] >= 0 && index != firstBet)
            order.emplace_back(last[static_cast<std::size_t>(index)], index);
    std::sort(order.begin(), order.end());
    out.Chips.reserve(order.size() + 1);
    out.Chips.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(firstBet)));
    for (const auto& [pos, index] : order)
        out.Chips.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(index)));
    return out;
}

} // namespace

// --- shrinks -----------------------------------------------------------------------------------------

bool TChip::ReadOk(const TStatus& read) {
    if (read) return true;
    ShrinkFailed = true;
    Message = OpenFailedText(read.Message());
    return false;
}

bool TChip::Written(const TStatus& write, bool shrink) {
    if (write) return true;
    ShrinkFailed = ShrinkFailed || shrink;
    Message = std::string(kMsgSaveFailed) + " (" + write.Message() + ")";
    return false;
}

std::int64_t TChip::Shrink(int code, TProgress* progress) {
    ShrinkFailed = false;
    ShrinkLowerBound = 0;
    if (code >= 1 && code <= 20) return ResultShrink(code, progress);
    if (code >= 101 && code <= 200) return FreeShrink(code % 100, progress);
    if (code >= 201 && code <= 203) return MinShrink(code - 200, progress);
    return stream_.ChipTotal();
}

namespace {

// A progress that turns cancelled at a deadline (or when the caller's does);
// it shows nothing itself.
class TDeadline final : public TProgress {
public:
    using TClock = std::chrono::steady_clock;
    TDeadline(TClock::time_point deadline, TProgress* outer) : deadline_(deadline), outer_(outer) {}
    void SetMax(std::int64_t) override {}
    void SetInfo(const std::string&) override {}
    void SetPos(std::int64_t pos, bool = false) override { pos_ = pos; }
    std::int64_t GetPos() const override { return pos_; }
    bool Cancelled() const override { return (outer_ && outer_->Cancelled()) || TClock::now() >= deadline_; }
    TClock::duration Left() const { return std::max(TClock::duration::zero(), deadline_ - TClock::now()); }

private:
    TClock::time_point deadline_;
    TProgress* outer_;
    std::int64_t pos_ = 0;
};

} // namespace

std::string TChip::LowerBoundText(std::int64_t kept) const {
    if (ShrinkLowerBound <= 0) return {};
    std::string text =
        "最少注数缩水：" + std::to_string(kept) + " 注（下界 " + std::to_string(ShrinkLowerBound) + " 注）";
    if (ShrinkOutside > 0) text += "，其中 " + std::to_string(ShrinkOutside) + " 注不在过滤后的投注中";
    return text;
}

std::int64_t TChip::MinShrink(int k, TProgress* progress) {
    const auto begin = TDeadline::TClock::now();
    ShrinkLowerBound = 0;
    ShrinkOutside = 0;
    TDistinctSingles distinct = DistinctSinglesOf(stream_);
    if (!ReadOk(distinct.Read)) return stream_.ChipTotal();
    const TArrBinChipF results = std::move(distinct.Chips);
    if (results.empty()) return 0;
    if (progress) {
        progress->SetInfo("正在进行最少注数缩水，请稍等 ...");
        progress->SetPos(0);
    }
    // Candidates: every bet inside the union of the results' codes per position.
    std::string unionText;
    if (!ReadOk(stream_.ResultUnion(unionText))) return stream_.ChipTotal();
    const TBinChip unionChip = TAChipFunc::TextToChip(unionText);
    std::vector<std::uint8_t> allowed(kSingleBetCount, 0);
    for (int i = 0; i < kSingleBetCount; ++i) {
        const TCodeChip codes = TAChipFunc::IndexToCodes(i);
        bool inside = true;
        for (std::size_t p = 0; p < codes.size() && inside; ++p)
            inside = (unionChip[p] >> codes[p]) & 1;
        allowed[static_cast<std::size_t>(i)] = inside;
    }
    std::vector<int> targets;
    targets.reserve(results.size());
    for (const TBinChip& r : results)
        targets.push_back(TAChipFunc::ChipToIndex(r));
    std::vector<std::uint8_t> isTarget(kSingleBetCount, 0);
    for (const int t : targets)
        isTarget[static_cast<std::size_t>(t)] = 1;
    // Within the set, the candidates are the results themselves.
    if (ShrinkWithinSet) allowed = isTarget;
    const auto inside = [&allowed](const std::vector<int>& code) {
        return std::all_of(code.begin(), code.end(),
                           [&allowed](int i) { return allowed[static_cast<std::size_t>(i)] != 0; });
    };
    const TMinShrink search(targets, allowed, k);

    // Start from the smallest of the constructions for the union's whole
    // space (restricted to the results), the greedy covering and the two
    // other shrinks, as far as the budget allows: it covers the whole shrink,
    // not the search alone.
    const auto budget =
        std::chrono::duration_cast<TDeadline::TClock::duration>(std::chrono::duration<double>(ShrinkSeconds));
    // The greedy start may finish a little past the budget rather than fall
    // back to the targets themselves.
    const TDeadline greedyUntil(begin + budget + std::chrono::milliseconds(120), nullptr);
    std::vector<int> start = search.Greedy(&greedyUntil);
    if (std::vector<int> built = search.Restrict(TCoverings::Build(unionChip, k));
        !built.empty() && built.size() < start.size() && inside(built) && search.Covers(built))
        start = std::move(built);
    TDeadline until(begin + budget, progress);
    for (const int code : {k, 100 + k}) {
        if (until.Cancelled()) break;
        TChipStream copy(TBlockFile::InMemory());
        if (!copy.WriteAll(results, static_cast<std::int64_t>(results.size()))) continue;
        TChip other(copy, matrixDir_);
        TArrBinChipF shrunk;
        if (other.Shrink(code, &until) <= 0 || other.ShrinkFailed || !copy.ReadAll(shrunk)) continue;
        std::vector<int> found;
        for (const TBinChip& c : shrunk)
            ForEachExpanded(c, 8, [&](const TBinChip& single) { found.push_back(TAChipFunc::ChipToIndex(single)); });
        if (found.size() < start.size() && inside(found) && search.Covers(found)) start = std::move(found);
    }
    bool cancelled = false;
    // A tenth of what is left (up to a second) goes first to the lower bound
    // the report states: a covering that reaches it needs no more search.
    const double forBound = std::min(1.0, std::chrono::duration<double>(until.Left()).count() / 10);
    ShrinkLowerBound = search.LowerBound(forBound, static_cast<std::int64_t>(start.size()));
    const double left = std::chrono::duration<double>(until.Left()).count();
    const std::vector<int> best = search.Search(start, {k, left, 1, progress, ShrinkLowerBound}, cancelled);
    // A cancelled search changes nothing; a covering that misses a bet is never applied.
    if (cancelled) return -1;
    if (!search.Covers(best)) {
        ShrinkFailed = true;
        Message = kMsgFreeShrinkFailed;
        return static_cast<std::int64_t>(stream_.ChipTotal());
    }
    ShrinkLowerBound = std::min<std::int64_t>(static_cast<std::int64_t>(best.size()), ShrinkLowerBound);
    ShrinkOutside =
        std::count_if(best.begin(), best.end(), [&isTarget](int i) { return !isTarget[static_cast<std::size_t>(i)]; });
    TArrBinChipF chips;
    chips.reserve(best.size());
    for (int i : best)
        chips.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i)));
    TLotFunc::SortChips(chips, false);
    if (!Written(stream_.WriteAll(chips, static_cast<std::int64_t>(chips.size())), true))
        return static_cast<std::int64_t>(stream_.ChipTotal());
    if (progress) progress->SetPos(progress->GetPos(), true);
    return static_cast<std::int64_t>(chips.size());
}

std::int64_t TChip::ResultShrink(int k, TProgress* progress) {
    const TDistinctSingles distinct = DistinctSinglesOf(stream_);
    if (!ReadOk(distinct.Read)) return stream_.ChipTotal();
    const TArrBinChipF& chips = distinct.Chips;
    const std::size_t r = chips.size();
    std::vector<std::uint64_t> packed(r);
    for (std::size_t i = 0; i < r; ++i)
        packed[i] = PackChip(chips[i]);

    enum : std::uint8_t { kActive = 0, kCentre = 1, kRemoved = 2 };
    std::vector<std::uint8_t> state(r, kActive);
    std::vector<std::uint32_t> active;
    active.reserve(r);
    for (std::size_t i = 0; i < r; ++i)
        active.push_back(static_cast<std::uint32_t>(i));

    if (progress) {
        progress->SetInfo("正在处理投注结果，请稍等 ...");
        progress->SetMax(static_cast<std::int64_t>(std::lround(static_cast<double>(distinct.Total) / 3.0)));
        progress->SetPos(0);
    }
    if (r > 0) {
        std::size_t c = 0;
        int T = kPositionCount;
        for (long round = 1; T >= k; ++round) {
            if (progress && round % 200 == 1) {
                progress->SetPos(round);
                if (progress->Cancelled()) return -1; // nothing written yet
            }
            state[c] = kCentre;
            long next = -1;
            std::size_t keep = 0;
            for (std::uint32_t i : active) {
                if (state[i] != kActive) continue;
                int d = PackedMisses(packed[c], packed[i]);
                if (d <= k) {
                    state[i] = kRemoved;
                    continue;
                }
                if (d > T) next = static_cast<long>(i);
                active[keep++] = i;
            }
            active.resize(keep);
            if (next < 0)
                --T;
            else
                c = static_cast<std::size_t>(next);
        }
    }
    TArrBinChipF kept;
    for (std::size_t i = 0; i < r; ++i)
        if (state[i] != kRemoved) kept.push_back(chips[i]);
    if (!Written(stream_.WriteAll(kept, static_cast<std::int64_t>(kept.size())), true))
        return static_cast<std::int64_t>(stream_.ChipTotal());
    if (progress) progress->SetPos(progress->GetPos(), true);
    return static_cast<std::int64_t>(kept.size());
}

std::int64_t TChip::FreeShrink(int k, TProgress* progress) {
    if (progress) {
        progress->SetInfo("正在准备缩水处理 ...");
        progress->SetPos(0);
    }
    TDistinctSingles distinct = DistinctSinglesOf(stream_);
    if (!ReadOk(distinct.Read)) return stream_.ChipTotal();
    const TArrBinChipF results = std::move(distinct.Chips);
    // Candidates: the covering matrix of the union of the results.
    TArrBinChipF candidates;
    if (!results.empty()) {
        TChipStream scratch(TBlockFile::InMemory());
        TChip matrixChip(scratch, matrixDir_);
        if (!ReadOk(stream_.ResultUnion(matrixChip.ChipText))) return stream_.ChipTotal();
        matrixChip.ChipMode = "标准缩水";
        matrixChip.ChipSet = k == 2 ? "中8保6" : k == 3 ? "中8保5" : "中8保7";
        if (matrixChip.Generate() > 0 && scratch.ExpandChips()) {
            if (!ReadOk(scratch.ReadAll(candidates))) return stream_.ChipTotal();
        }
    }

    if (progress) {
        progress->SetInfo("正在进行缩水处理 ...");
        progress->SetMax(static_cast<std::int64_t>(candidates.size()));
        progress->SetPos(0);
    }
    const int limit = k == 1 ? 1 : k;
    std::vector<std::uint64_t> uncovered(results.size());
    for (std::size_t i = 0; i < results.size(); ++i)
        uncovered[i] = PackChip(results[i]);
    TArrBinChipF accepted;
    for (std::size_t w = 0; w < candidates.size() && !uncovered.empty(); ++w) {
        if (progress && w % 200 == 0) {
            progress->SetPos(static_cast<std::int64_t>(w));
            // A partial shrink guarantees nothing: cancelling keeps the results.
            if (progress->Cancelled()) return -1;
        }
        const std::uint64_t cand = PackChip(candidates[w]);
        std::size_t keep = 0;
        for (std::uint64_t bet : uncovered)
            if (PackedMisses(cand, bet) > limit) uncovered[keep++] = bet;
        if (keep < uncovered.size()) accepted.push_back(candidates[w]);
        uncovered.resize(keep);
    }
    if (!uncovered.empty()) {
        ShrinkFailed = true;
        Message = kMsgFreeShrinkFailed;
    }
    if (!Written(stream_.WriteAll(accepted, static_cast<std::int64_t>(accepted.size())), true))
        return static_cast<std::int64_t>(stream_.ChipTotal());
    if (progress) progress->SetPos(static_cast<std::int64_t>(candidates.size()), true);
    return static_cast<std::int64_t>(accepted.size());
}

} // namespace qdg
