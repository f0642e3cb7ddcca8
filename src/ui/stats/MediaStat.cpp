/*
 * Builds the media statistics window with three tabs: one issue's tips, one medium's tips over an
 * issue range, and a summary across media with optional range filters. Every list comes from
 * TMediaStat over the bench database. Each tab's sort box and descending box refill that tab's
 * list, and choosing a row fills an eight-row grid with the tip and team captions. The constructor
 * fills the issue boxes while their signals are blocked, then fills each of the first two tabs
 * once. ShowMediaStatistics keeps one window per top-level window and brings it forward.
 */
#include "ui/stats/MediaStat.h"

#include "core/AChipFunc.h"
#include "core/ProgramContext.h"
#include "core/Progress.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "data/Media.h"
#include "filters/MediaBatch.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/filters/SupMediaDialog.h"
#include "ui/stats/CodeStat.h"
#include "workbench/Workbench.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <memory>

namespace qdg::ui {

namespace {

QComboBox* Box(QWidget* parent, const char* name, const QStringList& items = {}) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

// The last column stretches to fill the width; the other columns size to their contents.
QTreeWidget* List(QWidget* parent, const char* name, const QStringList& headers) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Room between the columns: values and captions never touch (nor get cut) at 1366×768.
    list->setStyleSheet(QStringLiteral("QTreeView::item { padding: 0px 8px 0px 4px; } "
                                       "QHeaderView::section { padding: 2px 8px 2px 4px; }"));
    list->header()->setStretchLastSection(true);
    return list;
}

// The tip of an issue by position: the teams in the first column, the codes in the second.
QTableWidget* TipGrid(QWidget* parent, const char* name) {
    // One row per position: 8 rows and 2 columns.
    auto* grid = new QTableWidget(8, 2, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels({QStringLiteral("对阵表"), QStringLiteral("推荐结果")});
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    return grid;
}

// The tip is trimmed, converted to comma text and split, and field i goes to row i. Missing
// fields, or an empty tip, leave the code cells blank while the captions are still written.
void FillTipGrid(QTableWidget* grid, const std::string& issue, const std::string& tip) {
    const QStringList captions = PositionCaptions(issue);
    const std::vector<std::string> fields = SplitText(TAChipFunc::FsToCommaText(Trim(tip)), ",");
    for (int p = 0; p < 8; ++p) {
        // trimmed() drops the leading space that PositionCaptions adds.
        grid->setItem(p, 0, new QTableWidgetItem(captions.value(p).trimmed()));
        const std::size_t i = static_cast<std::size_t>(p);
        grid->setItem(p, 1, new QTableWidgetItem(i < fields.size() ? Q(" " + fields[i]) : QString()));
    }
}

QStringList IssueItems() {
    QStringList items;
    if (!Bench().Db()) return items;
    // GetIssueList(true) returns the issues separated by CRLF; blank lines are skipped.
    for (const std::string& issue : SplitText(TLotIssue(*Bench().Db()).GetIssueList(true), "\r\n"))
        if (!Trim(issue).empty()) items << Q(Trim(issue));
    return items;
}

// Two decimals with trailing zeros, and then a bare dot, removed: 3.50 gives "3.5" and 4.00 gives
// "4".
QString Number(double v) {
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

TfrmMTStat::TfrmMTStat(QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmMTStat"), QStringLiteral("媒体数据统计分析"), kHelpMediaStat) {
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pgcStat"));
    BuildIssuePage();
    BuildMediumPage();
    BuildSummaryPage();
    Body()->addWidget(pages_, 1);
    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Opening: every issue, newest first; the ranges from the oldest to the
    // newest. The pages are filled once, after the boxes are set.
    const QStringList issues = IssueItems();
    // The blockers stop each addItems or setCurrentIndex from calling ShowIssue or ShowMedium.
    // Clearing the vector later destroys them and lets the signals through again.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    quiet.push_back(std::make_unique<QSignalBlocker>(cbxBetName_));
    for (QComboBox* box : {cbxIssue_, cbxIssueMin_, cbxIssueMax_, cbxSupIssueMin_, cbxSupIssueMax_}) {
        quiet.push_back(std::make_unique<QSignalBlocker>(box));
        box->addItems(issues);
    }
    if (!issues.isEmpty()) {
        // The lists run newest first, so each lower bound takes the last entry, the oldest, and
        // each upper bound takes entry 0.
        for (QComboBox* box : {cbxIssueMin_, cbxSupIssueMin_})
            box->setCurrentIndex(static_cast<int>(issues.size()) - 1);
        for (QComboBox* box : {cbxIssueMax_, cbxSupIssueMax_})
            box->setCurrentIndex(0);
    }
    if (Bench().Db()) {
        TBusyCursor busy;
        TMediaFunc media(*Bench().Db());
        // Hit counts of tips whose draw came in since the last time.
        media.StatMediaHits(false);
        // Selects the database's current issue when it is listed; otherwise the issue box keeps
        // its first entry, the newest.
        const int at = cbxIssue_->findText(Q(TLotIssue(*Bench().Db()).GetCurIssue()));
        if (at >= 0) cbxIssue_->setCurrentIndex(at);
        for (const std::string& name : SplitText(media.GetMediaNames(), "\r\n"))
            if (!name.empty()) cbxBetName_->addItem(Q(name));
    }
    quiet.clear();
    // Each tab is filled once here, now that every box holds its final value.
    ShowIssue();
    ShowMedium();
    resize(900, 660);
}

void TfrmMTStat::BuildIssuePage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    cbxIssue_ = Box(page, "cbxIssue");
    cbxSortIssue_ = Box(page, "cbxSortIssue",
                        {QStringLiteral("媒体名称"), QStringLiteral("命中场次数"), QStringLiteral("复式注数")});
    chkDescIssue_ = new QCheckBox(QStringLiteral("降序"), page);
    chkDescIssue_->setObjectName(QStringLiteral("chkDescIssue"));
    top->addWidget(new QLabel(QStringLiteral("彩票期号："), page));
    top->addWidget(cbxIssue_);
    top->addWidget(new QLabel(QStringLiteral("排序："), page));
    top->addWidget(cbxSortIssue_);
    top->addWidget(chkDescIssue_);
    top->addStretch(1);
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    issueList_ = List(page, "grdIssue",
                      {QStringLiteral("媒体名称"), QStringLiteral("媒体推荐"), QStringLiteral("复式注数"),
                       QStringLiteral("命中场次数")});
    middle->addWidget(issueList_, 3);
    sgPLIssue_ = TipGrid(page, "sgPLIssue");
    middle->addWidget(sgPLIssue_, 2);
    layout->addLayout(middle, 1);
    auto* prizes = new QGroupBox(QStringLiteral("本期奖金情况"), page);
    auto* pl = new QHBoxLayout(prizes);
    // The five value labels are created in this order, and ShowIssue fills them from values[] at
    // the same index.
    const char* captions[5] = {"开奖结果：", "一等奖奖金：", "一等奖个数：", "二等奖奖金：", "二等奖个数："};
    for (const char* caption : captions) {
        pl->addWidget(new QLabel(Q(caption), prizes));
        auto* value = new QLabel(prizes);
        // Numbered by size() before the push, so the names run lblPrize0 to lblPrize4.
        value->setObjectName(QStringLiteral("lblPrize%1").arg(prizeLabels_.size()));
        prizeLabels_.push_back(value);
        pl->addWidget(value);
        pl->addSpacing(12);
    }
    pl->addStretch(1);
    layout->addWidget(prizes);
    pages_->addTab(page, QStringLiteral(" 单个期号统计 "));

    connect(cbxIssue_, &QComboBox::currentIndexChanged, this, &TfrmMTStat::ShowIssue);
    connect(cbxSortIssue_, &QComboBox::currentIndexChanged, this, &TfrmMTStat::ShowIssue);
    connect(chkDescIssue_, &QCheckBox::toggled, this, &TfrmMTStat::ShowIssue);
    // The current item becomes null when the list is cleared; the guard leaves the grid for the
    // next selection.
    connect(issueList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) FillTipGrid(sgPLIssue_, S(cbxIssue_->currentText()), S(item->text(1)));
    });
}

