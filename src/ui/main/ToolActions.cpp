/*
 * Opens the main window's statistics windows, template editors and desktop tools, and reruns the
 * full history statistics. Desktop tools are found by searching the PATH for a fixed list of
 * program names. That search decides, when the entries are wired, whether each menu entry is
 * enabled, and it runs again at each launch. Windows are parented to the main window: the history
 * statistics window is made anew each time, while the bet assistant is looked up by object name
 * and reused. Messages go back through the TSay callback given at construction.
 */
#include "ui/main/ToolActions.h"

#include "data/LotIssue.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/filters/ModeEdit.h"
#include "ui/stats/ChipAssistant.h"
#include "ui/stats/HisStat.h"
#include "ui/stats/MediaStat.h"

#include <QAction>
#include <QProcess>
#include <QStandardPaths>

namespace qdg::ui {

namespace {

constexpr std::initializer_list<const char*> kTextEditors = {
    "gnome-text-editor", "gedit", "mousepad", "xed", "pluma", "kate", "kwrite", "featherpad", "leafpad"};
constexpr std::initializer_list<const char*> kCalculators = {"gnome-calculator", "kcalc",         "galculator",
                                                             "mate-calc",        "qalculate-gtk", "xcalc"};

// The first of `programs` found on the PATH, empty when none is.
QString FindProgram(std::initializer_list<const char*> programs) {
    // Candidates are tried in list order, so an earlier name wins when several are installed.
    for (const char* p : programs)
        if (QString found = QStandardPaths::findExecutable(QString::fromUtf8(p)); !found.isEmpty()) return found;
    return {};
}

} // namespace

TToolActions::TToolActions(QWidget* window, TdmLottery* data, TSay say)
    : QObject(window), window_(window), data_(data), say_(std::move(say)) {}

void TToolActions::WireDesktopTools(QAction* notepad, QAction* calculator) {
    WireDesktopTool(notepad, kTextEditors, "文本编辑器");
    WireDesktopTool(calculator, kCalculators, "计算器");
}

void TToolActions::WireDesktopTool(QAction* a, std::initializer_list<const char*> programs, const char* what) {
    const bool found = !FindProgram(programs).isEmpty();
    a->setEnabled(found);
    // The candidate names are joined with "、" for the tooltip, with no separator before the first.
    std::string names;
    for (const char* p : programs)
        names += (names.empty() ? "" : "、") + std::string(p);
    // A found program leaves the tooltip empty; otherwise the tooltip lists every candidate name.
    a->setToolTip(found ? QString() : Q(std::string("没有找到桌面的") + what + "（" + names + "），请先安装一个。"));
}

void TToolActions::OpenTextEditor() {
    const QString program = FindProgram(kTextEditors);
    // The search is repeated at launch rather than reused from wiring time. A detached start lets
    // the program run on independently. Failing to find a program and failing to start it give the
    // same warning.
    if (program.isEmpty() || !QProcess::startDetached(program, {})) say_("对不起，无法启动文本编辑器！", true);
}

void TToolActions::OpenCalculator() {
    const QString program = FindProgram(kCalculators);
    if (program.isEmpty() || !QProcess::startDetached(program, {})) say_("对不起，无法启动计算器！", true);
}

void TToolActions::ShowHisStat() {
    auto* stat = new TfrmHisStat(window_);
    // Each call makes a new window, which is freed when it is closed.
    stat->setAttribute(Qt::WA_DeleteOnClose);
    stat->show();
    stat->raise();
    stat->activateWindow();
}

void TToolActions::ShowBetAssistant(int index) {
    // The lookup finds an existing assistant only if that window carries this object name;
    // otherwise a new one is created here.
    auto* assistant = window_->findChild<TfrmChipAssistant*>(QStringLiteral("frmChipAssistant"));
    if (!assistant) {
        assistant = new TfrmChipAssistant(window_);
        assistant->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        // A reused assistant reloads its fixtures before it is shown again.
        assistant->LoadFixtures();
    }
    assistant->show();
    assistant->raise();
    assistant->activateWindow();
    // The fixture is chosen after the window is shown; -1 keeps the window's current choice.
    assistant->ShowFixture(index);
}

void TToolActions::RunStatAll() {
    if (!data_) {
        say_("对不起，没有打开彩票数据库！", true);
        return;
    }
    // No is the default button, so pressing Enter declines the recount.
    if (qdg::ui::AskBox("重新统计全部历史数据（媒体命中、赔率统计、比赛结果）需要一些时间，确定要继续吗？",
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, window_) != QMessageBox::Yes)
        return;
    TfrmProgress progress(window_);
    const TStatus st = TLotIssue(*data_).StatAll(&progress);
    // The progress window is finished before the result message or warning appears.
    progress.Finish();
    if (qdg::ui::SucceededOrWarn(st, "历史数据统计", window_)) say_("恭喜，本次历史数据统计完毕！", false);
}

void TToolActions::EditMediaTemplates() {
    TfrmModeEdit::Edit(window_, false);
}

void TToolActions::EditCompTemplates() {
    TfrmModeEdit::Edit(window_, true);
}

void TToolActions::ShowMediaStat() {
    TfrmMTStat stat(window_);
    // The statistics window runs modally and is destroyed when exec returns.
    stat.exec();
}

} // namespace qdg::ui
