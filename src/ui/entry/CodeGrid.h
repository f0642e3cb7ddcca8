#pragma once

#include "ui/entry/ChipFrames.h"

namespace qdg::ui {

// Code grid: a toggle label per code ("0".."3") and position; the edit holds
// the selected codes in the order they were selected. Fresh, nothing is
// selected and the text reads ########. "全" of a code selects it everywhere
// (or deselects it, when the first position that can take it has it).
class TfraLotCodeChip : public TfraLotFsChip {
    Q_OBJECT
public:
    explicit TfraLotCodeChip(QWidget* parent = nullptr);

    void ClearPosCodes(int pos) override;
    // "#" clears, "*" selects every code; otherwise selects exactly the codes
    // of the text among enabled, shown labels (others leave the text).
    void SetPosCodes(int pos, const std::string& codes) override;
    // Per position with a field: a label is enabled when (its code is in the
    // field) equals `flag`. Disabled labels ignore clicks.
    void MarkCodes(const std::string& text, bool flag) override;
    void SlotPressed(int pos, int slot, Qt::MouseButton button) override;
    // The "全" button of `code` (0..3).
    void SelectAllOfCode(int code);

    QPushButton* SelectAllButton(int code) const { return selectAll_[static_cast<std::size_t>(code)]; }

private:
    // A label that can take part in a selection.
    bool Usable(int pos, int code) const;
    std::array<QPushButton*, kFrameSlots> selectAll_{};
};

} // namespace qdg::ui