void TfrmMTStat::BuildMediumPage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    cbxBetName_ = Box(page, "cbxBetName");
    cbxIssueMin_ = Box(page, "cbxIssueMin");
    cbxIssueMax_ = Box(page, "cbxIssueMax");
    cbxSortCompany_ = Box(page, "cbxSortCompany",
                          {QStringLiteral("彩票期号"), QStringLiteral("命中场次数"), QStringLiteral("复式注数"),
                           QStringLiteral("一等奖奖金")});
    chkDescCompany_ = new QCheckBox(QStringLiteral("降序"), page);
    chkDescCompany_->setObjectName(QStringLiteral("chkDescCompany"));
    top->addWidget(new QLabel(QStringLiteral("媒体名称："), page));
    top->addWidget(cbxBetName_);
    top->addWidget(new QLabel(QStringLiteral("期号范围："), page));
    top->addWidget(cbxIssueMin_);
    top->addWidget(new QLabel(QStringLiteral("至"), page));
    top->addWidget(cbxIssueMax_);
    top->addWidget(new QLabel(QStringLiteral("排序："), page));
    top->addWidget(cbxSortCompany_);
    top->addWidget(chkDescCompany_);
    top->addStretch(1);
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    mediumList_ = List(page, "grdCompany",
                       {QStringLiteral("彩票期号"), QStringLiteral("开奖结果"), QStringLiteral("媒体推荐结果"),
                        QStringLiteral("注数"), QStringLiteral("命中"), QStringLiteral("一等奖金")});
    middle->addWidget(mediumList_, 3);
    sgPLCompany_ = TipGrid(page, "sgPLCompany");
    middle->addWidget(sgPLCompany_, 2);
    layout->addLayout(middle, 1);
    auto* bottom = new QHBoxLayout;
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("命中场次走势图"));
    chart->legend()->hide();
    trend_ = new QLineSeries;
    trend_->setName(QStringLiteral("一赔"));
    trend_->setPointsVisible(true);
    chart->addSeries(trend_);
    auto* x = new QValueAxis;
    x->setLabelFormat(QStringLiteral("%d"));
    // Whole row numbers even before "统计汇总" draws the trend (0..1 read "0 0 0 0 1").
    x->setRange(1, 10);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(1);
    x->setTickInterval(1);
    auto* y = new QValueAxis;
    y->setRange(0, 8);
    y->setTickCount(5);
    // Labels narrower than "8.0" make this Qt Charts elide a Chinese axis title.
    y->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    trend_->attachAxis(x);
    trend_->attachAxis(y);
    y->setTitleText(QStringLiteral("命中场次"));
    chart_ = new QChartView(chart, page);
    chart_->setObjectName(QStringLiteral("chtTrend"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumHeight(240);
    bottom->addWidget(chart_, 3);
    auto* summary = new QGroupBox(QStringLiteral("统计汇总情况"), page);
    auto* sl = new QGridLayout(summary);
    lblHitRange_ = new QLabel(summary);
    lblHitRange_->setObjectName(QStringLiteral("lblHitRange"));
    lblBonusRange_ = new QLabel(summary);
    lblBonusRange_->setObjectName(QStringLiteral("lblBonusRange"));
    // Wide enough for two seven-digit bonuses, so the range does not resize the summary box.
    lblBonusRange_->setMinimumWidth(
        lblBonusRange_->fontMetrics().horizontalAdvance(QStringLiteral("5000000 - 5000000")));
    sl->addWidget(new QLabel(QStringLiteral("媒体命中范围："), summary), 0, 0);
    sl->addWidget(lblHitRange_, 0, 1);
    sl->addWidget(new QLabel(QStringLiteral("一等奖金范围："), summary), 1, 0);
    sl->addWidget(lblBonusRange_, 1, 1);
    QPushButton* run = NamedButton(summary, QStringLiteral("统计汇总"), QStringLiteral("btnStatCompany"));
    sl->addWidget(run, 2, 1, Qt::AlignRight);
    sl->setRowStretch(3, 1);
    bottom->addWidget(summary, 1);
    layout->addLayout(bottom, 1);
    pages_->addTab(page, QStringLiteral(" 单个媒体统计 "));

    // Any change on this tab refills only the list. The trend and the ranges change only when
    // "统计汇总" is pressed.
    for (QComboBox* box : {cbxBetName_, cbxIssueMin_, cbxIssueMax_, cbxSortCompany_})
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmMTStat::ShowMedium);
    connect(chkDescCompany_, &QCheckBox::toggled, this, &TfrmMTStat::ShowMedium);
    connect(run, &QPushButton::clicked, this, &TfrmMTStat::SummariseMedium);
    connect(mediumList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Column 0 is the row's issue and column 2 its tip, so the grid gets that issue's team
        // captions.
        if (item) FillTipGrid(sgPLCompany_, S(item->text(0)), S(item->text(2)));
    });
}

