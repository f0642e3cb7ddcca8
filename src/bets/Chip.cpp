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

// "min-max" with both numbers in 0..8.
bool ParseRange(std::string_view text, int& lo, int& hi) {
    text = TrimView(text);
    std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return false;
    std::string_view a = TrimView(text.substr(0, dash)), b = TrimView(text.substr(dash + 1));
    if (!TryParseInt(a, lo) || !TryParseInt(b, hi)) return false;
    lo = std::clamp(lo, 0, kPositionCount);
    hi = std::clamp(hi, 0, kPositionCount);
    return true;
}

// Groups "flags:min-max" separated by ";"; empty groups are skipped.
struct TGroup {
    std::string Flags;
    int Lo = 0, Hi = 0;
};

bool ParseGroups(std::string_view text, std::vector<TGroup>& groups) {
    groups.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t semi = text.find(';', start);
        std::string_view g = TrimView(text.substr(start, semi == std::string_view::npos ? semi : semi - start));
        if (!g.empty()) {
            std::size_t colon = g.find(':');
            TGroup group;
            if (colon == std::string_view::npos || !ParseRange(g.substr(colon + 1), group.Lo, group.Hi)) return false;
            group.Flags = std::string(g.substr(0, colon));
            groups.push_back(std::move(group));
        }
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return !groups.empty();
}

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

bool IsOneOf(const std::string& mode, std::initializer_list<const char*> modes) {
    for (const char* m : modes)
        if (mode == m) return true;
    return false;
}

} // namespace

TChip::TChip(TChipStream& stream, std::string matrixDir) : stream_(stream), matrixDir_(std::move(matrixDir)) {
    if (!matrixDir_.empty() && matrixDir_.back() != '/') matrixDir_ += '/';
    InitFields();
}

void TChip::InitFields() {
    Message.clear();
    ChipMode.clear();
    ChipSet.clear();
    BankerFlags = "nnnnnnnnnnnnnn";
    ShrinkFailed = false;
}

void TChip::LoadSection(TSettingsBase& project) {
    Issue = Trim(project.ReadString(kChipSection, "彩票期号", ""));
    if (Issue.empty()) Issue = Trim(project.ReadString(kChipSection, "足彩期号", ""));
    SelectMode = project.ReadInteger(kChipSection, "选号方式", 0);
    ChipText = project.ReadString(kChipSection, "投注复式", "");
    ChipMode = project.ReadString(kChipSection, "投注方式", "");
    ChipSet = project.ReadString(kChipSection, "投注设置", "");
    PosSelect = project.ReadString(kChipSection, "场次选择", "");
}

TStatus TChip::SaveSection(TSettingsBase& project) const {
    for (TStatus st : {project.WriteString(kChipSection, "彩票期号", Issue),
                       project.WriteInteger(kChipSection, "选号方式", SelectMode),
                       project.WriteString(kChipSection, "投注复式", ChipText),
                       project.WriteString(kChipSection, "投注方式", ChipMode),
                       project.WriteString(kChipSection, "投注设置", ChipSet),
                       project.WriteString(kChipSection, "场次选择", PosSelect)})
        if (!st) return st;
    return {};
}

bool TChip::CheckSettings() {
    if (ChipText.find('#') != std::string::npos) {
        Message = kMsgIncompleteCompound;
        return false;
    }
    if (IsOneOf(ChipMode, {"分组叠加", "分组胆拖", "冷号注水", "标准注水", "设胆全排", "加胆缩水"}) &&
        Trim(ChipSet).empty()) {
        Message = kMsgBadSettings;
        return false;
    }
    if (ChipMode == "冷号注水") {
        std::string cold = ChipSet.substr(0, ChipSet.find(':'));
        TBinChip shared = TAChipFunc::ChipAnd(TAChipFunc::TextToChip(ChipText), TAChipFunc::TextToChip(cold));
        if (TAChipFunc::ChipUnionMask(shared) != 0) {
            Message = "对不起，所选冷号不能包含投注复式中的投注结果！\r\n\r\n投注复式: " + ChipText + "\r\n" +
                      "冷号复式: " + cold;
            return false;
        }
    }
    return true;
}

