/*
 * Implements each filter kind's statistic over past draws. A Read function parses an item's
 * subject text into TStatItem fields. A Value function computes that subject on one draw, in fixed
 * point times kStatUnit, or returns kNoStatValue when the draw has none. The kindstat table pairs
 * these functions with the extra data they need and the shape in which they are shown.
 * TStatItem::Set resets the item, finds the kind whose StatId matches, and reads the text through
 * that kind's statistic.
 */
#include "filters/KindStat.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"
#include "data/Media.h"
#include "filters/FilterKinds.h"
#include "filters/HitGrammar.h"
#include "filters/OddsGrammar.h"

#include <algorithm>

namespace qdg {

namespace {

// The condition lines name an indicator before the first ':' and what it
// ranges over after it.
struct TSubject {
    // These are views into the caller's text, valid only while that text lives.
    std::string_view Before, After;
};

// Without a colon the whole text is Before and After is empty. For example, "进0球个数:YYYYNNNN"
// splits into "进0球个数" and "YYYYNNNN".
TSubject SplitSubject(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return {text, {}};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// An indicator the catalogue does not know would count nonsense.
TStatus ReadIndicator(std::string_view name, TStatItem& item) {
    // Name is set before the lookup, so that the failure message can quote it.
    item.Name = std::string(name);
    item.IndicatorId = TLotFunc::IndexOfName(name);
    // Ids of zero or below are rejected as unknown indicators.
    if (item.IndicatorId <= 0) return TStatus::Format("对不起，“" + item.Name + "”没有可以统计的历史数据！");
    return TStatus();
}

void ReadFlags(std::string_view text, TStatItem& item) {
    // The flag text is capped at 100 characters before the flags are decoded.
    item.FlagText = std::string(text.substr(0, 100));
    TLotFunc::FlagsFromText(item.FlagText, item.Flags);
}

TResultMasks MatchFlags(const TSelection& flags) {
    // Only the first four flags are used, one per match.
    return {flags[0], flags[1], flags[2], flags[3]};
}

TStatValue Whole(int n) {
    // Converts a whole count to fixed point. For example, 3 becomes 30000.
    return n * kStatUnit;
}

// ---- the common and group kinds ----

TStatValue CommonValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras&) {
    return Whole(TLotFunc::IndexValue(item.IndicatorId, draw.Codes));
}

// "item:YYNN…": an indicator over the flagged positions (the group kinds), or
// the odds lines' item (赔率和, 赔率积, 赔率均值) over the flagged places.
TStatus ReadGroup(std::string_view text, TStatItem& item) {
    const TSubject s = SplitSubject(text);
    if (TStatus st = ReadIndicator(s.Before, item); !st) return st;
    ReadFlags(s.After, item);
    return TStatus();
}

TStatValue GroupValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras&) {
    return Whole(TLotFunc::IndexValueSel(item.IndicatorId, draw.Codes, item.Flags));
}

// ---- the hit kinds ----

TStatus ReadCodeSet(std::string_view text, TStatItem& item) {
    // The digits are not validated, so this read always succeeds.
    item.CodeSet = TAChipFunc::DigitsToMask(text);
    return TStatus();
}

TStatValue CodeSetValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras&) {
    return Whole(TLotFunc::CountInSet(draw.Codes, item.CodeSet));
}

// The hit kinds' selection ("(01)2(3)..."); a malformed one would count nonsense.
TStatus ReadSelection(std::string_view text, TStatItem& item) {
    TSelectionText selection;
    if (std::string why = ParseSelection(TrimView(text), selection); !why.empty())
        return TStatus::Format("对不起，投注号码“" + std::string(TrimView(text)) + "”有误：" + why);
    item.Selection = selection.Masks;
    return TStatus();
}

TStatValue SelectionValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras&) {
    // The value is how many of the draw's positions fall in the selection's masks.
    return Whole(TLotFunc::HitCount(draw.Mask, item.Selection));
}

