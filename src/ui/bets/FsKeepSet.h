#pragma once

#include "ui/core/DialogShell.h"

#include <string>

namespace qdg::ui {

class TfraLotCodeCheck;

// "复式胆注选择": the banker positions of "加胆缩水", one Y/n per position.
class TfrmFsKeepSet : public TfrmDialogShell {
    Q_OBJECT
public:
    explicit TfrmFsKeepSet(QWidget* parent = nullptr);
    TfraLotCodeCheck* Frame() const { return fraCheck_; }

    // The editor behind the panel's button: true with `flags` replaced on OK.
    static bool Edit(QWidget* parent, std::string& flags);

private:
    TfraLotCodeCheck* fraCheck_;
};

} // namespace qdg::ui
