#pragma once

// The name of every filter kind, written once: the key of saved settings,
// of the kind table, of the statistics names and of the dialog map. A kind
// is named through its constant, never by a literal of its own.
namespace qdg::kind {

inline constexpr char kCommon[] = "常用过滤";
inline constexpr char kCommGroup[] = "分组场次过滤";
inline constexpr char kCodeSum[] = "号码和值过滤";
inline constexpr char kSeqCount[] = "连续场次过滤";
inline constexpr char kCodeCount[] = "号码个数过滤";
inline constexpr char kCodeDis[] = "号码间隔过滤";
inline constexpr char kCodeDiff[] = "号码场数差过滤";
inline constexpr char kCool[] = "冷门过滤";
inline constexpr char kFree[] = "定位过滤";
inline constexpr char kIntersectDelete[] = "交集滤除";
inline constexpr char kIntersectKeep[] = "交集保留";
inline constexpr char kKjRec[] = "开奖历史过滤";
inline constexpr char kShotNum[] = "命中场次过滤";
inline constexpr char kShotAvg[] = "平均命中过滤";
inline constexpr char kCodeInherit[] = "号码遗传过滤";
inline constexpr char kDds[] = "断点过滤";
inline constexpr char kEuroBet[] = "胜负赔率过滤";
inline constexpr char kCodeEigen[] = "数字特征过滤";
inline constexpr char kSupMedia[] = "超级媒体过滤";
inline constexpr char kCharacter[] = "特征串过滤";
inline constexpr char kMediaComp[] = "超级媒体对比过滤";
inline constexpr char kSameHit[] = "媒体同对同错过滤";
inline constexpr char kHisItem[] = "历史指标排除过滤";
inline constexpr char kDecVal[] = "进球差过滤";
inline constexpr char k310Count[] = "310个数过滤";
inline constexpr char kChipComb[] = "单注组合特征过滤";
inline constexpr char kScore[] = "比分过滤";
inline constexpr char kScoreCount[] = "比分个数过滤";
inline constexpr char kScoreCool[] = "冷门比分过滤";
inline constexpr char k310Hit[] = "310命中过滤";
inline constexpr char kScoreBet[] = "波胆赔率过滤";
inline constexpr char kJqsBet[] = "进球数赔率过滤";
inline constexpr char kHitComb[] = "命中组合过滤";
inline constexpr char kBatFzfb[] = "批量分组分布过滤";
inline constexpr char kFzfbFile[] = "分组分布文件过滤";
inline constexpr char kMediaCompDist[] = "媒体对比分布过滤";
inline constexpr char kMediaHitDist[] = "媒体命中分组分布过滤";

// Every name above, for the checks that the kind table names its rows through them.
inline constexpr const char* kAll[] = {
    kCommon,   kCommGroup,       kCodeSum,       kSeqCount,      kCodeCount,    kCodeDis, kCodeDiff,    kCool,
    kFree,     kIntersectDelete, kIntersectKeep, kKjRec,         kShotNum,      kShotAvg, kCodeInherit, kDds,
    kEuroBet,  kCodeEigen,       kSupMedia,      kCharacter,     kMediaComp,    kSameHit, kHisItem,     kDecVal,
    k310Count, kChipComb,        kScore,         kScoreCount,    kScoreCool,    k310Hit,  kScoreBet,    kJqsBet,
    kHitComb,  kBatFzfb,         kFzfbFile,      kMediaCompDist, kMediaHitDist,
};

} // namespace qdg::kind
