#include "ui/stats/HisStat.h"

#include "config/SettingsKeys.h"
#include "core/ShareFunc.h"
#include "data/LotIssue.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"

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

namespace {

// Colours are stored as the settings file keeps them: red in the low byte.
QColor FromStored(int c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
int ToStored(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// Each window writes its own page: the report buttons of one never save another's.
std::string TempPage() {
    static int next = 0;
    const std::string dir = UiServices().Context ? UiServices().Context->DataDir : TShareFunc::DataFolder();
    return dir + "~temp" + std::to_string(++next) + ".htm";
}

// A computation over more than this many draws shows progress and can be cancelled.
constexpr std::size_t kProgressDraws = 1000;

} // namespace

TfrmStatBase::TfrmStatBase(QWidget* parent, const QString& name, const QString& caption, int helpTopic)
    : TfrmReportBase(parent, name, caption, helpTopic) {
    setWindowTitle(QStringLiteral("历史数据分析"));
    auto* top = new QHBoxLayout;
    topRow_ = top;
    cbxIssueMin_ = new QComboBox(this);
    cbxIssueMin_->setObjectName(QStringLiteral("cbxIssueMin"));
    cbxIssueMax_ = new QComboBox(this);
    cbxIssueMax_->setObjectName(QStringLiteral("cbxIssueMax"));
    issueRange_ = {new QLabel(QStringLiteral("统计范围：从"), this), cbxIssueMin_,
                   new QLabel(QStringLiteral("至"), this), cbxIssueMax_, new QLabel(QStringLiteral("期"), this)};
    for (QWidget* w : issueRange_)
        top->addWidget(w);
    QPushButton* query = NamedButton(this, QStringLiteral("刷新"), QStringLiteral("btnQuery"));
    top->addWidget(query);
    connect(query, &QPushButton::clicked, this, [this] { Refresh(); });
    top->addStretch(1);

    // The page area moves into a stack beside the chart.
    QTextBrowser* browser = Browser();
    ReportArea()->removeWidget(browser);
    stack_ = new QStackedWidget(this);
    stack_->addWidget(browser);
    chart_ = new QChartView(new QChart, this);
    chart_->setObjectName(QStringLiteral("Chart1"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->chart()->legend()->hide();
    stack_->addWidget(chart_);

    auto* tools = new QVBoxLayout;
    const auto tool = [&](const QString& text, const QString& objectName, bool checkable = false) {
        QPushButton* b = NamedButton(this, text, objectName);
        b->setCheckable(checkable);
        tools->addWidget(b);
        return b;
    };
    QPushButton* print = tool(QStringLiteral("打印统计图表"), QStringLiteral("btnPrint"));
    QPushButton* save = tool(QStringLiteral("保存统计图表"), QStringLiteral("btnSave"));
    tools->addSpacing(8);
    QPushButton* widen = tool(QStringLiteral("放大 (=)"), QStringLiteral("btnChartMore"));
    QPushButton* narrow = tool(QStringLiteral("缩小 (-)"), QStringLiteral("btnChartDec"));
    QPushButton* back = tool(QStringLiteral("后退 (,)"), QStringLiteral("btnChartPrior"));
    QPushButton* forward = tool(QStringLiteral("前进 (.)"), QStringLiteral("btnChartNext"));
    issueRange_.insert(issueRange_.end(), {widen, narrow, back, forward});
    tools->addSpacing(8);
    btnChartZST_ = tool(QStringLiteral("走势图"), QStringLiteral("btnChartZST"), true);
    btnChartZFT_ = tool(QStringLiteral("直方图"), QStringLiteral("btnChartZFT"), true);
    btnHtmlTable_ = tool(QStringLiteral("统计表"), QStringLiteral("btnHtmlTable"), true);
    auto* kinds = new QButtonGroup(this);
    for (QAbstractButton* b : {btnChartZST_, btnChartZFT_, btnHtmlTable_})
        kinds->addButton(b);
    btnChartZST_->setChecked(true);
    btnChartAxis_ = tool(QStringLiteral("坐标网格线显示"), QStringLiteral("btnChartAxis"), true);
    btnChartAxis_->setChecked(true);
    tools->addSpacing(8);
    QPushButton* config = tool(QStringLiteral("参数设置"), QStringLiteral("btnConfig"));
    tools->addStretch(1);

    auto* left = new QWidget(this);
    pnlItem_ = new QVBoxLayout(left);
    pnlItem_->setContentsMargins(0, 0, 0, 0);
    auto* right = new QWidget(this);
    auto* rightRow = new QHBoxLayout(right);
    rightRow->setContentsMargins(0, 0, 0, 0);
    rightRow->addWidget(stack_, 1);
    rightRow->addLayout(tools);
    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 800});
    ReportArea()->addLayout(top);
    ReportArea()->addWidget(split, 1);

    connect(print, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return;
        if (stack_->currentWidget() == chart_) {
            QPainter painter(&printer);
            chart_->render(&painter);
        } else {
            Browser()->document()->print(&printer);
        }
        if (printer.printerState() == QPrinter::Error)
            WarnBox("对不起，打印失败！\r\n可能您没有正确安装打印机！", this);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (stack_->currentWidget() != chart_) {
            const std::string file = AskSaveFile("统计表.htm", DefaultChipDir(), "htm", "网页文件(*.htm)|*.htm");
            if (!file.empty() && !SaveReport(file)) WarnBox("对不起，执行保存操作时出现未知错误！", this);
            return;
        }
        const std::string file = AskSaveFile("统计图表.png", DefaultChipDir(), "png",
                                             "PNG 图片(*.png)|*.png|位图文件(*.bmp)|*.bmp|SVG 图片(*.svg)|*.svg");
        if (!file.empty() && !SaveChart(file)) WarnBox("对不起，无法保存统计图表！", this);
    });
    connect(widen, &QPushButton::clicked, this, [this] { MoveRange(&RangeWiden); });
    connect(narrow, &QPushButton::clicked, this, [this] { MoveRange(&RangeNarrow); });
    connect(back, &QPushButton::clicked, this, [this] { MoveRange(&RangeBack); });
    connect(forward, &QPushButton::clicked, this, [this] { MoveRange(&RangeForward); });
    for (QAbstractButton* b : {btnChartZST_, btnChartZFT_, btnHtmlTable_})
        connect(b, &QAbstractButton::clicked, this, [this] { Refresh(); });
    connect(btnChartAxis_, &QAbstractButton::toggled, this, [this](bool on) {
        for (QAbstractAxis* axis : chart_->chart()->axes(Qt::Vertical))
            axis->setGridLineVisible(on);
    });
    connect(config, &QPushButton::clicked, this, [this] {
        TfrmStatConfig dialog(this);
        if (dialog.exec() == QDialog::Accepted) ApplyChartSettings();
    });
    resize(1100, 680);
}

std::string TfrmStatBase::PageTemplate() {
    return LoadStatTemplate(TShareFunc::AppPath("Soft/StatMod.htm"));
}

void TfrmStatBase::HideIssueRange() {
    for (QWidget* w : issueRange_)
        w->hide();
}

void TfrmStatBase::keyPressEvent(QKeyEvent* event) {
    // The range keys move the issue range, where the window has one.
    switch (cbxIssueMin_->isHidden() ? 0 : event->key()) {
    case Qt::Key_Equal:
        MoveRange(&RangeWiden);
        return;
    case Qt::Key_Minus:
        MoveRange(&RangeNarrow);
        return;
    case Qt::Key_Comma:
        MoveRange(&RangeBack);
        return;
    case Qt::Key_Period:
        MoveRange(&RangeForward);
        return;
    default:
        TfrmReportBase::keyPressEvent(event);
    }
}

void FillIssueRange(QComboBox* from, QComboBox* to) {
    from->clear();
    to->clear();
    if (!UiServices().Data) return;
    const QStringList issues =
        Q(TLotIssue(*UiServices().Data).GetIssueList(true)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    from->addItems(issues);
    to->addItems(issues);
    const int current = static_cast<int>(issues.indexOf(Q(CurrentIssue())));
    to->setCurrentIndex(current >= 0 ? current : 0);
    from->setCurrentIndex(RangeStartFor(to->currentIndex(), ReadSettingInt(keys::DefaultIssues), from->count()));
}

void TfrmStatBase::LoadIssueRange() {
    FillIssueRange(cbxIssueMin_, cbxIssueMax_);
}

QTreeWidget* TfrmStatBase::AddIssueGrid(const QStringList& columns) {
    auto* grid = new QTreeWidget(this);
    grid->setObjectName(QStringLiteral("grdIssue"));
    grid->setHeaderLabels(columns);
    grid->setRootIsDecorated(false);
    ItemPane()->addWidget(grid);
    return grid;
}

QLineEdit* TfrmStatBase::AddAnswerRow(const QString& caption, const QString& okName, const QString& cancelName,
                                      std::string& answer, QLineEdit*& captionEdit) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("过滤项目："), this));
    captionEdit = new QLineEdit(caption, this);
    captionEdit->setObjectName(QStringLiteral("edtFltSet"));
    captionEdit->setReadOnly(true);
    row->addWidget(captionEdit, 2);
    row->addWidget(new QLabel(QStringLiteral("统计结果："), this));
    auto* result = new QLineEdit(this);
    result->setObjectName(QStringLiteral("edtFltCon"));
    result->setReadOnly(true);
    row->addWidget(result, 1);
    QPushButton* ok = NamedButton(this, QStringLiteral("返回设置"), okName);
    QPushButton* cancel = NamedButton(this, QStringLiteral("取消"), cancelName);
    row->addWidget(ok);
    row->addWidget(cancel);
    ReportArea()->insertLayout(1, row);
    connect(ok, &QPushButton::clicked, this, [this, result, &answer] {
        answer = S(result->text());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this, &answer] {
        answer.clear();
        reject();
    });
    return result;
}

