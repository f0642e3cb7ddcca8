/*
 * Runs the online-update menu commands and the odds and media update window on top of the
 * workbench's data service. Each network step makes its own THttpClient from the settings, asks
 * the workbench for a TDataService over it, and runs the request through RunNetJob, RunOffThread
 * or the background NetJobs. Database writes happen inside WithOwnConnection on a connection of
 * their own. Results come back as a TStatus and a report, and are then turned into message boxes.
 * The update window shares `running_`, `http_` and `download_` with Cancel, so the close button
 * can stop a run that is under way.
 */
#include "ui/net/OnlineUpdate.h"

#include "config/LotteryInit.h"
#include "config/SettingsKeys.h"
#include "core/Encoding.h"
#include "core/ProgramContext.h"
#include "data/Database.h"
#include "data/LotIssue.h"
#include "data/WorkerConnection.h"
#include "plugins/PluginRegistry.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace qdg::ui {

namespace {

// Origin of the day numbers that DayOf and DateOf convert between and that Today and the
// workbench's odds ranges use.
const QDate kDayZero(1899, 12, 30);

// Whole days from kDayZero, so DayOf(kDayZero) is 0 and the day after it is 1; DateOf reverses
// this.
int DayOf(const QDate& date) {
    return static_cast<int>(kDayZero.daysTo(date));
}

QDate DateOf(int day) {
    return kDayZero.addDays(day);
}

// Today's day number with the fraction dropped by floor, e.g. 45000.75 becomes 45000.
int Today() {
    return static_cast<int>(std::floor(TDatabase::NowDayNumber()));
}

// Failed lines and files.
void ShowProblems(QWidget* owner, const std::vector<std::string>& problems) {
    WarnProblems("以下数据未能更新：", problems, owner);
}

} // namespace

// Falls back to default options when there is no program context or it has no settings file.
TNetOptions NetOptions() {
    const TProgramContext* ctx = Bench().Context();
    return ctx && ctx->IniFile ? TNetOptions::FromSettings(*ctx->IniFile) : TNetOptions{};
}

// An empty address when there is no program context.
std::string DataServiceUrl() {
    const TProgramContext* ctx = Bench().Context();
    return ctx ? ctx->DataUrl : std::string();
}

// Uses the short check options, not the full NetOptions, so the probe ends quickly.
TOnlineCommands::TOnline TOnlineCommands::CheckOnline() {
    THttpClient http(TDataService::CheckOptions(NetOptions()));
    TDataService service = bench_.Service(http, DataServiceUrl());
    // The job's status is ignored; the answer is read from the two flags the job sets.
    bool reachable = false, cancelled = false;
    (void)RunNetJob(owner_, QStringLiteral("正在检查网络连接，请稍候 ..."), http, [&](TProgress* p) {
        reachable = service.Reachable();
        cancelled = p->Cancelled();
        return TStatus();
    });
    // Cancellation wins over the probe's answer, so a probe the user cancelled reports Cancelled
    // even if it reached the service.
    return cancelled ? TOnline::Cancelled : reachable ? TOnline::Yes : TOnline::No;
}

// The steps run in order: database open, service reachable, download, then the report. Any early
// exit returns false, so only a full success can lead to the refresh question.
bool TOnlineCommands::DownloadIssues() {
    TdmLottery* dm = bench_.Db();
    if (!dm) {
        WarnBox("对不起，没有打开彩票数据库！", owner_);
        return false;
    }
    switch (CheckOnline()) {
    case TOnline::Cancelled:
        return false;
    case TOnline::No:
        WarnBox(kOffline, owner_);
        return false;
    case TOnline::Yes:
        break;
    }
    // The full options this time, since the issue download may run long.
    THttpClient http(NetOptions());
    TDataService service = bench_.Service(http, DataServiceUrl());
    TDataService::TIssueReport report;
    const TStatus st =
        RunNetJob(owner_, QStringLiteral("正在下载彩票期号及开奖数据，请稍候 ..."), http, [&](TProgress* p) {
            // The worker writes through its own connection made from `dm`, not through `dm`
            // directly.
            return WithOwnConnection(*dm,
                                     [&](TdmLottery& own) { return bench_.DownloadIssues(service, own, report, p); });
        });
    if (st.Kind() == TErrorKind::Cancelled) return false;
    if (!st) {
        WarnBox(st.Message(), owner_);
        return false;
    }
    // An informational reply from the service takes precedence over problems and counts, and is
    // shown alone.
    if (!report.Info.empty()) {
        InfoBox(report.Info, owner_);
        return false;
    }
    // A run with failures tells what was applied and what failed, never success.
    if (!report.Problems.empty()) {
        WarnBox(report.Summary(), owner_);
        return false;
    }
    // A clean run that stored nothing is reported as finished rather than as success.
    if (report.Applied == 0) {
        InfoBox("彩票数据更新完毕，但本次未更新任何数据！\r\n可能您的彩票期号已经更新，或者服务商未提供最新数据下载！",
                owner_);
        return false;
    }
    // True only when the user answers Yes to refreshing the current issue.
    return AskBox("彩票期号及开奖数据更新成功，感谢使用！\r\n需要立即刷新到当前彩票期号吗？",
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, owner_) == QMessageBox::Yes;
}

