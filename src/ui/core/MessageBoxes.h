#pragma once

#include "core/Status.h"

#include <QMessageBox>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace qdg::ui {

// The program's message boxes, captioned "系统提示". Tests queue the answers
// of the boxes to come (TScriptedAnswers); a scripted box is not shown.
void InfoBox(const std::string& text, QWidget* owner = nullptr);
void WarnBox(const std::string& text, QWidget* owner = nullptr);
// A warning of `heading` and the problems below it, at most twenty of them
// (the count of the rest said); nothing when there are none.
void WarnProblems(const std::string& heading, const std::vector<std::string>& problems, QWidget* owner = nullptr);
// True when `st` is a success; a failure is shown as `what` and its reason,
// a cancel shows nothing.
bool SucceededOrWarn(const TStatus& st, const std::string& what, QWidget* owner = nullptr);
// The same through a window's own warning (which may record the message too).
bool SucceededOr(const TStatus& st, const std::string& what, const std::function<void(const std::string&)>& warn);
// Returns the button pressed; `defaultButton` is preselected.
QMessageBox::StandardButton AskBox(const std::string& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                   QWidget* owner = nullptr);

// While alive, boxes take their answers from the queue (Ok for info and
// warning boxes) and record their texts instead of showing.
class TScriptedAnswers {
public:
    TScriptedAnswers();
    ~TScriptedAnswers();
    TScriptedAnswers(const TScriptedAnswers&) = delete;
    TScriptedAnswers& operator=(const TScriptedAnswers&) = delete;

    void Push(QMessageBox::StandardButton answer) { answers_.push_back(answer); }
    // Texts of the boxes shown so far, oldest first.
    const std::deque<std::string>& Texts() const { return texts_; }
    std::string LastText() const { return texts_.empty() ? std::string() : texts_.back(); }

private:
    friend QMessageBox::StandardButton Answer(const std::string&, QMessageBox::StandardButton);
    std::deque<QMessageBox::StandardButton> answers_;
    std::deque<std::string> texts_;
};

} // namespace qdg::ui
