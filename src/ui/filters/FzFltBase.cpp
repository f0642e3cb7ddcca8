#include "core/ProgramContext.h"
#include "filters/Filter.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/NotYet.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/CheckFrames.h"
#include "ui/filters/FilterDialogBase.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

void SelectValue(QComboBox* box, int value) {
    const QString text = QString::number(value);
    int index = box->findText(text);
    // A bound beyond the statistic's usual range (a hand-edited line) is kept, not lost.
    if (index < 0) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

} // namespace

TfrmFzFltBase::TfrmFzFltBase(QWidget* parent, const std::string& kind, int helpTopic)
    : TfrmSupFltBase(parent, kind, helpTopic) {
    AskBeforeDuplicates(true);
    groupEditor_ = new QVBoxLayout;
    EditorArea()->addLayout(groupEditor_);

    auto* groupRow = new QHBoxLayout;
    fraCheck_ = new TfraLotCodeCheck(this);
    fraCheck_->setObjectName(QStringLiteral("fraCheck"));
    fraCheck_->SetHead(QStringLiteral("[分组选择]"));
    const TProgramContext* ctx = UiServices().Context;
    fraCheck_->InitFrame(ctx ? ctx->CurIssue : std::string());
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
    cbxMin_ = new QComboBox(this);
    cbxMin_->setObjectName(QStringLiteral("cbxMin"));
    cbxMax_ = new QComboBox(this);
    cbxMax_->setObjectName(QStringLiteral("cbxMax"));
    auto* assistant = new QPushButton(QStringLiteral("过滤助手"), this);
    assistant->setObjectName(QStringLiteral("btnFltAide"));
    assistant->setAutoDefault(false);
    MarkNotYet(assistant, QStringLiteral("过滤助手"));
    boundRow_->addWidget(cbxMin_);
    boundRow_->addWidget(new QLabel(QStringLiteral("≤ 范围 ≤"), this));
    boundRow_->addWidget(cbxMax_);
    boundRow_->addWidget(assistant);
    boundRow_->addStretch(1);
    EditorArea()->addLayout(boundRow_);

    keepDelete_ = new QWidget(this);
    auto* keepRow = new QHBoxLayout(keepDelete_);
    keepRow->setContentsMargins(0, 0, 0, 0);
    rdbKeep_ = new QRadioButton(QStringLiteral("保留"), keepDelete_);
    rdbKeep_->setObjectName(QStringLiteral("rdbKeep"));
    rdbDelete_ = new QRadioButton(QStringLiteral("滤除"), keepDelete_);
    rdbDelete_->setObjectName(QStringLiteral("rdbDelete"));
    rdbKeep_->setChecked(true);
    keepRow->addWidget(rdbKeep_);
    keepRow->addWidget(rdbDelete_);
    keepRow->addWidget(new QLabel(QStringLiteral("符合条件的注"), keepDelete_));
    keepRow->addStretch(1);
    EditorArea()->addWidget(keepDelete_);
    FillBounds(0, 8);
}

void TfrmFzFltBase::FillBounds(int lowest, int highest) {
    for (QComboBox* box : {cbxMin_, cbxMax_}) {
        box->clear();
        for (int v = lowest; v <= highest; ++v)
            box->addItem(QString::number(v));
    }
    cbxMin_->setCurrentIndex(0);
    cbxMax_->setCurrentIndex(cbxMax_->count() - 1);
}

std::string TfrmFzFltBase::ComposeRange() const {
    return S(cbxMin_->currentText()) + "~" + S(cbxMax_->currentText());
}

void TfrmFzFltBase::ShowRange(const std::string& range) {
    std::int32_t lo = 0, hi = 0;
    if (!TFilter::ParseBounds(range, lo, hi)) return;
    SelectValue(cbxMin_, lo);
    SelectValue(cbxMax_, hi);
}

std::string TfrmFzFltBase::Group() const {
    return fraCheck_->GetChecks();
}

std::string TfrmFzFltBase::ComposeGroup() const {
    const std::string group = Group();
    if (group.find('Y') == std::string::npos) {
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
    if (keepDelete_->isHidden()) return {};
    return rdbDelete_->isChecked() ? "D|" : "K|";
}

void TfrmFzFltBase::ShowKeepPrefix(std::string& line) {
    if (line.size() < 2 || line[1] != '|') return;
    const bool keep = line[0] != 'D' && line[0] != 'd';
    (keep ? rdbKeep_ : rdbDelete_)->setChecked(true);
    line.erase(0, 2);
}

void TfrmFzFltBase::ShowKeepDelete(bool shown) {
    keepDelete_->setVisible(shown);
}

} // namespace qdg::ui
