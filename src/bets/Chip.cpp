/*
 * Reads and saves a project's "投注" settings, checks them, and turns the compound bet text into
 * records on the chip stream by ChipMode. Generate clears the stream and hands off to one
 * generator, which appends records and returns the count of single bets. Generate then flushes,
 * stores the total and the compound-record count, and writes the header; on any failure it clears
 * the stream. Most generators go through PickEnumerate, which builds each bet by taking every
 * position's codes from one of two chips. GenMatrix instead reads covering-matrix rows keyed by
 * the shape of the compound.
 */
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
    // Splits at the first '-' after trimming. Both numbers are clamped to 0..kPositionCount, but
    // lo > hi is not rejected. Example: " 3 - 5 " gives 3 and 5.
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
    // The text before the colon: GenDanTuo turns it into position flags, while GenOverlay reads it
    // as four flags per position.
    std::string Flags;
    int Lo = 0, Hi = 0;
};

// The loop runs while start <= size, so a trailing ';' produces an empty final piece, which is
// skipped. Any group without a colon or valid range fails the whole text. Example:
// "YYn:1-2;;nY:0-1;" gives two groups.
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

// Exact string comparison against each listed mode.
bool IsOneOf(const std::string& mode, std::initializer_list<const char*> modes) {
    for (const char* m : modes)
        if (mode == m) return true;
    return false;
}

} // namespace

TChip::TChip(TChipStream& stream, std::string matrixDir) : stream_(stream), matrixDir_(std::move(matrixDir)) {
    // Ensures a trailing '/', so file names can be appended; an empty folder stays empty.
    if (!matrixDir_.empty() && matrixDir_.back() != '/') matrixDir_ += '/';
    InitFields();
}

// Resets only the working fields; Issue, ChipText, SelectMode and PosSelect keep their values.
void TChip::InitFields() {
    Message.clear();
    ChipMode.clear();
    ChipSet.clear();
    BankerFlags = "nnnnnnnnnnnnnn";
    ShrinkFailed = false;
}

void TChip::LoadSection(TSettingsBase& project) {
    // Falls back to the "足彩期号" key when "彩票期号" is empty. SaveSection writes only "彩票期号".
    Issue = Trim(project.ReadString(kChipSection, "彩票期号", ""));
    if (Issue.empty()) Issue = Trim(project.ReadString(kChipSection, "足彩期号", ""));
    SelectMode = project.ReadInteger(kChipSection, "选号方式", 0);
    ChipText = project.ReadString(kChipSection, "投注复式", "");
    ChipMode = project.ReadString(kChipSection, "投注方式", "");
    ChipSet = project.ReadString(kChipSection, "投注设置", "");
    PosSelect = project.ReadString(kChipSection, "场次选择", "");
}

