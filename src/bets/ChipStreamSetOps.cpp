#include "bets/ChipStream.h"

#include "bets/CombineIndex.h"
#include "core/AChipFunc.h"
#include "core/ChipExpand.h"
#include "core/Hash.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>

// The operations on the whole set of records: shuffling, sorting, expanding
// compound records into single bets and combining single bets back.
namespace qdg {

TStatus TChipStream::RandomOrder() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return RandomOrder(rng);
}

TStatus TChipStream::RandomOrder(std::mt19937_64& rng) {
    TArrBinChipF all;
    if (TStatus st = ReadAll(all); !st) return st;
    if (!all.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
        for (std::size_t i = 0; i < all.size(); ++i)
            std::swap(all[i], all[pick(rng)]);
    }
    return WriteAll(all, -1);
}

TStatus TChipStream::SortChips(int code, TProgress* progress, const TSortKeyFn* oddsKey) {
    TArrBinChipF all;
    if (code == 1) {
        if (TStatus st = ReadAll(all); !st) return st;
        std::sort(all.begin(), all.end());
        return WriteAll(all, -1);
    }
    int k = code % 20;
    bool oddsSort = k >= 3 && k <= 12;
    if (oddsSort) {
        if (TStatus st = ExpandChips(progress); !st) return st;
        if (!oddsKey || !*oddsKey) return TStatus::Error("对不起，没有当前期的赔率，无法按赔率排序！");
    }
    if (progress) {
        progress->SetInfo("正在进行投注结果排序，请稍等 ...");
        progress->SetMax(header_.RecCount);
        progress->SetPos(0);
    }
    if (TStatus st = ReadAll(all); !st) return st;
    std::vector<std::pair<std::int64_t, TBinChip>> keyed(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        keyed[i] = {oddsSort ? (*oddsKey)(all[i]) : std::int64_t{TAChipFunc::ChipCount(all[i])} * 10000, all[i]};
    bool ascending = k % 2 == 1;
    // Stable, so that equal keys keep their order and a sort is repeatable.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = keyed[i].second;
    if (TStatus st = WriteAll(all, -1); !st) return st;
    if (progress) progress->SetPos(header_.RecCount, true);
    return {};
}

// --- compound records -----------------------------------------------------------------------

TStatus TChipStream::ExpandChips(TProgress* progress) {
    if (header_.FsCount == 0) return {};
    // Refused up front when the single bets would not fit the header's count.
    std::int64_t total = 0;
    if (TStatus st = ForEachChunk([&total](const TBinChip* chips, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i)
                total += TAChipFunc::ChipCount(chips[i]);
            return TStatus{};
        });
        !st || total > INT32_MAX)
        return st ? TStatus::Error(kTooManyBets) : st;
    // The singles go to a scratch file first and replace the records only
    // when complete: memory stays at two buffers (about 0.6 MB) whatever the
    // size, and a cancel leaves the stream as it was.
    TStatus st;
    std::unique_ptr<TBlockFile> scratch = TBlockFile::Scratch(st);
    if (!scratch) scratch = TBlockFile::InMemory();
    if (progress) {
        progress->SetInfo("正在进行复式分解，请稍等 ...");
        progress->SetMax(header_.RecCount);
        progress->SetPos(0);
    }
    constexpr std::size_t kSpill = 8192;
    std::vector<TBinChip> out;
    out.reserve(kSpill + kSingleBetCount);
    std::int64_t read = 0, written = 0;
    auto spill = [&]() -> TStatus {
        TStatus w = scratch->WriteAt(written * static_cast<std::int64_t>(stream::kRecordSize), out.data(),
                                     out.size() * stream::kRecordSize);
        written += static_cast<std::int64_t>(out.size());
        out.clear();
        return w;
    };
    const TStatus expanded = ForEachChunk([&](const TBinChip* chips, std::size_t n) -> TStatus {
        for (std::size_t i = 0; i < n; ++i) {
            if (progress) {
                progress->SetPos(++read);
                if (progress->Cancelled()) return TStatus::Cancelled("cancelled");
            }
            ForEachExpanded(chips[i], 0, [&out](const TBinChip& single) { out.push_back(single); });
            if (out.size() >= kSpill)
                if (TStatus w = spill(); !w) return w;
        }
        return {};
    });
    if (TStatus w = expanded ? spill() : expanded; !w) return w;
    // Copy back over the records: every one a single bet now.
    stream::THeader singles = header_;
    singles.FsCount = 0;
    singles.ChipTotal = static_cast<std::int32_t>(written);
    if (TStatus r = RestoreFrom(singles, *scratch); !r) return r;
    if (progress) progress->SetPos(header_.RecCount, true);
    return {};
}

