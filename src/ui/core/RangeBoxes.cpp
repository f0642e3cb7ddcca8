/*
 * Puts a range's two bounds into the boxes that edit it.
 */
#include "ui/core/RangeBoxes.h"

#include "ui/core/QtText.h"

#include <QLineEdit>
#include <QSpinBox>

namespace qdg::ui {

namespace {

// Adds the value as an item only when missing, then selects it; a bound outside the listed items
// is still shown, appended at the end of the list.
void SelectAdding(QComboBox* box, int value) {
    const QString text = QString::number(value);
    if (box->findText(text) < 0) box->addItem(text);
    box->setCurrentIndex(box->findText(text));
}

} // namespace

void ShowBounds(QComboBox* low, QComboBox* high, const grammar::TBounds& bounds) {
    SelectAdding(low, bounds.Min);
    SelectAdding(high, bounds.Max);
}

void ShowBounds(QSpinBox* low, QSpinBox* high, const grammar::TBounds& bounds) {
    low->setValue(bounds.Min);
    high->setValue(bounds.Max);
}

void ShowBounds(QLineEdit* low, QLineEdit* high, const TStatRange& range) {
    low->setText(Q(StatText(range.Min)));
    high->setText(Q(StatText(range.Max)));
}

} // namespace qdg::ui