void TfrmStatBase::ApplyChartSettings() {
    lineWidth_ = std::clamp(ReadSettingInt(keys::LineWide), 1, 10);
    background_ = FromStored(ReadSettingInt(keys::GraphBgColor));
    lineColor_ = FromStored(ReadSettingInt(keys::LineColor1));
    chart_->chart()->setBackgroundBrush(background_);
    if (cbxIssueMax_->count() > 0)
        cbxIssueMin_->setCurrentIndex(
            RangeStartFor(cbxIssueMax_->currentIndex(), ReadSettingInt(keys::DefaultIssues), cbxIssueMin_->count()));
}

std::string TfrmStatBase::From() const {
    return S(cbxIssueMin_->currentText());
}

std::string TfrmStatBase::To() const {
    return S(cbxIssueMax_->currentText());
}

TChartKind TfrmStatBase::Kind() const {
    return btnChartZFT_->isChecked()    ? TChartKind::Histogram
           : btnHtmlTable_->isChecked() ? TChartKind::Table
                                        : TChartKind::Trend;
}

void TfrmStatBase::SetKind(TChartKind kind) {
    (kind == TChartKind::Histogram ? btnChartZFT_
     : kind == TChartKind::Table   ? btnHtmlTable_
                                   : btnChartZST_)
        ->setChecked(true);
}