bool TChip::PrepareBanker() {
    if (ChipMode != "加胆缩水") return true;
    std::size_t colon = ChipSet.find(':');
    if (colon == std::string::npos) return false;
    BankerFlags = ChipSet.substr(colon + 1);
    ChipSet.resize(colon);
    return true;
}

void TChip::PrepareTexts() {
    PosTexts = TAChipFunc::TextToStrArray(ChipText);
    SlotCount = kPositionCount; // PositionCount + ExtraPositions of this game
}

std::int64_t TChip::Generate(TProgress* /*progress*/) {
    Message = kMsgGenerateFailed;
    if (Trim(ChipText).empty()) {
        Message = kMsgBadCompound;
        return -1;
    }
    PrepareTexts();
    if (!PrepareBanker()) return -1;

    if (!Written(stream_.Clear(), false)) return -1;
    std::int64_t n;
    const std::string& m = ChipMode;
    if (m == "全排列")
        n = GenFullSplit();
    else if (IsOneOf(m, {"普通胆拖", "分组胆拖"}))
        n = GenDanTuo();
    else if (m == "复式胆拖")
        n = GenFsDanTuo();
    else if (IsOneOf(m, {"标准缩水", "加胆缩水", "复式缩水"}))
        n = GenMatrix();
    else if (m == "设胆全排")
        n = GenDanFullSplit();
    else if (m == "全排转换")
        n = GenConvert();
    else if (IsOneOf(m, {"标准注水", "冷号注水"}))
        n = GenImmit();
    else if (IsOneOf(m, {"分组叠加", "标准叠加", "尾号叠加"}))
        n = GenOverlay();
    else
        n = -1;
    // A failed generation, or a full disk, leaves an empty stream rather than a short one.
    TStatus st = n < 0 ? TStatus::Error(Message) : stream_.Flush();
    if (st) {
        stream_.SetChipTotal(static_cast<std::int32_t>(n));
        st = stream_.Recount();
    }
    if (st) {
        stream_.SetFsCount(stream_.RecCount() == stream_.ChipTotal() ? 0 : stream_.RecCount());
        st = stream_.WriteHeader();
    }
    if (n < 0 || !Written(st, false)) {
        (void)stream_.Clear(); // the failure already said is the one to show
        return -1;
    }
    return stream_.ChipTotal();
}

// --- pick generators ------------------------------------------------------------------

std::int64_t TChip::PickEnumerate(const TBinChip& a, const TBinChip& b, int lo, int hi, TGroupTest test,
                                  const void* ctx) {
    std::int64_t total = 0;
    const unsigned start = lo > 0 ? (1u << lo) - 1 : 0;
    for (unsigned m = start; m < 256; ++m) {
        int bits = __builtin_popcount(m);
        if (bits < lo || bits > hi) continue;
        if (test && !test(m, ctx)) continue;
        TBinChip bet;
        bool empty = false;
        for (std::size_t p = 0; p < bet.size(); ++p) {
            bet[p] = ((m >> p) & 1) ? a[p] : b[p];
            empty = empty || bet[p] == 0;
        }
        if (empty) continue;
        stream_.AppendRecord(bet);
        total += TAChipFunc::ChipCount(bet);
    }
    return total;
}

std::int64_t TChip::GenFullSplit() {
    return PickEnumerate(TAChipFunc::CommaTextToChip(TAChipFunc::FirstCodesText(ChipText)),
                         TAChipFunc::CommaTextToChip(TAChipFunc::OtherCodesText(ChipText)), 0, kPositionCount);
}