TStatus TChip::SaveSection(TSettingsBase& project) const {
    // All six writes run while the initializer list is built, before any status is checked; the
    // first failure is returned.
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
    // A '#' in the compound text marks a position without codes.
    if (ChipText.find('#') != std::string::npos) {
        Message = kMsgIncompleteCompound;
        return false;
    }
    // These modes read their parameters from ChipSet, so an empty ChipSet cannot work.
    if (IsOneOf(ChipMode, {"分组叠加", "分组胆拖", "冷号注水", "标准注水", "设胆全排", "加胆缩水"}) &&
        Trim(ChipSet).empty()) {
        Message = kMsgBadSettings;
        return false;
    }
    if (ChipMode == "冷号注水") {
        // The cold codes are the part of ChipSet before ':' (all of it when there is no colon). A
        // non-zero union of the AND means some cold code is also bet.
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

// Splits "matrix:flags" and leaves only the matrix name in ChipSet. A second call without
// reloading ChipSet finds no colon and fails.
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
    // Preset so that a generator returning 0, or failing without its own text, still leaves a
    // message.
    Message = kMsgGenerateFailed;
    if (Trim(ChipText).empty()) {
        Message = kMsgBadCompound;
        return -1;
    }
    PrepareTexts();
    if (!PrepareBanker()) return -1;

    // The stream must be empty before any generator appends to it.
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
    // The single-bet total is stored narrowed to 32 bits.
    if (st) {
        stream_.SetChipTotal(static_cast<std::int32_t>(n));
        st = stream_.Recount();
    }
    if (st) {
        // FsCount is 0 when every record is one single bet, and the record count otherwise.
        // Example: 3 records holding 2, 4 and 1 singles give total 7 and FsCount 3; 7 single
        // records give 0.
        stream_.SetFsCount(stream_.RecCount() == stream_.ChipTotal() ? 0 : stream_.RecCount());
        st = stream_.WriteHeader();
    }
    // When n < 0, Written is skipped, so Message keeps the generator's text.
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
    // (1 << lo) - 1 is the smallest mask with lo bits set, so masks below it are skipped. Example:
    // lo = 2 starts at 3.
    const unsigned start = lo > 0 ? (1u << lo) - 1 : 0;
    // Bit p of m takes a[p]; a clear bit takes b[p]. The popcount limits how many positions take
    // a. Bets with any empty position are dropped. Example: lo = hi = 1 tries masks 1, 2, 4 … 128.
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
    // Any number of positions may take the first codes; the others take the remaining codes.
    return PickEnumerate(TAChipFunc::CommaTextToChip(TAChipFunc::FirstCodesText(ChipText)),
                         TAChipFunc::CommaTextToChip(TAChipFunc::OtherCodesText(ChipText)), 0, kPositionCount);
}

std::int64_t TChip::GenDanTuo() {
    TBinChip first = TAChipFunc::CommaTextToChip(TAChipFunc::FirstCodesText(ChipText));
    TBinChip other = TAChipFunc::CommaTextToChip(TAChipFunc::OtherCodesText(ChipText));
    // "普通胆拖" reads one range from ChipSet. "分组胆拖" reads groups, each limiting how many of its
    // flagged positions take the first codes.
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
    // A lambda with no capture converts to TGroupTest; the group list arrives through ctx.
    // Example: a group selecting positions 0-2 with range 1-2 accepts mask 0b100001 (one selected
    // bit).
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
    // The setting is "banker codes:lo-hi". Between lo and hi positions take the banker codes; the
    // rest take the compound codes minus the banker.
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
    // The first two characters of the setting choose the codes. At most kPositionCount - 1
    // positions take the codes outside them, and the rest take the codes inside.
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
    // The return value counts kept single bets, one per record.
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
    // The setting is "cold codes:lo-hi", and the range counts cold positions. Example: 1-2 means
    // the compound is used on kPositionCount - 2 to kPositionCount - 1 positions.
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
        // Flags hold four characters per position. A 'Y' at 4p+k keeps the k-th code of position
        // p's text, and a position with nothing kept becomes '#'. Example: "YnnnYY" keeps the
        // first code of position 0 and the first two of position 1.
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
    // Each single bet of the compound is kept only if its hits on every group's chip fall in that
    // group's range.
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
    // Banker positions and single codes make one group. Two or three codes make one group per
    // code. More than three codes make three groups of round(n/3), round(n/3) and the rest.
    // Example: 5 codes give 2+2+1, 4 codes 1+1+2, 7 codes 2+2+3.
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
    // The key 2^twos × 3^threes names the compound's shape in the library. Example: two
    // three-group positions and one two-group position give key 18.
    std::int64_t key = 1;
    for (int i = 0; i < twos; ++i)
        key *= 2;
    for (int i = 0; i < threes; ++i)
        key *= 3;
    // Ordinals: three-group positions first, then two-group, then the rest.
    std::array<int, kPositionCount> ordinal{};
    // Ordinals start at 1; three-group positions are numbered first, then two-group, then the
    // rest.
    int next = 1;
    for (std::size_t size : {3u, 2u, 1u})
        for (std::size_t p = 0; p < kPositionCount; ++p)
            if (groups[p].size() == size) ordinal[p] = next++;

    std::string bytes;
    // After PrepareBanker, ChipSet holds only the matrix name, which picks the library file.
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
                // Each grouped position has a 2-bit field at bit 2 × (ordinal - 1). Values 1 up to
                // the group count pick that group, and 0 or larger values mark the row invalid.
                // Example: ordinal 3 with bits 4-5 equal to 2 picks the second group.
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

} // namespace qdg