void TfrmStatBase::MoveRange(TIssueRange (*step)(TIssueRange, int)) {
    const TIssueRange r = step({cbxIssueMin_->currentIndex(), cbxIssueMax_->currentIndex()}, cbxIssueMin_->count());
    cbxIssueMin_->setCurrentIndex(r.Start);
    cbxIssueMax_->setCurrentIndex(r.End);
    if (itemTag_ >= 0) Refresh();
}

void TfrmStatBase::ChooseItem(int tag, const QString& caption, const QString& hint) {
    itemTag_ = tag;
    itemCaption_ = caption;
    itemText_ = hint;
    ShowItem(tag);
}

void TfrmStatBase::Refresh() {
    if (itemTag_ < 0) {
        WarnBox("对不起，请在左边栏目中选择要统计的项目！", this);
        return;
    }
    last_.ResultText.clear();
    ShowItem(itemTag_);
}

void TfrmStatBase::ShowPage(const std::string& content) {
    const std::string file = ReportFile().empty() ? TempPage() : ReportFile();
    if (const TStatus st = WriteStatPage(file, PageTemplate(), S(itemCaption_), content); !st) {
        WarnBox("对不起，无法写入统计网页“" + file + "”！\r\n" + st.Message(), this);
        return;
    }
    if (ShowReportFile(file)) stack_->setCurrentWidget(Browser());
}

QString TfrmStatBase::ChartTitleFor(bool bars) const {
    return Q(ChartTitle(S(itemCaption_), bars));
}

