#pragma once

#include "workbench/Workbench.h"

#include <QPointer>
#include <QWidget>

namespace qdg::ui {

// The workbench's questions as message boxes over `owner`. A question from a
// worker thread waits for the answer given on the window's thread.
class TBoxQuestions final : public TQuestions {
public:
    explicit TBoxQuestions(QWidget* owner) : owner_(owner) {}
    bool GoOnWithout(const std::string& question) override;
    bool InstallPlugin(const TUpdateRecord& record) override;

private:
    bool Ask(const std::string& text);
    QPointer<QWidget> owner_;
};

// The text of the plug-in question: the file, its source, and why to trust only known sources.
std::string InstallPluginQuestion(const TUpdateRecord& record);

} // namespace qdg::ui
