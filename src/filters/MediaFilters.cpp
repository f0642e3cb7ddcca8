/*
 * Evaluates media conditions for two counting filters: the super media filter judges a bet's hits
 * on one medium's tip against a hit range and a tolerance range, and the comparison filter (and
 * its same-hit subclass) judges a value computed from two media's tips. ParseConditions turns each
 * settings line into a condition and registers, through a per-position split table, the level at
 * which each possible value fails. Explain recomputes the same levels directly from one bet. For a
 * past issue the tips come from the database's record of that issue instead of from the line.
 * AutoSetRanges rewrites the ranges of pair lines from the media's history.
 */
#include "filters/MediaFilters.h"

#include "bets/ChipStream.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/KindNames.h"
#include "core/TextUtil.h"
#include "data/Media.h"
#include "data/MediaStat.h"
#include "filters/MediaGrammar.h"

namespace qdg {

namespace {

// True when tip position p (0..7 in this file's loops) selects code (0..3), read as bit `code` of
// that position's mask.
bool Has(const TBinChip& tip, std::size_t p, std::size_t code) {
    return (tip[p] >> code) & 1;
}

// The tip `medium` gave for the issue judged (a past issue); false with the
// filter's Problem set when it gave none.
bool IssueTip(TFilter& filter, const std::string& medium, TBinChip& tip) {
    // Without a database no past tip can be read, so the filter stops with this Problem instead of
    // judging with the saved tip.
    if (!filter.Data || !filter.Data->Db) {
        filter.Problem = "没有彩票数据库可读取本期媒体推荐。";
        return false;
    }
    // Takes the first row of the judged issue whose medium matches and whose text reads as a bet;
    // a matching row with unreadable text is passed over, so a later row of the same medium may
    // still supply the tip.
    for (const TIssueTipRow& row : TMediaStat(*filter.Data->Db).IssueTips(filter.Data->Issue, 0, false))
        if (row.MediaName == medium && TAChipFunc::IsReadableBetText(row.Commend)) {
            tip = TAChipFunc::TextToChip(row.Commend);
            return true;
        }
    // Reached when no row matched; tip is left untouched and the false return makes the caller
    // stop.
    filter.Problem = "第 " + filter.Data->Issue + " 期没有媒体“" + medium + "”的推荐。";
    return false;
}

} // namespace

// ---- 超级媒体过滤 ----

TSupMTFilter::TSupMTFilter() {
    Name = kind::kSupMedia;
}

bool TSupMTFilter::IsFilePath(std::string_view settings) {
    // Long or multi-line settings are taken as content, never as a path.
    if (settings.size() >= 500 || settings.find('\n') != std::string_view::npos) return false;
    std::string lower(settings);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The search starts at index 1, so ".jsm" must follow at least one character and may stand
    // anywhere after it: "a.JSM" and "x.jsm.txt" count as paths, ".jsm" alone does not.
    return lower.find(".jsm", 1) != std::string::npos;
}

// Worked cases for hits 4-6, tolerance 2-8: a keep condition gives 0 for 5 hits, 1 for 3 (outside
// hits, inside tolerance) and 2 for 1; a remove condition gives 0 for 3 and 2 for 5, while with
// tolerance 6-8 it gives 1 for 5.
int TSupMTFilter::Level(const TCondition& c, int hits) {
    const bool inHit = InRange(hits, c.HitMin, c.HitMax);
    if (inHit != c.Remove) return 0;
    return InRange(hits, c.TolMin, c.TolMax) == c.Remove ? 2 : 1;
}

bool TSupMTFilter::ParseConditions() {
    Conditions.clear();
    std::string path = File; // the media file the conditions come from, if any
    // Without an explicit File, settings that look like a path are used as one, trimmed both for
    // the test and for the path.
    if (path.empty() && IsFilePath(TrimView(Settings))) path = std::string(TrimView(Settings));
    if (!path.empty()) {
        std::string bytes;
        // Read through TFileSystem::Real(), not through an injected file system.
        if (TStatus st = TFileSystem::Real().ReadAll(path, bytes); !st) {
            Problem = "超级媒体文件“" + path + "”无法读取：" + st.Message();
            return false;
        }
        // From here Settings holds the file's text in UTF-8, so the parsing below works on the
        // content rather than the path.
        Settings = FileBytesToUtf8(bytes);
        if (TrimView(Settings).empty()) {
            Problem = "对不起，打开文件失败！\r\n超级媒体文件是空的：" + path;
            return false;
        }
        // The file's own tolerance lines are read again from its content.
        TolOn = SupTolOn = false;
        // A file whose tolerance parse fails is reported as holding no conditions.
        if (!ParseTolerance()) {
            Problem = "对不起，打开文件失败！\r\n超级媒体文件中没有过滤条件：" + path;
            return false;
        }
    }
    // Counts are cleared before any condition adds its fails; superCounts_ is sized to counts_ and
    // zeroed.
    ResetCounts();
    superCounts_.assign(counts_.size(), 0);
    for (const std::string& line : Lines) {
        if (TrimView(line).empty()) continue;
        const TParsed<TSupMediaLine> parsed = TSupMediaGrammar::Parse(line);
        if (!parsed) {
            // A line of a media file that is no condition: the file is damaged.
            Problem =
                path.empty() ? parsed.Error() : std::string(kOpenFailed) + "\r\n" + path + "\r\n" + parsed.Error();
            return false;
        }
        const TSupMediaLine& v = parsed.Value();
        if (!v.On) continue; // kept in the settings, not judged
        TCondition c;
        c.Tip = v.Tip.Masks;
        // A past issue swaps in the medium's tip for that issue; a line with no medium keeps its
        // saved tip and only records the note in FixedIssueData.
        if (PastIssue()) {
            // The tip the medium gave for the issue judged, not the one saved.
            if (v.Medium.empty())
                FixedIssueData = "没有媒体名称的推荐";
            else if (!IssueTip(*this, v.Medium, c.Tip))
                return false;
        }
        c.HitMin = v.Hits.Min;
        c.HitMax = v.Hits.Max;
        c.TolMin = v.Tolerance.Min;
        c.TolMax = v.Tolerance.Max;
        c.Remove = v.Remove;
        c.Line = line;
        // Registers the level of every possible hit count on the tip through the tip's hit table,
        // using the same Level that Explain applies to single bets.
        AddLevelFails(TSplitTable::Hits(c.Tip), [&c](int hits) { return Level(c, hits); });
        Conditions.push_back(std::move(c));
    }
    return true;
}

void TSupMTFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TCondition& c : Conditions) {
        // The tip here is the one chosen during parsing, which for a past issue is that issue's
        // own.
        const int hits = TLotFunc::HitCount(bet.Packed, c.Tip);
        const int level = Level(c, hits);
        // A level-2 condition counts as both a base and a super error.
        out.BaseErrors += level > 0;
        out.SuperErrors += level > 1;
        // Met conditions are listed only when listAll asks for every line.
        if (level > 0 || listAll) out.Items.push_back({c.Line, std::to_string(hits), level});
    }
}