void TfrmStatBase::ShowChart(const TStatView& view, bool bars) {
    QChart* chart = chart_->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    const QString title = ChartTitleFor(bars);
    chart->setTitle(title);
    QStringList labels;
    std::size_t chars = 1;
    bool whole = true;
    for (const TChartPoint& p : view.Points) {
        labels << Q(p.Label);
        chars = std::max(chars, p.Label.size());
        whole = whole && p.Value == std::floor(p.Value);
    }
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%g"));
    // Labels of a long range thinned so that they never overlap.
    const double plotWidth =
        std::max(200.0, chart->plotArea().width() > 0 ? chart->plotArea().width() : chart_->width() - 100.0);
    const bool upright = labels.size() > 12;
    const std::size_t every = upright ? LabelEvery(static_cast<std::size_t>(labels.size()), 2, plotWidth)
                                      : LabelEvery(static_cast<std::size_t>(labels.size()), chars, plotWidth);
    QAbstractAxis* x = nullptr;
    if (bars) {
        auto* categories = new QBarCategoryAxis;
        categories->append(labels);
        categories->setLabelsAngle(upright ? -90 : 0);
        categories->setTruncateLabels(false);
        x = categories;
    } else {
        auto* categories = new QCategoryAxis;
        categories->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (qsizetype i = 0; i < labels.size(); i += static_cast<qsizetype>(every))
            categories->append(labels[i], static_cast<double>(i));
        categories->setRange(0, std::max<double>(1, static_cast<double>(labels.size() - 1)));
        categories->setLabelsAngle(upright ? -90 : 0);
        categories->setTruncateLabels(false);
        x = categories;
    }
    if (bars) {
        auto* set = new QBarSet(title);
        set->setColor(lineColor_);
        for (const TChartPoint& p : view.Points)
            *set << p.Value;
        auto* series = new QBarSeries;
        series->append(set);
        series->setLabelsVisible(true);
        chart->addSeries(series);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
    } else {
        auto* series = new QLineSeries;
        series->setObjectName(QStringLiteral("Series1"));
        QPen pen(lineColor_);
        pen.setWidth(lineWidth_);
        series->setPen(pen);
        for (std::size_t i = 0; i < view.Points.size(); ++i)
            series->append(static_cast<double>(i), view.Points[i].Value);
        series->setPointsVisible(true);
        series->setPointLabelsVisible(view.Points.size() <= 60);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        chart->addSeries(series);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    // Room above the highest point for its value mark.
    double lo = 0, hi = 1;
    for (const TChartPoint& p : view.Points) {
        lo = std::min(lo, p.Value);
        hi = std::max(hi, p.Value);
    }
    hi += std::max(1.0, (hi - lo) * 0.15);
    // Whole steps for whole values: a count is never stepped by 0.275.
    const double step = AxisStep(lo, hi, 5, whole);
    y->setRange(lo, hi);
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(lo);
    y->setTickInterval(step);
    y->setGridLineVisible(btnChartAxis_->isChecked());
    if (view.Points.empty()) chart->setTitle(title + QStringLiteral("（统计范围内没有数据）"));
    stack_->setCurrentWidget(chart_);
}

bool TfrmStatBase::SaveChart(const std::string& file) {
    if (file.ends_with(".svg"))
        return TShareFunc::SaveFileText(file, ChartSvg(S(ChartTitleFor(Kind() == TChartKind::Histogram)), last_.Points,
                                                       Kind() == TChartKind::Histogram))
            .Ok();
    return chart_->grab().save(Q(file));
}

TStatCalc* TfrmStat::LoadCalc() {
    if (!UiServices().Data) {
        WarnBox("对不起，没有打开彩票数据库，无法统计！", this);
        return nullptr;
    }
    calc_ = std::make_unique<TStatCalc>(*UiServices().Data);
    if (!SucceededOrWarn(calc_->LoadRange(From(), To()), "读取开奖数据", this)) return nullptr;
    return calc_.get();
}

int TfrmStat::WritePages(const std::function<TStatus(const std::string&, int&, TProgress*)>& write) {
    TfrmProgress progress(this);
    progress.SetInfo("正在生成网页，请稍等 ...");
    int pages = 0;
    const TStatus built = write(PageTemplate(), pages, &progress);
    progress.Finish();
    if (!SucceededOrWarn(built, "生成网页", this)) return 0;
    if (itemTag_ >= 0) Refresh();
    return pages;
}

void TfrmStat::AddPagesButton(const std::string& subfolder, const std::string& done) {
    QPushButton* all = NamedButton(this, QStringLiteral("生成网页"), QStringLiteral("btnCreateAll"));
    TopRow()->insertWidget(TopRow()->count() - 1, all);
    connect(all, &QPushButton::clicked, this, [this, subfolder, done] {
        const std::string folder =
            (UiServices().Context ? UiServices().Context->DataDir : TShareFunc::DataFolder()) + subfolder;
        const int pages = BuildPages(folder);
        if (pages > 1) InfoBox(done + "\r\n\r\n网页数量：" + std::to_string(pages) + "\r\n保存路径：" + folder, this);
    });
}

TfrmHisStat::TfrmHisStat(QWidget* parent)
    : TfrmStat(parent, QStringLiteral("frmHisStat"), QStringLiteral("历史数据统计"), kHelpHisStat) {
    setWindowTitle(QStringLiteral("历史数据统计"));
    AddPagesButton("www/", "恭喜，开奖数据统计网页生成成功！");

    groups_ = new QToolBox(this);
    groups_->setObjectName(QStringLiteral("grpItems"));
    for (const TStatGroup& g : HisStatGroups()) {
        auto* list = new QListWidget(groups_);
        for (const TStatAction& a : g.Items) {
            auto* item = new QListWidgetItem(Q(a.Caption), list);
            item->setData(Qt::UserRole, a.Tag);
            item->setData(Qt::UserRole + 1, Q(a.Hint));
            item->setToolTip(Q(a.Hint));
        }
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            ChooseItem(item->data(Qt::UserRole).toInt(), item->text(), item->data(Qt::UserRole + 1).toString());
        });
        groups_->addItem(list, Q(g.Caption));
    }
    ItemPane()->addWidget(groups_);
    LoadIssueRange();
    ApplyChartSettings();
}

