#pragma once

#include "core/ChipExpand.h"
#include "ui/core/FileBase.h"

#include <vector>

class QListWidget;
class QSpinBox;
class QTableWidget;

namespace qdg {
class TChipStream;
class TProgramContext;
} // namespace qdg

namespace qdg::ui {

// "合并投注": bet files collected in a source list, merged into the distinct
// single bets with how often each occurs; the bets whose count lies in a
// range replace the current results.
class TfrmAllInOne : public TfrmFileBase {
    Q_OBJECT
public:
    TfrmAllInOne(TProgramContext& ctx, TChipStream& results, QWidget* parent = nullptr);

    // Appends the records of a bet file to the source list as compact texts.
    bool AddFile(const std::string& fileName);
    // "合并投注 >>": false (with the message shown) when fewer than 2 lines.
    bool Merge();
    // "返回投注 >>": the bets counted `min`..`max` times replace the results.
    bool ReturnBets(int min, int max);

    QListWidget* SourceList() const { return lstSource_; }
    QTableWidget* MergedList() const { return lstMerged_; }

private:
    void ShowMerged();

    TProgramContext& ctx_;
    TChipStream& results_;
    QListWidget* lstSource_;
    QTableWidget* lstMerged_;
    QSpinBox* edtMin_;
    QSpinBox* edtMax_;
    std::vector<TMergedBet> merged_;
    int sortColumn_ = 0;
    bool descending_ = false;
};

} // namespace qdg::ui
