/*
 * Builds the dialogs that count how often each code 0 to 3 stands at each of eight positions.
 * TfrmCodeStatBase has a table page and a chart page; on the chart page a check box switches a
 * stacked widget between a flat bar chart and a 3D view. Refresh reads every bet from the chip
 * stream, counts them into stat_, then fills the chart, the eight rows and both total labels;
 * ShowChartView reads stat_, so it must run after that count. Save writes whichever page is shown.
 * TfrmCodeStat only recaptions the rows with the current issue's teams, and TfrmStat310 counts its
 * tip texts once, when it is built.
 */
#include "ui/stats/CodeStat.h"

#include "bets/ChipStream.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/ProgramContext.h"
#include "core/TextFiles.h"
#include "data/Fixtures.h"
#include "ui/core/Bars3D.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/CodeBarChart.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// Each page gets one of these labels, and Refresh overwrites the blank placeholder on both with
// the counted total.
QLabel* TotalLabel(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("结果注数：         注"), parent);
    label->setObjectName(QStringLiteral("lblTotal"));
    return label;
}

} // namespace

// Position p belongs to the fixture whose ItemID is (p + 1) / 2, so positions 3 and 4 take the
// host and visit names of fixture 2. With no database or an empty issue, teams stays empty and
// every caption keeps the generic home or visiting word.
QStringList PositionCaptions(const std::string& issue) {
    TArrTeamVs teams;
    if (Bench().Db() && !issue.empty()) teams = TLotFixtures(*Bench().Db()).GetIssueTeams(issue);
    QStringList captions;
    for (int p = 1; p <= 8; ++p) {
        const bool home = p % 2 == 1;
        QString name = home ? QStringLiteral("主队") : QStringLiteral("客队");
        // The loop does not stop at a match, so if two fixtures share an ItemID, the last one
        // supplies the name.
        for (const TTeamVs& t : teams)
            if (t.ItemID == (p + 1) / 2) name = Q(home ? t.HostName : t.VisitName);
        // Pads to two digits so the captions sort as text in position order: p = 3 gives " 03[主] "
        // followed by the name.
        captions << QStringLiteral(" %1[%2] %3")
                        .arg(p, 2, 10, QLatin1Char('0'))
                        .arg(home ? QStringLiteral("主") : QStringLiteral("客"), name);
    }
    return captions;
}

