/*
 * Shared machinery of every filter kind. Prepare resets the tolerance fields and runs
 * ParseTolerance, then ParseConditions. For a single bet, the counts from Evaluate pass through
 * Stage to become a result. For a block of bet indices, CountBlock and EvaluateBlock produce the
 * counts and StageTolerance applies the same rules in a form that vectorises. ExplainJudge mirrors
 * Stage line by line for one bet; the rest converts settings text between its forms, parses
 * tolerance lines and rewrites condition ranges for the batch assistant.
 */
#include "filters/Filter.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/LotFunc.h"
#include "filters/Simd.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

namespace qdg {

namespace {

std::string ToleranceLine(const char* label, std::int32_t lo, std::int32_t hi) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d-%d", label, lo, hi);
    return buf;
}

// One tolerance stage of the explanation: inside the range passes, a count of 0
// outside it fails with a line saying why, a larger count stays.
std::int32_t ExplainStage(std::int32_t errors, bool on, std::int32_t lo, std::int32_t hi, const char* label,
                          TDebugResult& out) {
    if (!on) return errors;
    // The same rule as Stage, shown with range 1-2: a count of 2 passes as 0, a count of 0 becomes
    // 1 with a line naming the range, and 3 stays 3 with the kind's own lines as the reason.
    if (errors >= lo && errors <= hi) return 0;
    if (errors == 0) {
        out.Items.push_back({ToleranceLine(label, lo, hi), "0", 1});
        return 1;
    }
    return errors;
}

} // namespace

TFilter::TFilter() = default;

void TFilter::Evaluate(const TCurBet&, int& base, int& super) const {
    base = super = 0;
}

void TFilter::Explain(const TCurBet&, bool, TDebugResult& out) const {
    out.Items.clear();
    out.Note.clear();
    out.FilterName = Name;
    out.BaseErrors = out.SuperErrors = out.Outcome = 0;
}

int TFilter::AutoSetRanges(std::vector<std::string>&, const TBatFltSet&) {
    return 0;
}

TNeededIndices TNeededIndices::All() {
    // An empty walk and a mask that is already full, so Mark never runs: operator[] marks only
    // when the mask is empty.
    TNeededIndices all(TWalk{});
    all.mask_.assign(kSingleBetCount, 1);
    return all;
}

void TNeededIndices::Mark() const {
    // Assigned before the walk, so even without a walk or records the mask is no longer empty and
    // marking happens once.
    mask_.assign(kSingleBetCount, 0);
    if (!walk_) return;
    std::array<std::uint32_t, 4096> indices;
    walk_([this, &indices](const TBinChip* records, std::size_t size) {
        // Records are converted 4096 at a time into the stack buffer; empty or multi-code records
        // come back as kNotSingle and mark nothing.
        for (std::size_t first = 0; first < size; first += indices.size()) {
            const std::size_t count = std::min(indices.size(), size - first);
            SingleBetIndices(records + first, count, indices.data());
            for (std::size_t i = 0; i < count; ++i)
                if (indices[i] != kNotSingle) mask_[indices[i]] = 1;
        }
    });
}

void TFilter::EvaluateBlock(TIndexMask needed, int first, TCountBlock base, TCountBlock super) const {
    TCurBet bet;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        const int index = first + static_cast<int>(i);
        // A skipped entry keeps whatever its column held; CountBlock zeroed the columns
        // beforehand.
        if (!needed[static_cast<std::size_t>(index)]) continue;
        bet.SetIndex(index);
        Evaluate(bet, base[i], super[i]);
    }
}

bool TFilter::CountBlock(TIndexMask needed, int first, TCountBlock base, TCountBlock super) const {
    std::fill(base.begin(), base.end(), 0);
    // The super column is read only when the counts are staged.
    if (TolOn || SupTolOn) std::fill(super.begin(), super.end(), 0);
    EvaluateBlock(needed, first, base, super);
    // True exactly when no tolerance line is on, so the counts need only the clamp.
    return !TolOn && !SupTolOn;
}

bool TFilter::StageBlock(TCountBlock base, TCountBlock super) const {
    return StageTolerance(base.data(), super.data());
}

void TFilter::JudgeBlock(TIndexMask needed, int first, TCountBlock result, TCountBlock scratch) const {
    if (!CountBlock(needed, first, result, scratch)) {
        (void)StageBlock(result, scratch);
        return;
    }
    if (ClampToOne)
        for (std::int32_t& r : result)
            r = r > 1 ? 1 : r;
}