// Runs the script at `path` on the service against the database, then shows `success` or `failure`
// depending on how many statements were stored.
void TOnlineCommands::RunScript(const char* path, const char* success, const char* failure) {
    TdmLottery* dm = bench_.Db();
    if (!dm) {
        WarnBox("对不起，没有打开彩票数据库！", owner_);
        return;
    }
    THttpClient http(NetOptions());
    TDataService service = bench_.Service(http, DataServiceUrl());
    TdmLottery::TScriptResult result;
    const TStatus st = RunNetJob(owner_, QStringLiteral("正在下载数据，请稍候 ..."), http, [&](TProgress* p) {
        return WithOwnConnection(*dm, [&](TdmLottery& own) { return bench_.RunScript(service, own, path, result, p); });
    });
    if (st.Kind() == TErrorKind::Cancelled) return;
    if (!st && result.Ran == 0 && result.Failed.empty()) {
        // Nothing was run: the download itself failed or the file was refused.
        WarnBox(st.Message(), owner_);
        return;
    }
    std::vector<std::string> problems;
    for (const auto& [line, why] : result.Failed)
        problems.push_back("第 " + std::to_string(line) + " 行：" + why);
    ShowProblems(owner_, problems);
    // Partial failures above do not decide the outcome: a single stored statement is enough for
    // the success message.
    if (result.Stored() < 1)
        WarnBox(failure, owner_);
    else
        InfoBox(success, owner_);
}

void TOnlineCommands::UpdateRules() {
    RunScript(kRuleScriptPath, "恭喜，彩票玩法在线升级成功！",
              "对不起，更新彩票玩法失败！\r\n可能您的彩票玩法已经更新，或者服务器未提供最新数据下载！");
}

void TOnlineCommands::UpdateMatches() {
    RunScript(kMatchScriptPath, "恭喜，联赛对阵及比分数据更新成功！",
              "对不起，更新联赛对阵及比分数据失败！\r\n可能您的联赛对阵及比分数据已经更新，或者服务器未提供最新数据"
              "下载！");
}

// Result "" means no reply and "0" means refused; any other value is an offer, with "9" marking a
// required one. `automatic` hides only the two failure boxes, so offers still appear after the
// automatic check.
void TOnlineCommands::ShowUpdateInfo(QWidget* owner, const TUpdateInfo& info, bool automatic) {
    if (info.Result.empty()) {
        if (!automatic) WarnBox("对不起，在线升级失败！\r\n请检查网络连接是否正常，或请稍后再试！", owner);
        return;
    }
    if (info.Result == "0") {
        if (!automatic) InfoBox(info.Msg.empty() ? std::string("对不起，在线升级失败！") : info.Msg, owner);
        return;
    }
    // Nothing from the reply is ever run: the new version is offered as its
    // download address, opened in the browser when the user agrees.
    std::string text = "目前的最新版本是 V" + info.Ver;
    text += info.Result == "9" ? "，这是必须安装的升级。" : "，您是否愿意现在就升级？";
    if (!info.Msg.empty()) text += "\r\n\r\n" + info.Msg;
    // Without an http address the text is shown but no open is offered.
    if (!IsHttpUrl(info.Url)) {
        WarnBox(text + "\r\n\r\n（升级信息中没有有效的下载地址，请到软件网站下载新版本。）", owner);
        return;
    }
    if (AskBox(text + "\r\n\r\n要在浏览器中打开下载地址吗？\r\n" + info.Url, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes, owner) == QMessageBox::Yes)
        OpenDocument(info.Url, owner);
}