void TfrmMTStat::BuildSummaryPage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    cbxSortSup_ = Box(page, "cbxSortSup",
                      {QStringLiteral("媒体名称"), QStringLiteral("推荐次数"), QStringLiteral("平均推荐注数"),
                       QStringLiteral("最小命中场次"), QStringLiteral("最大命中场次")});
    chkDescSup_ = new QCheckBox(QStringLiteral("降序"), page);
    chkDescSup_->setObjectName(QStringLiteral("chkDescSup"));
    top->addWidget(new QLabel(QStringLiteral("排序："), page));
    top->addWidget(cbxSortSup_);
    top->addWidget(chkDescSup_);
    top->addStretch(1);
    QPushButton* run = NamedButton(page, QStringLiteral("统计汇总"), QStringLiteral("btnStatSup"));
    QPushButton* save = NamedButton(page, QStringLiteral("保存为模板"), QStringLiteral("btnSaveMod"));
    top->addWidget(run);
    top->addWidget(save);
    layout->addLayout(top);

    auto* groups = new QGridLayout;
    const char* captions[4] = {"期号范围(&I)", "一等奖金范围(&M)", "推荐次数范围(&T)", "推荐注数范围(&C)"};
    // Default minimum and maximum for groups 1 to 3 (prize, times, size); group 0 uses the two
    // issue boxes instead.
    const int limits[3][2] = {{100000, 5000000}, {1, 100}, {1, 9999}};
    cbxSupIssueMin_ = Box(page, "cbxSupIssueMin");
    cbxSupIssueMax_ = Box(page, "cbxSupIssueMax");
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(page);
        auto* row = new QHBoxLayout(box);
        filters_[static_cast<std::size_t>(g)] = new QCheckBox(Q(captions[g]), box);
        filters_[static_cast<std::size_t>(g)]->setObjectName(QStringLiteral("chkSup%1").arg(g));
        row->addWidget(filters_[static_cast<std::size_t>(g)]);
        QWidget* lower = cbxSupIssueMin_;
        QWidget* upper = cbxSupIssueMax_;
        if (g > 0) {
            for (int k = 0; k < 2; ++k) {
                auto* spin = new QSpinBox(box);
                // The prize bounds allow up to 99999999; the other bounds allow up to 999999.
                spin->setRange(0, g == 1 ? 99999999 : 999999);
                spin->setValue(limits[g - 1][k]);
                spin->setObjectName(QStringLiteral("spnSup%1%2").arg(g).arg(k));
                // bounds_ index is (g - 1) * 2 + k: group 1 uses 0 and 1, and group 3's upper
                // bound is 5. Bound() and SummaryFilter use the same layout.
                bounds_[static_cast<std::size_t>((g - 1) * 2 + k)] = spin;
            }
            lower = bounds_[static_cast<std::size_t>((g - 1) * 2)];
            upper = bounds_[static_cast<std::size_t>((g - 1) * 2 + 1)];
        } else {
            // The issue boxes, created above, are moved into the first group box.
            lower->setParent(box);
            upper->setParent(box);
        }
        row->addWidget(new QLabel(QStringLiteral("最小值："), box));
        row->addWidget(lower);
        row->addWidget(new QLabel(QStringLiteral("最大值："), box));
        row->addWidget(upper);
        row->addStretch(1);
        // The bounds take part only while their box is ticked.
        for (QWidget* w : {lower, upper}) {
            // Starts disabled to match the unticked box; the toggled connection keeps them in step
            // afterwards.
            w->setEnabled(false);
            connect(filters_[static_cast<std::size_t>(g)], &QCheckBox::toggled, w, &QWidget::setEnabled);
        }
        // A 2 × 2 grid: g / 2 chooses the row and g % 2 the column.
        groups->addWidget(box, g / 2, g % 2);
    }
    layout->addLayout(groups);
    summaryList_ = List(page, "grdSup",
                        {QStringLiteral("媒体名称"), QStringLiteral("推荐次数"), QStringLiteral("平均推荐注数"),
                         QStringLiteral("最小命中场次"), QStringLiteral("最大命中场次")});
    layout->addWidget(summaryList_, 1);
    pages_->addTab(page, QStringLiteral(" 高级媒体统计 "));

    connect(run, &QPushButton::clicked, this, &TfrmMTStat::SummariseAll);
    // activated fires only on a user choice, even of the same entry, so picking a sort key reruns
    // the summary. Programmatic changes do not.
    connect(cbxSortSup_, &QComboBox::activated, this, &TfrmMTStat::SummariseAll);
    connect(save, &QPushButton::clicked, this, &TfrmMTStat::SaveTemplate);
}

