#pragma once

#include "filters/MediaBatch.h"
#include "ui/core/DialogShell.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;

namespace qdg::ui {

// "媒体命中范围批量设置": ranges per band of tip sizes.
class TfrmSupFltShotSet : public TfrmDialogShell {
    Q_OBJECT
public:
    explicit TfrmSupFltShotSet(QWidget* parent = nullptr);
    // The checked rows as bands, in row order.
    std::vector<TMediaBand> Bands() const;
    // Checks the rows of the bands given (ranges 0..8) and clears the others.
    void ShowBands(const std::vector<TMediaBand>& bands);
    QCheckBox* Row(int i) const { return rows_[static_cast<std::size_t>(i)].Check; }
    QCheckBox* AllBox() const { return chkAll_; }

private:
    struct TRow {
        std::int64_t Low, High;
        QCheckBox* Check;
        std::array<QComboBox*, 4> Boxes;
    };
    std::array<TRow, 12> rows_{};
    QCheckBox* chkAll_;
};

} // namespace qdg::ui
