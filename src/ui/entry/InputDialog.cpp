/*
 * Provides the compound-bet input dialog. TInputEdit reduces each key to one character and lets
 * InputKeyAction decide whether the key passes, becomes a comma, confirms or is swallowed.
 * TfrmInput wraps the field with a prompt and two buttons, and runs an optional Validate before
 * accepting. EnterCompoundText ties this to a frame: it prefills the frame's text, checks the
 * converted input, and hands the converted text to SetChipText on confirmation.
 */
#include "ui/entry/InputDialog.h"

#include "core/AChipFunc.h"
#include "core/InputRules.h"
#include "core/TextUtil.h"
#include "ui/core/DialogButtons.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/WindowGeometry.h"
#include "ui/entry/ChipFrames.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

TInputEdit::TInputEdit(QWidget* parent) : QLineEdit(parent) {}

void TInputEdit::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    char key = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter becomes '\r', Backspace '\b', and Ctrl with a letter becomes that lowercase letter
        // with ctrl set. This way InputKeyAction always receives one character per key.
        key = '\r';
        break;
    case Qt::Key_Backspace:
        key = '\b';
        break;
    default:
        if (ctrl && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
            key = static_cast<char>('a' + (event->key() - Qt::Key_A));
        } else {
            const QString text = event->text();
            // Keys that type nothing are editing and moving, not input.
            if (text.isEmpty() || !text.at(0).isPrint()) {
                QLineEdit::keyPressEvent(event);
                return;
            }
            // Text of more than one character, or any non-ASCII character, is collapsed into
            // '\x01', one value InputKeyAction receives for all such keys.
            key = text.size() == 1 && text.at(0).unicode() < 0x80 ? static_cast<char>(text.at(0).unicode()) : '\x01';
        }
    }
    // The decision depends on the current text and MaxCommas as well as the key, so the same key
    // can act differently as the text grows.
    switch (InputKeyAction(S(text()), key, ctrl, MaxCommas)) {
    case TInputKeyAction::Pass:
        QLineEdit::keyPressEvent(event);
        break;
    case TInputKeyAction::InsertComma:
        insert(QStringLiteral(","));
        break;
    case TInputKeyAction::Confirm:
        emit ConfirmRequested();
        break;
    case TInputKeyAction::Swallow:
        // Accepting without calling the base handler keeps the character out of the field.
        event->accept();
        break;
    }
}

const std::string& CompoundInputPrompt() {
    static const std::string prompt =
        "请按标准格式输入投注复式，复式场次以括号包含，例如：\r\n● 0(102)2(01)32(23)(02)\r\n\r\n"
        "或按数字格式输入投注复式，每队进球数间可用逗号、空格、下划线或负号隔开，例如：\r\n"
        "● 310,32,0,31,01,12,3,03\r\n\r\n提示：按回车键将生成一个逗号分隔符(,)";
    return prompt;
}

TfrmInput::TfrmInput(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInput"));
    RememberGeometry(this);
    setWindowTitle(QStringLiteral("输入"));
    auto* layout = new QVBoxLayout(this);
    lblInfo_ = new QLabel(this);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setWordWrap(true);
    edtVal_ = new TInputEdit(this);
    edtVal_->setObjectName(QStringLiteral("edtVal"));
    edtVal_->setMinimumWidth(edtVal_->fontMetrics().horizontalAdvance(QStringLiteral("0(0123)")) * 8);
    auto* buttons = new QDialogButtonBox(this);
    btnOK_ =
        AddDialogButton(buttons, QStringLiteral("确定(&O)"), QStringLiteral("btnOK"), QDialogButtonBox::AcceptRole);
    btnCancel_ =
        AddDialogButton(buttons, QStringLiteral("取消(&C)"), QStringLiteral("btnCancel"), QDialogButtonBox::RejectRole);
    // Enter in the field is a key of its own (a comma), never the default button.
    btnOK_->setAutoDefault(false);
    btnCancel_->setAutoDefault(false);
    layout->addWidget(lblInfo_);
    layout->addWidget(edtVal_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmInput::Confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(edtVal_, &TInputEdit::ConfirmRequested, this, &TfrmInput::Confirm);
}

int TfrmInput::exec() {
    // Reset on every run, so a dialog reused after a confirmed run starts cancelled again. Only
    // Confirm clears it; Cancel, Esc or closing the window leave it true.
    cancelled_ = true;
    return QDialog::exec();
}

void TfrmInput::Confirm() {
    // With a message, the dialog stays open with the typed text so it can be corrected.
    if (Validate)
        if (const std::string message = Validate(S(edtVal_->text())); !message.empty()) {
            WarnBox(message, this);
            return;
        }
    cancelled_ = false;
    accept();
}

bool EnterCompoundText(QWidget* parent, TfraChipBase& frame) {
    TfrmInput dialog(parent);
    dialog.setWindowTitle(QStringLiteral("输入投注"));
    // The prompt is stored with "\r\n" breaks, which are turned into plain line feeds for the
    // label.
    dialog.InfoLabel()->setText(Q(CompoundInputPrompt()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    dialog.Edit()->setText(Q(frame.GetChipText()));
    // With everything selected, the first typed key replaces the frame's current bet.
    dialog.Edit()->selectAll();
    // Checked as "qdg-cli check" checks it, with the same message; a refused
    // text leaves the entry as it was.
    dialog.Validate = [](const std::string& typed) {
        // Trim and InputToFsText run here in the same order as on confirmation, so the text that
        // passed CheckFsText is the text the frame receives.
        return TAChipFunc::CheckFsText(TAChipFunc::InputToFsText(Trim(typed)));
    };
    dialog.exec();
    if (dialog.Cancelled()) return false;
    // The field is converted again rather than reused, with the same steps the validator ran.
    frame.SetChipText(TAChipFunc::InputToFsText(Trim(S(dialog.Edit()->text()))));
    return true;
}

} // namespace qdg::ui