TfrmCodeStatBase::TfrmCodeStatBase(QWidget* parent, TChipStream& bets)
    : TfrmDialogShell(parent, QStringLiteral("frmCodeStat"), QStringLiteral("投注结果统计"), kHelpCodeStat),
      bets_(bets) {
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pgcStat"));

    auto* tablePage = new QWidget(pages_);
    auto* tl = new QVBoxLayout(tablePage);
    table_ = new QTreeWidget(tablePage);
    table_->setObjectName(QStringLiteral("lvwStat"));
    table_->setRootIsDecorated(false);
    table_->setHeaderLabels({QStringLiteral("对阵球队"), QStringLiteral("[ 0 ]"), QStringLiteral("[ 1 ]"),
                             QStringLiteral("[ 2 ]"), QStringLiteral("[ 3 ]")});
    // rows_ keeps each item by position, so Refresh and Row() reach a position's row even after
    // sorting has moved it in the view.
    for (std::size_t p = 0; p < 8; ++p)
        rows_[p] = new QTreeWidgetItem(table_);
    table_->header()->setSectionResizeMode(QHeaderView::Stretch);
    // A click on a heading sorts by it, a second click reverses; cells compare as text.
    table_->setSortingEnabled(true);
    // The captions begin with zero-padded numbers, so this first sort shows the positions as 01 to
    // 08.
    table_->sortByColumn(0, Qt::AscendingOrder);
    tl->addWidget(table_, 1);
    totals_[0] = TotalLabel(tablePage);
    tl->addWidget(totals_[0]);
    pages_->addTab(tablePage, QStringLiteral("号码分布表"));

    auto* chartPage = new QWidget(pages_);
    auto* cl = new QVBoxLayout(chartPage);
    chart_ = new TCodeBarChart(chartPage, QStringLiteral("号码出现频率(%)"));
    chart_->setObjectName(QStringLiteral("chtStat"));
    bars3d_ = new TBars3D(chartPage);
    bars3d_->setObjectName(QStringLiteral("cht3D"));
    chartStack_ = new QStackedWidget(chartPage);
    chartStack_->addWidget(chart_);
    chartStack_->addWidget(bars3d_);
    cl->addWidget(chartStack_, 1);
    auto* chartRow = new QHBoxLayout;
    totals_[1] = TotalLabel(chartPage);
    chartRow->addWidget(totals_[1]);
    chartRow->addStretch(1);
    view3d_ = new QCheckBox(QStringLiteral("三维显示"), chartPage);
    view3d_->setObjectName(QStringLiteral("chk3D"));
    // The box cannot be ticked when the 3D view is unavailable, and its tooltip gives the reason;
    // ShowChartView also checks availability.
    if (!TBars3D::Available()) {
        view3d_->setEnabled(false);
        view3d_->setToolTip(TBars3D::Unavailable());
    }
    connect(view3d_, &QCheckBox::toggled, this, [this] { ShowChartView(); });
    chartRow->addWidget(view3d_);
    cl->addLayout(chartRow);
    pages_->addTab(chartPage, QStringLiteral("号码分布图"));
    Body()->addWidget(pages_, 1);

    // Generic captions until a subclass supplies the team names.
    SetRowCaptions(PositionCaptions({}));
    QPushButton* refresh = AddButton(QStringLiteral("刷新(&R)"), QStringLiteral("btnRefresh"), true);
    QPushButton* save = AddButton(QStringLiteral("保存(&S)"), QStringLiteral("btnSave"), true);
    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关闭(&C)"), QStringLiteral("btnClose"));
    connect(refresh, &QPushButton::clicked, this, &TfrmCodeStatBase::Refresh);
    connect(save, &QPushButton::clicked, this, [this] {
        // Index 1 is the chart page, which saves as a bitmap; the table page saves as text. An
        // empty name from the dialog means it was cancelled, and nothing is written.
        const bool chart = pages_->currentIndex() == 1;
        const std::string file = chart ? AskSaveFile("号码分布图", DefaultChipDir(), "bmp", "位图文件(*.bmp)|*.bmp")
                                       : AskSaveFile("号码分布表", DefaultChipDir(), "txt", "文本文件(*.txt)|*.txt");
        if (!file.empty()) Save(file);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(640, 420);
}

void TfrmCodeStatBase::SetRowCaptions(const QStringList& captions) {
    for (std::size_t p = 0; p < 8; ++p)
        rows_[p]->setText(0, captions.value(static_cast<int>(p)));
}

bool TfrmCodeStatBase::Refresh() {
    // An empty bet set leaves the earlier counts and display as they were and returns false.
    if (bets_.ChipTotal() <= 0) return false;
    TBusyCursor busy;
    TArrBinChipF bets;
    // A failed read warns and returns before stat_ changes, so the display keeps its previous
    // counts.
    if (!SucceededOrWarn(bets_.ReadAll(bets), kOpenFailed, this)) return false;
    stat_ = CountBetCodes(bets, bets_.ChipTotal());
    chart_->SetValues(stat_.Percents());
    // Runs after stat_ is replaced, so an open 3D view is rebuilt from the new percentages.
    ShowChartView();
    // Column c + 1 holds code c, to match the headers "[ 0 ]" to "[ 3 ]"; column 0 keeps the
    // caption.
    for (std::size_t p = 0; p < 8; ++p)
        for (int c = 0; c < 4; ++c)
            rows_[p]->setText(c + 1, Q(stat_.Cell(static_cast<int>(p), c)));
    for (QLabel* label : totals_)
        label->setText(QStringLiteral("结果注数：%1 注").arg(stat_.Total));
    return true;
}

void TfrmCodeStatBase::ShowChartView() {
    // The flat chart is shown whenever the box is clear or the 3D view is unavailable. In that
    // case the 3D data is not rebuilt.
    if (!view3d_->isChecked() || !TBars3D::Available()) {
        chartStack_->setCurrentWidget(chart_);
        return;
    }
    // A row of bars per code over the eight positions, as the flat chart groups them.
    const auto percents = stat_.Percents();
    QStringList positions;
    for (int p = 1; p <= 8; ++p)
        positions << QString::number(p);
    // Transposes Percents(), which is indexed [position][code], into values[code][position]. For
    // example, the share of code 2 at position 5 goes to values[2][4].
    std::vector<std::vector<double>> values(4);
    std::vector<QColor> colours;
    for (std::size_t c = 0; c < 4; ++c) {
        for (std::size_t p = 0; p < 8; ++p)
            values[c].push_back(percents[p][c]);
        // One colour per code from kCodeColors.
        colours.emplace_back(QString::fromLatin1(kCodeColors[c]));
    }
    bars3d_->SetData(QStringLiteral("号码出现频率(%)"),
                     {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, positions,
                     values, colours);
    chartStack_->setCurrentWidget(bars3d_);
}

bool TfrmCodeStatBase::Save(const std::string& fileName) {
    if (pages_->currentIndex() == 1) {
        // Saves the view the stack shows: the 3D view's own picture, or a grab of the flat chart
        // widget.
        const QImage picture = chartStack_->currentWidget() == bars3d_ ? bars3d_->Picture() : chart_->grab().toImage();
        if (picture.save(Q(fileName), "BMP")) return true;
        WarnBox("对不起，保存文件失败！", this);
        return false;
    }
    // Rows as shown, sorted or not.
    std::string text;
    // Reads rows by their place in the view, so the file follows the current sort. Each line is
    // the caption and four cells separated by commas, ending in CRLF, for example " 01[主]
    // name,a,b,c,d".
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = table_->topLevelItem(i);
        text += S(row->text(0));
        for (int c = 1; c <= 4; ++c)
            text += "," + S(row->text(c));
        text += "\r\n";
    }
    // The status message from SaveTextFile is added under the warning.
    if (TStatus st = SaveTextFile(fileName, text); !st) {
        WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
        return false;
    }
    return true;
}

TfrmCodeStat::TfrmCodeStat(QWidget* parent, TChipStream& bets) : TfrmCodeStatBase(parent, bets) {
    // Without a program context the issue is empty, and the generic captions stay.
    SetRowCaptions(PositionCaptions(Bench().Context() ? Bench().Context()->CurIssue : std::string()));
}

// The tips are counted only here; the chart and the three labels do not change while the dialog is
// open.
TfrmStat310::TfrmStat310(QWidget* parent, const std::vector<std::string>& tips)
    : TfrmDialogShell(parent, QStringLiteral("frmStat310"), QStringLiteral("复式310统计"), kHelpCodeStat) {
    chart_ =
        new TCodeBarChart(this, QStringLiteral("推荐概率(%)"),
                          {QStringLiteral(" 0 "), QStringLiteral(" 1 "), QStringLiteral(" 2 "), QStringLiteral(" 3 ")});
    chart_->setObjectName(QStringLiteral("chtStat310"));
    chart_->chart()->setTitle(QStringLiteral("号码推荐比例图"));
    Body()->addWidget(chart_, 1);
    auto* summary = new QGroupBox(QStringLiteral("统计汇总情况"), this);
    auto* sl = new QVBoxLayout(summary);
    const TTipCodeStat stat = CountTipTexts(tips);
    chart_->SetValues(stat.Shares());
    proposals_ = stat.Proposals();
    const char* captions[3] = {"第一媒体推荐：", "第二媒体推荐：", "第三媒体推荐："};
    for (std::size_t k = 0; k < 3; ++k) {
        // When fewer than three proposals come back, the later labels show only their caption.
        auto* label = new QLabel(Q(std::string(captions[k]) + (k < proposals_.size() ? proposals_[k] : "")), summary);
        label->setObjectName(QStringLiteral("lblChoice%1").arg(k + 1));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        sl->addWidget(label);
    }
    Body()->addWidget(summary);
    QPushButton* ok = AddButton(QStringLiteral("返回结果"), QStringLiteral("btnOK"));
    QPushButton* cancel = AddButton(QStringLiteral("取 消"), QStringLiteral("btnCancel"));
    AddHelpButton();
    connect(ok, &QPushButton::clicked, this, &TfrmStat310::ReturnResult);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 480);
}

bool TfrmStat310::ReturnResult() {
    // Accepting needs a first proposal longer than seven characters. Otherwise the dialog warns
    // and stays open.
    if (proposals_.empty() || proposals_[0].size() <= 7) {
        WarnBox("对不起，未提供投注复式，无法返回统计结果！", this);
        return false;
    }
    accept();
    return true;
}

} // namespace qdg::ui