// Stage() over a block, written without branches so that it vectorises. True
// when every result lies in 0 .. kBlockResultMax.
QDG_WIDE_LOOP bool TFilter::StageTolerance(std::int32_t* __restrict r, const std::int32_t* __restrict sup) const {
    const bool tolOn = TolOn, supOn = SupTolOn, clamp = ClampToOne;
    const std::int32_t tolMin = TolMin, tolMax = TolMax, supMin = SupTolMin, supMax = SupTolMax;
    std::uint32_t outside = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        std::int32_t b = r[i];
        const bool bIn = b >= tolMin && b <= tolMax;
        b = tolOn ? (bIn ? 0 : (b == 0 ? 1 : b)) : b;
        std::int32_t s = sup[i];
        const bool sIn = s >= supMin && s <= supMax;
        s = supOn ? (sIn ? 0 : (s == 0 ? 1 : s)) : 0;
        // Counts are non-negative in every kind; the sum is taken as Judge takes it.
        const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(b) + static_cast<std::uint32_t>(s));
        r[i] = (clamp && sum > 1) ? 1 : sum;
        // The unsigned comparison also catches negative sums, which wrap to large values: a result
        // of -1 counts as outside.
        outside |= static_cast<std::uint32_t>(r[i]) > static_cast<std::uint32_t>(kBlockResultMax);
    }
    return outside == 0;
}

bool TFilter::Prepare() {
    TolOn = SupTolOn = false;
    TolMin = TolMax = SupTolMin = SupTolMax = 0;
    Problem.clear();
    FixedIssueData.clear();
    return ParseTolerance() && ParseConditions();
}

int TFilter::Stage(int base, int super) const {
    // With E|1-2, base 0 becomes 1 (too few failures also fails), 2 becomes 0, and 3 stays 3 and
    // is clamped to 1 below when ClampToOne is set.
    if (TolOn) {
        if (base >= TolMin && base <= TolMax)
            base = 0;
        else if (base == 0)
            base = 1;
    }
    // Without a super line the super count plays no part.
    if (!SupTolOn)
        super = 0;
    else if (super >= SupTolMin && super <= SupTolMax)
        super = 0;
    else if (super == 0)
        super = 1;
    int result = base + super;
    return (result > 1 && ClampToOne) ? 1 : result;
}

int TFilter::Judge(const TCurBet& bet) const {
    int base = 0, super = 0;
    Evaluate(bet, base, super);
    return Stage(base, super);
}

int TFilter::JudgeRaw(const TCurBet& bet) const {
    int base = 0, super = 0;
    EvaluateRaw(bet, base, super);
    return Stage(base, super);
}

int TFilter::RawCount(const TCurBet& bet, int which) {
    // Opening both levels up to INT32_MAX makes ExceedsTolerance false for every count, so
    // Evaluate never stops early; TolMin is kept as it was.
    TolOn = SupTolOn = true;
    TolMax = SupTolMax = INT32_MAX;
    int base = 0, super = 0;
    Evaluate(bet, base, super);
    return which == 1 ? base : which == 2 ? super : base + super;
}

void TFilter::ExplainJudge(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    Explain(bet, listAll, out);
    out.BaseErrors = ExplainStage(out.BaseErrors, TolOn, TolMin, TolMax, "本级容错：", out);
    // Super errors count only while a super line is on, as in Stage.
    out.SuperErrors = SupTolOn ? ExplainStage(out.SuperErrors, true, SupTolMin, SupTolMax, "超容错：", out) : 0;
    out.Outcome = out.BaseErrors + out.SuperErrors;
    if (out.Outcome > 1 && ClampToOne) out.Outcome = 1;
}

bool TFilter::ParseBounds(std::string_view text, std::int32_t& min, std::int32_t& max) {
    const std::size_t tilde = text.find('~');
    // "3~7" gives 3 and 7; the maximum is read from at most 10 characters after the first "~".
    return tilde != std::string_view::npos && TryParseInt(text.substr(0, tilde), min) &&
           TryParseInt(text.substr(tilde + 1, 10), max);
}

bool TFilter::Refuse(std::string_view line) {
    // Without a grammar the refusal leaves Problem as it was.
    if (Grammar) Problem = Grammar->Check(line);
    return false;
}

void TFilter::ExplainCondition(TDebugResult& out, const std::string& line, int value, bool failed, bool listAll) {
    out.BaseErrors += failed;
    if (failed || listAll) out.Items.push_back({line, std::to_string(value), failed ? 1 : 0});
}