std::int64_t TChip::GenDanTuo() {
    TBinChip first = TAChipFunc::CommaTextToChip(TAChipFunc::FirstCodesText(ChipText));
    TBinChip other = TAChipFunc::CommaTextToChip(TAChipFunc::OtherCodesText(ChipText));
    if (ChipMode == "普通胆拖") {
        int lo, hi;
        if (!ParseRange(ChipSet, lo, hi)) {
            Message = kMsgBadSettings;
            return -1;
        }
        return PickEnumerate(first, other, lo, hi);
    }
    std::vector<TGroup> groups;
    if (!ParseGroups(ChipSet, groups)) {
        Message = kMsgBadSettings;
        return -1;
    }
    std::vector<std::pair<unsigned, std::pair<int, int>>> tests;
    for (const TGroup& g : groups) {
        TSelection flags{};
        TLotFunc::FlagsFromText(g.Flags, flags);
        unsigned sel = 0;
        for (std::size_t p = 0; p < flags.size(); ++p)
            sel |= flags[p] ? 1u << p : 0u;
        tests.push_back({sel, {g.Lo, g.Hi}});
    }
    auto test = [](unsigned m, const void* ctx) {
        for (const auto& [sel, range] : *static_cast<const decltype(tests)*>(ctx)) {
            int n = __builtin_popcount(m & sel);
            if (n < range.first || n > range.second) return false;
        }
        return true;
    };
    return PickEnumerate(first, other, 0, kPositionCount, test, &tests);
}

std::int64_t TChip::GenFsDanTuo() {
    std::size_t colon = ChipSet.find(':');
    int lo, hi;
    if (colon == std::string::npos || !ParseRange(ChipSet.substr(colon + 1), lo, hi)) {
        Message = kMsgBadSettings;
        return -1;
    }
    TBinChip banker = TAChipFunc::TextToChip(ChipSet.substr(0, colon));
    TBinChip compound = TAChipFunc::TextToChip(ChipText);
    return PickEnumerate(banker, TAChipFunc::ChipAndNot(compound, banker), lo, hi);
}

std::int64_t TChip::GenDanFullSplit() {
    std::string set = Trim(ChipSet);
    if (set.size() < 2) {
        Message = kMsgBadSettings;
        return -1;
    }
    TBinChip uniform = TAChipFunc::UniformChip(set.substr(0, 2));
    TBinChip compound = TAChipFunc::TextToChip(ChipText);
    std::int64_t n = PickEnumerate(TAChipFunc::ChipAndNot(compound, uniform), TAChipFunc::ChipAnd(compound, uniform), 0,
                                   kPositionCount - 1);
    if (set.size() <= 2) return n;
    // Keep only the single bets that use every digit of the setting.
    if (!Written(stream_.Flush(), false)) return -1;
    stream_.SetChipTotal(static_cast<std::int32_t>(n));
    stream_.SetFsCount(1);
    TArrBinChipF singles;
    TStatus st = stream_.ExpandChips();
    if (st) st = stream_.ReadAll(singles);
    if (!st) {
        Message = st.Message();
        return -1;
    }
    const std::uint8_t need = TAChipFunc::DigitsToMask(set);
    TArrBinChipF kept;
    for (const TBinChip& single : singles)
        if ((TAChipFunc::ChipUnionMask(single) & need) == need) kept.push_back(single);
    if (!Written(stream_.WriteAll(kept, static_cast<std::int64_t>(kept.size())), false)) return -1;
    return static_cast<std::int64_t>(kept.size());
}

std::int64_t TChip::GenImmit() {
    TBinChip compound = TAChipFunc::TextToChip(ChipText);
    int lo, hi;
    if (ChipMode == "标准注水") {
        if (!ParseRange(ChipSet, lo, hi)) {
            Message = kMsgBadSettings;
            return -1;
        }
        TBinChip complement;
        for (std::size_t p = 0; p < complement.size(); ++p)
            complement[p] = static_cast<std::uint8_t>(compound[p] ^ kAllCodesMask);
        return PickEnumerate(compound, complement, lo, hi);
    }
    std::size_t colon = ChipSet.find(':');
    if (colon == std::string::npos || !ParseRange(ChipSet.substr(colon + 1), lo, hi)) {
        Message = kMsgBadSettings;
        return -1;
    }
    TBinChip cold = TAChipFunc::TextToChip(ChipSet.substr(0, colon));
    return PickEnumerate(compound, cold, kPositionCount - hi, kPositionCount - lo);
}

