/*
 * Maps a filter kind to the function that edits its settings in a dialog. FilterEditorOf scans
 * kDialogs in order and returns the first entry whose kind matches; a kind with no entry gets the
 * plain text editor. Several kinds share one dialog class, which receives the kind in its
 * constructor.
 */
#include "ui/filters/FilterDialogs.h"

#include "core/KindNames.h"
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

// One table row holds the kind name and its editor. Each EditWithDialog instantiation matches
// TFilterEditor's signature, so it is stored as a plain function pointer.
struct TKindDialog {
    const char* Kind;
    TFilterEditor Edit;
};

// The kind-to-dialog map; a kind not listed edits its settings as text.
constexpr TKindDialog kDialogs[] = {
    {kind::kCommGroup, &EditWithDialog<TfrmFltCommFz>},
    {kind::kBatFzfb, &EditWithDialog<TfrmFltBatFzfb>},
    {kind::kCodeSum, &EditWithDialog<TfrmFltCommFz>},
    {kind::kSeqCount, &EditWithDialog<TfrmFltCommFz>},
    {kind::kDds, &EditWithDialog<TfrmFltCommFz>},
    {kind::kCodeDis, &EditWithDialog<TfrmFltCommFz>},
    {kind::kCodeDiff, &EditWithDialog<TfrmFltCommFz>},
    {kind::kFree, &EditWithDialog<TfrmFltFree>},
    {kind::kCodeEigen, &EditWithDialog<TfrmFltCodeEigen>},
    {kind::kIntersectDelete, &EditWithDialog<TfrmFltIntersection>},
    {kind::kIntersectKeep, &EditWithDialog<TfrmFltIntersection>},
    {kind::kKjRec, &EditWithDialog<TfrmFltKjRecord>},
    {kind::kCodeCount, &EditWithDialog<TfrmFltCodeCount>},
    {kind::kCool, &EditWithDialog<TfrmFltCool>},
    {kind::kShotNum, &EditWithDialog<TfrmFltShotNum>},
    {kind::kShotAvg, &EditWithDialog<TfrmFltShotAvg>},
    {kind::kCodeInherit, &EditWithDialog<TfrmFltCodeInherit>},
    {kind::kEuroBet, &EditWithDialog<TfrmFltEuroBet>},
    {kind::kJqsBet, &EditWithDialog<TfrmFltJqsBet>},
    {kind::kScoreBet, &EditWithDialog<TfrmFltScoreBet>},
    {kind::kScore, &EditWithDialog<TfrmFltScore>},
    {kind::kScoreCount, &EditWithDialog<TfrmFltScoreCount>},
    {kind::kScoreCool, &EditWithDialog<TfrmFltScoreCount>},
    {kind::k310Count, &EditWithDialog<TfrmFlt310Count>},
    {kind::k310Hit, &EditWithDialog<TfrmFlt310Hit>},
    {kind::kDecVal, &EditWithDialog<TfrmFltDecVal>},
    {kind::kHitComb, &EditWithDialog<TfrmFltHitComb>},
    {kind::kCharacter, &EditWithDialog<TfrmFltCharacter>},
    {kind::kChipComb, &EditWithDialog<TfrmFltChipComb>},
    {kind::kHisItem, &EditWithDialog<TfrmFltHisItem>},
    {kind::kSupMedia, &EditWithDialog<TfrmFltSupMedia>},
    {kind::kMediaComp, &EditWithDialog<TfrmFltMediaPair>},
    {kind::kSameHit, &EditWithDialog<TfrmFltMediaPair>},
};

} // namespace

// Both the requested kind and each table kind pass through KindKey before comparison, so they only
// need to agree after that mapping; the scan is linear over the table.
TFilterEditor FilterEditorOf(std::string_view kind) {
    const std::string key = KindKey(kind);
    for (const TKindDialog& d : kDialogs)
        if (key == KindKey(d.Kind)) return d.Edit;
    // Unlisted kinds still get an editor, never a null pointer.
    return &EditFilterSettingsPlain;
}

} // namespace qdg::ui
