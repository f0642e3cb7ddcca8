#pragma once

#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace qdg::ui {

class TfraChipBase;

// The compound-bet field: separators become "," until `MaxCommas` commas are
// typed, after which a separator confirms the dialog; only the characters of a
// compound bet get in. Keys that type nothing (arrows, Home, Delete) work as usual.
class TInputEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInputEdit(QWidget* parent = nullptr);
    int MaxCommas = 7;

signals:
    void ConfirmRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Input dialog "输入": a prompt, the field, "确定(&O)" and "取消(&C)".
class TfrmInput : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInput(QWidget* parent = nullptr);

    // True from showing until "确定(&O)" (or a confirming key) closes it.
    bool Cancelled() const { return cancelled_; }
    QLabel* InfoLabel() const { return lblInfo_; }
    TInputEdit* Edit() const { return edtVal_; }

    int exec() override;
    void Confirm();
    // Checks the typed text on "确定": a message keeps the dialog open and is
    // shown; an empty one lets it close. Null: every text is taken.
    std::function<std::string(const std::string& typed)> Validate;

private:
    QLabel* lblInfo_;
    TInputEdit* edtVal_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    bool cancelled_ = true;
};

// The prompt of the compound input ("请按标准格式输入投注复式，…").
const std::string& CompoundInputPrompt();

// "号码录入" on a frame: the input dialog titled "输入投注" with the frame's
// text selected; on OK the frame takes the typed text in compact form. True
// when the user confirmed.
bool EnterCompoundText(QWidget* parent, TfraChipBase& frame);

} // namespace qdg::ui