// Only groups 1 to 3 have spin boxes; others give nullptr. For example, Bound(3, true) is
// bounds_[5].
QSpinBox* TfrmMTStat::Bound(int group, bool upper) const {
    return group < 1 || group > 3 ? nullptr : bounds_[static_cast<std::size_t>((group - 1) * 2 + (upper ? 1 : 0))];
}

void TfrmMTStat::ShowIssue() {
    issueList_->clear();
    if (!Bench().Db()) return;
    const std::string issue = S(cbxIssue_->currentText());
    TLotIssueInfo info;
    // An empty issue leaves info default-constructed, so the prize labels show its default values.
    if (!issue.empty()) TLotIssue(*Bench().Db()).GetIssueInfo(issue, info);
    const QString values[5] = {Q(info.Result), QStringLiteral("%1 元").arg(info.Bonus1),
                               QStringLiteral("%1 个").arg(info.Count1), QStringLiteral("%1 元").arg(info.Bonus2),
                               QStringLiteral("%1 个").arg(info.Count2)};
    for (std::size_t i = 0; i < prizeLabels_.size(); ++i)
        prizeLabels_[i]->setText(values[i]);
    for (const TIssueTipRow& r :
         TMediaStat(*Bench().Db()).IssueTips(issue, cbxSortIssue_->currentIndex(), chkDescIssue_->isChecked()))
        new QTreeWidgetItem(issueList_, {Q(r.MediaName), Q(r.Commend), QString::number(r.FsCount),
                                         r.MatchNum >= 0 ? QString::number(r.MatchNum) : QString()});
    // Clears the tip codes but writes this issue's captions; selecting the first row then fills in
    // its tip.
    FillTipGrid(sgPLIssue_, issue, "");
    if (issueList_->topLevelItemCount() > 0) issueList_->setCurrentItem(issueList_->topLevelItem(0));
}

