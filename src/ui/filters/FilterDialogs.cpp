#include "ui/filters/FilterDialogs.h"

#include "filters/FilterKinds.h"
#include "ui/filters/ComboDialogs.h"
#include "ui/filters/EuroBetDialog.h"
#include "ui/filters/FltCommFz.h"
#include "ui/filters/FzfbDialog.h"
#include "ui/filters/HitDialogs.h"
#include "ui/filters/MatchDialogs.h"
#include "ui/filters/MediaPairDialog.h"
#include "ui/filters/OddsDialogs.h"
#include "ui/filters/PatternDialogs.h"
#include "ui/filters/PlainFilterEditor.h"
#include "ui/filters/SupMediaDialog.h"

namespace qdg::ui {

namespace {

struct TKindDialog {
    const char* Kind;
    TFilterEditor Edit;
};

// The kind-to-dialog map; a kind not listed edits its settings as text.
constexpr TKindDialog kDialogs[] = {
    {"分组场次过滤", &EditWithDialog<TfrmFltCommFz>},
    {"批量分组分布过滤", &EditWithDialog<TfrmFltBatFzfb>},
    {"号码和值过滤", &EditWithDialog<TfrmFltCommFz>},
    {"连续场次过滤", &EditWithDialog<TfrmFltCommFz>},
    {"断点过滤", &EditWithDialog<TfrmFltCommFz>},
    {"号码间隔过滤", &EditWithDialog<TfrmFltCommFz>},
    {"号码场数差过滤", &EditWithDialog<TfrmFltCommFz>},
    {"定位过滤", &EditWithDialog<TfrmFltFree>},
    {"数字特征过滤", &EditWithDialog<TfrmFltCodeEigen>},
    {"交集滤除", &EditWithDialog<TfrmFltIntersection>},
    {"交集保留", &EditWithDialog<TfrmFltIntersection>},
    {"开奖历史过滤", &EditWithDialog<TfrmFltKjRecord>},
    {"号码个数过滤", &EditWithDialog<TfrmFltCodeCount>},
    {"冷门过滤", &EditWithDialog<TfrmFltCool>},
    {"命中场次过滤", &EditWithDialog<TfrmFltShotNum>},
    {"平均命中过滤", &EditWithDialog<TfrmFltShotAvg>},
    {"号码遗传过滤", &EditWithDialog<TfrmFltCodeInherit>},
    {"胜负赔率过滤", &EditWithDialog<TfrmFltEuroBet>},
    {"进球数赔率过滤", &EditWithDialog<TfrmFltJqsBet>},
    {"波胆赔率过滤", &EditWithDialog<TfrmFltScoreBet>},
    {"比分过滤", &EditWithDialog<TfrmFltScore>},
    {"比分个数过滤", &EditWithDialog<TfrmFltScoreCount>},
    {"冷门比分过滤", &EditWithDialog<TfrmFltScoreCount>},
    {"310个数过滤", &EditWithDialog<TfrmFlt310Count>},
    {"310命中过滤", &EditWithDialog<TfrmFlt310Hit>},
    {"进球差过滤", &EditWithDialog<TfrmFltDecVal>},
    {"命中组合过滤", &EditWithDialog<TfrmFltHitComb>},
    {"特征串过滤", &EditWithDialog<TfrmFltCharacter>},
    {"单注组合特征过滤", &EditWithDialog<TfrmFltChipComb>},
    {"历史指标排除过滤", &EditWithDialog<TfrmFltHisItem>},
    {"超级媒体过滤", &EditWithDialog<TfrmFltSupMedia>},
    {"超级媒体对比过滤", &EditWithDialog<TfrmFltMediaPair>},
    {"媒体同对同错过滤", &EditWithDialog<TfrmFltMediaPair>},
};

} // namespace

TFilterEditor FilterEditorOf(std::string_view kind) {
    const std::string key = KindKey(kind);
    for (const TKindDialog& d : kDialogs)
        if (key == KindKey(d.Kind)) return d.Edit;
    return &EditFilterSettingsPlain;
}

} // namespace qdg::ui