int TFilter::AutoRangeLines(std::vector<std::string>& lines, const TBatFltSet& set, std::size_t conditions, int offset,
                            const std::function<int(std::size_t, const TCodeChip&)>& valueOf,
                            const std::function<const std::string&(std::size_t)>& lineOf) {
    // The bets are converted to codes once here rather than once per condition.
    std::vector<TCodeChip> codes;
    codes.reserve(set.Bets.size());
    for (const TBinChip& b : set.Bets)
        codes.push_back(TAChipFunc::ChipToCodes(b));
    int changed = 0;
    std::vector<std::int64_t> histogram(kHistogramSize);
    for (std::size_t i = 0; i < conditions; ++i) {
        std::fill(histogram.begin(), histogram.end(), 0);
        for (const TCodeChip& c : codes) {
            const int v = offset + valueOf(i, c);
            // A value that lands outside the 316 counters after the offset is added is left out of
            // the histogram.
            if (v >= 0 && v < static_cast<int>(histogram.size())) ++histogram[static_cast<std::size_t>(v)];
        }
        const std::string range = TLotFunc::SuggestRange(histogram, false, offset, set.Coverage);
        if (range.empty()) continue;
        // Only the first line equal to the condition's text is rewritten; for a line with no ':',
        // npos + 1 wraps to 0, so the range replaces the whole line.
        for (std::string& line : lines) {
            if (line != lineOf(i)) continue;
            line = line.substr(0, line.rfind(':') + 1) + range;
            ++changed;
            break;
        }
    }
    return changed;
}

int TFilter::AutoSet(std::vector<std::string>& lines, const TBatFltSet& set) {
    // With no reference bets no range can be suggested, so the kind is not asked.
    return set.Bets.empty() ? 0 : AutoSetRanges(lines, set);
}

bool TFilter::ParseTolLine(std::string_view line, char tag, std::int32_t& lo, std::int32_t& hi) {
    std::size_t bar = line.find('|');
    // The tag must be one character followed directly by '|'.
    if (bar != 1) return false;
    std::size_t dash = line.find('-');
    // The first '-' must come at least one character after the '|', so "E|-1-2" (dash at index 2)
    // is refused.
    if (dash == std::string_view::npos || dash < 3) return false;
    lo = hi = 0;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // The tag is compared without case. For "E|0-2" the bar is at 1 and the dash at 3, so the
    // bounds are read from "0" and "2".
    if (lower(line[0]) != lower(tag)) return false;
    std::int32_t a = 0, b = 0;
    if (!TryParseInt(line.substr(2, dash - 2), a) || !TryParseInt(line.substr(dash + 1, 9), b)) return false;
    lo = a;
    hi = b;
    return true;
}

std::string TFilter::LinesToStored(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // "a\r\nb" becomes "a;\x07b", and a lone CR becomes just ";".
        if (c == '\r') {
            out += ';';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                out += '\x07';
                ++i;
            }
        } else if (c == '\n') {
            // A bare LF would break the one-line form; it comes back as CR LF.
            out += ";\x07";
        } else {
            out += c;
        }
    }
    return out;
}

std::string TFilter::StoredToLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every ';' becomes CR, and a BEL right after it becomes LF, reversing LinesToStored.
        if (text[i] != ';') {
            out += text[i];
            continue;
        }
        out += '\r';
        if (i + 1 < text.size() && text[i + 1] == '\x07') {
            out += '\n';
            ++i;
        }
    }
    return out;
}

std::vector<std::string> TFilter::SplitSettings(std::string_view text) {
    // Text without ';' is taken to be in a multi-line form already.
    return SplitLines(text.find(';') != std::string_view::npos ? StoredToLines(text) : std::string(text));
}

bool TSupFilter::ParseTolerance() {
    Lines.clear();
    // Blank settings cannot be prepared.
    if (TrimView(Settings).empty()) return false;
    Lines = SplitSettings(Settings);
    if (Lines.empty()) return false;
    // Only the first line can be the E line, and only the line after it the S line; an "E|" line
    // that follows an "S|" line stays as a condition.
    TolOn = ParseTolLine(Lines.front(), 'e', TolMin, TolMax);
    if (TolOn) {
        Lines.erase(Lines.begin());
        // A tolerance line must be followed by at least one condition line.
        if (Lines.empty()) return false;
    }
    SupTolOn = ParseTolLine(Lines.front(), 's', SupTolMin, SupTolMax);
    if (!SupTolOn) return true;
    Lines.erase(Lines.begin());
    return !Lines.empty();
}

} // namespace qdg