// Offline, the user may still go on; the question defaults to No.
void TOnlineCommands::CheckUpdate() {
    switch (CheckOnline()) {
    case TOnline::Cancelled:
        return;
    case TOnline::No:
        // Only an explicit Yes continues into the update request.
        if (AskBox(kAskGoOnOffline, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, owner_) != QMessageBox::Yes)
            return;
        break;
    case TOnline::Yes:
        break;
    }
    THttpClient http(NetOptions());
    TDataService service = bench_.Service(http, DataServiceUrl());
    TUpdateInfo info;
    const TStatus st = RunNetJob(owner_, QStringLiteral("正在检查软件升级信息，请稍候 ..."), http,
                                 [&](TProgress*) { return service.CheckUpdate(info); });
    if (st.Kind() == TErrorKind::Cancelled) return;
    if (!st) {
        WarnBox(st.Message(), owner_);
        return;
    }
    ShowUpdateInfo(owner_, info, false);
}

// The options and address are read here, on the calling thread, and copied into the job, which
// then runs on its own.
void TOnlineCommands::CheckUpdateInBackground(QWidget* owner, const TWorkbenchPlaces& places) {
    const TNetOptions options = NetOptions();
    const std::string base = DataServiceUrl();
    // Guards the window: if it is destroyed before the reply arrives, the queued call finds a null
    // target and shows nothing.
    QPointer<QWidget> target(owner);
    NetJobs().Start(options, [base, places, target](THttpClient& http) {
        // The static Service with `places` is used, since this static member has no `bench_`.
        TDataService service = TWorkbench::Service(http, base, places);
        TUpdateInfo info;
        // The automatic check stays silent, offline or not.
        if (!service.Reachable() || !service.CheckUpdate(info)) return;
        // The reply is handed to qApp's thread with a queued call, so the boxes open on the
        // interface thread and not on the job's thread.
        QMetaObject::invokeMethod(
            qApp,
            [target, info] {
                if (target) ShowUpdateInfo(target, info, true);
            },
            Qt::QueuedConnection);
    });
}

// `questions_` is built before `bench_` is built from it; this relies on their declaration order
// in the class.
TfrmMatchUpdate::TfrmMatchUpdate(QWidget* parent, const TWorkbench& bench)
    : TfrmDialogShell(parent, QStringLiteral("frmMatchUpdate"), QStringLiteral("赔率及媒体数据更新"), kHelpNetUpdate),
      questions_(this), bench_(bench.AskingThrough(questions_)) {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("数据更新日期范围："), this), 0, 0);
    cbxRange_ = new QComboBox(this);
    cbxRange_->setObjectName(QStringLiteral("cbxRange"));
    cbxRange_->addItems({QStringLiteral("智能数据更新"), QStringLiteral("本日数据"), QStringLiteral("本周数据"),
                         QStringLiteral("本月数据"), QStringLiteral("自定义日期范围")});
    grid->addWidget(cbxRange_, 0, 1);
    dtpStart_ = new QDateEdit(this);
    dtpStart_->setObjectName(QStringLiteral("dtpStart"));
    dtpEnd_ = new QDateEdit(this);
    dtpEnd_->setObjectName(QStringLiteral("dtpEnd"));
    for (QDateEdit* d : {dtpStart_, dtpEnd_}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtpStart_);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(dtpEnd_);
    dates->addStretch(1);
    grid->addLayout(dates, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("文件更新列表："), this), 2, 0, Qt::AlignTop);
    lstFiles_ = new QListWidget(this);
    lstFiles_->setObjectName(QStringLiteral("lstFiles"));
    // Whole names: the list scrolls sideways rather than cut a path.
    lstFiles_->setTextElideMode(Qt::ElideNone);
    lstFiles_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->addWidget(lstFiles_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("文件下载进度："), this), 3, 0);
    pgbDownload_ = new QProgressBar(this);
    pgbDownload_->setObjectName(QStringLiteral("pgbDownload"));
    grid->addWidget(pgbDownload_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("数据更新进度："), this), 4, 0);
    pgbUpdate_ = new QProgressBar(this);
    pgbUpdate_->setObjectName(QStringLiteral("pgbUpdate"));
    grid->addWidget(pgbUpdate_, 4, 1);
    for (QProgressBar* bar : {pgbDownload_, pgbUpdate_})
        bar->setValue(0);
    Body()->addLayout(grid, 1);
    hint_ = new QLabel(QStringLiteral("请选择需要进行数据更新的日期范围，然后点击[开始更新]。"), this);
    hint_->setObjectName(QStringLiteral("lblHint"));
    hint_->setTextFormat(Qt::PlainText);
    Body()->addWidget(hint_);
    AddHelpButton();
    btnStart_ = AddButton(QStringLiteral("开始更新"), QStringLiteral("btnStart"));
    btnClose_ = AddButton(QStringLiteral("关闭"), QStringLiteral("btnClose"));
    connect(cbxRange_, &QComboBox::activated, this, &TfrmMatchUpdate::ChooseRange);
    connect(btnStart_, &QPushButton::clicked, this, [this] { StartUpdate(); });
    connect(btnClose_, &QPushButton::clicked, this, &TfrmMatchUpdate::reject);
    // Fills the date edits for the first choice before the window is shown.
    ChooseRange(0);
    resize(560, 420);
}