TStatus TChipStream::CombineChips(TProgress* progress) {
    if (header_.RecCount <= 1) return {};
    if (progress) {
        progress->SetInfo("正在准备合成复式，请稍等 ...");
        progress->SetMax(10);
        progress->SetPos(0);
    }
    TArrBinChipF chips;
    if (TStatus st = ReadAll(chips); !st) return st;
    const std::int64_t n = static_cast<std::int64_t>(chips.size());
    if (progress) {
        progress->SetInfo("正在将投注结果合成复式，请稍等 ...");
        progress->SetMax(n * kPositionCount);
    }
    std::vector<std::uint8_t> saved(chips.size());
    TCombineIndex index;
    for (int p = 0; p < kPositionCount; ++p) {
        const std::size_t pos = static_cast<std::size_t>(p);
        for (std::size_t i = 0; i < chips.size(); ++i) {
            saved[i] = chips[i][pos];
            chips[i][pos] = kAllCodesMask;
        }
        // Records only move into the index being examined, and every record
        // below it is still where it started; so "an equal record below" is
        // "the first occurrence of this record lies below", which the index answers.
        index.Build(chips);
        std::int64_t a = static_cast<std::int64_t>(chips.size());
        for (std::int64_t cur = a - 1; cur >= 1; --cur) {
            if (progress && cur % 500 == 0) {
                progress->SetPos((p + 1) * n - cur);
                if (progress->Cancelled()) return TStatus::Cancelled("cancelled");
            }
            const std::size_t c = static_cast<std::size_t>(cur);
            std::int64_t firstEqual = index.FirstOf(chips[c]);
            if (firstEqual >= cur) continue;
            // Merge into the first occurrence: intermediate merges end there too.
            saved[static_cast<std::size_t>(firstEqual)] |= saved[c];
            chips[c] = chips[static_cast<std::size_t>(a - 1)];
            saved[c] = saved[static_cast<std::size_t>(a - 1)];
            --a;
        }
        chips.resize(static_cast<std::size_t>(a));
        saved.resize(static_cast<std::size_t>(a));
        for (std::size_t i = 0; i < chips.size(); ++i)
            chips[i][pos] = saved[i];
    }
    std::int32_t total = header_.ChipTotal;
    header_.FsCount = total - static_cast<std::int32_t>(chips.size());
    if (TStatus st = Rewrite(chips); !st) return st;
    if (progress) progress->SetPos(n * kPositionCount, true);
    return {};
}

TStatus TChipStream::Fingerprint(std::uint64_t& out) {
    // FNV-1a over the header's counts and every record byte.
    // Its own starting value since the first version: stored fingerprints must still match.
    std::uint64_t h = 1469598103934665603ULL;
    auto add = [&h](const void* data, std::size_t n) { FnvAdd(h, data, n); };
    const std::int32_t counts[3] = {header_.ChipTotal, header_.RecCount, header_.FsCount};
    add(counts, sizeof counts);
    TStatus st = ForEachChunk([&add](const TBinChip* chips, std::size_t n) {
        add(chips, n * sizeof(TBinChip));
        return TStatus{};
    });
    out = h;
    return st;
}

TStatus TChipStream::ResultUnion(std::string& out) {
    out.clear();
    TBinChip acc{};
    TBinChip block[1024];
    for (std::int64_t first = 0; first < header_.RecCount; first += 1024) {
        std::int64_t got = 0;
        if (TStatus st = ReadRange(first, 1024, block, got); !st) return st;
        for (std::int64_t i = 0; i < got; ++i)
            acc = TAChipFunc::ChipOr(acc, block[i]);
    }
    if (header_.RecCount > 0) out = TAChipFunc::ChipToCommaText(acc);
    return {};
}

} // namespace qdg
