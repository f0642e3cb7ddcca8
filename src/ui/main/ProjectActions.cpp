/*
 * Moves the main window's state between its panels and three kinds of ".zcp" file: whole projects,
 * bet settings only, and filter sets only. It also keeps an eight-entry recent-project list in the
 * settings file and stores filter models in the database. Saving goes from the panels to chip_ and
 * env_.Factory (PanelToChip, BuildChain) and then to TProject. Loading goes from TProject to chip_
 * or the factory and then back to the panels (ChipToPanel, LoadChain). The context's
 * ProjectModified flag and ConfirmDiscard guard each replacement of a modified project.
 */
#include "ui/main/ProjectActions.h"

#include "ui/main/MainWindow.h"

#include "bets/ChipStream.h"
#include "bets/UnDoList.h"
#include "config/ExtIniFile.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/ProgramContext.h"
#include "core/TextUtil.h"
#include "data/FltModels.h"
#include "filters/FilterFactory.h"
#include "project/Project.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/FileBase.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/ChipEntry.h"
#include "ui/entry/ChipFrames.h"
#include "ui/main/FilterPanel.h"
#include "ui/main/ResultList.h"
#include "ui/validation/FltModels.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

namespace qdg::ui {

namespace {
// The three kinds of ".zcp" file say what they hold, so that saving the bet
// settings is never taken for saving the whole project.
constexpr const char* kProjectFilter = "投注方案文件（号码、投注方式与过滤条件）(*.zcp)|*.zcp";
constexpr const char* kChipSetFilter = "投注设置文件（号码与投注方式，不含过滤条件）(*.zcp)|*.zcp";
constexpr const char* kFilterSetFilter = "过滤设置文件（过滤条件与容错，不含号码）(*.zcp)|*.zcp";
constexpr const char* kSaveFailed = "对不起，文件保存失败！";

} // namespace

TProjectActions::TProjectActions(QWidget* window, TMainEnv& env, TChip& chip, TfraChipEntry* entry,
                                 TfraFilterPanel* filters, TSay say)
    : QObject(window), window_(window), env_(env), chip_(chip), entry_(entry), filters_(filters), say_(std::move(say)) {
}

// say_ takes the text and whether it is a warning.
void TProjectActions::Info(const std::string& text) {
    say_(text, false);
}

void TProjectActions::Warn(const std::string& text) {
    say_(text, true);
}

bool TProjectActions::Succeeded(const TStatus& st, const std::string& what) {
    // A failure goes out through Warn, as `what` together with the status.
    return SucceededOr(st, what, [this](const std::string& text) { Warn(text); });
}

std::string TProjectActions::AskProjectFile(bool save, const std::string& defaultName, const char* filter) {
    TfrmFileBase files(window_);
    // Never the process's current folder: the settings' folder until one of the kind was used.
    const std::string dir = env_.Context.DefaultChipDir;
    return save ? files.AskSaveFile(defaultName, dir, "zcp", filter) : files.AskOpenFile(filter, dir);
}

void TProjectActions::AskLoadProject() {
    // The save question comes before the file dialog, so Cancel there stops before any file is
    // picked.
    if (!ConfirmDiscard()) return;
    const std::string name = AskProjectFile(false, {}, kProjectFilter);
    if (!name.empty()) OpenChosenProject(name);
}

void TProjectActions::OpenProjectFile(const std::string& fileName) {
    if (ConfirmDiscard()) OpenChosenProject(fileName);
}

void TProjectActions::OpenChosenProject(const std::string& name) {
    // Bet-settings files share the extension and show in the same list: one
    // picked here is said to be one, and loaded as what it is when wanted.
    if (TProject::IsChipSetFile(name)) {
        // No is the default. Either answer returns without opening a project; only Yes replaces
        // the bets, and the filters and ProjectModified stay as they were.
        if (AskBox("“" + name +
                       "”是投注设置文件（只有号码与投注方式，没有过滤条件），不是投注方案。\r\n\r\n"
                       "要把它作为投注设置调出吗？（过滤条件保持不变）",
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, window_) == QMessageBox::Yes)
            if (const TStatus st = LoadChipSet(name); !st) Warn(st.Message());
        return;
    }
    OpenProject(name);
}

// On failure, the flag and the recent list stay as they were. On success, the file moves to the
// top of the recent list.
void TProjectActions::OpenProject(const std::string& fileName) {
    if (const TStatus st = LoadProject(fileName); !st) {
        Warn(st.Message());
        return;
    }
    env_.Context.ProjectModified = false;
    RememberProject(fileName);
}

namespace {
// The entries are stored under keys "1".."8" of this section.
constexpr const char* kRecentSection = "最近方案";
constexpr int kRecentCount = 8;
} // namespace

// Blank keys are skipped, so gaps close while the order is kept. Without a settings file the list
// is empty.
std::vector<std::string> TProjectActions::RecentProjects() const {
    std::vector<std::string> files;
    if (!env_.Context.IniFile) return files;
    for (int i = 1; i <= kRecentCount; ++i)
        if (std::string f = env_.Context.IniFile->ReadString(kRecentSection, std::to_string(i), ""); !f.empty())
            files.push_back(std::move(f));
    return files;
}

// For example, with [A,B,C] remembering B gives [B,A,C]. With eight entries and a new X, X goes
// first and the old eighth entry drops. Every key is written, blank past the list's end, so older
// entries are cleared.
void TProjectActions::RememberProject(const std::string& fileName) {
    std::vector<std::string> files = RecentProjects();
    std::erase(files, fileName);
    files.insert(files.begin(), fileName);
    files.resize(std::min<std::size_t>(files.size(), kRecentCount));
    TSettingsWriter ini(window_);
    for (int i = 1; i <= kRecentCount; ++i)
        ini.Text(kRecentSection, std::to_string(i),
                 static_cast<std::size_t>(i) <= files.size() ? files[static_cast<std::size_t>(i - 1)] : "");
}

// The menu is rebuilt on each call. An entry asks ConfirmDiscard and goes straight to OpenProject,
// without the bet-settings check.
void TProjectActions::FillRecentProjects(QMenu* menu) {
    menu->clear();
    const std::vector<std::string> files = RecentProjects();
    if (files.empty()) menu->addAction(QStringLiteral("（还没有打开过投注方案）"))->setEnabled(false);
    for (const std::string& file : files)
        connect(menu->addAction(Q(file)), &QAction::triggered, this, [this, file] {
            if (ConfirmDiscard()) OpenProject(file);
        });
}

void TProjectActions::AskSaveProject() {
    TProgramContext& ctx = env_.Context;
    // The default name is the current issue, then the lottery's name, then "投注方案".
    const std::string name =
        AskProjectFile(true, ctx.CurIssue + ctx.LotteryInfo.LotteryName + "投注方案", kProjectFilter);
    if (name.empty()) return;
    if (!Succeeded(SaveProject(name), "保存投注方案失败！")) return;
    RememberProject(name);
    Info("保存投注方案成功！");
    // The flag is cleared only after a successful save; a failed one keeps it set and leaves the
    // recent list unchanged.
    ctx.ProjectModified = false;
}

// Bet settings load without ConfirmDiscard and leave ProjectModified as it is.
void TProjectActions::AskLoadChipSet() {
    const std::string name = AskProjectFile(false, {}, kChipSetFilter);
    if (name.empty()) return;
    if (const TStatus st = LoadChipSet(name); !st) Warn(st.Message());
}

void TProjectActions::AskSaveChipSet() {
    const std::string name = AskProjectFile(true, env_.Context.CurIssue + "投注设置", kChipSetFilter);
    // SaveChipSet warns about a failure itself.
    if (!name.empty() && SaveChipSet(name)) Info("投注设置（号码与投注方式，不含过滤条件）保存成功！");
}

void TProjectActions::AskLoadFilterSet() {
    const std::string name = AskProjectFile(false, {}, kFilterSetFilter);
    if (name.empty()) return;
    TBusyCursor busy;
    if (const TStatus st = LoadFilterSet(name); !st) Warn(st.Message());
}

void TProjectActions::AskSaveFilterSet() {
    const std::string name = AskProjectFile(true, env_.Context.CurIssue + "过滤设置", kFilterSetFilter);
    if (name.empty()) return;
    TStatus saved;
    {
        TBusyCursor busy;
        saved = SaveFilterSet(name);
    }
    if (Succeeded(saved, "保存过滤设置失败！")) Info("过滤设置（过滤条件与容错，不含号码）保存成功！");
}

void TProjectActions::AddToModels() {
    if (!env_.Data) {
        Warn("没有可用的数据库，无法保存过滤模型！");
        return;
    }
    bool ok = false;
    // The name is trimmed. Cancel or a blank name returns silently.
    const std::string name = Trim(
        S(QInputDialog::getText(window_, QStringLiteral("加入模型管家"),
                                QStringLiteral("请输入新模型的名称：          "), QLineEdit::Normal, QString(), &ok)));
    if (!ok || name.empty()) return;
    TFltModels models(*env_.Data);
    // A taken name is refused before the panels are read or the chain is built.
    if (models.ModelExists(name)) {
        Warn("模型名称已经存在，请输入其他的模型名称加入！");
        return;
    }
    PanelToChip(*entry_, *filters_->Method(), chip_);
    std::string text;
    // The model holds the whole project text, but ManageModels reads only its filter set back.
    TStatus st = filters_->BuildChain(env_.Factory) ? TProject::ProjectText(chip_, env_.Factory, text)
                                                    : TStatus::Format("对不起，生成过滤对象时发生错误！");
    if (st) st = models.AddModel(name, text);
    if (!st) {
        Warn("过滤模型保存失败，请检查！\r\n" + st.Message());
        return;
    }
    Info("过滤模型保存成功，感谢使用！");
}

void TProjectActions::ManageModels() {
    if (!env_.Data) {
        Warn("没有可用的数据库，无法打开模型管家！");
        return;
    }
    // An empty text means nothing was chosen, and nothing changes.
    const std::string text = TfrmFltModels::ChooseModel(window_, *env_.Data);
    if (text.empty()) return;
    // The model's filters and total tolerance; the bets stay as they are.
    if (TStatus st = TProject::LoadFilterSetText(text, env_.Factory); !st) {
        Warn(st.Message());
        return;
    }
    filters_->LoadChain(env_.Factory);
    // Unlike the filter-set menu entry, a chosen model marks the project modified.
    env_.Context.ProjectModified = true;
}

TStatus TProjectActions::LoadChipSet(const std::string& fileName) {
    // The panels change only when the file was read.
    if (TStatus st = TProject::LoadChipSet(fileName, chip_); !st) return st;
    ChipToPanel(*entry_, *filters_->Method(), chip_);
    return {};
}

bool TProjectActions::SaveChipSet(const std::string& fileName) {
    PanelToChip(*entry_, *filters_->Method(), chip_); // saved whatever the check says
    return Succeeded(TProject::SaveChipSet(fileName, chip_), kSaveFailed);
}

TStatus TProjectActions::LoadFilterSet(const std::string& fileName) {
    if (TStatus st = TProject::LoadFilterSet(fileName, env_.Factory); !st) return st;
    filters_->LoadChain(env_.Factory);
    return {};
}

TStatus TProjectActions::SaveFilterSet(const std::string& fileName) {
    // If the chain cannot be built, nothing is written.
    if (!filters_->BuildChain(env_.Factory)) return TStatus::Format("对不起，生成过滤对象时发生错误！");
    return TProject::SaveFilterSet(fileName, env_.Factory);
}

TStatus TProjectActions::LoadProject(const std::string& fileName) {
    // A damaged or foreign file is refused before anything changes.
    if (TStatus st = TProject::LoadProject(fileName, chip_, env_.Factory); !st) return st;
    ChipToPanel(*entry_, *filters_->Method(), chip_);
    filters_->LoadChain(env_.Factory);
    // The flag is cleared here, so every successful load of a whole project counts as unmodified.
    env_.Context.ProjectModified = false;
    return {};
}

TStatus TProjectActions::SaveProject(const std::string& fileName) {
    PanelToChip(*entry_, *filters_->Method(), chip_);
    if (!filters_->BuildChain(env_.Factory)) return TStatus::Format("对不起，生成过滤对象时发生错误！");
    // One write of the whole file: a failed save leaves the old project whole.
    return TProject::SaveProject(fileName, chip_, env_.Factory);
}

// Yes is the default. Cancel stops the operation, and No goes on without saving. Yes opens the
// save dialog and then goes on even if that save was cancelled or failed.
bool TProjectActions::ConfirmDiscard() {
    if (!env_.Context.ProjectModified) return true;
    const auto answer =
        AskBox("当前投注方案被修改，是否需要将当前投注方案保存？\r\n\r\n[是] 保存当前投注方案，继续操作\r\n"
               "[否] 不保存当前投注方案，继续操作\r\n[取消] 取消当前操作\r\n",
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, window_);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) AskSaveProject();
    return true;
}

} // namespace qdg::ui
