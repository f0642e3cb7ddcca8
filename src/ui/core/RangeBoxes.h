#pragma once

#include <QComboBox>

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

} // namespace qdg::ui