void TfrmHisStat::ShowItem(int tag) {
    TBusyCursor busy;
    TStatCalc* loaded = LoadCalc();
    if (!loaded) return;
    TStatCalc& calc = *loaded;
    const std::string hint = S(itemText_), caption = S(itemCaption_);
    const TStatAction action{tag, caption.c_str(), hint.c_str()};
    std::unique_ptr<TfrmProgress> progress;
    if (calc.Draws().size() > kProgressDraws) {
        progress = std::make_unique<TfrmProgress>(this);
        progress->SetInfo("正在统计，请稍等 ...");
    }
    TStatView view;
    const TStatus shown = ShowHisItem(calc, action, Kind(), view, progress.get());
    if (progress) progress->Finish();
    if (!shown) {
        if (shown.Kind() != TErrorKind::Cancelled) WarnBox(shown.Message(), this);
        return;
    }
    last_ = view;
    if (tag < 100000 || Kind() == TChartKind::Table) {
        if (calc.Draws().empty())
            view.Content += "<tr><td colspan=\"12\" height=\"24\">统计范围内没有开奖结果，请调整统计范围。</td></tr>";
        ShowPage(view.Content);
    } else {
        ShowChart(view, Kind() == TChartKind::Histogram);
    }
}

int TfrmHisStat::BuildPages(const std::string& folder) {
    TBusyCursor busy;
    TStatCalc* loaded = LoadCalc();
    if (!loaded) return 0;
    TStatCalc& calc = *loaded;
    return WritePages([&](const std::string& templateText, int& pages, TProgress* progress) {
        return BuildStatPages(calc, folder, templateText, pages, progress);
    });
}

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
    if (UiServices().Data)
        cbxSeason_->addItems(
            Q(TLotFixtures(*UiServices().Data).GetSeasonList(0)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    cbxSeason_->setCurrentIndex(cbxSeason_->count() - 1);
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
    dtmEnd_->setMinimumDate(dtmStart_->date());
    auto* dash = new QLabel(QStringLiteral("-"), this);
    int at = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{label, cbxFwType_, cbxSeason_, dtmStart_, dash, dtmEnd_})
        TopRow()->insertWidget(at++, w);
    const auto showRange = [this, dash] {
        const bool dates = cbxFwType_->currentIndex() == 1;
        cbxSeason_->setVisible(!dates);
        for (QWidget* w : std::initializer_list<QWidget*>{dtmStart_, dash, dtmEnd_})
            w->setVisible(dates);
    };
    connect(cbxFwType_, &QComboBox::currentIndexChanged, this, showRange);
    showRange();

    AddPagesButton("www/league/", "恭喜，历史数据统计网页生成成功！");

    cbxTeam_ = new QComboBox(this);
    cbxTeam_->setObjectName(QStringLiteral("cbxTeam"));
    ItemPane()->addWidget(cbxTeam_);
    groups_ = new QToolBox(this);
    groups_->setObjectName(QStringLiteral("grpItems"));
    ItemPane()->addWidget(groups_);
    connect(cbxTeam_, &QComboBox::currentIndexChanged, this, [this] { FillGroups(); });
    ApplyChartSettings();
    LoadFixtures();
}