void TfrmMTStat::ShowMedium() {
    mediumList_->clear();
    // mediumRows_ is kept in the same order as the list; SummariseMedium reads it after refilling.
    mediumRows_.clear();
    if (!Bench().Db()) return;
    mediumRows_ =
        TMediaStat(*Bench().Db())
            .MediumTips(S(cbxBetName_->currentText()), S(cbxIssueMin_->currentText()), S(cbxIssueMax_->currentText()),
                        cbxSortCompany_->currentIndex(), chkDescCompany_->isChecked());
    for (const TMediumTipRow& r : mediumRows_)
        new QTreeWidgetItem(mediumList_, {Q(r.LotIssue), Q(r.Result), Q(r.Commend), QString::number(r.FsCount),
                                          QString::number(r.MatchNum), QString::number(r.Bonus1)});
    FillTipGrid(sgPLCompany_, "", "");
    if (mediumList_->topLevelItemCount() > 0) mediumList_->setCurrentItem(mediumList_->topLevelItem(0));
}

bool TfrmMTStat::SummariseMedium() {
    // Refills first, so the summary uses the boxes as they are now.
    ShowMedium();
    trend_->clear();
    if (mediumRows_.empty()) {
        lblHitRange_->clear();
        lblBonusRange_->clear();
        InfoBox("统计汇总是出错，可能数据为空！", this);
        return false;
    }
    const TMediumSummary s = TMediaStat::Summarise(mediumRows_);
    // x is the row number from 1, y the row's hit count.
    for (std::size_t i = 0; i < s.Hits.size(); ++i)
        trend_->append(static_cast<double>(i + 1), static_cast<double>(s.Hits[i]));
    if (auto* x = qobject_cast<QValueAxis*>(trend_->attachedAxes().value(0))) {
        // Whole row numbers, at most about ten of them.
        const double n = static_cast<double>(s.Hits.size());
        // The range is at least 1 to 2, so a single row still has a width. The tick interval is
        // ceil(n / 10): 25 rows give ticks 1, 4, 7 and so on.
        x->setRange(1, std::max(2.0, n));
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(1);
        x->setTickInterval(std::max(1.0, std::ceil(n / 10)));
    }
    lblHitRange_->setText(QStringLiteral("%1 - %2").arg(s.HitMin).arg(s.HitMax));
    lblBonusRange_->setText(QStringLiteral("%1 - %2").arg(s.BonusMin).arg(s.BonusMax));
    return true;
}

