#pragma once

#include "stats/StatPages.h"

#include <QValueAxis>

namespace qdg::ui {

// A value axis over `lo`..`hi` (widened to whole steps) with a tick every
// step AxisStep chooses for at most `lines` steps, whole for whole values.
inline void SetSteppedRange(QValueAxis* axis, double lo, double hi, int lines, bool whole) {
    const double step = AxisStep(lo, hi, lines, whole);
    axis->setRange(lo, hi);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(lo);
    axis->setTickInterval(step);
}

} // namespace qdg::ui
