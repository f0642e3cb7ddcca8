#include "bets/UnDoList.h"

namespace qdg {

TUnDoList::TUnDoList(std::string dataDir) : dataDir_(std::move(dataDir)) {
    if (!dataDir_.empty() && dataDir_.back() != '/') dataDir_ += '/';
}

std::string TUnDoList::SlotFile(int slot) const {
    return dataDir_ + "~undo" + std::to_string(slot % Depth + 1) + ".tmp";
}

bool TUnDoList::SaveSnapshot(TChipStream& stream) {
    if (!Enabled) return false;
    if (stream.SaveRaw(SlotFile(Cur)) < 0) return false;
    Cur = Cur + 1;
    Top = Cur;
    return true;
}

bool TUnDoList::Undo(TChipStream& stream) {
    if (!Enabled || Cur <= 0) return false;
    if (Cur == Top) stream.SaveRaw(SlotFile(Cur)); // so that redo can come back here
    --Cur;
    stream.LoadRaw(SlotFile(Cur)); // a snapshot that vanished leaves the stream as it is
    return Cur > 0 && Top - Cur < Depth - 1;
}

bool TUnDoList::Redo(TChipStream& stream) {
    if (!Enabled || Cur >= Top) return false;
    ++Cur;
    stream.LoadRaw(SlotFile(Cur));
    return Cur < Top;
}

} // namespace qdg