void TfrmChipAssistant::LoadFixtures() {
    fixtures_ = UiServices().Data ? TLotFixtures(*UiServices().Data).GetIssueTeams(CurrentIssue()) : TArrTeamVs{};
    const QSignalBlocker block(cbxTeam_);
    cbxTeam_->clear();
    for (const TTeamVs& f : fixtures_)
        cbxTeam_->addItem(QStringLiteral("[%1] ").arg(f.ItemID) + Q(f.HostName) + QStringLiteral(" VS ") +
                          Q(f.VisitName));
    if (fixtures_.empty()) cbxTeam_->addItem(QStringLiteral("（本期没有对阵数据）"));
    cbxTeam_->setEnabled(!fixtures_.empty());
    cbxTeam_->setCurrentIndex(0);
    FillGroups();
}

void TfrmChipAssistant::FillGroups() {
    while (groups_->count() > 0) {
        QWidget* w = groups_->widget(0);
        groups_->removeItem(0);
        w->deleteLater();
    }
    if (!UiServices().Data) return;
    const int i = cbxTeam_->currentIndex();
    // Without fixtures only the league groups have something to show.
    const TTeamVs fixture =
        i >= 0 && i < static_cast<int>(fixtures_.size()) ? fixtures_[static_cast<std::size_t>(i)] : TTeamVs{};
    TLeagueStat league(*UiServices().Data);
    for (const TLeagueGroup& g : league.Groups(fixture)) {
        if (fixtures_.empty() && !g.Items.empty() && g.Items.front().Tag < 200) continue;
        auto* list = new QListWidget(groups_);
        for (const TLeagueItem& item : g.Items) {
            auto* entry = new QListWidgetItem(Q(item.Caption), list);
            entry->setData(Qt::UserRole, item.Tag);
        }
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            ChooseItem(item->data(Qt::UserRole).toInt(), item->text(), QString());
        });
        groups_->addItem(list, Q(g.Caption));
    }
}

const TLeagueRange& TfrmChipAssistant::Range() {
    range_ = {};
    if (cbxFwType_->currentIndex() == 1) {
        // Day numbers count from 1899-12-30.
        const QDate epoch(1899, 12, 30);
        range_ = {TLeagueRange::TKind::Dates, 0, static_cast<double>(epoch.daysTo(dtmStart_->date())),
                  static_cast<double>(epoch.daysTo(dtmEnd_->date()))};
    } else if (cbxSeason_->currentIndex() > 0) {
        range_ = {TLeagueRange::TKind::Season, TLotFixtures::GetSeasonYear(S(cbxSeason_->currentText()))};
    }
    return range_;
}

void TfrmChipAssistant::ShowFixture(int index) {
    if (index < 0 || index >= static_cast<int>(fixtures_.size())) return;
    cbxTeam_->setCurrentIndex(index);
    ChooseItem(1, QStringLiteral("主客队历史交手记录"), QString());
}

