#include "filters/FilterKinds.h"

#include "core/TextUtil.h"
#include "filters/ComboFilters.h"
#include "filters/CommFilter.h"
#include "filters/EuroBetFilter.h"
#include "filters/FzfbFilters.h"
#include "filters/GroupFilter.h"
#include "filters/HitFilters.h"
#include "filters/MatchFilters.h"
#include "filters/MediaFilters.h"
#include "filters/OddsFilters.h"
#include "filters/PatternFilters.h"

namespace qdg {

namespace {

template <class T> std::unique_ptr<TFilter> Make() {
    return std::make_unique<T>();
}

// A new kind is a class, a row here, its dialog and its tests.
constexpr TFilterKind kKinds[] = {
    {"常用过滤", kCommonFrameRow, "常规过滤", 501, "common", &Make<TCommFilter>},
    {"分组场次过滤", 1, "分组场次", 505, "group", &Make<TCommGroupFilter>},
    {"号码和值过滤", 3, "号码和值", 506, "group", &Make<TCodeSumFilter>},
    {"连续场次过滤", 2, "连续场次", 507, "group", &Make<TSeqCodeCountFilter>},
    {"号码个数过滤", 4, "号码个数", 601, "hit", &Make<TCodeCountFilter>},
    {"号码间隔过滤", 7, "号码间隔", 508, "group", &Make<TCodeDisFilter>},
    {"号码场数差过滤", 31, "场数差", 509, "group", &Make<TCodeDiffFilter>},
    {"冷门过滤", 5, "冷门过滤", 606, "hit", &Make<TCoolFilter>},
    {"定位过滤", 6, "定位过滤", 602, "pattern", &Make<TFreeFilter>},
    {"交集滤除", 12, "交集滤除", 611, "pattern", &Make<TIntersectDeleteFilter>},
    {"交集保留", 8, "交集保留", 612, "pattern", &Make<TIntersectKeepFilter>},
    {"开奖历史过滤", 17, "开奖过滤", 621, "pattern", &Make<TKjRecFilter>},
    {"命中场次过滤", 11, "命中场次", 605, "hit", &Make<TShotNumFilter>},
    {"平均命中过滤", 15, "平均命中", 632, "hit", &Make<TShotAvgFilter>},
    {"号码遗传过滤", 16, "号码遗传", 622, "hit", &Make<TCodeInheritFilter>},
    {"断点过滤", 14, "断点过滤", 603, "group", &Make<TDDSFilter>},
    {"胜负赔率过滤", 18, "胜负赔率", 604, "odds", &Make<TEuroBetFilter>},
    {"数字特征过滤", 9, "数字特征", 633, "pattern", &Make<TCodeEigenFilter>},
    {"超级媒体过滤", 13, "超级媒体", 631, "media", &Make<TSupMTFilter>},
    {"特征串过滤", 10, "特征串", 634, "combination", &Make<TCharacterFilter>},
    {"超级媒体对比过滤", 19, "超级对比", 623, "media", &Make<TSupMCompFlt>},
    {"媒体同对同错过滤", 32, "同对同错", 625, "media", &Make<TMtSameHitFlt>},
    {"历史指标排除过滤", 20, "历史排除", 624, "combination", &Make<THisItemFilter>},
    {"进球差过滤", 21, "进球差", -1, "outcome", &Make<TDecValFilter>},
    {"310个数过滤", 22, "310个数", 642, "outcome", &Make<T310CountFilter>},
    {"单注组合特征过滤", 23, "单注组合", -1, "combination", &Make<TChipCombFilter>},
    {"比分过滤", 25, "比分过滤", -1, "score", &Make<TScoreFilter>},
    {"比分个数过滤", 26, "比分个数", 644, "score", &Make<TScoreCountFilter>},
    {"冷门比分过滤", 27, "冷门比分", -1, "score", &Make<TScoreCoolFilter>},
    {"310命中过滤", 24, "310命中", -1, "outcome", &Make<T310HitFilter>},
    {"波胆赔率过滤", 28, "波胆赔率", 647, "odds", &Make<TScoreBetFilter>},
    {"进球数赔率过滤", 29, "进球赔率", 648, "odds", &Make<TJqsBetFilter>},
    {"命中组合过滤", 30, "命中组合", 626, "combination", &Make<THitCombFilter>},
    {"批量分组分布过滤", 33, "批量分布", 803, "distribution", &Make<TBatFzfbFilter>},
    {"媒体对比分布过滤", kPluginKindRow, "媒体对比分布", 801, "plug-in", nullptr},
    {"媒体命中分组分布过滤", kPluginKindRow, "媒体命中分组分布", 802, "plug-in", nullptr},
};

} // namespace

std::string KindKey(std::string_view name) {
    std::string out(TrimView(name));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::span<const TFilterKind> FilterKinds() {
    return kKinds;
}

const TFilterKind* FindKind(std::string_view name) {
    const std::string key = KindKey(name);
    for (const TFilterKind& k : kKinds)
        if (key == KindKey(k.Name)) return &k;
    return nullptr;
}

const TFilterKind* KindOfRow(int row) {
    for (const TFilterKind& k : kKinds)
        if (k.Row == row && row >= 1) return &k;
    return nullptr;
}

const char* KindStatus(const TFilterKind& kind) {
    if (kind.Row == kPluginKindRow) return "plug-in";
    return kind.Create ? "built" : "not built";
}

} // namespace qdg
