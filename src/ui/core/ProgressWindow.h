#pragma once

#include "core/Progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qdg::ui {

// The shared progress window of long operations. SetPos(0) shows it and
// clears the cancel flag; every SetPos lets the window process its events,
// so the program stays responsive and "取消" reaches the running operation.
// Reaching the maximum with `hideAtEnd` hides it again.
class TfrmProgress : public QDialog, public TProgress {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    void SetMax(std::int64_t max) override;
    void SetInfo(const std::string& info) override;
    void SetPos(std::int64_t pos, bool hideAtEnd = false) override;
    std::int64_t GetPos() const override { return pos_; }
    bool Cancelled() const override { return cancelled_; }
    // The cancel button's effect (also for tests).
    void Cancel();
    // Hides the window and restores the cursor.
    void Finish();
    // true: a busy indicator instead of bar and cancel button, for work that
    // cannot be measured or stopped; false: bar and button again.
    void ShowAnimation(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* lblInfo_;
    QProgressBar* bar_;
    QPushButton* btnCancel_;
    std::int64_t max_ = 0;
    std::int64_t pos_ = 0;
    bool cancelled_ = false;
    bool started_ = false; // between the start of an operation and its Finish
    // Bars show at most this many steps; large maxima are scaled.
    static constexpr std::int64_t kBarSteps = 1000;
};

} // namespace qdg::ui
