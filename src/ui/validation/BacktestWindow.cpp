/*
 * A non-modal dialog that backtests the current filter chain over a range of drawn issues and
 * shows the answer as a per-issue table, a cumulative net chart, a random-comparison histogram and
 * a summary text. The constructor builds the settings row and pages and wires the buttons,
 * FillIssues loads the issue boxes, and Run prepares the chain, builds a TBacktestRequest from the
 * widgets and calls bench_.Backtest with the progress window. Only a successful run replaces
 * result_, the state every view reads: ShowResult, both charts, SaveCsv and WritePage. Save and
 * page buttons stay disabled until the first such run.
 */
#include "ui/validation/BacktestWindow.h"

#include "core/Layout.h"
#include "core/ProgramContext.h"
#include "core/ShareFunc.h"
#include "core/TextFiles.h"
#include "data/LotIssue.h"
#include "filters/FilterFactory.h"
#include "filters/FilterValidation.h"
#include "stats/BacktestReport.h"
#include "stats/LineChance.h"
#include "stats/StatPages.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/ChartAxes.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "workbench/Workbench.h"

#include <QAbstractTableModel>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBrush>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <filesystem>

#include <algorithm>

namespace qdg::ui {

// The per-issue rows of the result, typed, in the cells qdg-cli prints.
class TIssueModel : public QAbstractTableModel {
public:
    // Must match the length of kHeads and the span width ShowResult sets for unjudged rows, which
    // is kColumns - 2 = 7 cells from column 2.
    static constexpr int kColumns = 9;
    using QAbstractTableModel::QAbstractTableModel;
    // Keeps a pointer, not a copy, so the vector must outlive the model's use. The reset makes
    // views requery, so this must be called again whenever that vector's contents change.
    void Show(const std::vector<TBacktestIssue>* rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    // A flat table: any valid parent has no children, and no rows are shown before the first Show.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
    // Every cell is centred. Column 4, the draw-kept column, turns red only for judged rows whose
    // draw was kept. Display text is the matching entry of IssueFields, and a column past the
    // fields returned shows empty.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!rows_ || !index.isValid()) return {};
        const TBacktestIssue& row = (*rows_)[static_cast<std::size_t>(index.row())];
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        if (role == Qt::ForegroundRole && index.column() == 4 && row.Judged && row.DrawKept()) return QBrush(Qt::red);
        if (role != Qt::DisplayRole) return {};
        const std::vector<std::string> fields = TBacktestReport::IssueFields(row);
        return index.column() < static_cast<int>(fields.size()) ? Q(fields[static_cast<std::size_t>(index.column())])
                                                                : QString();
    }
    // Only horizontal display headers have text; any other role, orientation or out-of-range
    // section gives an empty QVariant.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const kHeads[kColumns] = {"期号",    "开奖号码", "保留注数", "成本",      "开奖号码去留",
                                                     "7场命中", "奖金",     "净收益",   "一等奖概率"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
        return QString::fromUtf8(kHeads[section]);
    }

private:
    // Not owned; null until the first Show, which makes rowCount and data return nothing.
    const std::vector<TBacktestIssue>* rows_ = nullptr;
};

namespace {

// Ends in a line break so the reason appended after it starts on its own line.
constexpr const char* kFailed = "对不起，策略回测失败！\r\n";

// The label and box of one setting, side by side.
void AddLabelled(QHBoxLayout* row, QWidget* parent, const char* caption, QWidget* box) {
    row->addWidget(new QLabel(Q(caption), parent));
    row->addWidget(box);
}

// The range is set before the value because setValue clamps to the current range: with the default
// 0..99, spnRandom's 1000 would become 99.
QSpinBox* SpinBox(QWidget* parent, const char* name, int min, int max, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(Q(name));
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

// A value axis from `lo` to `hi` in whole steps.
QValueAxis* MoneyAxis(double lo, double hi) {
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    SetSteppedRange(y, lo, hi + std::max(1.0, (hi - lo) * 0.1), 6, true);
    return y;
}

// Both series and axes are removed so a second run draws on an empty chart instead of stacking on
// the last one.
void ClearChart(QChart* chart) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
}

} // namespace

