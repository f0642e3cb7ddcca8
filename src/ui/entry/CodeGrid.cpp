/*
 * Implements the code grid on top of the entry grid. Each position's four slots become toggles for
 * codes 0..3, the slot heads are hidden, and a "全" button sits above each code column. A press
 * toggles a slot and appends or removes its code in the position's edit, so the edit keeps
 * selection order. SetPosCodes rebuilds a row from text and MarkCodes enables or disables labels.
 * SelectAllOfCode goes through SlotPressed, so DoChange runs for each label it changes.
 */
#include "ui/entry/CodeGrid.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"
#include "ui/core/QtText.h"
#include "ui/entry/ChipLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qdg::ui {

TfraLotCodeChip::TfraLotCodeChip(QWidget* parent) : TfraLotFsChip(parent) {
    auto* head = new QLabel(QStringLiteral("[号码选择]"), this);
    head->setObjectName(QStringLiteral("lblCodeHead"));
    head->setProperty("frameHead", true);
    grid_->addWidget(head, 0, 0, 1, kFirstColumn);
    for (int c = 0; c < kFrameSlots; ++c) {
        slotHeads_[static_cast<std::size_t>(c)]->hide();
        auto* all = new QPushButton(QStringLiteral("全"), this);
        all->setObjectName(QStringLiteral("btnSelectAll%1").arg(c));
        all->setProperty("tag", c);
        all->setToolTip(QStringLiteral("全选或全清号码 %1").arg(c));
        all->setFixedWidth(all->fontMetrics().horizontalAdvance(QStringLiteral("全")) + 14);
        connect(all, &QPushButton::clicked, this, [this, c] { SelectAllOfCode(c); });
        grid_->addWidget(all, 0, kFirstColumn + c, Qt::AlignCenter);
        selectAll_[static_cast<std::size_t>(c)] = all;
    }
    for (int p = 1; p <= kFramePositions; ++p) {
        for (int c = 0; c < kFrameSlots; ++c)
            Slot(p, c + 1)->setText(QString::number(c));
        // This clears whatever text the base constructor left in the edits, so a fresh grid shows
        // no codes, matching the unselected labels.
        Edit(p)->clear();
    }
}

bool TfraLotCodeChip::Usable(int pos, int code) const {
    const TChipLabel* label = Slot(pos, code + 1);
    // A hidden label counts as unusable, just like a disabled one.
    return label->isEnabled() && !label->isHidden();
}

void TfraLotCodeChip::ClearPosCodes(int pos) {
    for (int c = 0; c < kFrameSlots; ++c)
        Slot(pos, c + 1)->SetSelected(false);
    Edit(pos)->clear();
}

void TfraLotCodeChip::SetPosCodes(int pos, const std::string& codes) {
    if (codes.find('#') != std::string::npos) {
        ClearPosCodes(pos);
        return;
    }
    if (codes.find('*') != std::string::npos) {
        SelectPosCodes(pos);
        return;
    }
    // Codes of unusable labels are erased from the text, and those labels keep their selected
    // state. Example: "301" with label 1 disabled selects 0 and 3 and leaves "30". Characters
    // other than 0..3 stay in the text.
    std::string kept = codes;
    for (int c = 0; c < kFrameSlots; ++c) {
        const char code = static_cast<char>('0' + c);
        if (Usable(pos, c)) {
            Slot(pos, c + 1)->SetSelected(codes.find(code) != std::string::npos);
        } else {
            std::erase(kept, code);
        }
    }
    Edit(pos)->setText(Q(kept));
}

void TfraLotCodeChip::MarkCodes(const std::string& text, bool flag) {
    // Fields after the eighth are ignored. With fewer than eight fields, the remaining positions
    // keep their enabled state.
    const std::vector<std::string> fields = SplitText(TAChipFunc::FsToCommaText(text), ",");
    for (std::size_t i = 0; i < fields.size() && i < kFramePositions; ++i)
        for (int c = 0; c < kFrameSlots; ++c) {
            const bool inField = fields[i].find(static_cast<char>('0' + c)) != std::string::npos;
            // Example: field "13" with flag true enables labels 1 and 3 and disables 0 and 2; flag
            // false does the reverse. The selection is not touched.
            Slot(static_cast<int>(i) + 1, c + 1)->setEnabled(inField == flag);
        }
}

void TfraLotCodeChip::SlotPressed(int pos, int slot, Qt::MouseButton) {
    TChipLabel* label = Slot(pos, slot);
    if (!label->isEnabled()) return;
    const char code = static_cast<char>('0' + slot - 1);
    // The edit text carries the order: with "2" shown, pressing code 0 gives "20".
    std::string codes = PosCodes(pos);
    if (label->Selected()) {
        label->SetSelected(false);
        std::erase(codes, code);
    } else {
        label->SetSelected(true);
        codes += code;
    }
    Edit(pos)->setText(Q(codes));
    DoChange();
}

void TfraLotCodeChip::SelectAllOfCode(int code) {
    int first = 0;
    // The first usable position decides the direction for the whole column.
    for (int p = 1; p <= kFramePositions && first == 0; ++p)
        if (Usable(p, code)) first = p;
    if (first == 0) return;
    const bool select = !Slot(first, code + 1)->Selected();
    for (int p = 1; p <= kFramePositions; ++p) {
        TChipLabel* label = Slot(p, code + 1);
        // Selecting touches only usable labels that are not yet selected. Deselecting touches
        // selected, enabled labels, hidden or not.
        if (select ? Usable(p, code) && !label->Selected() : label->Selected() && label->isEnabled())
            SlotPressed(p, code + 1, Qt::LeftButton);
    }
}

} // namespace qdg::ui
