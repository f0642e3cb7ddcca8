/*
 * Holds the one table of filter kinds and answers lookups on it by name, by main-window row and by
 * help page. Each row binds a saved-settings name to its window row, caption, statistics id and
 * statistic, family, factory function, help page, line grammar and the issue data its settings
 * carry. Name lookups all go through KindKey, so callers may pass names padded or not and in any
 * ASCII case; CarriedDataOf and PreparedPerIssue build on FindKind, and HelpTopicOf(name) builds
 * on the per-kind overload. The table is a constexpr array with static storage, so every pointer
 * returned into it stays valid for the whole run.
 */
#include "filters/FilterKinds.h"

#include "core/KindNames.h"
#include "core/TextUtil.h"
#include "filters/ComboFilters.h"
#include "filters/ComboGrammar.h"
#include "filters/CommFilter.h"
#include "filters/CommGrammar.h"
#include "filters/EuroBetFilter.h"
#include "filters/FzfbFilters.h"
#include "filters/FzfbGrammar.h"
#include "filters/GroupFilter.h"
#include "filters/GroupGrammar.h"
#include "filters/HitFilters.h"
#include "filters/HitGrammar.h"
#include "filters/KindStat.h"
#include "filters/MatchFilters.h"
#include "filters/MatchGrammar.h"
#include "filters/MediaFilters.h"
#include "filters/MediaGrammar.h"
#include "filters/OddsFilters.h"
#include "filters/OddsGrammar.h"
#include "filters/PatternFilters.h"
#include "filters/PatternGrammar.h"