// "YC", "JO" or "DX" and the history index of the inheritance line: the
// draw that many back and one.
TStatus ReadInherit(std::string_view text, TStatItem& item) {
    // Any first two letters other than JO or DX are treated as YC (type 0).
    const std::string_view kind = text.substr(0, std::min<std::size_t>(2, text.size()));
    item.InheritType = kind == "JO" ? 1 : kind == "DX" ? 2 : 0;
    const std::string_view number = TrimView(text.size() > 2 ? text.substr(2) : std::string_view{});
    std::int32_t n = 0;
    if (!TryParseInt(number, n) || n < 0 || n > 100000)
        return TStatus::Format("“" + std::string(number) + "”不是有效的整数！");
    // The steps are n + 1, so "YC3" looks 4 issues back. This matches PastDraw's history + 1.
    item.InheritSteps = n + 1;
    return TStatus();
}

TStatValue InheritValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras& extras) {
    // An earlier result shorter than eight characters gives no value for this draw.
    if (extras.Earlier.size() < 8) return kNoStatValue;
    TBinChip before = TAChipFunc::TextToChip(extras.Earlier);
    if (item.InheritType == 1) before = TAChipFunc::WidenParity(before);
    if (item.InheritType == 2) before = TAChipFunc::WidenSize(before);
    return Whole(TLotFunc::HitCount(draw.Mask, before));
}

TStatus ReadNothing(std::string_view, TStatItem&) {
    return TStatus();
}

// The tips' average hits is passed through unchanged. Its Tenths shape decides how it is shown.
TStatValue TipHitsValue(const TStatItem&, const TStatDraw&, const TStatExtras& extras) {
    return extras.AvgHits;
}

// ---- the pattern and combination kinds ----

TStatus ReadEigen(std::string_view text, TStatItem& item) {
    const TSubject s = SplitSubject(text);
    if (TStatus st = ReadIndicator(s.Before, item); !st) return st;
    // The pattern is the part after the colon, capped at 100 characters. kEigen has no Value
    // function, since its shape matches patterns instead.
    item.Pattern = std::string(s.After.substr(0, 100));
    return TStatus();
}

TStatValue SubstringValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras&) {
    // The search is for the whole item text, because kSubstring's ReadNothing fills no field and
    // Set has already stored Text.
    return Whole(TLotFunc::CountSubstr(draw.Result, item.Text));
}

// ---- the score and odds kinds ----

TStatus ReadScores(std::string_view text, TStatItem& item) {
    // The flags come before the colon and the scores after it. '-' and '|' are dropped, then
    // characters are read in pairs at even offsets, and pairs with a character outside 0..3 are
    // skipped. For example, "10-21" becomes "1021", giving (1,0) and (2,1).
    const TSubject s = SplitSubject(text);
    ReadFlags(s.Before, item);
    for (char c : s.After.substr(0, 500))
        if (c != '-' && c != '|') item.Pattern += c;
    const std::string& p = item.Pattern;
    for (std::size_t i = 0; i + 1 < p.size(); i += 2)
        if (p[i] >= '0' && p[i] <= '3' && p[i + 1] >= '0' && p[i + 1] <= '3')
            item.Scores.push_back({static_cast<std::uint8_t>(p[i] - '0'), static_cast<std::uint8_t>(p[i + 1] - '0')});
    return TStatus();
}

TStatValue ScoreCountValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras&) {
    return Whole(TLotFunc::ScoreHitCount(draw.Codes, item.Scores, MatchFlags(item.Flags)));
}

TStatValue Positive(TOdds v) {
    // Odds of zero or below give no value.
    return v > 0 ? v : kNoStatValue;
}

