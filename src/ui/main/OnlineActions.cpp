/*
 * Runs the main window's online commands, each through a TOnlineCommands or dialog built on the
 * workbench, so env_.Bench must be set before any of them is called. The news text is fetched in a
 * network job and handed back to the GUI thread with a queued call. The purchases check the result
 * count, expand the results to single bets through the window's callback, and send an order built
 * from the current issue and multiple.
 */
#include "ui/main/OnlineActions.h"

#include "bets/ChipStream.h"
#include "config/LotteryInit.h"
#include "config/SettingsKeys.h"
#include "core/ProgramContext.h"
#include "data/LotIssue.h"
#include "net/WebUser.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/ChipEntry.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NewsLine.h"
#include "ui/main/ResultList.h"
#include "ui/net/Keyring.h"
#include "ui/net/NetTask.h"
#include "ui/net/OnlineUpdate.h"
#include "ui/net/Purchase.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>

namespace qdg::ui {

TOnlineActions::TOnlineActions(QWidget* window, TMainEnv& env, TfraChipEntry* entry, TfraResultList* results,
                               std::function<bool()> expandResults, std::function<void(const std::string&)> warn)
    : QObject(window), window_(window), env_(env), entry_(entry), results_(results),
      expandResults_(std::move(expandResults)), warn_(std::move(warn)) {}

void TOnlineActions::StartOnline() {
    // The news text in the background; a failed or empty fetch keeps the program's own line.
    const TNetOptions options = NetOptions();
    const std::string base = DataServiceUrl();
    const TWorkbenchPlaces places = env_.Bench->Places();
    QPointer<TfraNewsLine> news(results_->NewsLine());
    // The job captures copies of the URL and the places, plus a QPointer, so it never touches the
    // window's state while it runs.
    NetJobs().Start(options, [base, places, news](THttpClient& http) {
        TDataService service = TWorkbench::Service(http, base, places);
        std::string text;
        if (!service.News(text) || text.empty()) return;
        // The call is queued on qApp, so SetText runs on the GUI thread. By then the news line may
        // be gone, which the QPointer check skips.
        QMetaObject::invokeMethod(
            qApp,
            [news, text] {
                if (news) news->SetText(Q(text));
            },
            Qt::QueuedConnection);
    });
    // Once after the first show, when the user asked for it in the settings.
    const TProgramContext& ctx = env_.Context;
    // Without a settings file there is no automatic check. Otherwise the check starts one second
    // after StartOnline, in the background.
    if (ctx.IniFile && ReadBoolSetting(*ctx.IniFile, keys::AutoUpdate))
        QTimer::singleShot(1000, this,
                           [this] { TOnlineCommands::CheckUpdateInBackground(window_, env_.Bench->Places()); });
}

void TOnlineActions::DownloadIssues() {
    // Only after a successful download are the issues read again and the issue on sale selected,
    // without any message.
    if (TOnlineCommands(window_, *env_.Bench).DownloadIssues()) SelectCurrentIssue(false);
}

void TOnlineActions::OpenMatchUpdate() {
    TfrmMatchUpdate update(window_, *env_.Bench);
    update.exec();
}

void TOnlineActions::UpdateMatches() {
    TOnlineCommands(window_, *env_.Bench).UpdateMatches();
}

void TOnlineActions::UpdateRules() {
    TOnlineCommands(window_, *env_.Bench).UpdateRules();
}

void TOnlineActions::CheckUpdate() {
    TOnlineCommands(window_, *env_.Bench).CheckUpdate();
}

void TOnlineActions::SelectCurrentIssue(bool say) {
    // The issue list is refreshed even when no database is open. With `say` false, nothing is ever
    // shown.
    entry_->RefreshIssues();
    if (!env_.Data || !env_.Data->IsOpen()) {
        if (say) warn_("对不起，没有打开彩票数据库！");
        return;
    }
    const std::string issue = TLotIssue(*env_.Data).GetCurIssue();
    if (!issue.empty()) entry_->SelectIssue(issue);
    if (!say) return;
    if (issue.empty()) {
        warn_("数据库中没有正在销售的期号，请先下载期号开奖数据（在线更新 → 期号开奖数据下载）。");
        return;
    }
    // A non-positive end time leaves the date out, and the message ends at the issue.
    const double end = TLotIssue(*env_.Data).GetEndTime(issue);
    InfoBox("当前销售期号：" + issue + (end > 0 ? "，" + TDatabase::FormatDate(end) + " 截止。" : "。"), window_);
}

void TOnlineActions::Purchase(bool joint) {
    if (env_.Stream.ChipTotal() <= 0) {
        warn_("当前投注结果为空，请先生成投注结果！");
        return;
    }
    // The limit is checked on ChipTotal before any expansion, and a count of zero or less is
    // refused first.
    if (env_.Stream.ChipTotal() > static_cast<std::int64_t>(kMaxBetsPerRequest)) {
        warn_("对不起，一次最多投注 " + std::to_string(kMaxBetsPerRequest) + " 注，当前投注结果有 " +
              std::to_string(env_.Stream.ChipTotal()) + " 注，请先缩水或分批投注！");
        return;
    }
    // The callback has already said why when it returns false.
    if (!expandResults_()) return;
    TOrder order;
    order.Issue = env_.Context.CurIssue;
    // The order takes the issue from the context's current issue and the multiple from the result
    // list's spin box.
    order.Multiple = results_->MultipleBox()->value();
    if (const TStatus st = env_.Stream.GetTexts(order.Bets, false); !st) {
        warn_(std::string(kOpenFailed) + "\r\n" + st.Message());
        return;
    }
    if (joint)
        StartJointPurchase(window_, DesktopKeyring(), std::move(order));
    else
        ui::BuyOnBehalf(window_, DesktopKeyring(), std::move(order));
}

} // namespace qdg::ui