namespace qdg {

namespace {

// Gives each filter class a plain function whose address fits the Create field, so the table can
// hold its factories as constant data; the caller owns the filter returned.
template <class T> std::unique_ptr<TFilter> Make() {
    return std::make_unique<T>();
}

// A new kind is its filter class, its grammar, its dialog, its help page, its
// statistic (when its dialog offers the assistant) and a row here.
// clang-format off
constexpr TFilterKind kKinds[] = {
    {kind::kCommon, kCommonFrameRow, "常规过滤", 501, &kindstat::kIndicator, "common", &Make<TCommFilter>, "common.htm", &kGrammarOf<TCommGrammar>, TCarriedData::Nothing},
    {kind::kCommGroup, 1, "分组场次", 505, &kindstat::kGroupIndicator, "group", &Make<TCommGroupFilter>, "442.htm", &kGrammarOf<TGroupGrammar>, TCarriedData::Nothing},
    {kind::kCodeSum, 3, "号码和值", 506, &kindstat::kGroupIndicator, "group", &Make<TCodeSumFilter>, "444.htm", &kGrammarOf<TGroupGrammar>, TCarriedData::Nothing},
    {kind::kSeqCount, 2, "连续场次", 507, &kindstat::kGroupIndicator, "group", &Make<TSeqCodeCountFilter>, "443.htm", &kGrammarOf<TGroupGrammar>, TCarriedData::Nothing},
    {kind::kCodeCount, 4, "号码个数", 601, &kindstat::kCodeCount, "hit", &Make<TCodeCountFilter>, "465.htm", &kGrammarOf<TCodeCountGrammar>, TCarriedData::Nothing},
    {kind::kCodeDis, 7, "号码间隔", 508, &kindstat::kGroupIndicator, "group", &Make<TCodeDisFilter>, "455.htm", &kGrammarOf<TGroupGrammar>, TCarriedData::Nothing},
    {kind::kCodeDiff, 31, "场数差", 509, &kindstat::kGroupIndicator, "group", &Make<TCodeDiffFilter>, "475.htm", &kGrammarOf<TGroupGrammar>, TCarriedData::Nothing},
    {kind::kCool, 5, "冷门过滤", 606, &kindstat::kHitCount, "hit", &Make<TCoolFilter>, "466.htm", &kGrammarOf<TCoolGrammar>, TCarriedData::Nothing},
    {kind::kFree, 6, "定位过滤", 602, nullptr, "pattern", &Make<TFreeFilter>, "461.htm", &kGrammarOf<TFreeGrammar>, TCarriedData::Nothing},
    {kind::kIntersectDelete, 12, "交集滤除", 611, nullptr, "pattern", &Make<TIntersectDeleteFilter>, "463.htm", &kGrammarOf<TSelectionGrammar>, TCarriedData::Nothing},
    {kind::kIntersectKeep, 8, "交集保留", 612, nullptr, "pattern", &Make<TIntersectKeepFilter>, "463.htm", &kGrammarOf<TSelectionGrammar>, TCarriedData::Nothing},
    {kind::kKjRec, 17, "开奖历史", 621, nullptr, "pattern", &Make<TKjRecFilter>, "464.htm", &kGrammarOf<TKjRecGrammar>, TCarriedData::Nothing},
    {kind::kShotNum, 11, "命中场次", 605, &kindstat::kHitCount, "hit", &Make<TShotNumFilter>, "467.htm", &kGrammarOf<TShotNumGrammar>, TCarriedData::Nothing},
    {kind::kShotAvg, 15, "平均命中", 632, &kindstat::kTipHits, "hit", &Make<TShotAvgFilter>, "468.htm", &kGrammarOf<TSelectionGrammar>, TCarriedData::Nothing},
    {kind::kCodeInherit, 16, "号码遗传", 622, &kindstat::kInherit, "hit", &Make<TCodeInheritFilter>, "469.htm", &kGrammarOf<TInheritGrammar>, TCarriedData::HistoryDraw},
    {kind::kDds, 14, "断点过滤", 603, &kindstat::kGroupIndicator, "group", &Make<TDDSFilter>, "454.htm", &kGrammarOf<TGroupGrammar>, TCarriedData::Nothing},
    {kind::kEuroBet, 18, "胜负赔率", 604, nullptr, "odds", &Make<TEuroBetFilter>, "470.htm", &kGrammarOf<TEuroBetGrammar>, TCarriedData::Odds},
    {kind::kCodeEigen, 9, "数字特征", 633, &kindstat::kEigen, "pattern", &Make<TCodeEigenFilter>, "462.htm", &kGrammarOf<TEigenGrammar>, TCarriedData::Nothing},
    {kind::kSupMedia, 13, "超级媒体", 631, nullptr, "media", &Make<TSupMTFilter>, "450.htm", &kGrammarOf<TSupMediaGrammar>, TCarriedData::MediaTips},
    {kind::kCharacter, 10, "特征串", 634, &kindstat::kSubstring, "combination", &Make<TCharacterFilter>, "451.htm", &kGrammarOf<TCharacterGrammar>, TCarriedData::Nothing},
    {kind::kMediaComp, 19, "超级对比", 623, &kindstat::kMediaPair, "media", &Make<TSupMCompFlt>, "473.htm", &kGrammarOf<TMediaCompGrammar>, TCarriedData::MediaTips},
    {kind::kSameHit, 32, "同对同错", 625, &kindstat::kMediaPair, "media", &Make<TMtSameHitFlt>, "30101.htm", &kGrammarOf<TSameHitGrammar>, TCarriedData::MediaTips},
    {kind::kHisItem, 20, "历史排除", 624, &kindstat::kIndicator, "combination", &Make<THisItemFilter>, "474.htm", &kGrammarOf<THisItemGrammar>, TCarriedData::Nothing},
    {kind::kDecVal, 21, "进球差", -1, nullptr, "outcome", &Make<TDecValFilter>, "453.htm", &kGrammarOf<TDecValGrammar>, TCarriedData::Nothing},
    {kind::k310Count, 22, "310个数", 642, &kindstat::kGroupIndicator, "outcome", &Make<T310CountFilter>, "30031.htm", &kGrammarOf<T310CountGrammar>, TCarriedData::Nothing},
    {kind::kChipComb, 23, "单注组合", -1, nullptr, "combination", &Make<TChipCombFilter>, "4581.htm", &kGrammarOf<TChipCombGrammar>, TCarriedData::Nothing},
    {kind::kScore, 25, "比分过滤", -1, nullptr, "score", &Make<TScoreFilter>, "456.htm", &kGrammarOf<TScoreGrammar>, TCarriedData::Nothing},
    {kind::kScoreCount, 26, "比分个数", 644, &kindstat::kScoreCount, "score", &Make<TScoreCountFilter>, "457.htm", &kGrammarOf<TScoreCountGrammar>, TCarriedData::Nothing},
    {kind::kScoreCool, 27, "冷门比分", -1, nullptr, "score", &Make<TScoreCoolFilter>, "4571.htm", &kGrammarOf<TScoreCoolGrammar>, TCarriedData::Nothing},
    {kind::k310Hit, 24, "310命中", -1, nullptr, "outcome", &Make<T310HitFilter>, "448.htm", &kGrammarOf<T310HitGrammar>, TCarriedData::Nothing},
    {kind::kScoreBet, 28, "波胆赔率", 647, &kindstat::kScoreOdds, "odds", &Make<TScoreBetFilter>, "458.htm", &kGrammarOf<TScoreOddsGrammar>, TCarriedData::Odds},
    {kind::kJqsBet, 29, "进球赔率", 648, &kindstat::kGoalOdds, "odds", &Make<TJqsBetFilter>, "452.htm", &kGrammarOf<TJqsOddsGrammar>, TCarriedData::Odds},
    {kind::kHitComb, 30, "命中组合", 626, nullptr, "combination", &Make<THitCombFilter>, "31022.htm", &kGrammarOf<THitCombGrammar>, TCarriedData::Nothing},
    {kind::kBatFzfb, 33, "批量分布", 803, nullptr, "distribution", &Make<TBatFzfbFilter>, "31014.htm", &kGrammarOf<TFzfbGroupGrammar>, TCarriedData::Nothing},
    {kind::kMediaCompDist, kPluginKindRow, "媒体对比分布", 801, &kindstat::kMediaDiffShare, "plug-in", nullptr, "31005.htm", nullptr, TCarriedData::Nothing},
    {kind::kMediaHitDist, kPluginKindRow, "媒体命中分组分布", 802, &kindstat::kMediaHitShare, "plug-in", nullptr, "31005.htm", nullptr, TCarriedData::Nothing},
};
// clang-format on

} // namespace

TCarriedData CarriedDataOf(std::string_view name) {
    // Unknown names fall back to Nothing, so a filter of no listed kind never counts as carrying
    // issue data.
    const TFilterKind* kind = FindKind(name);
    return kind ? kind->Carries : TCarriedData::Nothing;
}

bool PreparedPerIssue(const TFilter& filter) {
    // A filter is prepared again when it reads the issue itself, or when a past issue is judged
    // and its kind's settings carry one issue's data (history draw, odds or media tips); a kind
    // carrying Nothing is prepared once unless it reads the issue.
    return filter.ReadsIssue() || (filter.PastIssue() && CarriedDataOf(filter.Name) != TCarriedData::Nothing);
}

std::string KindKey(std::string_view name) {
    // Example: "  CodeSum " becomes "codesum"; only bytes A..Z change, so multi-byte characters in
    // a name pass through untouched.
    std::string out(TrimView(name));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::span<const TFilterKind> FilterKinds() {
    // The span views the static table; built-in kinds come first and the two plug-in rows last.
    return kKinds;
}

const TFilterKind* FindKind(std::string_view name) {
    // The argument is keyed once, each row's name is keyed again on every call, and the first row
    // whose key matches is returned, so a lookup walks the table linearly.
    const std::string key = KindKey(name);
    for (const TFilterKind& k : kKinds)
        if (key == KindKey(k.Name)) return &k;
    return nullptr;
}

const TFilterKind* KindOfRow(int row) {
    // The row >= 1 test keeps the common kind (row 0) and the plug-in kinds (row -1) from matching
    // a caller's 0 or -1; each of rows 1..33 appears exactly once in the table, so any row in
    // range finds its kind.
    for (const TFilterKind& k : kKinds)
        if (k.Row == row && row >= 1) return &k;
    return nullptr;
}

int HelpTopicOf(const TFilterKind& kind) {
    int topic = 0;
    // Reads the leading decimal digits of the page name and stops at the first non-digit:
    // "30101.htm" gives 30101, "4581.htm" gives 4581, and "common.htm" gives 0 because its first
    // byte is a letter.
    for (const char* c = kind.HelpPage; *c >= '0' && *c <= '9'; ++c)
        topic = topic * 10 + (*c - '0');
    return topic;
}

int HelpTopicOf(std::string_view name) {
    const TFilterKind* kind = FindKind(name);
    // An unknown name has no page, so it answers 0 just like a named page.
    return kind ? HelpTopicOf(*kind) : 0;
}

const char* KindStatus(const TFilterKind& kind) {
    // The plug-in test must come first: plug-in rows also have a null Create and would otherwise
    // report "not built".
    if (kind.Row == kPluginKindRow) return "plug-in";
    return kind.Create ? "built" : "not built";
}

} // namespace qdg
