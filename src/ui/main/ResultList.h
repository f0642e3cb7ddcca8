#pragma once

#include "bets/ChipStream.h"
#include "stats/LineChance.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableView;

namespace qdg::ui {

class TfraNewsLine;

// One page (up to 1000 records) of the bet stream: " 注号" and " 投注结果".
// Only the page's records are held; their texts are made when shown.
class TResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TResultModel(TChipStream& stream, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Reads page `page` (from 1) of the stream.
    void LoadPage(int page);
    int Page() const { return page_; }
    // The record number (from 0) of a row of the page.
    std::int64_t RecordOf(int row) const { return first_ + row; }
    std::string BetText(int row) const;
    // A third column "一等奖概率" of each record under `chances` (its single
    // bets' chances added up); null takes it away again.
    void SetChances(std::shared_ptr<const TLineChances> chances);
    bool ShowsChances() const { return chances_ != nullptr; }

private:
    std::shared_ptr<const TLineChances> chances_;
    TChipStream& stream_;
    std::array<TBinChip, kPageSize> chips_{};
    int count_ = 0;
    int page_ = 1;
    std::int64_t first_ = 0;
    QFont mono_; // bets line up in columns
};

// The result area: the list with its paging controls and counts, the bet
// multiple and the result buttons. The window owns the actions; this widget
// shows pages and reports what is selected.
class TfraResultList : public QWidget {
    Q_OBJECT
public:
    explicit TfraResultList(TChipStream& stream, QWidget* parent = nullptr);

    // Page 1 and the count labels.
    void Refresh();
    // Shows page `page`, clamped to 1..pages (the counts stay as they are).
    void ShowPage(int page);
    // The paging buttons: -9 first, -1 previous, +1 next, 9 last, 0 the typed page.
    void GoTo(int tag);
    int CurrentPage() const { return model_->Page(); }
    int TotalPages() const;

    // Record numbers (from 0) of the first and last selected rows; false when none.
    bool SelectedRange(std::int64_t& first, std::int64_t& last) const;
    // The selected rows' bets from the last selected row up to the first,
    // each ending in CR LF (what "复制选中注" copies).
    std::string SelectedBetsText() const;
    // The current row's bet and record number; false when there is none.
    bool CurrentBet(std::string& text, std::int64_t& record) const;
    void SelectLastRow();
    // The count label's text ("0" when empty).
    std::string CountText() const;

    QTableView* View() const { return lstResult_; }
    TResultModel* Model() const { return model_; }
    QMenu* PopResult() const { return popResult_; }
    QLineEdit* PageEdit() const { return edtCurPage_; }
    QLabel* CountLabel() const { return lblResultCount_; }
    QLabel* TotalPageLabel() const { return lblTotalPage_; }
    QSpinBox* MultipleBox() const { return edtChipMul_; }
    QPushButton* SaveButton() const { return btnSave_; }
    QPushButton* BuyButton() const { return btnBuy_; }
    QPushButton* HemaiButton() const { return btnHemai_; }
    TfraNewsLine* NewsLine() const { return news_; }

signals:
    // Double click on a row.
    void EditRequested();
    // The context menu is about to open; `onBet` tells whether the row holds a bet.
    void ContextMenuOpening(bool onBet);

private:
    void ShowContextMenu(const QPoint& pos);

    TChipStream& stream_;
    TResultModel* model_;
    QTableView* lstResult_;
    QLineEdit* edtCurPage_;
    QLabel* lblTotalPage_;
    QLabel* lblResultCount_;
    QSpinBox* edtChipMul_;
    QPushButton* btnSave_;
    QPushButton* btnBuy_;
    QPushButton* btnHemai_;
    QMenu* popResult_;
    TfraNewsLine* news_;
};

} // namespace qdg::ui
