#pragma once

#include "core/Grammar.h"
#include "stats/Assist.h"

#include <QComboBox>

class QLineEdit;
class QSpinBox;

namespace qdg::ui {

// The two bound boxes of one range, whose items ascend alike: choosing one
// past the other moves the other along, so that an upside-down range can
// never be chosen (it would only be refused later, or remove every bet).
inline void KeepRangeOrdered(QComboBox* low, QComboBox* high) {
    QObject::connect(low, &QComboBox::currentIndexChanged, high, [high](int i) {
        if (i > high->currentIndex()) high->setCurrentIndex(i);
    });
    QObject::connect(high, &QComboBox::currentIndexChanged, low, [low](int i) {
        if (i >= 0 && i < low->currentIndex()) low->setCurrentIndex(i);
    });
}

// A range (an assistant's proposal, a stored condition) into the pair of
// boxes that edit it. Combo boxes: a bound their items lack is added, not lost.
void ShowBounds(QComboBox* low, QComboBox* high, const grammar::TBounds& bounds);
void ShowBounds(QSpinBox* low, QSpinBox* high, const grammar::TBounds& bounds);
// Values as the statistics write them ("2.46").
void ShowBounds(QLineEdit* low, QLineEdit* high, const TStatRange& range);

} // namespace qdg::ui
