/*
 * Shows the program's message boxes or, while a TScriptedAnswers lives, records their texts and
 * answers them from its queue instead. The live object registers itself in a file-level pointer
 * that each box function checks first. ShowBox builds the real box and moves the part after the
 * details marker into Qt's detailed text. WarnProblems and the SucceededOr pair build their texts
 * and end in WarnBox, so they are scripted too.
 */
#include "ui/core/MessageBoxes.h"

#include "net/Http.h"

#include "ui/core/QtText.h"

namespace qdg::ui {
namespace {

// Set by each TScriptedAnswers constructor and cleared by its destructor.
TScriptedAnswers* gScript = nullptr;

const QString& Caption() {
    static const QString caption = QStringLiteral("系统提示");
    return caption;
}

// Texts are shown as they are: a server's text with markup in it is never
// read as rich text.
QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, QWidget* owner, const std::string& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    // The technical words of a network failure go under "详细信息".
    const std::size_t details = text.find(kDetailsMarker);
    // Without the marker, find gives npos and substr(0, npos) keeps the whole text as the main
    // text.
    QMessageBox box(icon, Caption(), Q(text.substr(0, details)), buttons, owner);
    box.setTextFormat(Qt::PlainText);
    if (details != std::string::npos)
        box.setDetailedText(Q(text.substr(details + std::string_view(kDetailsMarker).size())));
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

TScriptedAnswers::TScriptedAnswers() {
    gScript = this;
}
TScriptedAnswers::~TScriptedAnswers() {
    gScript = nullptr;
}

// The scripted answer of the next box, or `fallback` when none is queued.
QMessageBox::StandardButton Answer(const std::string& text, QMessageBox::StandardButton fallback) {
    // Callers check gScript before calling. The text is recorded even when the queue is empty and
    // the fallback is returned.
    gScript->texts_.push_back(text);
    if (gScript->answers_.empty()) return fallback;
    const QMessageBox::StandardButton a = gScript->answers_.front();
    gScript->answers_.pop_front();
    return a;
}

void InfoBox(const std::string& text, QWidget* owner) {
    if (gScript) {
        Answer(text, QMessageBox::Ok);
        return;
    }
    ShowBox(QMessageBox::Information, owner, text, QMessageBox::Ok);
}

void WarnBox(const std::string& text, QWidget* owner) {
    if (gScript) {
        Answer(text, QMessageBox::Ok);
        return;
    }
    ShowBox(QMessageBox::Warning, owner, text, QMessageBox::Ok);
}

void WarnProblems(const std::string& heading, const std::vector<std::string>& problems, QWidget* owner) {
    if (problems.empty()) return;
    std::string text = heading;
    for (std::size_t i = 0; i < problems.size() && i < 20; ++i)
        text += "\r\n" + problems[i];
    // Example: 25 problems give the heading, 20 problem lines, and a last line naming the total of
    // 25.
    if (problems.size() > 20) text += "\r\n……（共 " + std::to_string(problems.size()) + " 处）";
    WarnBox(text, owner);
}

bool SucceededOr(const TStatus& st, const std::string& what, const std::function<void(const std::string&)>& warn) {
    if (st) return true;
    // A cancel still returns false, so the caller stops, but the user is not told of their own
    // cancel.
    if (st.Kind() != TErrorKind::Cancelled) warn(what + "\r\n" + st.Message());
    return false;
}

bool SucceededOrWarn(const TStatus& st, const std::string& what, QWidget* owner) {
    return SucceededOr(st, what, [owner](const std::string& text) { WarnBox(text, owner); });
}

QMessageBox::StandardButton AskBox(const std::string& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton, QWidget* owner) {
    // With the queue empty, the answer is the default button, or Cancel when there is none.
    if (gScript) return Answer(text, defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Cancel);
    return ShowBox(QMessageBox::Question, owner, text, buttons, defaultButton);
}

} // namespace qdg::ui