TfrmBacktest::TfrmBacktest(QWidget* parent, const TWorkbench& bench, TFilterEnv chainEnv, TPrepare prepare,
                           TSpace projectSpace)
    : TfrmDialogShell(parent, QStringLiteral("frmBacktest"), QStringLiteral("策略回测"), kHelpBacktest),
      questions_(this), bench_(bench.AskingThrough(questions_)), chain_(std::move(chainEnv)),
      prepare_(std::move(prepare)), projectSpace_(std::move(projectSpace)), progress_(new TfrmProgress(this)) {
    // Non-modal, so the main window stays usable while the dialog is open.
    setModal(false);
    auto* row = new QHBoxLayout;
    cbxFrom_ = new QComboBox(this);
    cbxFrom_->setObjectName(QStringLiteral("cbxFrom"));
    cbxTo_ = new QComboBox(this);
    cbxTo_->setObjectName(QStringLiteral("cbxTo"));
    AddLabelled(row, this, "从", cbxFrom_);
    AddLabelled(row, this, "至", cbxTo_);
    spnMultiple_ = SpinBox(this, "spnMultiple", 1, kBacktestMaxMultiple, 1);
    spnMultiple_->setSuffix(QStringLiteral(" 倍"));
    AddLabelled(row, this, "倍数", spnMultiple_);
    rdbProject_ = new QRadioButton(QStringLiteral("方案投注"), this);
    rdbProject_->setObjectName(QStringLiteral("rdbProject"));
    rdbProject_->setToolTip(
        QStringLiteral("主窗口当前的投注与投注方式生成的投注（新方案的投注只是 1 注：回测一个过滤方案时"
                       "通常应选“全部 65536 注”，或先在主窗口输入复式）"));
    rdbWhole_ = new QRadioButton(QStringLiteral("全部 65536 注"), this);
    rdbWhole_->setObjectName(QStringLiteral("rdbWhole"));
    // The group makes the two scope buttons exclusive; project betting is the default.
    auto* space = new QButtonGroup(this);
    space->addButton(rdbProject_);
    space->addButton(rdbWhole_);
    rdbProject_->setChecked(true);
    row->addWidget(new QLabel(QStringLiteral("投注范围"), this));
    row->addWidget(rdbProject_);
    row->addWidget(rdbWhole_);
    // 0 turns the random comparison off, as the tooltip says; the default is 1000 draws.
    spnRandom_ = SpinBox(this, "spnRandom", 0, kBacktestMaxRandom, 1000);
    spnRandom_->setSuffix(QStringLiteral(" 次"));
    spnRandom_->setToolTip(QStringLiteral("每期从同一投注范围随机选出同样注数的次数；少于 200 次不作结论，0 不作对比"));
    AddLabelled(row, this, "随机对比", spnRandom_);
    spnSeed_ = SpinBox(this, "spnSeed", 1, 999999, 1);
    spnSeed_->setToolTip(QStringLiteral("种子相同，随机选号相同，回测可以重现"));
    AddLabelled(row, this, "种子", spnSeed_);
    // At 0 the box shows the special text instead of a number, meaning no walk-forward fit.
    spnWalk_ = SpinBox(this, "spnWalk", 0, kBacktestMaxWindow, 0);
    spnWalk_->setSuffix(QStringLiteral(" 期"));
    spnWalk_->setSpecialValueText(QStringLiteral("不拟合"));
    spnWalk_->setToolTip(
        QStringLiteral("滚动拟合：每期之前用这么多期开奖号码重新拟合过滤条件的范围（批量过滤助手的拟合），"
                       "看方案在没见过的期号上是否仍然有效；汇总中同时给出用整个区间一次拟合的结果"));
    AddLabelled(row, this, "滚动拟合", spnWalk_);
    spnCoverage_ = SpinBox(this, "spnCoverage", 1, 100, 90);
    spnCoverage_->setSuffix(QStringLiteral(" %"));
    spnCoverage_->setToolTip(QStringLiteral("拟合出的范围要覆盖的开奖号码比例"));
    AddLabelled(row, this, "覆盖率", spnCoverage_);
    // Starts disabled because the walk starts at 0; the lambda keeps it enabled only while the
    // walk is above 0.
    spnCoverage_->setEnabled(false);
    connect(spnWalk_, &QSpinBox::valueChanged, this, [this](int w) { spnCoverage_->setEnabled(w > 0); });
    row->addStretch(1);
    QPushButton* start = NamedButton(this, QStringLiteral("开始回测"), QStringLiteral("btnStart"));
    row->addWidget(start);
    Body()->addLayout(row);

    lblVerdict_ = new QLabel(QStringLiteral("选择期号范围后点击“开始回测”。"), this);
    lblVerdict_->setObjectName(QStringLiteral("lblVerdict"));
    lblVerdict_->setWordWrap(true);
    QFont bold = lblVerdict_->font();
    bold.setBold(true);
    lblVerdict_->setFont(bold);
    Body()->addWidget(lblVerdict_);

    pages_ = new QTabWidget(this);
    issues_ = new TIssueModel(this);
    table_ = new QTableView(pages_);
    table_->setObjectName(QStringLiteral("tblIssues"));
    table_->setModel(issues_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    pages_->addTab(table_, QStringLiteral("逐期结果"));
    // Each view gets its own new chart; ShowNetChart and ShowRandomChart reach it through chart().
    netChart_ = new QChartView(new QChart, pages_);
    netChart_->setObjectName(QStringLiteral("chtNet"));
    netChart_->setRenderHint(QPainter::Antialiasing);
    pages_->addTab(netChart_, QStringLiteral("累计净收益"));
    randomChart_ = new QChartView(new QChart, pages_);
    randomChart_->setObjectName(QStringLiteral("chtRandom"));
    pages_->addTab(randomChart_, QStringLiteral("随机对比"));
    summary_ = new QPlainTextEdit(pages_);
    summary_->setObjectName(QStringLiteral("memSummary"));
    summary_->setReadOnly(true);
    pages_->addTab(summary_, QStringLiteral("汇总"));
    Body()->addWidget(pages_, 1);

    QPushButton* save = AddButton(QStringLiteral("保 存"), QStringLiteral("btnSave"), true);
    save->setToolTip(QStringLiteral("逐期结果与汇总保存为 CSV 文件"));
    QPushButton* page = AddButton(QStringLiteral("生成网页"), QStringLiteral("btnPage"), true);
    QPushButton* forget = AddButton(QStringLiteral("清除回测记录"), QStringLiteral("btnClearLog"), true);
    forget->setToolTip(QStringLiteral("忘记在本数据库上回测过的策略：之后的 p 不再按它们校正"));
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    AddHelpButton();
    // Disabled here and enabled in Run after a successful run, so neither can act on an empty
    // result_.
    for (QPushButton* b : {save, page})
        b->setEnabled(false);
    connect(start, &QPushButton::clicked, this, [this] { Run(); });
    connect(save, &QPushButton::clicked, this, [this] {
        // Offers the data folder when a context exists, otherwise no folder.
        const std::string file = AskSaveFile("策略回测.csv", Bench().Context() ? Bench().Context()->DataDir : "", "csv",
                                             "CSV 文件(*.csv)|*.csv");
        if (!file.empty() && SaveCsv(file)) InfoBox("回测结果已保存到“" + file + "”。", this);
    });
    connect(page, &QPushButton::clicked, this, [this] {
        const std::string file = WritePage();
        if (file.empty()) return;
        // Where it went is said first: a browser that never starts must not leave the player with nothing.
        const auto answer = AskBox("网页已生成：\r\n" + file +
                                       "\r\n\r\n[是] 在浏览器中打开\r\n[否] 打开它所在的文件夹\r\n[取消] 不打开",
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, this);
        if (answer == QMessageBox::Yes) OpenDocument(file, this);
        if (answer == QMessageBox::No) OpenDocument(std::filesystem::path(file).parent_path().string(), this);
    });
    connect(forget, &QPushButton::clicked, this, [this] {
        // With no log there is nothing to clear, so no question is asked.
        if (bench_.BacktestLog().empty()) return;
        if (AskBox("清除回测记录后，之前在本数据库上回测过的策略不再计入校正，之后的结论会显得更“明显”。\r\n"
                   "只有换了一段从未用来挑选策略的期号时才应清除。确实要清除吗？",
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
            return;
        if (TStatus st = bench_.ClearBacktestLog(); !st)
            WarnBox(st.Message(), this);
        else
            InfoBox("回测记录已清除。", this);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(1100, 640);
}

// Refills both boxes from the database. Without a database, or if the range read fails, both stay
// empty, which makes Run refuse to start.
void TfrmBacktest::FillIssues() {
    cbxFrom_->clear();
    cbxTo_->clear();
    if (!bench_.Db()) return;
    std::vector<TLotIssueInfo> drawn;
    if (!TLotIssue(*bench_.Db()).GetDrawnRange("", "\xff", drawn)) return;
    std::vector<std::string> issues;
    // Lists the issues in the reverse of the order GetDrawnRange returns them.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        issues.push_back(it->Issue);
    for (const std::string& issue : issues) {
        cbxFrom_->addItem(Q(issue));
        cbxTo_->addItem(Q(issue));
    }
    if (issues.empty()) return;
    // The default range as qdg-cli picks it: the last drawn issues, as many as the settings say.
    std::string from, to;
    // If no default range is found, both boxes stay on the first listed issue, which addItem made
    // current.
    if (!bench_.DefaultBacktestRange(ReadSettingInt(keys::DefaultIssues), from, to)) return;
    cbxTo_->setCurrentText(Q(to));
    cbxFrom_->setCurrentText(Q(from));
}

// Returns true only when a new result replaced result_. Each early return leaves the previous
// result and its views untouched.
bool TfrmBacktest::Run() {
    if (!bench_.Db() || cbxFrom_->count() == 0) {
        WarnBox(std::string(kFailed) + "没有已开奖的期号。", this);
        return false;
    }
    // prepare_ may change chain_ and speaks for itself on failure, so nothing is shown here.
    if (!prepare_(chain_)) return false;
    if (chain_.Count() == 0) {
        WarnBox("对不起，请先设置过滤条件！", this);
        return false;
    }
    TBacktestRequest request;
    std::vector<std::uint32_t>& space = request.Space;
    // The whole space is kSingleBetCount entries of weight 1. Otherwise projectSpace_ fills it,
    // and a false from it ends the run quietly.
    if (rdbWhole_->isChecked())
        space.assign(kSingleBetCount, 1);
    else if (!projectSpace_(space))
        return false;
    request.From = S(cbxFrom_->currentText());
    request.To = S(cbxTo_->currentText());
    TBacktestOptions& o = request.Options;
    o.Multiple = spnMultiple_->value();
    o.Random = spnRandom_->value();
    o.Seed = static_cast<std::uint64_t>(spnSeed_->value());
    o.WalkForward = spnWalk_->value();
    o.Coverage = spnCoverage_->value();
    TBacktestResult result;
    TStatus st;
    {
        TBusyCursor busy;
        st = bench_.Backtest(chain_, request, result, progress_);
        progress_->Finish();
    }
    // A cancel gets no warning box; only the label tells of it.
    if (!st) {
        if (st.Kind() != TErrorKind::Cancelled) WarnBox(kFailed + st.Message(), this);
        // What is still shown is the last run's answer, not this one's.
        if (!result_.Issues.empty())
            lblVerdict_->setText(QStringLiteral("已取消（下面显示的是上次的回测结果）：") +
                                 Q(TBacktestReport::Verdict(result_.Summary)));
        else
            lblVerdict_->setText(QStringLiteral("回测已取消。"));
        return false;
    }
    // Assigned before ShowResult, which points the model at result_.Issues and rebuilds every page
    // from it.
    result_ = std::move(result);
    ShowResult();
    // Saving and the page are there once a run has an answer.
    for (const char* name : {"btnSave", "btnPage"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) b->setEnabled(true);
    // The bet count is the sum of the space weights: a new project's single entry gives 1, the
    // whole space gives kSingleBetCount.
    std::uint64_t bets = 0;
    for (std::uint32_t n : space)
        bets += n;
    // A project space of a single bet is what a new project's entry gives: say so where the answer is.
    if (rdbProject_->isChecked() && bets <= 1)
        lblVerdict_->setText(
            lblVerdict_->text() +
            QStringLiteral("\n注意：投注范围是主窗口的投注，只有 %1 注；要回测过滤方案本身，请选“全部 65536 注”。")
                .arg(bets));
    return true;
}

void TfrmBacktest::ShowResult() {
    lblVerdict_->setText(Q(TBacktestReport::Verdict(result_.Summary)));
    issues_->Show(&result_.Issues);
    // Spans from the previous result would otherwise stay on rows that may now be judged.
    table_->clearSpans();
    // An issue the chain could not judge spans the row with its reason.
    for (int r = 0; r < static_cast<int>(result_.Issues.size()); ++r)
        if (!result_.Issues[static_cast<std::size_t>(r)].Judged) table_->setSpan(r, 2, 1, TIssueModel::kColumns - 2);
    // The summary's names and values, read as "name：value".
    QStringList lines;
    for (const auto& [name, value] : TBacktestReport::SummaryLines(result_.Summary))
        lines << Q(name) + QStringLiteral("：") + Q(value);
    summary_->setPlainText(lines.join(QLatin1Char('\n')));
    ShowNetChart();
    ShowRandomChart();
}

// Plots only judged issues, with x the position among them, so one label is kept per point.
void TfrmBacktest::ShowNetChart() {
    QChart* chart = netChart_->chart();
    ClearChart(chart);
    chart->setTitle(QStringLiteral("累计净收益（元）"));
    auto* own = new QLineSeries;
    own->setName(QStringLiteral("本策略"));
    own->setPen(QPen(Qt::red, 2));
    auto* random = new QLineSeries;
    random->setName(QStringLiteral("随机选号（中位数）"));
    random->setPen(QPen(QColor(0x33, 0x66, 0xCC), 2));
    QStringList labels;
    // Starting at 0 and 1 keeps 0 on the axis and a nonzero span even if every value is positive
    // or there are no points.
    double lo = 0, hi = 1;
    for (const TBacktestIssue& row : result_.Issues) {
        if (!row.Judged) continue;
        const double x = labels.size();
        own->append(x, static_cast<double>(row.CumulativeNet));
        random->append(x, static_cast<double>(row.RandomMedianCumulativeNet));
        lo = std::min({lo, static_cast<double>(row.CumulativeNet), static_cast<double>(row.RandomMedianCumulativeNet)});
        hi = std::max({hi, static_cast<double>(row.CumulativeNet), static_cast<double>(row.RandomMedianCumulativeNet)});
        labels << Q(row.Issue);
    }
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setTruncateLabels(false);
    // Thinned on the width the chart really has, with room for the whole issue number.
    std::size_t chars = 1;
    for (const QString& label : labels)
        chars = std::max<std::size_t>(chars, static_cast<std::size_t>(label.size()));
    // At least 300 pixels are assumed, so a dialog not yet laid out still thins sensibly; 3
    // characters of room are added to the longest label.
    const double width = std::max(300, netChart_->width() - 140);
    const std::size_t every = LabelEvery(static_cast<std::size_t>(labels.size()), chars + 3, width);
    for (qsizetype i = 0; i < labels.size(); i += static_cast<qsizetype>(every))
        x->append(labels[i], static_cast<double>(i));
    // An upper bound of at least 1 keeps the range nonzero with one point or none.
    x->setRange(0, std::max<double>(1, static_cast<double>(labels.size() - 1)));
    QValueAxis* y = MoneyAxis(lo, hi);
    chart->addSeries(own);
    // The random median is only drawn when a comparison ran. An unadded series never reaches the
    // chart, so it is deleted below.
    if (result_.Summary.Random > 0) chart->addSeries(random);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    if (result_.Summary.Random == 0) delete random;
}

// With no random comparison, only a title explaining why is shown. Otherwise the histogram is 20
// bins, and the bin holding this strategy's net is shown in the selected colour.
void TfrmBacktest::ShowRandomChart() {
    QChart* chart = randomChart_->chart();
    ClearChart(chart);
    const TBacktestSummary& s = result_.Summary;
    if (s.Random == 0) {
        chart->setTitle(QStringLiteral("未作随机对比（随机对比次数为 0）"));
        return;
    }
    std::int64_t low = 0, width = 0;
    int mark = -1;
    // mark is -1 when no bin holds this strategy's net, and then no bar is selected.
    const std::vector<TChartPoint> bins = TBacktestReport::RandomHistogram(s, 20, low, width, mark);
    chart->setTitle(QStringLiteral("%1 次随机选号的净收益分布（红色：本策略 %2 元所在区间）").arg(s.Random).arg(s.Net));
    auto* set = new QBarSet(QStringLiteral("随机选号次数"));
    set->setColor(QColor(0x33, 0x66, 0xCC));
    set->setSelectedColor(Qt::red);
    QStringList labels;
    // At least 1, so an all-zero histogram still gets a y range of 0 to 2.
    double hi = 1;
    for (const TChartPoint& p : bins) {
        *set << p.Value;
        labels << Q(p.Label);
        hi = std::max(hi, p.Value);
    }
    if (mark >= 0) set->selectBar(mark);
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.9);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    x->setLabelsAngle(-90);
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    SetSteppedRange(y, 0, hi + 1, 5, true);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->hide();
}

// Returns false after a warning; the save handler reports success only on true.
bool TfrmBacktest::SaveCsv(const std::string& file) {
    return SucceededOrWarn(SaveTextFile(file, TBacktestReport::Csv(result_)), "对不起，回测结果保存失败！", this);
}

// Writes backtest.htm under www/backtest/ in the data folder, falling back to the shared data
// folder without a context. Returns the file path, or empty after a warning, which the page
// handler takes as nothing to open.
std::string TfrmBacktest::WritePage() {
    const std::string folder =
        (Bench().Context() ? Bench().Context()->DataDir : TShareFunc::DataFolder()) + "www/backtest/";
    if (!TShareFunc::ForceDirectories(folder)) {
        WarnBox("对不起，无法创建网页目录“" + folder + "”！", this);
        return {};
    }
    const std::string file = folder + "backtest.htm";
    // The caption names the range currently shown in the boxes, which may differ from the range of
    // the stored result.
    const std::string caption = "策略回测 " + S(cbxFrom_->currentText()) + " 至 " + S(cbxTo_->currentText());
    const TStatus st =
        WriteStatPage(file, LoadStatTemplate(TLayout::Current().ResourceDir + "Soft/StatMod.htm"), caption,
                      "<tr><td>" + TBacktestReport::Html(result_) + "</td></tr>"); // the template's table holds rows
    if (!SucceededOrWarn(st, "对不起，无法写入网页“" + file + "”！", this)) return {};
    return file;
}

} // namespace qdg::ui
