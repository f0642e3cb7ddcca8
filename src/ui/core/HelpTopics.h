#pragma once

namespace qdg::ui {

// The help topics the windows name; each has its page "<topic>.htm" in the
// help folder (topics below 100 open the contents, 101.htm).
inline constexpr int kHelpContents = 1;
inline constexpr int kHelpChipEdit = 301;
inline constexpr int kHelpSettings = 1301;
inline constexpr int kHelpFsKeepSet = 3095;
inline constexpr int kHelpLotteryData = 701;
inline constexpr int kHelpMatchQuery = 702;
// "比赛信息维护" (the function library's own window has no help button).
inline constexpr int kHelpFixtureDesk = 703;
// The filter kinds' dialogs take their topics from the kind table
// (HelpTopicOf); these are the filter windows that are not a kind's dialog.
inline constexpr int kHelpUserShotSet = 471;
inline constexpr int kHelpSupFltShotSet = 4501;
// The plug-in manager, the plug-in tab and the group-distribution file filter.
inline constexpr int kHelpDllFltManage = 2002;
inline constexpr int kHelpFltGroupSpread = 31005; // the plug-in's own dialog
// Filter validation and the coverage report.
inline constexpr int kHelpFltValidate = 480;
inline constexpr int kHelpCoverage = 481;
// Filter models and batch filtering.
inline constexpr int kHelpFltModels = 482;
inline constexpr int kHelpBatchFlt = 483;
inline constexpr int kHelpValidate26 = 484;
inline constexpr int kHelpResultQuery = 485;
inline constexpr int kHelpResultTools = 486;
inline constexpr int kHelpCodeStat = 487;
inline constexpr int kHelpMediaStat = 488;
inline constexpr int kHelpBacktest = 489;
inline constexpr int kHelpHisStat = 802;
inline constexpr int kHelpChipAssistant = 803;
inline constexpr int kHelpFltAssistant = 804;
inline constexpr int kHelpBatFltSet = 805;
inline constexpr int kHelpModeEdit = 806;
inline constexpr int kHelpNetUpdate = 807;
inline constexpr int kHelpPurchase = 808;
inline constexpr int kHelpMethodDialogs = 1309;

// clang-format off
inline constexpr int kHelpTopics[] = {
    kHelpContents, kHelpChipEdit, kHelpSettings, kHelpFsKeepSet, kHelpLotteryData, kHelpMatchQuery, kHelpFixtureDesk,
    kHelpUserShotSet, kHelpSupFltShotSet,
    kHelpDllFltManage, kHelpFltGroupSpread, kHelpFltValidate, kHelpCoverage,
    kHelpFltModels, kHelpBatchFlt, kHelpValidate26, kHelpResultQuery,
    kHelpResultTools, kHelpBacktest, kHelpMethodDialogs, kHelpCodeStat, kHelpMediaStat, kHelpHisStat,
    kHelpChipAssistant, kHelpFltAssistant, kHelpBatFltSet, kHelpModeEdit, kHelpNetUpdate, kHelpPurchase};
// clang-format on

} // namespace qdg::ui
