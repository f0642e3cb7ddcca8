#pragma once

#include "filters/FilterData.h"
#include "stats/Assist.h"
#include "ui/core/DialogShell.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QHBoxLayout;

namespace qdg {
class TFilter;
}

namespace qdg::ui {

class TfraLotCodeCheck;
class TBoundRow;
class TKeepDelete;

// Base of every filter settings dialog: the base and super tolerance
// controls and their lines of the settings string, ".flt" files, the
// simulation page "模拟过滤", "确 定" (through CanAccept) and "关 闭".
// A filter dialog adds its controls to FilterPage() and maps them in
// ComposeOwn/LoadOwn.
class TfrmFltBase : public TfrmDialogShell {
    Q_OBJECT
public:
    // `kind` is the filter's name, also the caption and the ".flt" key.
    TfrmFltBase(QWidget* parent, const std::string& kind, int helpTopic);
    ~TfrmFltBase() override;

    const std::string& Kind() const { return kind_; }
    // Set until "确 定" is accepted.
    bool Cancelled() const { return cancelled_; }

    // Tolerance lines ("E|", "S|", each with CR LF) followed by ComposeOwn.
    std::string ComposeSettings() const;
    // Tolerance lines into their controls, the rest to LoadOwn; a blank text changes nothing.
    void LoadSettings(const std::string& text);
    // True when max >= min; otherwise, with `show`, says so.
    // `what` names the field in the message ("本级容错: 3～1") where the dialog has several.
    bool CheckRange(int min, int max, bool show, const char* what = nullptr) const;
    // The tolerance ranges that are on run from min to max (said when not).
    bool CheckTolerance() const;

    // The filter's own part of the settings string and back: every dialog
    // has both, or it would save or show nothing of its conditions.
    virtual std::string ComposeOwn() const = 0;
    virtual void LoadOwn(const std::string& text) = 0;
    // A fresh filter of the dialog's kind (the kind table's), reading the
    // program's database for the current issue.
    virtual std::unique_ptr<TFilter> NewFilter() const;
    const TFilterData& FilterData() const;
    // Consulted by "确 定" before closing: first whether every condition
    // line parses (the kind's grammar), then the dialog's own checks.
    virtual bool CheckConditions() { return true; }
    virtual bool CanAccept() { return true; }
    // How many conditions a tolerance can count here; -1 when the dialog
    // does not know (the tolerance is then only checked to run upwards).
    virtual int ConditionCount() const { return -1; }
    // The text the filter assistant would get.
    virtual std::string AssistantParams() const { return {}; }

    // ".flt" files: "保存" and "调出" without their file questions. False,
    // the controls unchanged, after telling the user why.
    bool SaveFltFile(const std::string& fileName);
    bool LoadFltFile(const std::string& fileName);
    // "模拟过滤" on the bet in edtAChip.
    void Simulate();

    // Loads `stored` (the row's settings), shows the dialog, and on "确 定"
    // writes the composed settings back; false when cancelled.
    bool Edit(std::string& stored);

protected:
    // The page " 高级过滤设置 " the dialog fills.
    QVBoxLayout* FilterPage() const { return filterPage_; }
    // The simulation page's row of extra buttons (beside "模拟过滤").
    QHBoxLayout* SimulationButtons() const { return simButtons_; }
    void ShowSuperTolerance(bool shown);
    void ShowToleranceAssistant(bool shown);
    // A "过滤助手" button: the filter assistant on the kind and AssistantParams();
    // a range it hands back goes to `land`. Empty parameters say `missing`.
    void ConnectAssistant(QPushButton* button, std::function<void(const TStatRange& range)> land,
                          const std::string& missing = "对不起，请先设置过滤条件！");
    // "容错助手": the conditions' failures over past draws; an accepted range becomes the base tolerance.
    void AskTolerance();
    // The highest base tolerance the edits take (10000 unless a dialog says otherwise).
    void SetToleranceLimit(int highest);
    // Rows of the simulation list that are selected, ascending.
    std::vector<int> SelectedSimulationRows() const;
    void RemoveSimulationRows(const std::vector<int>& rows);

private:
    void BuildTolerance();
    void BuildSimulationPage();
    void UpdateToleranceState();
    void CloseDialog();

    std::string kind_;
    mutable TFilterData data_;
    bool cancelled_ = true;
    bool superShown_ = false;
    QTabWidget* pageFlt_;
    QVBoxLayout* filterPage_;
    QHBoxLayout* simButtons_ = nullptr;
    QCheckBox* chkCanErr_;
    QSpinBox* edtCanErr1_;
    QSpinBox* edtCanErr2_;
    QCheckBox* chkCanSupErr_;
    QLabel* lblSupErr_;
    QSpinBox* edtCanSupErr1_;
    QSpinBox* edtCanSupErr2_;
    QPushButton* btnHisErr_;
    QLineEdit* edtAChip_ = nullptr;
    QListWidget* lstFltValidate_ = nullptr;
    QListWidget* lstResult_ = nullptr;
    QLabel* lblFltTimes_ = nullptr;
    QLabel* lblCanErr_ = nullptr;
    QLabel* lblFltResult_ = nullptr;
};

// The condition-list dialogs: the lines in `lstFilter` with "添加 =>",
// "替换 >= ", "删除 <=", "全删 <<", the counter, the bound steppers and
// "删除选定过滤条件" on the simulation page. A dialog adds its editor to
// EditorArea() and builds and shows one line in ComposeLine/ShowLine.
class TfrmSupFltBase : public TfrmFltBase {
    Q_OBJECT
public:
    TfrmSupFltBase(QWidget* parent, const std::string& kind, int helpTopic);