// Also sets the combo, so that code calling it directly matches what a user picks. For every
// choice except Custom, OddsRange rewrites the two dates; it takes the current dates and today in,
// and gives start and end back.
void TfrmMatchUpdate::ChooseRange(int index) {
    cbxRange_->setCurrentIndex(index);
    const auto range = static_cast<TUpdateRange>(index);
    // A custom range keeps whatever dates the user typed.
    if (range == TUpdateRange::Custom) return;
    int start = DayOf(dtpStart_->date()), end = DayOf(dtpEnd_->date());
    bench_.OddsRange(range, Today(), start, end);
    dtpStart_->setDate(DateOf(start));
    dtpEnd_->setDate(DateOf(end));
}

void TfrmMatchUpdate::ShowMonitor(const TUpdateMonitor::TSnapshot& now) {
    // The list and bars are redrawn only when the monitor's version has changed.
    if (now.Version == shownVersion_) return;
    shownVersion_ = now.Version;
    if (!now.Hint.empty()) hint_->setText(Q(now.Hint));
    // Rows as soon as the list is known, each with its state.
    while (lstFiles_->count() > static_cast<int>(now.Rows.size()))
        delete lstFiles_->takeItem(lstFiles_->count() - 1);
    // Extra rows were removed above; missing rows are added here, and a row's text and tooltip are
    // set only when its text changed.
    for (std::size_t i = 0; i < now.Rows.size(); ++i) {
        const TUpdateMonitor::TRow& row = now.Rows[i];
        std::string text = row.Name + "    [" + TUpdateMonitor::StateText(row.State) + "]";
        // Only the first line of the detail goes into the row; the tooltip carries all of it. With
        // no '\r', find gives npos and the whole detail is kept.
        if (!row.Detail.empty()) text += " " + row.Detail.substr(0, row.Detail.find('\r'));
        if (static_cast<int>(i) >= lstFiles_->count()) lstFiles_->addItem(QString());
        QListWidgetItem* item = lstFiles_->item(static_cast<int>(i));
        if (item->text() != Q(text)) {
            item->setText(Q(text));
            item->setToolTip(Q(row.Detail.empty() ? row.Name : row.Name + "\r\n" + row.Detail));
        }
    }
    // Both bars in thousandths of a file, so that a large file moves them too.
    const int files = static_cast<int>(std::max<std::size_t>(now.Rows.size(), 1));
    // With 3 rows and 1.5 files downloaded, the bar shows 1500 of 3000; with no rows the range is
    // still 0–1000.
    pgbDownload_->setRange(0, files * 1000);
    pgbDownload_->setValue(static_cast<int>(now.Downloaded * 1000));
    pgbUpdate_->setRange(0, files * 1000);
    pgbUpdate_->setValue(static_cast<int>(now.Applied * 1000));
}

