#pragma once

#include <QFrame>
#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qdg::ui {

// The common-filter frame ("常用过滤"): fourteen rows of statistic, bounds and
// "counts in the total tolerance". It composes the settings of the chain's
// first filter and takes them back from a loaded project.
class TfrmCommFlt : public QFrame {
    Q_OBJECT
public:
    static constexpr int kRows = 14;
    explicit TfrmCommFlt(QWidget* parent = nullptr);

    // "name:min~max;" for each ticked row (empty when none is ticked).
    std::string ComposeSettings() const;
    // The refusal of the first ticked row whose minimum is above its
    // maximum (the item and its range named); empty when every range runs up.
    std::string RangeProblem() const;
    // "name|" for each ticked row whose tolerance box is enabled and ticked.
    std::string ComposeTotalItems() const;
    void LoadSettings(const std::string& settings);
    // The bounds of the unticked rows that differ from their defaults, composed
    // alike, and back: an unticked row keeps what the user set.
    std::string ComposeUnticked() const;
    void LoadUnticked(const std::string& settings);
    void LoadTotalItems(const std::string& items);
    void UntickAll();
    // The main window's total tolerance: a row's tolerance box needs it on.
    void SetTotalEnabled(bool on);

    QCheckBox* RowBox(int row) const { return rows_[static_cast<std::size_t>(row - 1)].Check; }
    QComboBox* MinBox(int row) const { return rows_[static_cast<std::size_t>(row - 1)].Min; }
    QComboBox* MaxBox(int row) const { return rows_[static_cast<std::size_t>(row - 1)].Max; }
    QCheckBox* ErrBox(int row) const { return rows_[static_cast<std::size_t>(row - 1)].CanErr; }
    QLabel* ItemLabel(int row) const { return rows_[static_cast<std::size_t>(row - 1)].Caption; }

    // A click on a row's item: the filter assistant's range into its bounds (the row ticked).
    void AskAssistant(int row);
    // "↓批量过滤助手": the ranges of the ticked rows from the batch settings' reference bets.
    void RunBatchAssistant();

signals:
    // A row or a bound changed (the project is modified).
    void Modified();

private:
    struct TRow {
        QCheckBox* Check = nullptr;
        QComboBox* Min = nullptr;
        QComboBox* Max = nullptr;
        QCheckBox* CanErr = nullptr;
        QLabel* Caption = nullptr;
    };
    bool eventFilter(QObject* watched, QEvent* event) override;
    void RefreshRow(int row);
    // "name:min~max;" for the rows that `take` picks.
    std::string Compose(const std::function<bool(int row)>& take) const;
    void ShowRange(int row, int min, int max);
    std::array<TRow, kRows> rows_;
    bool totalOn_ = false;
};

} // namespace qdg::ui
