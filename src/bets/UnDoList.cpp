/*
 * Keeps an undo history of stream snapshots in a ring of Depth files. Cur is the current position
 * and Top the newest snapshot; a new snapshot sets Top to Cur, which drops any redo.
 */
#include "bets/UnDoList.h"

namespace qdg {

TUnDoList::TUnDoList(std::string dataDir) : dataDir_(std::move(dataDir)) {
    if (!dataDir_.empty() && dataDir_.back() != '/') dataDir_ += '/';
}

std::string TUnDoList::SlotFile(int slot) const {
    // With Depth 5, slot 7 maps to "~undo3.tmp"; slots that are Depth apart share one file.
    return dataDir_ + "~undo" + std::to_string(slot % Depth + 1) + ".tmp";
}

TStatus TUnDoList::SaveSnapshot(TChipStream& stream) {
    if (!Enabled) return TStatus::Disabled("撤销功能已关闭");
    if (TStatus st = stream.SaveRaw(SlotFile(Cur)); !st) return st;
    Cur = Cur + 1;
    Top = Cur;
    return {};
}

bool TUnDoList::Undo(TChipStream& stream) {
    status_ = {};
    if (!Enabled || Cur <= 0) return false;
    // So that redo can come back here.
    if (TStatus st = Cur == Top ? stream.SaveRaw(SlotFile(Cur)) : TStatus(); !st) {
        status_ = st;
        return Cur > 0;
    }
    if (TStatus st = stream.LoadRaw(SlotFile(Cur - 1)); !st) {
        status_ = st;
        return Cur > 0;
    }
    --Cur;
    // With Depth 5 and Top 5, further undo stops at Cur 1, because slot 0 shares its file with
    // slot 5.
    return Cur > 0 && Top - Cur < Depth - 1;
}

bool TUnDoList::Redo(TChipStream& stream) {
    status_ = {};
    if (!Enabled || Cur >= Top) return false;
    if (TStatus st = stream.LoadRaw(SlotFile(Cur + 1)); !st) {
        status_ = st;
        return Cur < Top;
    }
    ++Cur;
    return Cur < Top;
}

} // namespace qdg
