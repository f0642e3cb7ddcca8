/*
 * Dialogs for editing a bet's codes. The base places a TfraLotCodeChip in a group box, initialised
 * with the current issue, above "确定", "取消" and "帮助". "确定" goes through the virtual Confirm, which
 * clears the cancelled flag and accepts, while "取消" rejects and leaves the flag set. TfrmChipEdit
 * adds a count label that the grid updates on each change. TfrmMtChipEdit adds an editable
 * media-name box and an "自动添加注数" check whose state is written to the settings only on confirm.
 */
#include "ui/entry/ChipEdit.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "data/Media.h"
#include "ui/core/DialogButtons.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/HelpWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/CodeGrid.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

TfrmChipEditBase::TfrmChipEditBase(QWidget* parent) : TfrmFileBase(parent) {
    setWindowTitle(QStringLiteral("投注复式编辑"));
    auto* layout = new QVBoxLayout(this);
    group_ = new QGroupBox(QStringLiteral("投注结果(&C)"), this);
    body_ = new QVBoxLayout(group_);
    fraChip_ = new TfraLotCodeChip(group_);
    fraChip_->setObjectName(QStringLiteral("fraChip"));
    // A non-empty current issue makes the grid show that issue's teams at once.
    fraChip_->InitFrame(CurrentIssue());
    body_->addWidget(fraChip_);
    layout->addWidget(group_);

    auto* buttons = new QDialogButtonBox(this);
    btnOK_ = AddDialogButton(buttons, QStringLiteral("确定"), QStringLiteral("btnOK"), QDialogButtonBox::AcceptRole);
    btnCancel_ =
        AddDialogButton(buttons, QStringLiteral("取消"), QStringLiteral("btnCancel"), QDialogButtonBox::RejectRole);
    btnHelp_ = AddDialogButton(buttons, QStringLiteral("帮助"), QStringLiteral("btnHelp"), QDialogButtonBox::HelpRole);
    layout->addWidget(buttons);
    connect(btnOK_, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // helpTopic_ is read when the button is clicked, so a SetHelpTopic call after construction
    // still takes effect.
    connect(btnHelp_, &QPushButton::clicked, this, [this] { ShowHelpTopic(helpTopic_); });
}

bool TfrmChipEditBase::SetChipText(const std::string& text) {
    return fraChip_->SetChipText(text);
}

std::string TfrmChipEditBase::GetChipText() const {
    return fraChip_->GetChipText();
}

void TfrmChipEditBase::MarkCodes(const std::string& text, bool flag) {
    fraChip_->MarkCodes(text, flag);
}

// cancelled_ starts true, so Cancel, Escape or closing the window all leave it true; this is the
// only place that clears it.
void TfrmChipEditBase::Confirm() {
    cancelled_ = false;
    accept();
}

TfrmChipEdit::TfrmChipEdit(QWidget* parent) : TfrmChipEditBase(parent) {
    setWindowTitle(QStringLiteral("投注结果编辑"));
    SetHelpTopic(kHelpChipEdit);
    InstallHelpKey(this, kHelpChipEdit);
    lblInfo_ = new QLabel(QStringLiteral("您选择了 0 个号码，共 0 注"), this);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    body_->addWidget(lblInfo_);
    // Once given this label, the grid rewrites it with the count text after every change.
    Grid()->SetInfoLabel(lblInfo_);
}

// The label is computed from the given text rather than read back from the grid. The return value
// tells whether the text had every position field.
bool TfrmChipEdit::SetChipText(const std::string& text) {
    const bool whole = TfrmChipEditBase::SetChipText(text);
    lblInfo_->setText(Q(TAChipFunc::TextChipInfo(text)));
    return whole;
}

TfrmMtChipEdit::TfrmMtChipEdit(QWidget* parent) : TfrmChipEdit(parent) {
    setWindowTitle(QStringLiteral("媒体投注编辑"));
    auto* panel = new QHBoxLayout;
    auto* name = new QLabel(QStringLiteral("媒体名称："), this);
    cbxMTName_ = new QComboBox(this);
    cbxMTName_->setObjectName(QStringLiteral("cbxMTName"));
    cbxMTName_->setEditable(true);
    cbxMTName_->setMinimumContentsLength(12);
    name->setBuddy(cbxMTName_);
    chkAutoCount_ = new QCheckBox(QStringLiteral("自动添加注数"), this);
    chkAutoCount_->setObjectName(QStringLiteral("chkAutoCount"));
    panel->addWidget(name);
    panel->addWidget(cbxMTName_, 1);
    panel->addWidget(chkAutoCount_);
    body_->addLayout(panel);
    // Without a database the box starts with no items. Otherwise it gets the lines of
    // GetTopMedia(200), skipping empty lines.
    if (Bench().Db())
        for (const std::string& media : SplitLines(TMediaFunc(*Bench().Db()).GetTopMedia(200)))
            if (!media.empty()) cbxMTName_->addItem(Q(media));
    // With no current item, the editable box opens blank rather than on the first media name.
    cbxMTName_->setCurrentIndex(-1);
    chkAutoCount_->setChecked(ReadSettingInt(keys::MtEditAutoCount) != 0);
}

void TfrmMtChipEdit::ShowTeams(const std::string& issue) {
    Grid()->ShowTeams(issue);
}

void TfrmMtChipEdit::Confirm() {
    // The setting is written before the base Confirm closes the dialog, so a cancelled edit leaves
    // the stored choice unchanged.
    WriteSettingInt(keys::MtEditAutoCount, chkAutoCount_->isChecked() ? 1 : 0);
    TfrmChipEditBase::Confirm();
}

} // namespace qdg::ui
