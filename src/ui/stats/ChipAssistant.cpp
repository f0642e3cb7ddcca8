/*
 * Turns the statistics window into the league assistant. The top row gets a range choice (a season
 * or a span of dates) and an information label, and the item pane gets a fixture box above a tool
 * box of statistic groups. LoadFixtures reads the current issue's fixtures and refills the box,
 * which drives FillGroups; clicking a group item passes its tag to ChooseItem. ShowItem computes a
 * tag with TLeagueStat over the Range() read at that moment and shows either a page or a chart.
 * BuildPages writes web pages for the chosen fixture over the same range.
 */
#include "ui/stats/ChipAssistant.h"

#include "config/SettingsKeys.h"
#include "core/ShareFunc.h"
#include "data/LotIssue.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "workbench/Workbench.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolBox>
#include <QTreeWidget>
#include <QValueAxis>
#include <cmath>

#include <filesystem>

namespace qdg::ui {

TfrmChipAssistant::TfrmChipAssistant(QWidget* parent)
    : TfrmStat(parent, QStringLiteral("frmChipAssistant"), QStringLiteral("投注助手"), kHelpChipAssistant) {
    setWindowTitle(QStringLiteral("投注助手 - 联赛数据统计"));
    HideIssueRange();
    auto* label = new QLabel(QStringLiteral("统计范围："), this);
    cbxFwType_ = new QComboBox(this);
    cbxFwType_->setObjectName(QStringLiteral("cbxFwType"));
    cbxFwType_->addItems({QStringLiteral("赛季"), QStringLiteral("时间")});
    cbxSeason_ = new QComboBox(this);
    cbxSeason_->setObjectName(QStringLiteral("cbxSeason"));
    cbxSeason_->addItem(QStringLiteral("--全部赛季--"));
    // Without an open database only "--全部赛季--" is listed.
    if (Bench().Db())
        cbxSeason_->addItems(
            Q(TLotFixtures(*Bench().Db()).GetSeasonList(0)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    // The last entry is chosen: the last season listed, or "--全部赛季--" when no season was read.
    cbxSeason_->setCurrentIndex(cbxSeason_->count() - 1);
    // The date span defaults to the 365 days up to today.
    dtmStart_ = new QDateEdit(QDate::currentDate().addDays(-365), this);
    dtmStart_->setObjectName(QStringLiteral("dtmStart"));
    dtmEnd_ = new QDateEdit(QDate::currentDate(), this);
    dtmEnd_->setObjectName(QStringLiteral("dtmEnd"));
    for (QDateEdit* d : {dtmStart_, dtmEnd_}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // The span cannot be turned upside down.
    connect(dtmStart_, &QDateEdit::dateChanged, this, [this](QDate d) { dtmEnd_->setMinimumDate(d); });
    // Set once here, since the connected lambda runs only on later changes of the start date.
    dtmEnd_->setMinimumDate(dtmStart_->date());
    auto* dash = new QLabel(QStringLiteral("-"), this);
    int at = 0;
    // Inserting at rising positions puts these widgets, in this order, ahead of whatever TopRow
    // already holds.
    for (QWidget* w : std::initializer_list<QWidget*>{label, cbxFwType_, cbxSeason_, dtmStart_, dash, dtmEnd_})
        TopRow()->insertWidget(at++, w);
    // Index 1 ("时间") shows the date edits; index 0 shows the season box.
    const auto showRange = [this, dash] {
        const bool dates = cbxFwType_->currentIndex() == 1;
        cbxSeason_->setVisible(!dates);
        for (QWidget* w : std::initializer_list<QWidget*>{dtmStart_, dash, dtmEnd_})
            w->setVisible(dates);
    };
    connect(cbxFwType_, &QComboBox::currentIndexChanged, this, showRange);
    // Called once so the visibility matches the starting index 0 before any change signal.
    showRange();

    AddPagesButton("www/league/", "恭喜，历史数据统计网页生成成功！");
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("lblInfo"));
    TopRow()->addWidget(info_);

    cbxTeam_ = new QComboBox(this);
    cbxTeam_->setObjectName(QStringLiteral("cbxTeam"));
    ItemPane()->addWidget(cbxTeam_);
    groups_ = new QToolBox(this);
    groups_->setObjectName(QStringLiteral("grpItems"));
    ItemPane()->addWidget(groups_);
    // The lambda drops the index argument; FillGroups reads currentIndex itself.
    connect(cbxTeam_, &QComboBox::currentIndexChanged, this, [this] { FillGroups(); });
    ApplyChartSettings();
    LoadFixtures();
}

void TfrmChipAssistant::LoadFixtures() {
    // With no database the fixture list becomes empty.
    fixtures_ = Bench().Db() ? TLotFixtures(*Bench().Db()).GetIssueTeams(CurrentIssue()) : TArrTeamVs{};
    // The blocker keeps clear and addItem from firing currentIndexChanged; FillGroups is called
    // once at the end instead.
    const QSignalBlocker block(cbxTeam_);
    cbxTeam_->clear();
    for (const TTeamVs& f : fixtures_)
        cbxTeam_->addItem(QStringLiteral("[%1] ").arg(f.ItemID) + Q(f.HostName) + QStringLiteral(" VS ") +
                          Q(f.VisitName));
    // The placeholder keeps the box non-empty but disabled; its index 0 lies outside fixtures_, so
    // FillGroups and ShowItem treat it as no fixture.
    if (fixtures_.empty()) cbxTeam_->addItem(QStringLiteral("（本期没有对阵数据）"));
    cbxTeam_->setEnabled(!fixtures_.empty());
    cbxTeam_->setCurrentIndex(0);
    FillGroups();
}

void TfrmChipAssistant::FillGroups() {
    // Pages are taken out from index 0 until none is left, and each widget is handed to
    // deleteLater.
    while (groups_->count() > 0) {
        QWidget* w = groups_->widget(0);
        groups_->removeItem(0);
        w->deleteLater();
    }
    if (!Bench().Db()) return;
    const int i = cbxTeam_->currentIndex();
    // Without fixtures only the league groups have something to show.
    const TTeamVs fixture =
        i >= 0 && i < static_cast<int>(fixtures_.size()) ? fixtures_[static_cast<std::size_t>(i)] : TTeamVs{};
    TLeagueStat league(*Bench().Db());
    for (const TLeagueGroup& g : league.Groups(fixture)) {
        // Without fixtures, a group whose first item has a tag below 200 is left out, as ShowItem
        // would refuse it; groups with no items are still added.
        if (fixtures_.empty() && !g.Items.empty() && g.Items.front().Tag < 200) continue;
        auto* list = new QListWidget(groups_);
        for (const TLeagueItem& item : g.Items) {
            auto* entry = new QListWidgetItem(Q(item.Caption), list);
            // The tag travels in Qt::UserRole and is read back when the item is clicked.
            entry->setData(Qt::UserRole, item.Tag);
        }
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            ChooseItem(item->data(Qt::UserRole).toInt(), item->text(), QString());
        });
        groups_->addItem(list, Q(g.Caption));
    }
}

const TLeagueRange& TfrmChipAssistant::Range() {
    // The default range stands for every season, which is season box index 0.
    range_ = {};
    if (cbxFwType_->currentIndex() == 1) {
        // Day numbers count from 1899-12-30.
        const QDate epoch(1899, 12, 30);
        // Example: with 1899-12-30 as day 0, 1900-01-01 is day 2.
        range_ = {TLeagueRange::TKind::Dates, 0, static_cast<double>(epoch.daysTo(dtmStart_->date())),
                  static_cast<double>(epoch.daysTo(dtmEnd_->date()))};
    } else if (cbxSeason_->currentIndex() > 0) {
        range_ = {TLeagueRange::TKind::Season, TLotFixtures::GetSeasonYear(S(cbxSeason_->currentText()))};
    }
    return range_;
}

void TfrmChipAssistant::ShowFixture(int index) {
    // An index outside the list leaves both the box and the view unchanged.
    if (index < 0 || index >= static_cast<int>(fixtures_.size())) return;
    cbxTeam_->setCurrentIndex(index);
    ChooseItem(1, QStringLiteral("主客队历史交手记录"), QString());
}

void TfrmChipAssistant::ShowItem(int tag) {
    if (!Bench().Db()) {
        WarnBox("对不起，没有打开彩票数据库，无法统计！", this);
        return;
    }
    const int i = cbxTeam_->currentIndex();
    // Tags below 200 need a fixture; tags of 200 and above run without one.
    if (tag < 200 && (i < 0 || i >= static_cast<int>(fixtures_.size()))) {
        WarnBox("对不起，本期没有对阵数据，只能查看联赛统计！", this);
        return;
    }
    TBusyCursor busy;
    // repaint draws the label at once, before the computation below keeps the event loop busy.
    info_->setText(QStringLiteral("感谢您使用Lumen系列彩票软件产品！"));
    info_->repaint();
    TLeagueStat league(*Bench().Db());
    // Range() rebuilds range_ from the controls on each call, so the current choice is used.
    league.Range = Range();
    const TTeamVs fixture =
        i >= 0 && i < static_cast<int>(fixtures_.size()) ? fixtures_[static_cast<std::size_t>(i)] : TTeamVs{};
    TStatView view;
    if (!SucceededOrWarn(league.Show(tag, fixture, Kind(), view), "统计", this)) return;
    // last_ holds the view of the latest successful Show; a failed one keeps the earlier view.
    last_ = view;
    // Non-empty Content is shown as a page; otherwise the view is drawn as a chart, as a histogram
    // when Kind() asks for one.
    if (!view.Content.empty()) {
        ShowPage(view.Content);
        return;
    }
    ShowChart(view, Kind() == TChartKind::Histogram);
}

int TfrmChipAssistant::BuildPages(const std::string& folder) {
    const int i = cbxTeam_->currentIndex();
    // Unlike ShowItem, pages always need a real fixture, whatever the tag.
    if (!Bench().Db() || i < 0 || i >= static_cast<int>(fixtures_.size())) {
        WarnBox("对不起，本期没有对阵数据，无法生成网页！", this);
        return 0;
    }
    TBusyCursor busy;
    TLeagueStat league(*Bench().Db());
    league.Range = Range();
    const TTeamVs& fixture = fixtures_[static_cast<std::size_t>(i)];
    // WritePages supplies the template text, the page counter and the progress; the callback
    // builds the league pages of the chosen fixture into folder, and WritePages' result is what
    // BuildPages returns.
    return WritePages([&](const std::string& templateText, int& pages, TProgress* progress) {
        return BuildLeaguePages(league, fixture, folder, templateText, pages, progress);
    });
}

} // namespace qdg::ui
