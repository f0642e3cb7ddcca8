#pragma once

#include "filters/Filter.h"
#include "ui/core/DialogShell.h"

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace qdg::ui {

// "批量过滤助手设置": the reference bets of the batch assistant (the draws of
// an issue range, or single bets of the user's own) and the share of them
// the rewritten ranges must keep.
class TfrmBatFltSetBase : public TfrmDialogShell {
    Q_OBJECT
public:
    explicit TfrmBatFltSetBase(QWidget* parent);

    // Only past draws can be chosen (the filters that judge media records, not bets).
    void LockOwnBets();
    // The draws of the chosen range into the grid.
    void RefreshDraws();
    // A result file's single bets appended (after the clear question); false
    // when it held none or did not read, after saying so.
    bool ImportBets(const std::string& fileName);
    void AddBet(const std::string& bet);
    // What "录入" says of a typed draw ("" when it is one single bet).
    static std::string CheckDrawText(const std::string& typed);
    // The reference bets of the active page and the settings; false, after
    // saying so, when there is no bet.
    bool Collect(TBatFltSet& out);
    bool Cancelled() const { return cancelled_; }
    // What "确定" collected.
    const TBatFltSet& Result() const { return set_; }

    QTabWidget* Pages() const { return pages_; }
    QComboBox* IssueMin() const { return cbxIssueMin_; }
    QComboBox* IssueMax() const { return cbxIssueMax_; }
    QTreeWidget* Draws() const { return grdDraws_; }
    QListWidget* Bets() const { return lstChip_; }
    QSpinBox* Coverage() const { return edtOverlayRate_; }
    QCheckBox* ExcludeOutliers() const { return chkDeleteSup_; }

protected:
    // "确定": collects the bets and closes; stays open without a bet.
    virtual void Confirm();

private:
    void LoadIssueRange();
    void InputBet();

    bool cancelled_ = true;
    TBatFltSet set_;
    QTabWidget* pages_;
    QComboBox* cbxIssueMin_;
    QComboBox* cbxIssueMax_;
    QTreeWidget* grdDraws_;
    QListWidget* lstChip_;
    QSpinBox* edtOverlayRate_;
    QCheckBox* chkDeleteSup_;
};

// The program's batch settings: the coverage and the outlier box kept in the settings file.
class TfrmBatFltSet : public TfrmBatFltSetBase {
    Q_OBJECT
public:
    explicit TfrmBatFltSet(QWidget* parent);
    // Shows it modally; true with `out` filled when confirmed.
    static bool Ask(QWidget* parent, TBatFltSet& out, bool drawsOnly);

protected:
    void Confirm() override;
};

} // namespace qdg::ui
