#pragma once

#include "core/Status.h"

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace qdg {
class TChip;
}

namespace qdg::ui {

struct TMainEnv;
class TfraChipEntry;
class TfraFilterPanel;

// The project side of the main window: projects, bet settings and filter
// settings as ".zcp" files, the recent projects, the filter models, and the
// question before unsaved changes go. The "方案" menu runs these; the window
// keeps the layout and the wiring.
class TProjectActions : public QObject {
    Q_OBJECT
public:
    // Shows a message as the window records it (`warning` or information).
    using TSay = std::function<void(const std::string& text, bool warning)>;
    TProjectActions(QWidget* window, TMainEnv& env, TChip& chip, TfraChipEntry* entry, TfraFilterPanel* filters,
                    TSay say);

    // The menu entries.
    void AskLoadProject();
    // A project file given to the program (the command line, a double click):
    // after the question about unsaved changes, as "调出方案" would load it.
    void OpenProjectFile(const std::string& fileName);
    void AskSaveProject();
    void AskLoadChipSet();
    void AskSaveChipSet();
    void AskLoadFilterSet();
    void AskSaveFilterSet();
    // "加入模型管家" and "模型管家".
    void AddToModels();
    void ManageModels();
    // The file menu's recent projects (settings section "最近方案", newest first).
    void FillRecentProjects(QMenu* menu);

    TStatus LoadChipSet(const std::string& fileName);
    bool SaveChipSet(const std::string& fileName);
    TStatus LoadFilterSet(const std::string& fileName);
    TStatus SaveFilterSet(const std::string& fileName);
    TStatus LoadProject(const std::string& fileName);
    TStatus SaveProject(const std::string& fileName);
    // True when the project is unmodified or the user chose to go on.
    bool ConfirmDiscard();

private:
    // A project-type file: a bet-settings file is said to be one (and loaded as such when wanted).
    void OpenChosenProject(const std::string& name);
    // Loads a project chosen by the user and remembers it among the recent ones; a refusal is said.
    void OpenProject(const std::string& fileName);
    std::vector<std::string> RecentProjects() const;
    void RememberProject(const std::string& fileName);
    // Asks for a project-type file to open or save; empty when cancelled.
    // `filter` names what the file holds (a project, bet settings or filter settings).
    std::string AskProjectFile(bool save, const std::string& defaultName, const char* filter);
    void Info(const std::string& text);
    void Warn(const std::string& text);
    // True when `st` is a success; a failure is said as `what` and its reason, a cancel says nothing.
    bool Succeeded(const TStatus& st, const std::string& what);

    QWidget* window_;
    TMainEnv& env_;
    TChip& chip_;
    TfraChipEntry* entry_;
    TfraFilterPanel* filters_;
    TSay say_;
};

} // namespace qdg::ui
