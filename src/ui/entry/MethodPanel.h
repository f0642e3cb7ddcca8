#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qdg {
class TChip;
}

namespace qdg::ui {

// The bet-generation method panel ("原单处理"): one radio button per method
// with the controls of its settings; a method's boxes and edits are enabled
// only while it is ticked, its editor button always.
class TfraChipMethod : public QWidget {
    Q_OBJECT
public:
    // The methods in panel order.
    enum TMethod { QPL, PTDT, FZDT, FZDJ, BZSS, JDSS, StdImmit, CoolImmit, MethodCount };
    // The settings text that an editor button edits.
    enum TEditor { EditFZDT, EditFZDJ, EditJDSS, EditCoolImmit, EditorCount };
    // Opens the settings dialog of an editor on `text`; true (with `text`
    // changed) when confirmed.
    using TEditorProc = std::function<bool(QWidget* parent, std::string& text)>;

    explicit TfraChipMethod(QWidget* parent = nullptr);

    // "普通胆拖" … "冷号注水" for the ticked method, "全排列" for the first.
    std::string ModeText() const;
    // Sets the chip's ChipMode and ChipSet from the panel.
    void WriteSettings(TChip& chip) const;
    // Ticks the chip's method and shows its settings.
    void ReadSettings(const TChip& chip);

    // Replaces the dialog behind an editor button (the default is a plain
    // text editor of the settings text).
    void SetEditor(TEditor editor, TEditorProc proc) { editors_[editor] = std::move(proc); }
    // An editor button was pressed: on confirmation the edit takes the result
    // and the method is ticked.
    void RunEditor(TEditor editor);

    QRadioButton* Radio(TMethod method) const { return radios_[method]; }
    void SetMethod(TMethod method);

signals:
    // The user changed the method or a setting (the project is modified).
    void Modified();

private:
    void UpdateEnabled();
    QComboBox* NumberBox(const char* name, int last, int current);
    QLineEdit* SettingsEdit(const char* name);

    std::array<QRadioButton*, MethodCount> radios_{};
    std::array<TEditorProc, EditorCount> editors_;
    QComboBox* cbxFirstShotMin_;
    QComboBox* cbxFirstShotMax_;
    QLineEdit* edtFZDT_;
    QLineEdit* edtFZDJ_;
    QComboBox* cbxBZSS_;
    QComboBox* cbxJDSS_;
    QLineEdit* edtJDSS_;
    QComboBox* cbxShotMin_;
    QComboBox* cbxShotMax_;
    QLineEdit* edtCoolImmit_;
};

// The matrix names the covering methods offer, strongest guarantee first.
inline constexpr const char* kMatrixNames[] = {"中8保7", "中8保6", "中8保5"};

} // namespace qdg::ui