void TfrmChipAssistant::ShowItem(int tag) {
    if (!UiServices().Data) {
        WarnBox("对不起，没有打开彩票数据库，无法统计！", this);
        return;
    }
    const int i = cbxTeam_->currentIndex();
    if (tag < 200 && (i < 0 || i >= static_cast<int>(fixtures_.size()))) {
        WarnBox("对不起，本期没有对阵数据，只能查看联赛统计！", this);
        return;
    }
    TBusyCursor busy;
    TLeagueStat league(*UiServices().Data);
    league.Range = Range();
    const TTeamVs fixture =
        i >= 0 && i < static_cast<int>(fixtures_.size()) ? fixtures_[static_cast<std::size_t>(i)] : TTeamVs{};
    TStatView view;
    if (!SucceededOrWarn(league.Show(tag, fixture, Kind(), view), "统计", this)) return;
    last_ = view;
    if (!view.Content.empty()) {
        ShowPage(view.Content);
        return;
    }
    ShowChart(view, Kind() == TChartKind::Histogram);
}

int TfrmChipAssistant::BuildPages(const std::string& folder) {
    const int i = cbxTeam_->currentIndex();
    if (!UiServices().Data || i < 0 || i >= static_cast<int>(fixtures_.size())) {
        WarnBox("对不起，本期没有对阵数据，无法生成网页！", this);
        return 0;
    }
    TBusyCursor busy;
    TLeagueStat league(*UiServices().Data);
    league.Range = Range();
    const TTeamVs& fixture = fixtures_[static_cast<std::size_t>(i)];
    return WritePages([&](const std::string& templateText, int& pages, TProgress* progress) {
        return BuildLeaguePages(league, fixture, folder, templateText, pages, progress);
    });
}

TfrmStatConfig::TfrmStatConfig(QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmStatConfig"), QStringLiteral("统计参数设置"), kHelpHisStat) {
    auto* form = new QFormLayout;
    auto* issues = new QSpinBox(this);
    issues->setObjectName(QStringLiteral("edtDefaultIssues"));
    issues->setRange(1, 9999);
    issues->setValue(std::clamp(ReadSettingInt(keys::DefaultIssues), 1, 9999));
    form->addRow(QStringLiteral("彩票默认统计期数："), issues);
    Body()->addLayout(form);
    auto* group = new QGroupBox(QStringLiteral("走势图(&Z)"), this);
    auto* groupForm = new QFormLayout(group);
    auto* width = new QSpinBox(group);
    width->setObjectName(QStringLiteral("edtGraphLineWide"));
    width->setRange(1, 10);
    width->setValue(std::clamp(ReadSettingInt(keys::LineWide), 1, 10));
    groupForm->addRow(QStringLiteral("线条粗细："), width);
    const auto colourButton = [&](const char* objectName, const TSettingKey& key) {
        auto* b = new QPushButton(group);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setProperty("colour", FromStored(ReadSettingInt(key)));
        const auto paint = [b] {
            b->setStyleSheet(QStringLiteral("background-color: %1").arg(b->property("colour").value<QColor>().name()));
        };
        paint();
        connect(b, &QPushButton::clicked, this, [this, b, paint] {
            const QColor c = QColorDialog::getColor(b->property("colour").value<QColor>(), this);
            if (!c.isValid()) return;
            b->setProperty("colour", c);
            paint();
        });
        return b;
    };
    QPushButton* bg = colourButton("pnlGraphBgColor", keys::GraphBgColor);
    QPushButton* line = colourButton("pnlLineColor1", keys::LineColor1);
    groupForm->addRow(QStringLiteral("图案底色："), bg);
    groupForm->addRow(QStringLiteral("线条颜色："), line);
    Body()->addWidget(group);
    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOK"));
    QPushButton* cancel = AddButton(QStringLiteral("取 消"), QStringLiteral("btnCancel"));
    AddHelpButton();
    connect(ok, &QPushButton::clicked, this, [this] {
        Save();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmStatConfig::Save() {
    TSettingsWriter write(this);
    const auto spin = [this](const char* name) { return findChild<QSpinBox*>(QString::fromLatin1(name))->value(); };
    const auto colour = [this](const char* name) {
        return ToStored(findChild<QPushButton*>(QString::fromLatin1(name))->property("colour").value<QColor>());
    };
    write.Int(keys::DefaultIssues.Section, keys::DefaultIssues.Key, spin("edtDefaultIssues"));
    write.Int(keys::LineWide.Section, keys::LineWide.Key, spin("edtGraphLineWide"));
    write.Int(keys::GraphBgColor.Section, keys::GraphBgColor.Key, colour("pnlGraphBgColor"));
    write.Int(keys::LineColor1.Section, keys::LineColor1.Key, colour("pnlLineColor1"));
}

} // namespace qdg::ui
