#pragma once

#include "ui/core/BoxQuestions.h"
#include "ui/core/DialogShell.h"
#include "ui/net/NetTask.h"
#include "workbench/Workbench.h"

#include <QPointer>
#include <functional>
#include <string>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qdg::ui {

// Where the data service is and how to reach it, from the program's settings.
TNetOptions NetOptions();
std::string DataServiceUrl();

// The commands of the menu "在线更新(&U)" that need no window of their own.
class TOnlineCommands {
public:
    // The downloads go through `bench`, asking over `owner`.
    TOnlineCommands(QWidget* owner, const TWorkbench& bench)
        : owner_(owner), questions_(owner), bench_(bench.AskingThrough(questions_)) {}
    TOnlineCommands(const TOnlineCommands&) = delete;
    TOnlineCommands& operator=(const TOnlineCommands&) = delete;

    // "期号开奖数据下载": true when the user asked to show the current issue again.
    bool DownloadIssues();
    // "彩票玩法更新" and "联赛对阵比分下载".
    void UpdateRules();
    void UpdateMatches();
    // "软件在线升级", asked by the user: the reply is shown, a newer version
    // offered as its download address in the browser.
    void CheckUpdate();
    // The automatic check after start: in the background, silent unless a newer version exists.
    static void CheckUpdateInBackground(QWidget* owner, const TWorkbenchPlaces& places);
    // What a reply says (shared by both checks).
    static void ShowUpdateInfo(QWidget* owner, const TUpdateInfo& info, bool automatic);

    // The connection check before the issue download and the update check:
    // a short request to the data service off the interface thread, in the
    // download window whose "取消" ends it.
    enum class TOnline { Yes, No, Cancelled };
    TOnline CheckOnline();

private:
    void RunScript(const char* path, const char* success, const char* failure);
    QWidget* owner_;
    TBoxQuestions questions_;
    TWorkbench bench_;
};

// "赔率及媒体数据更新": odds and media tips of a date range.
class TfrmMatchUpdate : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmMatchUpdate(QWidget* parent, const TWorkbench& bench);

    // The range choices: "智能数据更新", "本日数据", "本周数据", "本月数据", "自定义日期范围".
    void ChooseRange(int index);
    // "开始更新": false after telling the user why it failed.
    bool StartUpdate();
    // While an update runs: stops it.
    void Cancel();
    bool Running() const { return running_; }

    QComboBox* Range() const { return cbxRange_; }
    QDateEdit* StartDate() const { return dtpStart_; }
    QDateEdit* EndDate() const { return dtpEnd_; }
    QListWidget* Files() const { return lstFiles_; }
    QProgressBar* DownloadBar() const { return pgbDownload_; }
    QProgressBar* UpdateBar() const { return pgbUpdate_; }

    QLabel* Hint() const { return hint_; }
    // What the last "开始更新" did, as the workbench answered it.
    const TOddsOutcome& Outcome() const { return outcome_; }

protected:
    void reject() override;

private:
    // The worker's progress as it stands: the rows, both bars and the hint.
    void ShowMonitor(const TUpdateMonitor::TSnapshot& now);

    QComboBox* cbxRange_;
    QDateEdit* dtpStart_;
    QDateEdit* dtpEnd_;
    QListWidget* lstFiles_;
    QProgressBar* pgbDownload_;
    QProgressBar* pgbUpdate_;
    QPushButton* btnStart_;
    QPushButton* btnClose_;
    QLabel* hint_;
    int shownVersion_ = -1;
    bool running_ = false;
    THttpClient* http_ = nullptr;
    TSharedProgress download_;
    TBoxQuestions questions_;
    TWorkbench bench_;
    TOddsOutcome outcome_;
};

} // namespace qdg::ui
