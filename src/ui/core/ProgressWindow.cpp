/*
 * Implements the shared progress dialog on top of TProgress: an operation calls SetMax and
 * SetInfo, then SetPos repeatedly, reading Cancelled between steps. The started flag marks one
 * operation, from its first SetMax or SetPos(0) until Finish, and decides when a cancel is
 * cleared. Cancel and Finish both hide the window and pop every override cursor.
 */
#include "ui/core/ProgressWindow.h"

#include "ui/core/QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

TfrmProgress::TfrmProgress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("请稍等"));
    // Application modal, so while processEvents runs during an operation, input reaches only this
    // dialog.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    lblInfo_ = new QLabel(this);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setMinimumWidth(
        lblInfo_->fontMetrics().horizontalAdvance(QStringLiteral("正在进行复式分解，请稍等 ......")));
    bar_ = new QProgressBar(this);
    bar_->setRange(0, static_cast<int>(kBarSteps));
    btnCancel_ = new QPushButton(QStringLiteral("取消"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(lblInfo_);
    layout->addWidget(bar_);
    layout->addWidget(btnCancel_, 0, Qt::AlignHCenter);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmProgress::Cancel);
}

void TfrmProgress::SetMax(std::int64_t max) {
    max_ = max;
    // A new operation: an earlier cancel is not its own.
    cancelled_ = false;
    started_ = true;
}

void TfrmProgress::SetInfo(const std::string& info) {
    lblInfo_->setText(Q(info));
    lblInfo_->repaint();
}

void TfrmProgress::SetPos(std::int64_t pos, bool hideAtEnd) {
    pos_ = pos;
    if (pos == 0) {
        // An operation that did not announce itself with SetMax starts here;
        // within one, a second SetPos(0) must not undo a cancel.
        if (!started_) cancelled_ = false;
        started_ = true;
        if (!isVisible() && !cancelled_) show();
    }
    // Scales into kBarSteps: max 5000 at pos 2500 gives 500. A pos past max counts as max, and max
    // 0 leaves the bar empty.
    bar_->setValue(max_ > 0 ? static_cast<int>(std::min(pos, max_) * kBarSteps / max_) : 0);
    if (hideAtEnd && pos >= max_) Finish();
    QApplication::processEvents();
}

void TfrmProgress::Cancel() {
    cancelled_ = true;
    hide();
    // Loops because override cursors stack; a single restore would leave outer busy cursors in
    // place.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TfrmProgress::Finish() {
    started_ = false;
    hide();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TfrmProgress::ShowAnimation(bool on) {
    // A range of 0 to 0 is Qt's busy indicator.
    bar_->setRange(0, on ? 0 : static_cast<int>(kBarSteps));
    btnCancel_->setVisible(!on);
}

// Closing from the title bar acts like Finish, not like Cancel: the cancel flag stays as it was.
void TfrmProgress::closeEvent(QCloseEvent* event) {
    Finish();
    event->accept();
}

} // namespace qdg::ui
