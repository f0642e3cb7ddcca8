/*
 * Builds the shared editor of the group filter dialogs: an eight-position group picker with home
 * and away shortcuts, a bound row fed by the filter assistant, and the keep/delete choice, all
 * added to the base dialog's editor area. Subclasses read the picked group through Group or
 * ComposeGroup, the range through ComposeRange and the prefix through KeepPrefix. They show stored
 * lines back through ShowGroup, ShowKeepPrefix and FillBounds. The group is a text of 'Y' and 'n',
 * one letter per position.
 */
#include "core/ProgramContext.h"
#include "filters/Filter.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/CheckFrames.h"
#include "ui/filters/FilterDialogBase.h"
#include "ui/filters/FilterFrames.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

TfrmFzFltBase::TfrmFzFltBase(QWidget* parent, const std::string& kind, int helpTopic)
    : TfrmSupFltBase(parent, kind, helpTopic) {
    AskBeforeDuplicates(true);
    // groupEditor_ goes into the editor area before the picker row, so widgets a subclass adds to
    // it appear above the group picker.
    groupEditor_ = new QVBoxLayout;
    EditorArea()->addLayout(groupEditor_);

    auto* groupRow = new QHBoxLayout;
    fraCheck_ = new TfraLotCodeCheck(this);
    fraCheck_->setObjectName(QStringLiteral("fraCheck"));
    fraCheck_->SetHead(QStringLiteral("[分组选择]"));
    // The picker is set up for the current issue.
    fraCheck_->InitFrame(CurrentIssue());
    groupRow->addWidget(fraCheck_, 1);
    auto* sides = new QVBoxLayout;
    auto* home = new QPushButton(QStringLiteral("主队"), this);
    home->setObjectName(QStringLiteral("btnHost"));
    auto* away = new QPushButton(QStringLiteral("客队"), this);
    away->setObjectName(QStringLiteral("btnVisit"));
    for (QPushButton* b : {home, away}) {
        b->setAutoDefault(false);
        sides->addWidget(b);
    }
    sides->addStretch(1);
    groupRow->addLayout(sides);
    EditorArea()->addLayout(groupRow, 1);
    // Home sides are the odd positions, away sides the even ones.
    connect(home, &QPushButton::clicked, this, [this] { fraCheck_->SetChecks("YnYnYnYn"); });
    connect(away, &QPushButton::clicked, this, [this] { fraCheck_->SetChecks("nYnYnYnY"); });

    boundRow_ = new QHBoxLayout;
    bounds_ = new TBoundRow(this, QStringLiteral("≤ 范围 ≤"));
    QPushButton* assistant = NamedButton(this, QStringLiteral("过滤助手"), QStringLiteral("btnFltAide"));
    // A proposal from the assistant replaces what the bound row shows.
    ConnectAssistant(assistant, [this](const TStatRange& range) { bounds_->ShowProposal(range); });
    boundRow_->addWidget(bounds_);
    boundRow_->addWidget(assistant);
    boundRow_->addStretch(1);
    EditorArea()->addLayout(boundRow_);
    keepDelete_ = new TKeepDelete(this);
    EditorArea()->addWidget(keepDelete_);
}

void TfrmFzFltBase::FillBounds(int lowest, int highest) {
    bounds_->Fill(lowest, highest, lowest, highest);
}

std::string TfrmFzFltBase::ComposeRange() const {
    return bounds_->Range();
}

std::string TfrmFzFltBase::Group() const {
    return fraCheck_->GetChecks();
}

std::string TfrmFzFltBase::ComposeGroup() const {
    const std::string group = Group();
    // A group with no 'Y' selects no position, so the user is warned and the empty string comes
    // back instead of the group.
    if (group.find('Y') == std::string::npos) {
        // The const_cast is there because the warning box needs a non-const parent widget.
        WarnBox("对不起，请至少选择一场以上比赛！", const_cast<TfrmFzFltBase*>(this));
        return {};
    }
    return group;
}

void TfrmFzFltBase::ShowGroup(const std::string& group) {
    // Positions beyond a short group are outside it.
    std::string checks = group.substr(0, 8);
    checks.resize(8, 'n');
    fraCheck_->SetChecks(checks);
}

std::string TfrmFzFltBase::KeepPrefix() const {
    return keepDelete_->Prefix();
}

void TfrmFzFltBase::ShowKeepPrefix(std::string& line) {
    keepDelete_->ShowPrefix(line);
}

void TfrmFzFltBase::ShowKeepDelete(bool shown) {
    keepDelete_->setVisible(shown);
}

QComboBox* TfrmFzFltBase::MinBox() const {
    return bounds_->MinBox();
}

QComboBox* TfrmFzFltBase::MaxBox() const {
    return bounds_->MaxBox();
}

} // namespace qdg::ui