// Stops both the shared progress and the live HTTP request, if there is one. Close stays disabled
// until StartUpdate re-enables it.
void TfrmMatchUpdate::Cancel() {
    download_.Cancel();
    if (http_) http_->Cancel();
    btnClose_->setEnabled(false);
}

// While an update runs, closing the window cancels the run instead, and the window stays open.
void TfrmMatchUpdate::reject() {
    if (running_) {
        Cancel();
        return;
    }
    TfrmDialogShell::reject();
}

// Blocks in RunOffThread until the worker ends, redrawing from the monitor meanwhile. Then it puts
// the buttons back and reports cancellation, failure, or the finish step's results.
bool TfrmMatchUpdate::StartUpdate() {
    TdmLottery* dm = bench_.Db();
    if (!dm) {
        WarnBox("对不起，没有打开彩票数据库！", this);
        return false;
    }
    // Dates are compared as day numbers; an equal start and end is a valid one-day range.
    const int start = DayOf(dtpStart_->date()), end = DayOf(dtpEnd_->date());
    if (start > end) {
        WarnBox("对不起，开始日期在结束日期之后！", this);
        return false;
    }
    THttpClient http(NetOptions());
    TDataService service = bench_.Service(http, DataServiceUrl());
    TOddsOutcome& outcome = outcome_;
    // `outcome_` is cleared before the run, so Outcome() never shows a previous run's results.
    outcome = {};
    running_ = true;
    // Points at the local client only for the duration of the run, so Cancel can reach it; it is
    // reset to null afterwards.
    http_ = &http;
    btnStart_->setEnabled(false);
    btnClose_->setText(QStringLiteral("取消(&C)"));
    lstFiles_->clear();
    // The next snapshot is always drawn, whatever version the last run ended on.
    shownVersion_ = -1;
    download_.Reset();
    TUpdateMonitor monitor;
    // The first callback runs off the interface thread; the second one redraws from the monitor's
    // snapshot.
    const TStatus st = RunOffThread(
        [&] {
            // A plug-in in the list is downloaded only after the user agreed to that file and its source.
            return WithOwnConnection(*dm, [&](TdmLottery& own) {
                outcome = bench_.UpdateOdds(service, own, start, end, &download_, &monitor);
                return outcome.Status;
            });
        },
        [this, &monitor] { ShowMonitor(monitor.Snapshot()); });
    // Draws the state the worker ended in, which the last periodic redraw may have missed.
    ShowMonitor(monitor.Snapshot());
    running_ = false;
    http_ = nullptr;
    btnStart_->setEnabled(true);
    btnClose_->setEnabled(true);
    btnClose_->setText(QStringLiteral("关闭"));
    // The bars are zeroed after that last draw; the file list keeps the final states.
    pgbDownload_->setValue(0);
    pgbUpdate_->setValue(0);
    if (st.Kind() == TErrorKind::Cancelled) {
        hint_->setText(QStringLiteral("数据更新已取消。"));
        return false;
    }
    if (!st) {
        // The window must not go on saying what it was doing.
        const std::string& why = st.Message();
        // Only the message's first line goes into the hint (all of it if there is no "\r\n"); the
        // box shows the whole message.
        hint_->setText(Q("数据更新失败：" + why.substr(0, why.find("\r\n"))));
        WarnBox(why, this);
        return false;
    }
    // Plug-ins the user agreed to are registered (like the manager's changes they
    // load at the next start) and the last update moves on, as qdg-cli does it.
    bench_.FinishOdds(outcome, Today());
    // Read after FinishOdds has run, so the list of registered plug-ins is complete.
    const TOddsUpdateFinish& finished = outcome.Finish;
    const TDataService::TOddsReport& report = outcome.Report;
    std::string registered;
    for (const TDllFltInfo& info : finished.Registered)
        registered += "\r\n" + info.Name + "（" + info.File + "）";
    // The plug-in notice comes before the success box and the problem list.
    if (!registered.empty()) InfoBox("以下过滤插件已注册，在软件重新启动后生效：" + registered, this);
    if (outcome.Whole()) InfoBox("恭喜，本次赔率及媒体数据下载成功！", this);
    ShowProblems(this, report.Problems);
    // Partial results still go through the finish step above; the return value reports only
    // whether everything succeeded.
    return outcome.Whole();
}

} // namespace qdg::ui