// ---- 超级媒体对比过滤 ----

TSupMCompFlt::TSupMCompFlt() {
    Name = kind::kMediaComp;
}

TMtSameHitFlt::TMtSameHitFlt() {
    Name = kind::kSameHit;
    // Same-hit lines carry one range only, so this subclass never judges at the super level.
    hasSuper_ = false;
}

bool TSupMCompFlt::ParseLine(const std::string& line, TCondition& c) const {
    const TParsed<TMediaPairLine> parsed = TMediaCompGrammar::Parse(line);
    // A refused line copies nothing into c.
    if (!parsed) return false;
    c.NameA = parsed.Value().NameA;
    c.NameB = parsed.Value().NameB;
    c.A = parsed.Value().TipA.Masks;
    c.B = parsed.Value().TipB.Masks;
    c.Min = parsed.Value().Bounds.Min;
    c.Max = parsed.Value().Bounds.Max;
    c.SupMin = parsed.Value().Super.Min;
    c.SupMax = parsed.Value().Super.Max;
    return true;
}

bool TMtSameHitFlt::ParseLine(const std::string& line, TCondition& c) const {
    const TParsed<TMediaPairLine> parsed = TSameHitGrammar::Parse(line);
    if (!parsed) return false;
    c.NameA = parsed.Value().NameA;
    c.NameB = parsed.Value().NameB;
    // Item is the parsed line's ItemKind; the rest of this file reads 1 as same wrong, 2 as both
    // and any other value as same right.
    c.Item = parsed.Value().ItemKind();
    c.A = parsed.Value().TipA.Masks;
    c.B = parsed.Value().TipB.Masks;
    c.Min = parsed.Value().Bounds.Min;
    c.Max = parsed.Value().Bounds.Max;
    return true;
}