    std::string ComposeOwn() const override;
    void LoadOwn(const std::string& text) override;
    int ConditionCount() const override { return static_cast<int>(lines_.size()); }

    // One condition line from the editor controls; empty (after telling the
    // user) when they are incomplete.
    virtual std::string ComposeLine() = 0;
    virtual void ShowLine(const std::string& line) = 0;
    // Every line through the kind's grammar: false, after showing the
    // refusal and selecting the line, when one does not parse.
    bool CheckConditions() override;
    // The refusal message of a line (empty when it parses or the kind has no grammar).
    virtual std::string LineError(const std::string& line) const;
    // The limits of the bound steppers for a line.
    virtual void BoundLimits(const std::string& line, int& lowest, int& highest) const;

    const std::vector<std::string>& Lines() const { return lines_; }
    void AddLine();
    void ReplaceLine();
    void DeleteSelected();
    void DeleteAll();
    // The steppers: `upper` bound by `delta` on every selected line.
    void StepBounds(bool upper, int delta);
    // "▲批量过滤助手": every line's range from the reference bets the batch settings give.
    void RunBatchAssistant();
    // Appends a composed line (the "全部" buttons of the dialogs).
    void AppendLine(const std::string& line);
    // Appends many lines at once (imports); the last is selected.
    void AppendLines(const std::vector<std::string>& lines);
    // Replaces every line (imports, batch settings).
    void SetLines(const std::vector<std::string>& lines);
    void SelectLine(int index);

protected:
    // For a list-view variant: the view, its column heads and the counter text.
    TfrmSupFltBase(QWidget* parent, const std::string& kind, int helpTopic, const QStringList& columns,
                   const QString& counter);
    // The editor controls, left of the list buttons.
    QVBoxLayout* EditorArea() const { return editorArea_; }
    // Row texts of a line in the list (one per column; the line itself by default).
    virtual QStringList LineColumns(const std::string& line) const;
    void AskBeforeDuplicates(bool ask) { askDuplicate_ = ask; }
    void ShowErrorBoundToggle(bool shown);
    // "▲批量过滤助手" (under `caption` when given); `drawsOnly` locks its page of own bets.
    void ShowBatchAssistant(bool shown, const QString& caption = {}, bool drawsOnly = false);
    // The bound steppers, for dialogs whose lines have no range.
    void ShowSteppers(bool shown);
    // The note under the list (what the lines do to the bets).
    void SetListNote(const QString& note, const QColor& color = QColor());
    std::vector<int> SelectedLines() const;
    // A list row as it is made (check boxes, colours).
    virtual void Decorate(QTreeWidgetItem* /*item*/, const std::string& /*line*/) const {}
    QTreeWidget* ListView() const { return list_; }
    // Changes line i without rebuilding the list (a row already shows it).
    void SetLineQuietly(int i, const std::string& line) { lines_[static_cast<std::size_t>(i)] = line; }

private:
    void Build(const QStringList& columns);
    void Refill();
    void LineSelected();

    std::vector<std::string> lines_;
    bool askDuplicate_ = false;
    bool batchDrawsOnly_ = false;
    QString counter_;
    QTreeWidget* list_ = nullptr;
    QVBoxLayout* editorArea_ = nullptr;
    QPushButton* btnReplace_ = nullptr;
    QPushButton* btnErrBound_ = nullptr;
    QPushButton* btnBatFltAide_ = nullptr;
    QLabel* lblFltCountInfo_ = nullptr;
    QLabel* lblNote_ = nullptr;
    std::vector<QPushButton*> steppers_;
};

// The condition-list dialog whose list is a list view with columns and whose
// counter reads "当前序号/条件个数：%d/%d" (the media filter's).
class TfrmSupFltBase2 : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmSupFltBase2(QWidget* parent, const std::string& kind, int helpTopic, const QStringList& columns);
};

// The position-group dialogs: the group frame with "主队" and "客队", the
// keep/delete buttons, the bound boxes and the filter-assistant button; a
// duplicate line is added only after asking.
class TfrmFzFltBase : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFzFltBase(QWidget* parent, const std::string& kind, int helpTopic);

    // "min~max" from the bound boxes, and back.
    std::string ComposeRange() const;
    // Both bound boxes hold lowest..highest.
    void FillBounds(int lowest, int highest);
    // The group as eight "Y"/"n"; empty (after telling the user) when no
    // position is ticked.
    std::string ComposeGroup() const;
    // The group as it stands, without asking.
    std::string Group() const;
    void ShowGroup(const std::string& group);
    // "K|" or "D|" while the keep/delete buttons are shown, else empty.
    std::string KeepPrefix() const;
    // Takes a "K|"/"D|" prefix off `line` into the buttons.
    void ShowKeepPrefix(std::string& line);

protected:
    // The row the dialog puts its own editor controls in, above the bounds.
    QVBoxLayout* GroupEditor() const { return groupEditor_; }
    QHBoxLayout* BoundRow() const { return boundRow_; }
    void ShowKeepDelete(bool shown);
    QComboBox* MinBox() const;
    QComboBox* MaxBox() const;
    TBoundRow* Bounds() const { return bounds_; }

private:
    TfraLotCodeCheck* fraCheck_;
    QVBoxLayout* groupEditor_;
    QHBoxLayout* boundRow_;
    TBoundRow* bounds_;
    TKeepDelete* keepDelete_;
};

// The kind-to-dialog map's entry for a dialog class constructed from
// (parent, kind).
template <class TDialog> bool EditWithDialog(QWidget* parent, const std::string& kind, std::string& stored) {
    TDialog dialog(parent, kind);
    return dialog.Edit(stored);
}

} // namespace qdg::ui