std::int64_t TChip::GenOverlay() {
    std::vector<TGroup> groups;
    if (!ParseGroups(ChipSet, groups)) {
        Message = kMsgBadSettings;
        return -1;
    }
    std::vector<TBinChip> groupBets;
    for (const TGroup& g : groups) {
        std::string comma;
        for (std::size_t p = 0; p < kPositionCount; ++p) {
            std::string codes;
            const std::string field = p < PosTexts.size() ? PosTexts[p] : std::string();
            for (std::size_t k = 0; k < 4 && k < field.size(); ++k)
                if (4 * p + k < g.Flags.size() && g.Flags[4 * p + k] == 'Y') codes += field[k];
            if (p) comma += ',';
            comma += codes.empty() ? "#" : codes;
        }
        groupBets.push_back(TAChipFunc::CommaTextToChip(comma));
    }
    std::vector<std::string> singles;
    ExpandFsTexts(TAChipFunc::CommaToFsText(ChipText), singles, nullptr);
    std::int64_t n = 0;
    for (const std::string& text : singles) {
        TBinChip bet = TAChipFunc::FsTextToChip(text);
        bool keep = true;
        for (std::size_t g = 0; g < groups.size() && keep; ++g) {
            int hits = TLotFunc::HitCount(bet, groupBets[g]);
            keep = hits >= groups[g].Lo && hits <= groups[g].Hi;
        }
        if (!keep) continue;
        stream_.AppendRecord(bet);
        n += TAChipFunc::ChipCount(bet);
    }
    return n;
}

// --- covering matrix -----------------------------------------------------------------------------

std::int64_t TChip::GenMatrix() {
    TBinChip compound = TAChipFunc::TextToChip(ChipText);
    if (TAChipFunc::ChipCount(compound) < 1 || PosTexts.size() != kPositionCount) {
        Message = kMsgMatrixCompound;
        return -1;
    }
    // Split every position into groups of codes.
    std::array<std::vector<std::string>, kPositionCount> groups;
    int twos = 0, threes = 0;
    for (std::size_t p = 0; p < kPositionCount; ++p) {
        std::string codes = TAChipFunc::CodesOfMask(compound[p]);
        bool banker = p < BankerFlags.size() && BankerFlags[p] == 'Y';
        if (banker || codes.size() == 1) {
            groups[p] = {codes};
        } else if (codes.size() > 3) {
            std::size_t third = static_cast<std::size_t>(std::lround(static_cast<double>(codes.size()) / 3.0));
            groups[p] = {codes.substr(0, third), codes.substr(third, third), codes.substr(2 * third)};
        } else {
            for (char c : codes)
                groups[p].push_back(std::string(1, c));
        }
        twos += groups[p].size() == 2;
        threes += groups[p].size() == 3;
    }
    std::int64_t key = 1;
    for (int i = 0; i < twos; ++i)
        key *= 2;
    for (int i = 0; i < threes; ++i)
        key *= 3;
    // Ordinals: three-group positions first, then two-group, then the rest.
    std::array<int, kPositionCount> ordinal{};
    int next = 1;
    for (std::size_t size : {3u, 2u, 1u})
        for (std::size_t p = 0; p < kPositionCount; ++p)
            if (groups[p].size() == size) ordinal[p] = next++;

    std::string bytes;
    TStatus st = TFileSystem::Real().ReadAll(matrixDir_ + matrix::FileForName(ChipSet), bytes);
    if (!st) {
        Message = kMsgMatrixMissing;
        return -1;
    }
    std::vector<std::uint32_t> rows;
    if (!matrix::FindRows(bytes, static_cast<std::int32_t>(key), rows)) {
        Message = kMsgMatrixNoKey;
        return -1;
    }
    std::int64_t n = 0;
    for (std::uint32_t row : rows) {
        std::string comma;
        bool valid = true;
        for (std::size_t p = 0; p < kPositionCount; ++p) {
            std::size_t pick = 0;
            if (groups[p].size() > 1) {
                unsigned field = (row >> (2 * (ordinal[p] - 1))) & 3u;
                valid = valid && field >= 1 && field <= groups[p].size();
                pick = field >= 1 ? field - 1 : 0;
            }
            if (p) comma += ',';
            comma += valid ? groups[p][pick] : "#";
        }
        if (!valid) continue; // a damaged row names a group that does not exist
        TBinChip bet = TAChipFunc::CommaTextToChip(comma);
        stream_.AppendRecord(bet);
        n += TAChipFunc::ChipCount(bet);
    }
    return n;
}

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
