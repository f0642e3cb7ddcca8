/*
 * A modal dialog around a single lot-code check frame for picking banker positions. The
 * constructor builds the frame for the current issue and wires OK and Cancel. Edit loads a flag
 * string into the frame, runs the dialog, and writes the frame's flags back only when the user
 * accepts.
 */
#include "ui/bets/FsKeepSet.h"

#include "core/ProgramContext.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/UiServices.h"
#include "ui/entry/CheckFrames.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

TfrmFsKeepSet::TfrmFsKeepSet(QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmFsKeepSet"), QStringLiteral("复式胆注选择"), kHelpFsKeepSet) {
    fraCheck_ = new TfraLotCodeCheck(this);
    fraCheck_->setObjectName(QStringLiteral("fraCheck"));
    fraCheck_->SetHead(QStringLiteral("[胆注选择]"));
    fraCheck_->InitFrame(CurrentIssue());
    Body()->addWidget(fraCheck_);
    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOK"));
    QPushButton* cancel = AddButton(QStringLiteral("取 消"), QStringLiteral("btnCancel"));
    AddHelpButton();
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmFsKeepSet::Edit(QWidget* parent, std::string& flags) {
    TfrmFsKeepSet dialog(parent);
    dialog.Frame()->SetChecks(flags);
    // On Cancel or close, `flags` is left exactly as it was.
    if (dialog.exec() != QDialog::Accepted) return false;
    flags = dialog.Frame()->GetChecks();
    return true;
}

} // namespace qdg::ui
