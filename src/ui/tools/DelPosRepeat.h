#pragma once

#include "ui/core/DialogShell.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace qdg {
class TChipStream;
}

namespace qdg::ui {

class TfraLotCodeCheck;

// "定位去重复结果": at most N bets per pattern of the fixed positions.
class TfrmDelPosRepeatBase : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmDelPosRepeatBase(QWidget* parent, TChipStream& results);
    // "生成" and "执行(&O)"; false (after saying why) when nothing ran.
    bool Generate();
    bool Execute();
    // The odds sorts of the list (tags 3..10); false when the odds are missing.
    bool SortByOdds(int tag);
    std::function<void()> ResultsChanged;
    // "恢复结果": the main window's undo; false when it failed.
    std::function<bool()> Restore;
    TfraLotCodeCheck* Check() const { return fraCheck_; }
    QRadioButton* AllCombinations() const { return rdbAll_; }
    QTreeWidget* List() const { return list_; }
    QLineEdit* KeepCount() const { return edtReCount_; }

private:
    void Fill(const std::vector<std::string>& combos);
    std::vector<std::string> Combos() const;
    void MoveSelected(int how);

    TChipStream& results_;
    TfraLotCodeCheck* fraCheck_;
    QRadioButton* rdbAll_;
    QRadioButton* rdbPresent_;
    QTreeWidget* list_;
    QLineEdit* edtReCount_;
    QPushButton* btnRestore_;
};
class TfrmDelPosRepeat : public TfrmDelPosRepeatBase {
    Q_OBJECT
public:
    using TfrmDelPosRepeatBase::TfrmDelPosRepeatBase;
};

} // namespace qdg::ui
