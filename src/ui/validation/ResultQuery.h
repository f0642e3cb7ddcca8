#pragma once

#include "bets/HitQuery.h"
#include "ui/core/DialogShell.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace qdg {
class TChipStream;
}

namespace qdg::ui {

class TfraCompound;

// What the two result windows share: the single-bet entry panel with the
// issue's teams, and the results they work on.
class TfrmBaseFltCallback : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmBaseFltCallback(QWidget* parent, const QString& name, const QString& caption, TChipStream& results);
    TfraCompound* Panel() const { return panel_; }
    // Called after the results changed (the main window reloads them).
    std::function<void()> ResultsChanged;

protected:
    TChipStream& results_;
    TfraCompound* panel_;
};

// "过滤回溯": the bets the last run removed, some ticked and put back.
class TfrmFltCallback : public TfrmBaseFltCallback {
    Q_OBJECT
public:
    TfrmFltCallback(QWidget* parent, TChipStream& results, const std::string& removedFile);
    QListWidget* List() const { return list_; }
    // "查询选择": ticks every entry the panel's bet covers.
    void TickCovered();
    // "回 收": the ticked entries back into the results; how many.
    int Recall();
    // "删 除" and "排 序" of the list.
    void DeleteTicked();
    void Sort();
    const std::string& LastMessage() const { return lastMessage_; }

private:
    void Count();
    QListWidget* list_;
    QLabel* lblCount_;
    std::string lastMessage_;
};

// "中奖查询": the single bets of the results that hit the query bet.
class TfrmBaseShotQuery : public TfrmBaseFltCallback {
    Q_OBJECT
public:
    using TfrmBaseFltCallback::TfrmBaseFltCallback;
};

class TfrmShotQuery : public TfrmBaseShotQuery {
    Q_OBJECT
public:
    TfrmShotQuery(QWidget* parent, TChipStream& results);
    ~TfrmShotQuery() override;

    void LoadIssue(const std::string& issue);
    // "中奖查询"; false (after saying why) when it could not run.
    bool Query();
    QLineEdit* BetEdit() const { return edtAChip_; }
    QComboBox* FromBox() const { return cbxFW1_; }
    QComboBox* ToBox() const { return cbxFW2_; }
    QTreeWidget* List() const { return list_; }
    const std::string& Summary() const { return summary_; }
    const TArrBonus& Hits() const { return hits_; }
    QString StatusText() const;

private:
    QComboBox* cbxIssue_;
    QLineEdit* edtAChip_;
    QLabel* lblHisBonus_;
    QComboBox* cbxFW1_;
    QComboBox* cbxFW2_;
    QTreeWidget* list_;
    QLabel* status_;
    TArrWinMod levels_;
    TArrBonus hits_;
    std::string summary_;
};

} // namespace qdg::ui
