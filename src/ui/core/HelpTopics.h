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

inline constexpr int kHelpTopics[] = {
    kHelpContents, kHelpChipEdit, kHelpSettings, kHelpFsKeepSet, kHelpLotteryData, kHelpMatchQuery, 442, 443, 444, 454, 455, 475};

} // namespace qdg::ui
