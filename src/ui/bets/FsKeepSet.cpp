#include "ui/bets/FsKeepSet.h"

#include "core/ProgramContext.h"
#include "ui/core/DialogButtons.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/HelpWindow.h"
#include "ui/core/UiServices.h"
#include "ui/core/WindowGeometry.h"
#include "ui/entry/CheckFrames.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

TfrmFsKeepSet::TfrmFsKeepSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFsKeepSet"));
    RememberGeometry(this);
    setWindowTitle(QStringLiteral("复式胆注选择"));
    auto* layout = new QVBoxLayout(this);
    fraCheck_ = new TfraLotCodeCheck(this);
    fraCheck_->setObjectName(QStringLiteral("fraCheck"));
    fraCheck_->SetHead(QStringLiteral("[胆注选择]"));
    const TProgramContext* ctx = UiServices().Context;
    fraCheck_->InitFrame(ctx ? ctx->CurIssue : std::string());
    layout->addWidget(fraCheck_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        AddDialogButton(buttons, QStringLiteral("确 定"), QStringLiteral("btnOK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        AddDialogButton(buttons, QStringLiteral("取 消"), QStringLiteral("btnCancel"), QDialogButtonBox::RejectRole);
    QPushButton* help =
        AddDialogButton(buttons, QStringLiteral("帮 助"), QStringLiteral("btnHelp"), QDialogButtonBox::HelpRole);
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpFsKeepSet); });
    InstallHelpKey(this, kHelpFsKeepSet);
}

bool TfrmFsKeepSet::Edit(QWidget* parent, std::string& flags) {
    TfrmFsKeepSet dialog(parent);
    dialog.Frame()->SetChecks(flags);
    if (dialog.exec() != QDialog::Accepted) return false;
    flags = dialog.Frame()->GetChecks();
    return true;
}

} // namespace qdg::ui