TStatValue ScoreOddsValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras& extras) {
    // Missing score odds give no value for the draw.
    if (!extras.Score) return kNoStatValue;
    const TResultMasks matches = MatchFlags(item.Flags);
    // Indicator 92 takes the product and 93 the average. Any other indicator takes the sum.
    switch (item.IndicatorId) {
    case 92:
        return Positive(TEuroBet::ScoreOddsProduct(*extras.Score, draw.Codes, matches));
    case 93:
        return Positive(TEuroBet::ScoreOddsAvg(*extras.Score, draw.Codes, matches));
    default:
        return Positive(TEuroBet::ScoreOddsSum(*extras.Score, draw.Codes, matches));
    }
}

TStatValue GoalOddsValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras& extras) {
    if (!extras.Goal) return kNoStatValue;
    switch (item.IndicatorId) {
    case 92:
        return Positive(TEuroBet::GoalOddsProduct(*extras.Goal, draw.Codes, item.Flags));
    case 93:
        return Positive(TEuroBet::GoalOddsAvg(*extras.Goal, draw.Codes, item.Flags));
    default:
        return Positive(TEuroBet::GoalOddsSum(*extras.Goal, draw.Codes, item.Flags));
    }
}

// ---- the media kinds ----

TStatus ReadShares(std::string_view text, TStatItem& item) {
    // At most nine flags are read, and only 'Y' sets one. Positions beyond the text stay false,
    // because Set resets the item.
    for (std::size_t i = 0; i < item.Shares.size() && i < text.size(); ++i)
        item.Shares[i] = text[i] == 'Y';
    return TStatus();
}

TStatValue Share(std::int64_t share) {
    // A negative share gives no value, and any other share is scaled by 100.
    return share < 0 ? kNoStatValue : share * 100;
}

TStatValue DiffShareValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras& extras) {
    return Share(TMediaFunc::TipPairDiffShare(extras.Tips, item.Shares, draw.Mask));
}

TStatValue HitShareValue(const TStatItem& item, const TStatDraw& draw, const TStatExtras& extras) {
    return Share(TMediaFunc::TipHitShare(extras.Tips, item.Shares, draw.Mask));
}

} // namespace

namespace kindstat {
using enum TStatNeeds;
using enum TStatShape;
// Each entry holds Read, Value, Needs and Shape, in that order. Value is null for the Pattern and
// MediaPair shapes.
const TKindStat kIndicator{&ReadIndicator, &CommonValue, Nothing, Values};
const TKindStat kGroupIndicator{&ReadGroup, &GroupValue, Nothing, Values};
const TKindStat kCodeCount{&ReadCodeSet, &CodeSetValue, Nothing, Values};
const TKindStat kHitCount{&ReadSelection, &SelectionValue, Nothing, Values};
const TKindStat kInherit{&ReadInherit, &InheritValue, EarlierDraw, Values};
const TKindStat kTipHits{&ReadNothing, &TipHitsValue, TipHits, Tenths};
const TKindStat kEigen{&ReadEigen, nullptr, Nothing, Pattern};
const TKindStat kSubstring{&ReadNothing, &SubstringValue, Nothing, Values};
const TKindStat kScoreCount{&ReadScores, &ScoreCountValue, Nothing, Values};
const TKindStat kScoreOdds{&ReadGroup, &ScoreOddsValue, Odds, Values};
const TKindStat kGoalOdds{&ReadGroup, &GoalOddsValue, Odds, Values};
const TKindStat kMediaPair{&ReadNothing, nullptr, Nothing, MediaPair};
const TKindStat kMediaDiffShare{&ReadShares, &DiffShareValue, Tips, Values};
const TKindStat kMediaHitShare{&ReadShares, &HitShareValue, Tips, Values};
} // namespace kindstat

TStatus TStatItem::Set(int id, std::string_view text) {
    *this = TStatItem{};
    Id = id;
    Text = std::string(text);
    // The loop keeps the last kind with a matching StatId. A negative id matches nothing, so Stat
    // stays null and Set succeeds without reading anything.
    for (const TFilterKind& kind : FilterKinds())
        if (kind.StatId == id && id >= 0) Stat = kind.Stat;
    return Stat ? Stat->Read(text, *this) : TStatus();
}

} // namespace qdg