TSplitTable::TContributions TSupMCompFlt::Contributions(const TCondition& c) const {
    TSplitTable::TContributions perCode{};
    // For a draw of code at p the value moves by A's hit minus B's: A selecting code 1 and B codes
    // 1 and 2 give 0 for code 1, -1 for code 2 and 0 for the others.
    for (std::size_t p = 0; p < 8; ++p)
        for (std::size_t code = 0; code < 4; ++code)
            perCode[p][code] = int{Has(c.A, p, code)} - int{Has(c.B, p, code)};
    return perCode;
}

TSplitTable::TContributions TMtSameHitFlt::Contributions(const TCondition& c) const {
    TSplitTable::TContributions perCode{};
    for (std::size_t p = 0; p < 8; ++p)
        for (std::size_t code = 0; code < 4; ++code) {
            const bool a = Has(c.A, p, code), b = Has(c.B, p, code);
            // right marks a code both tips hold (both right if drawn), wrong one neither holds
            // (both wrong); item 2 counts either case.
            const bool right = a && b, wrong = !a && !b;
            perCode[p][code] = c.Item == 1 ? wrong : c.Item == 2 ? right || wrong : right;
        }
    return perCode;
}

int TSupMCompFlt::Value(const TCondition& c, const TBinChip& bet) const {
    return TLotFunc::HitCount(bet, c.A) - TLotFunc::HitCount(bet, c.B);
}

int TMtSameHitFlt::Value(const TCondition& c, const TBinChip& bet) const {
    return TLotFunc::SameHitCount(bet, c.A, c.B, c.Item == 0 ? 0 : c.Item);
}

bool TSupMCompFlt::PastIssueTips(TCondition& c) {
    // When either medium has no name both saved tips are kept and the issue is still judged, with
    // the note in FixedIssueData.
    if (c.NameA.empty() || c.NameB.empty()) {
        FixedIssueData = "没有媒体名称的推荐";
        return true;
    }
    // Short-circuit: B's tip is not fetched once A's fails, and Problem then names medium A.
    return IssueTip(*this, c.NameA, c.A) && IssueTip(*this, c.NameB, c.B);
}

bool TSupMCompFlt::ParseConditions() {
    Conditions.clear();
    if (!ParseTolerance()) return false;
    // Without a super range the super tolerance is switched off even when the settings turn it on.
    if (!hasSuper_) SupTolOn = false;
    // With no lines at all false is returned, and no Problem is set here.
    if (Lines.empty()) return false;
    Lines.erase(Lines.begin()); // the dialog's media list
    ResetCounts();
    for (const std::string& raw : Lines) {
        // Parsed trimmed, but Line keeps the raw text so Explain reports the line as written.
        const std::string line(TrimView(raw));
        if (line.empty()) continue;
        TCondition c;
        // Any unparseable line refuses the whole filter through Refuse.
        if (!ParseLine(line, c)) return Refuse(line);
        c.Line = raw;
        if (PastIssue() && !PastIssueTips(c)) return false;
        const TSplitTable t = TSplitTable::Of(Contributions(c));
        // Level 0 inside the base range, 1 outside it but inside the super range, 2 outside both;
        // with base -2~2 and super -4~4, a difference of 3 is level 1 and 5 is level 2.
        if (hasSuper_)
            AddLevelFails(t, [&c](int d) {
                return InRange(d, c.Min, c.Max) ? 0 : InRange(d, c.SupMin, c.SupMax) ? 1 : 2;
            });
        else
            AddFails(t, [&c](int v) { return !InRange(v, c.Min, c.Max); });
        Conditions.push_back(std::move(c));
    }
    return true;
}

