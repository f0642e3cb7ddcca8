#include "ui/core/MessageBoxes.h"

#include "ui/core/QtText.h"

namespace qdg::ui {
namespace {

TScriptedAnswers* gScript = nullptr;

const QString& Caption() {
    static const QString caption = QStringLiteral("系统提示");
    return caption;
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
    QMessageBox::information(owner, Caption(), Q(text));
}

void WarnBox(const std::string& text, QWidget* owner) {
    if (gScript) {
        Answer(text, QMessageBox::Ok);
        return;
    }
    QMessageBox::warning(owner, Caption(), Q(text));
}

bool SucceededOrWarn(const TStatus& st, const std::string& what, QWidget* owner) {
    if (st) return true;
    if (st.Kind() != TErrorKind::Cancelled) WarnBox(what + "\r\n" + st.Message(), owner);
    return false;
}

QMessageBox::StandardButton AskBox(const std::string& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton, QWidget* owner) {
    if (gScript) return Answer(text, defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Cancel);
    return QMessageBox::question(owner, Caption(), Q(text), buttons, defaultButton);
}

} // namespace qdg::ui