TMediaSummaryFilter TfrmMTStat::SummaryFilter() const {
    TMediaSummaryFilter f;
    f.Issues = filters_[0]->isChecked();
    f.IssueMin = S(cbxSupIssueMin_->currentText());
    f.IssueMax = S(cbxSupIssueMax_->currentText());
    f.Prize = filters_[1]->isChecked();
    f.PrizeMin = bounds_[0]->value();
    f.PrizeMax = bounds_[1]->value();
    f.Times = filters_[2]->isChecked();
    f.TimesMin = bounds_[2]->value();
    f.TimesMax = bounds_[3]->value();
    f.Size = filters_[3]->isChecked();
    f.SizeMin = bounds_[4]->value();
    f.SizeMax = bounds_[5]->value();
    f.Sort = cbxSortSup_->currentIndex();
    f.Descending = chkDescSup_->isChecked();
    return f;
}

void TfrmMTStat::SummariseAll() {
    summaryList_->clear();
    summary_.clear();
    // Set even when there is no database; SaveTemplate then refuses because summary_ is empty.
    summarised_ = true;
    if (!Bench().Db()) return;
    TBusyCursor busy;
    // Bounds of unticked groups are copied too; the flags in the filter say which ranges apply.
    summary_ = TMediaStat(*Bench().Db()).Summary(SummaryFilter());
    for (const TMediaSummaryRow& r : summary_)
        new QTreeWidgetItem(summaryList_, {Q(r.MediaName), QString::number(r.MtTimes), Number(r.CountAvg),
                                           QString::number(r.ShotMin), QString::number(r.ShotMax)});
}

bool TfrmMTStat::SaveTemplate() {
    if (!summarised_ || summary_.empty()) {
        InfoBox("对不起，请先进行统计汇总，再保存为模板！", this);
        return false;
    }
    // The media filter's condition lines carry the ranges the template keeps.
    std::vector<std::string> lines;
    for (const TMediaSummaryRow& r : summary_) {
        if (Trim(r.MediaName).empty()) continue;
        // The value holds the minimum and maximum joined by "@_@", split here into the two range
        // fields of a media line.
        const std::string value = TMediaStat::TemplateValue(r.ShotMin, r.ShotMax);
        const std::size_t at = value.find("@_@");
        lines.push_back(MediaLine({"Y", r.MediaName, "", value.substr(0, at), value.substr(at + 3), "保留"}));
    }
    return AskSaveMediaTemplate(this, lines);
}

TfrmMTStat* ShowMediaStatistics(QWidget* owner) {
    // Looks for an existing window by its object name among the children of the owner's top
    // window. A new window is parented there and deleted on close, so the next call after closing
    // builds a fresh one.
    QWidget* top = owner ? owner->window() : nullptr;
    auto* stat = top ? top->findChild<TfrmMTStat*>(QStringLiteral("frmMTStat")) : nullptr;
    if (!stat) {
        stat = new TfrmMTStat(top);
        stat->setAttribute(Qt::WA_DeleteOnClose);
    }
    stat->show();
    stat->raise();
    stat->activateWindow();
    return stat;
}

} // namespace qdg::ui
