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
// The group filters' dialog, by family.
inline constexpr int kHelpGroupFilters[6] = {442, 444, 443, 454, 455, 475};

// The pattern, bet-list, hit-count and odds filters' dialogs.
inline constexpr int kHelpFltFree = 461;
inline constexpr int kHelpFltCodeEigen = 462;
inline constexpr int kHelpFltIntersection = 463;
inline constexpr int kHelpFltKjRecord = 464;
inline constexpr int kHelpFltCodeCount = 465;
inline constexpr int kHelpFltCool = 466;
inline constexpr int kHelpFltShotNum = 467;
inline constexpr int kHelpFltShotAvg = 468;
inline constexpr int kHelpFltCodeInherit = 469;
inline constexpr int kHelpFltEuroBet = 470;
inline constexpr int kHelpUserShotSet = 471;
// The odds, score, outcome-count and goal-difference filters' dialogs.
inline constexpr int kHelpFltJqsBet = 452;
inline constexpr int kHelpFltScoreBet = 458;
inline constexpr int kHelpFltScore = 456;
inline constexpr int kHelpFltScoreCount = 457;
inline constexpr int kHelpFltScoreCool = 4571;
inline constexpr int kHelpFlt310Count = 30031;
inline constexpr int kHelpFlt310Hit = 448;
inline constexpr int kHelpFltDecVal = 453;
// The media, combination, pattern and history-indicator filters' dialogs.
inline constexpr int kHelpFltSupMedia = 450;
inline constexpr int kHelpSupFltShotSet = 4501;
inline constexpr int kHelpFltSupMComp = 473;
inline constexpr int kHelpFltMtSameHit = 30101;
inline constexpr int kHelpFltHitComb = 31022;
inline constexpr int kHelpFltCharacter = 451;
// The plug-in manager, the plug-in tab and the group-distribution file filter.
inline constexpr int kHelpDllFltManage = 2002;
inline constexpr int kHelpFltBatFzfb = 31014;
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
inline constexpr int kHelpMethodDialogs = 1309;
inline constexpr int kHelpFltChipComb = 4581;
inline constexpr int kHelpFltHisItem = 474;

// clang-format off
inline constexpr int kHelpTopics[] = {
    kHelpContents, kHelpChipEdit, kHelpSettings, kHelpFsKeepSet, kHelpLotteryData, kHelpMatchQuery,
    442, 443, 444, 454, 455, 475,
    kHelpFltFree, kHelpFltCodeEigen, kHelpFltIntersection, kHelpFltKjRecord, kHelpFltCodeCount, kHelpFltCool,
    kHelpFltShotNum, kHelpFltShotAvg, kHelpFltCodeInherit, kHelpFltEuroBet, kHelpUserShotSet,
    kHelpFltJqsBet, kHelpFltScoreBet, kHelpFltScore, kHelpFltScoreCount, kHelpFltScoreCool, kHelpFlt310Count,
    kHelpFlt310Hit, kHelpFltDecVal, kHelpFltSupMComp, kHelpFltMtSameHit, kHelpFltHitComb,
    kHelpFltCharacter, kHelpFltChipComb, kHelpFltHisItem, kHelpFltSupMedia, kHelpSupFltShotSet,
    kHelpDllFltManage, kHelpFltBatFzfb, kHelpFltGroupSpread, kHelpFltValidate, kHelpCoverage,
    kHelpFltModels, kHelpBatchFlt, kHelpValidate26, kHelpResultQuery,
    kHelpResultTools, kHelpMethodDialogs, kHelpCodeStat, kHelpMediaStat};
// clang-format on

} // namespace qdg::ui
