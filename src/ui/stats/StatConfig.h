#pragma once

#include "ui/core/DialogShell.h"

namespace qdg::ui {

// "统计参数设置": the chart's look and the default length of the range.
class TfrmStatConfig : public TfrmDialogShell {
    Q_OBJECT
public:
    explicit TfrmStatConfig(QWidget* parent);
    void Save();
};

} // namespace qdg::ui
