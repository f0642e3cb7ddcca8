#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QGridLayout;
class QVBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace qdg {
class TFilterFactory;
struct TFilterRows;
struct TDllFltInfo;
} // namespace qdg

namespace qdg::ui {

class TfraChipMethod;
class TfrmCommFlt;

// The filter page control of the main window: "原单处理" (the method panel),
// "常规过滤" (the common filter), "高级A/B/C" with the 33 filter rows,
// "过滤插件", and below them the total tolerance, "处理" and "过滤操作".
// It builds the chain from its rows and shows a loaded chain in them.
class TfraFilterPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 33;
    explicit TfraFilterPanel(QWidget* parent = nullptr);

    // The chain from the controls: common filter, ticked rows 1..33, total tolerance.
    bool BuildChain(TFilterFactory& factory) const;
    // Shows a loaded chain: total tolerance, common filter, and each row
    // ticked exactly when the chain has its kind, with its settings.
    void LoadChain(const TFilterFactory& factory);
    // The controls as plain values, and back.
    TFilterRows Rows() const;
    void ShowRows(const TFilterRows& rows);
    // "清空过滤条件": every row and the common filter unticked, edits emptied.
    void ClearAllRows();

    // Row `row` (1..33): kind name, caption and controls.
    static const char* RowKind(int row);
    static const char* RowCaption(int row);
    QCheckBox* RowBox(int row) const { return rows_[Index(row)].Check; }
    QLineEdit* RowEdit(int row) const { return rows_[Index(row)].Edit; }
    QPushButton* RowButton(int row) const { return rows_[Index(row)].Button; }
    QCheckBox* RowErrBox(int row) const { return rows_[Index(row)].Err; }
    // The settings dialog of a row's kind; the default edits the text plainly.
    // `stored` is the row's settings (resolved); true with it changed on OK.
    using TRowEditor = std::function<bool(QWidget* parent, const std::string& kind, std::string& stored)>;
    void SetRowEditor(TRowEditor editor) { rowEditor_ = std::move(editor); }
    // What the row button does: resolve, edit, write back the stored form.
    void EditRow(int row);
    // The same dialog started on `stored` (a filter-settings file's): the row
    // takes them only on OK.
    void EditRowWith(int row, std::string stored);
    // Resolves a row text (".mod" files) before it is edited; set by the window.
    std::function<std::string(const std::string&)> ResolveRow;
    // Stores an edited text (long texts go to ".mod" files); set by the window.
    std::function<std::string(const std::string& settings, const std::string& kind)> StoreRow;

    // The plug-in rows of "过滤插件", one per registered filter plug-in; each
    // adds one unit to the range of the total tolerance.
    void SetPlugins(const std::vector<TDllFltInfo>& plugins);
    int PluginCount() const { return static_cast<int>(pluginRows_.size()); }
    QCheckBox* PluginBox(int i) const { return pluginRows_[static_cast<std::size_t>(i)].Check; }
    QLineEdit* PluginEdit(int i) const { return pluginRows_[static_cast<std::size_t>(i)].Edit; }
    QPushButton* PluginButton(int i) const { return pluginRows_[static_cast<std::size_t>(i)].Button; }
    QCheckBox* PluginErrBox(int i) const { return pluginRows_[static_cast<std::size_t>(i)].Err; }
    // The plug-in's own settings dialog; `settings` resolved, true with it changed on OK.
    using TPluginEditor = std::function<bool(QWidget* parent, const std::string& name, const std::string& library,
                                             std::string& settings)>;
    void SetPluginEditor(TPluginEditor editor) { pluginEditor_ = std::move(editor); }
    void EditPlugin(int i);

    // "选择" and "容错" of a row tab (tags 1, 2, 3; 4 is the plug-in tab).
    void ToggleTabRows(int tab);
    void ToggleTabErrs(int tab);

    TfraChipMethod* Method() const { return method_; }
    TfrmCommFlt* Common() const { return common_; }
    QCheckBox* DoChipBox() const { return chkDoChip_; }
    QCheckBox* TotalBox() const { return chkTotalErr_; }
    QComboBox* TotalMin() const { return cbxTotalErr1_; }
    QComboBox* TotalMax() const { return cbxTotalErr2_; }
    QPushButton* RunButton() const { return btnFilter_; }
    QMenu* PopFilter() const { return popFilter_; }
    QTabWidget* Tabs() const { return tabs_; }
    QLabel* TotalLabel() const { return lblTotalErr_; }

signals:
    // A row, the common filter, the method or a setting changed.
    void Modified();
    // A click on "≤总容错≤": the total tolerance assistant is wanted.
    void TotalAideRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TRow {
        QCheckBox* Check = nullptr;
        QLineEdit* Edit = nullptr;
        QPushButton* Button = nullptr;
        QCheckBox* Err = nullptr;
    };
    static std::size_t Index(int row) { return static_cast<std::size_t>(row - 1); }
    QWidget* BuildRowTab(int tab, int firstRow, int lastRow);
    // A tab's "选择" and "容错" buttons; the layout below them.
    QVBoxLayout* TabHead(QWidget* page, int tab);
    // One row's controls on line `line` of `grid`.
    TRow AddRow(QWidget* box, QGridLayout* grid, int line, const QString& caption, const QString& checkName,
                const QString& editName, const QString& buttonName, const QString& errName);
    // Row boxes, tolerance boxes and the common frame follow "chkTotalErr".
    void SyncTotal();

    void BuildPluginTab();
    void FillTotalRange();

    std::array<TRow, kRows> rows_;
    std::vector<TRow> pluginRows_;
    std::vector<std::pair<std::string, std::string>> plugins_; // name, library
    QWidget* pluginBox_ = nullptr;
    TPluginEditor pluginEditor_;
    QTabWidget* tabs_;
    TfraChipMethod* method_;
    TfrmCommFlt* common_;
    QCheckBox* chkDoChip_;
    QCheckBox* chkTotalErr_;
    QComboBox* cbxTotalErr1_;
    QComboBox* cbxTotalErr2_;
    QLabel* lblTotalErr_;
    QPushButton* btnFilter_;
    QMenu* popFilter_;
    TRowEditor rowEditor_;
};

} // namespace qdg::ui