void TSupMCompFlt::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TCondition& c : Conditions) {
        const int v = Value(c, bet.Packed);
        // Mirrors the parse-time levels; without a super range every miss of the base range is
        // level 1.
        const int level = InRange(v, c.Min, c.Max) ? 0 : !hasSuper_ || InRange(v, c.SupMin, c.SupMax) ? 1 : 2;
        out.BaseErrors += level > 0;
        out.SuperErrors += level > 1;
        if (level > 0 || listAll) out.Items.push_back({c.Line, std::to_string(v), level});
    }
}

int TSupMCompFlt::AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) {
    if (!Data || !Data->Db) return 0;
    TMediaFunc media(*Data->Db);
    int changed = 0;
    for (std::string& line : lines) {
        const std::string trimmed(TrimView(line));
        const std::size_t colon = trimmed.find(':');
        // Lines without a colon, or starting with one, keep their text.
        if (colon == std::string::npos || colon == 0) continue;
        const std::string head = trimmed.substr(0, colon);
        // Name A runs to the first '|' in head and name B from the first '-' to the next '|' (or
        // to the end of head): "A|t1-B|t2" gives "A" and "B".
        const std::string nameA = head.substr(0, head.find('|'));
        const std::size_t dash = head.find('-');
        if (dash == std::string::npos) continue;
        const std::string nameB = head.substr(dash + 1, head.find('|', dash + 1) - dash - 1);
        const TDiffHistory h = media.MediaHitDiffHistory(nameA, nameB);
        const std::vector<std::int64_t> histogram(h.begin(), h.end());
        // The base range covers set.Coverage of the difference history; an empty suggestion leaves
        // the line unchanged.
        const std::string r1 = TLotFunc::SuggestRange(histogram, false, 8, set.Coverage);
        if (r1.empty()) continue;
        // The line is rebuilt from the trimmed head, dropping surrounding blanks, and the super
        // range is suggested from the same histogram at coverage 10000.
        line = head + ":" + r1 + "|" + TLotFunc::SuggestRange(histogram, false, 8, 10000);
        ++changed;
    }
    return changed;
}

int TMtSameHitFlt::AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) {
    if (!Data || !Data->Db) return 0;
    TMediaFunc media(*Data->Db);
    int changed = 0;
    for (std::string& line : lines) {
        const std::string trimmed(TrimView(line));
        // Needs at least the two-letter item, a separator and one more character; the separator at
        // index 2 is skipped, not checked.
        if (trimmed.size() < 4) continue;
        std::string item = trimmed.substr(0, 2);
        for (char& ch : item)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        const std::string rest = trimmed.substr(3);
        const std::size_t colon = rest.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        const std::string head = rest.substr(0, colon);
        const std::string nameA = head.substr(0, head.find('|'));
        const std::size_t dash = head.find('-');
        if (dash == std::string::npos) continue;
        const std::string nameB = head.substr(dash + 1, head.find('|', dash + 1) - dash - 1);
        // TC is item 1, DC item 2, and TD or anything else item 0, as in Contributions.
        const int kind = item == "TC" ? 1 : item == "DC" ? 2 : 0;
        const TCountHistory h = media.MediaJointHistory(nameA, nameB, kind);
        const std::vector<std::int64_t> histogram(h.begin(), h.end());
        const std::string r = TLotFunc::SuggestRange(histogram, false, 0, set.Coverage);
        if (r.empty()) continue;
        // Written back with the item upper-cased and the single suggested range replacing the old
        // one.
        line = item + ":" + head + ":" + r;
        ++changed;
    }
    return changed;
}

} // namespace qdg
