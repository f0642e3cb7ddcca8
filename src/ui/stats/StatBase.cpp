/*
 * Builds the frame shared by the statistics windows: an issue-range row on top, an item pane on
 * the left, and on the right a stack holding the report browser, a 2D chart and a 3D bar view,
 * beside a column of tool buttons. A derived window picks an item through ChooseItem, which stores
 * its tag and caption and calls ShowItem. Refresh, the kind buttons and the range moves all run
 * ShowItem again for the stored tag. Results reach the screen through ShowPage, which writes an
 * HTML page from the template, or ShowChart, which rebuilds the series and axes and keeps the
 * points for the 3D view. Full screen moves the whole stack into a frameless holder window and
 * back.
 */
#include "ui/stats/StatBase.h"
#include "ui/stats/StatConfig.h"

#include "config/SettingsKeys.h"
#include "core/Layout.h"
#include "core/ShareFunc.h"
#include "data/LotIssue.h"
#include "ui/core/Bars3D.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/ChartAxes.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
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
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>
#include <QValueAxis>
#include <cmath>

#include <filesystem>

namespace qdg::ui {

namespace {

// Each window writes its own page: the report buttons of one never save another's.
std::string TempPage() {
    // The counter is shared by every window and rises on every call, so no two calls in one run
    // return the same name.
    static int next = 0;
    // The name is appended with no separator, so the folder is expected to end with one.
    const std::string dir = Bench().Context() ? Bench().Context()->DataDir : TShareFunc::DataFolder();
    return dir + "~temp" + std::to_string(++next) + ".htm";
}

// The window that holds the page or chart while it fills the screen; closing
// it puts the content back.
class TFullScreenHolder : public QWidget {
public:
    explicit TFullScreenHolder(std::function<void()> restore)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), restore_(std::move(restore)) {}

protected:
    // The close is refused, so the holder is never destroyed by the window system. The restore
    // callback decides what happens to it.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (restore_) restore_();
    }

private:
    std::function<void()> restore_;
};

} // namespace

// Leaving full screen first puts the stack back under this window and disposes of the parentless
// holder, which would not be deleted with this window.
TfrmStatBase::~TfrmStatBase() {
    SetFullScreen(false);
}

void TfrmStatBase::SetFullScreen(bool on) {
    if (on == FullScreen()) return;
    if (on) {
        // Restoring is posted with a zero timer, so the holder is not deleted while its own
        // closeEvent is still running.
        auto* holder = new TFullScreenHolder([this] { QTimer::singleShot(0, this, [this] { SetFullScreen(false); }); });
        holder->setObjectName(QStringLiteral("frmFullScreen"));
        holder->setWindowTitle(windowTitle());
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        // Removing the stack and adding it to the holder's layout reparents the browser, the chart
        // and the 3D view together.
        rightRow_->removeWidget(stack_);
        layout->addWidget(stack_);
        // F12 and Esc come back, and so does the content's own menu.
        auto* restore = new QAction(QStringLiteral("恢复视窗"), holder);
        restore->setShortcuts({QKeySequence(Qt::Key_F12), QKeySequence(Qt::Key_Escape)});
        // With WindowShortcut, F12 and Esc act only while the holder window is active.
        restore->setShortcutContext(Qt::WindowShortcut);
        connect(restore, &QAction::triggered, this, [this] { SetFullScreen(false); });
        holder->addAction(restore);
        holder->setContextMenuPolicy(Qt::ActionsContextMenu);
        fullScreen_ = holder;
        holder->showFullScreen();
    } else {
        // Index 0 with stretch 1 puts the stack back left of the tool column, as the constructor
        // placed it.
        rightRow_->insertWidget(0, stack_, 1);
        fullScreen_->hide();
        // deleteLater rather than delete, because this branch can run from the holder's own
        // QAction signal.
        fullScreen_->deleteLater();
        fullScreen_ = nullptr;
        activateWindow();
    }
    // A page shown again is read again, as it may have been rewritten meanwhile.
    if (stack_->currentWidget() == Browser()) Browser()->reload();
}

// This changes only the chart widgets, not the stored setting. The next accepted "参数设置" brings the
// stored background colour back through ApplyChartSettings.
void TfrmStatBase::ClearBackground() {
    chart_->chart()->setBackgroundBrush(Qt::white);
    chart_->chart()->setPlotAreaBackgroundVisible(false);
    bars3d_->ClearBackground();
    ShowBackgroundTool(false);
}

void TfrmStatBase::ShowBackgroundTool(bool hasBackground) {
    // The button is found by object name, so this does nothing until the constructor has created
    // btnClearBgImg.
    auto* tool = findChild<QPushButton*>(QStringLiteral("btnClearBgImg"));
    if (!tool) return;
    // A button whose press would change nothing is off, and says why.
    tool->setEnabled(hasBackground);
    tool->setToolTip(hasBackground
                         ? QStringLiteral("图表改用白色背景")
                         : QStringLiteral("图表现在就是白色背景，没有背景图案可以清除（背景颜色在“参数设置”中选择）"));
}

// The 3D view needs both the toggle and TBars3D support. It draws chartPoints_, the data of the
// last ShowChart, as one series in lineColor_.
void TfrmStatBase::ShowChartView() {
    if (btnChart3D_->isChecked() && TBars3D::Available()) {
        QStringList labels;
        std::vector<double> values;
        for (const TChartPoint& p : chartPoints_) {
            labels << Q(p.Label);
            values.push_back(p.Value);
        }
        bars3d_->SetData(chartTitle_, {chartTitle_}, labels, {values}, {lineColor_});
        bars3d_->SetGrid(btnChartAxis_->isChecked());
        stack_->setCurrentWidget(bars3d_);
    } else {
        stack_->setCurrentWidget(chart_);
    }
}

// Stored colours keep red in the low byte, green in bits 8–15 and blue in bits 16–23. For example,
// 0x0000FF gives (255,0,0) and 0xFF0000 gives (0,0,255). Higher bits are ignored, and
// ColourToStore is the inverse, with alpha dropped.
QColor StoredColour(int c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int ColourToStore(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

TfrmStatBase::TfrmStatBase(QWidget* parent, const QString& name, const QString& caption, int helpTopic)
    : TfrmReportBase(parent, name, caption, helpTopic) {
    setWindowTitle(QStringLiteral("历史数据分析"));
    auto* top = new QHBoxLayout;
    topRow_ = top;
    cbxIssueMin_ = new QComboBox(this);
    cbxIssueMin_->setObjectName(QStringLiteral("cbxIssueMin"));
    cbxIssueMax_ = new QComboBox(this);
    cbxIssueMax_->setObjectName(QStringLiteral("cbxIssueMax"));
    // issueRange_ gathers every widget that HideIssueRange hides together. The four range buttons
    // are added to it below.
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
    // The browser leaves the report area and joins the stack, so pages and charts take turns in
    // one place. The stack order is browser, 2D chart, then the 3D view.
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
    QPushButton* full = tool(QStringLiteral("全屏显示 (F12)"), QStringLiteral("btnFullScreen"));
    tools->addSpacing(8);
    QPushButton* widen = tool(QStringLiteral("放大 (=)"), QStringLiteral("btnChartMore"));
    QPushButton* narrow = tool(QStringLiteral("缩小 (-)"), QStringLiteral("btnChartDec"));
    QPushButton* back = tool(QStringLiteral("后退 (,)"), QStringLiteral("btnChartPrior"));
    QPushButton* forward = tool(QStringLiteral("前进 (.)"), QStringLiteral("btnChartNext"));
    issueRange_.insert(issueRange_.end(), {widen, narrow, back, forward});
    tools->addSpacing(8);
    btnChart3D_ = tool(QStringLiteral("三维显示"), QStringLiteral("btnChart3D"), true);
    btnChartZST_ = tool(QStringLiteral("走势图"), QStringLiteral("btnChartZST"), true);
    btnChartZFT_ = tool(QStringLiteral("直方图"), QStringLiteral("btnChartZFT"), true);
    btnHtmlTable_ = tool(QStringLiteral("统计表"), QStringLiteral("btnHtmlTable"), true);
    // The exclusive group keeps exactly one of trend, histogram and table checked. The 3D and grid
    // buttons are separate toggles.
    auto* kinds = new QButtonGroup(this);
    for (QAbstractButton* b : {btnChartZST_, btnChartZFT_, btnHtmlTable_})
        kinds->addButton(b);
    btnChartZST_->setChecked(true);
    btnChartAxis_ = tool(QStringLiteral("坐标网格线显示"), QStringLiteral("btnChartAxis"), true);
    btnChartAxis_->setChecked(true);
    QPushButton* clearBackground = tool(QStringLiteral("清除背景图案"), QStringLiteral("btnClearBgImg"));
    tools->addSpacing(8);
    QPushButton* config = tool(QStringLiteral("参数设置"), QStringLiteral("btnConfig"));
    tools->addStretch(1);
    QPushButton* restore = tool(QStringLiteral("恢复视窗"), QStringLiteral("btnWindowScreen"));
    bars3d_ = new TBars3D(this);
    bars3d_->setObjectName(QStringLiteral("Chart3D"));
    stack_->addWidget(bars3d_);
    // When 3D is unavailable, its button is disabled and shows the reason as a tooltip.
    if (!TBars3D::Available()) {
        btnChart3D_->setEnabled(false);
        btnChart3D_->setToolTip(TBars3D::Unavailable());
    }

    auto* left = new QWidget(this);
    pnlItem_ = new QVBoxLayout(left);
    pnlItem_->setContentsMargins(0, 0, 0, 0);
    auto* right = new QWidget(this);
    rightRow_ = new QHBoxLayout(right);
    rightRow_->setContentsMargins(0, 0, 0, 0);
    rightRow_->addWidget(stack_, 1);
    rightRow_->addLayout(tools);
    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    // The splitter starts at 220 and 800 pixels, and stretch factor 1 gives any extra width to the
    // right side.
    split->setSizes({220, 800});
    ReportArea()->addLayout(top);
    ReportArea()->addWidget(split, 1);

    // Printing follows whichever view is current: the 2D chart is rendered, the 3D view is drawn
    // as an image, and a page prints its document. A printer error is checked only after painting.
    connect(print, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return;
        if (stack_->currentWidget() == chart_) {
            QPainter painter(&printer);
            chart_->render(&painter);
        } else if (stack_->currentWidget() == bars3d_) {
            QPainter painter(&printer);
            painter.drawImage(0, 0, bars3d_->Picture());
        } else {
            Browser()->document()->print(&printer);
        }
        if (printer.printerState() == QPrinter::Error)
            WarnBox("对不起，打印失败！\r\n可能您没有正确安装打印机！", this);
    });
    // With the page shown, this saves the HTML report. Otherwise it saves an image, and a
    // cancelled dialog returns an empty name and saves nothing.
    connect(save, &QPushButton::clicked, this, [this] {
        if (stack_->currentWidget() == Browser()) {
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
    // Clicking a kind redraws through Refresh, which warns when no item has been chosen yet.
    for (QAbstractButton* b : {btnChartZST_, btnChartZFT_, btnHtmlTable_})
        connect(b, &QAbstractButton::clicked, this, [this] { Refresh(); });
    // One handler for both, as the two buttons have always shared one.
    const auto applyChartTools = [this] {
        const bool grid = btnChartAxis_->isChecked();
        for (QAbstractAxis* axis : chart_->chart()->axes())
            axis->setGridLineVisible(grid);
        bars3d_->SetGrid(grid);
        if (stack_->currentWidget() != Browser()) ShowChartView();
    };
    connect(btnChartAxis_, &QAbstractButton::toggled, this, applyChartTools);
    connect(btnChart3D_, &QAbstractButton::toggled, this, applyChartTools);
    connect(clearBackground, &QPushButton::clicked, this, [this] { ClearBackground(); });
    connect(full, &QPushButton::clicked, this, [this] { SetFullScreen(true); });
    connect(restore, &QPushButton::clicked, this, [this] { SetFullScreen(false); });
    // F12 on this window toggles full screen. While full screen is on, the holder's own F12 action
    // handles the key.
    auto* fullAction = new QAction(QStringLiteral("全屏显示"), this);
    fullAction->setObjectName(QStringLiteral("actFullScreen"));
    fullAction->setShortcut(QKeySequence(Qt::Key_F12));
    connect(fullAction, &QAction::triggered, this, [this] { SetFullScreen(!FullScreen()); });
    addAction(fullAction);
    auto* restoreAction = new QAction(QStringLiteral("恢复视窗"), this);
    restoreAction->setObjectName(QStringLiteral("actWindowScreen"));
    connect(restoreAction, &QAction::triggered, this, [this] { SetFullScreen(false); });
    addAction(restoreAction);
    connect(config, &QPushButton::clicked, this, [this] {
        TfrmStatConfig dialog(this);
        if (dialog.exec() == QDialog::Accepted) ApplyChartSettings();
    });
    resize(1100, 680);
}

// The template is read again from the current layout's resource folder on every call.
std::string TfrmStatBase::PageTemplate() {
    return LoadStatTemplate(TLayout::Current().ResourceDir + "Soft/StatMod.htm");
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

// Both lists get the same issues, and empty lines are dropped. With no open database, both are
// left empty.
void FillIssueRange(QComboBox* from, QComboBox* to) {
    from->clear();
    to->clear();
    if (!Bench().Db()) return;
    const QStringList issues =
        Q(TLotIssue(*Bench().Db()).GetIssueList(true)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    from->addItems(issues);
    to->addItems(issues);
    // indexOf returns -1 for an issue that is not listed, and the end of the range then falls back
    // to index 0.
    const int current = static_cast<int>(issues.indexOf(Q(CurrentIssue())));
    to->setCurrentIndex(current >= 0 ? current : 0);
    // The start is derived from the end index, the DefaultIssues setting and the list size.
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

// The answer string is captured by reference, so it must outlive the dialog. OK copies the result
// text into it and accepts; cancel clears it and rejects.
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
    // Index 1 places the row after the first item of the report area.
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
    // The line width is clamped, so a stored 0 becomes 1 and a stored 25 becomes 10.
    lineWidth_ = std::clamp(ReadSettingInt(keys::LineWide), 1, 10);
    background_ = StoredColour(ReadSettingInt(keys::GraphBgColor));
    lineColor_ = StoredColour(ReadSettingInt(keys::LineColor1));
    chart_->chart()->setBackgroundBrush(background_);
    // The clear tool is enabled only when the chosen background is not white.
    ShowBackgroundTool(background_ != QColor(Qt::white));
    // The range start is recomputed from the current end only when issues are loaded. Nothing is
    // redrawn here, and the new pen applies at the next ShowChart.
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

// Trend is the fallback when neither histogram nor table is checked.
TChartKind TfrmStatBase::Kind() const {
    return btnChartZFT_->isChecked()    ? TChartKind::Histogram
           : btnHtmlTable_->isChecked() ? TChartKind::Table
                                        : TChartKind::Trend;
}

// setChecked does not emit clicked, so choosing a kind this way triggers no Refresh.
void TfrmStatBase::SetKind(TChartKind kind) {
    (kind == TChartKind::Histogram ? btnChartZFT_
     : kind == TChartKind::Table   ? btnHtmlTable_
                                   : btnChartZST_)
        ->setChecked(true);
}

// The step gets both current indices and the list size, and its result sets both combos. Without a
// chosen item, the range moves silently.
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

// A negative tag means no item has been chosen yet.
void TfrmStatBase::Refresh() {
    if (itemTag_ < 0) {
        WarnBox("对不起，请在左边栏目中选择要统计的项目！", this);
        return;
    }
    last_.ResultText.clear();
    ShowItem(itemTag_);
}

void TfrmStatBase::ShowPage(const std::string& content) {
    // With no report file set, each call writes a fresh temporary page.
    const std::string file = ReportFile().empty() ? TempPage() : ReportFile();
    // If the write fails, a warning is shown and the current view is left unchanged.
    if (const TStatus st = WriteStatPage(file, PageTemplate(), S(itemCaption_), content); !st) {
        WarnBox("对不起，无法写入统计网页“" + file + "”！\r\n" + st.Message(), this);
        return;
    }
    // The browser is brought forward only when the page was loaded.
    if (ShowReportFile(file)) stack_->setCurrentWidget(Browser());
}

QString TfrmStatBase::ChartTitleFor(bool bars) const {
    return Q(ChartTitle(S(itemCaption_), bars));
}

void TfrmStatBase::ShowChart(const TStatView& view, bool bars) {
    QChart* chart = chart_->chart();
    // Every call starts from an empty chart, so no series or axis from an earlier item survives.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    const QString title = ChartTitleFor(bars);
    chart->setTitle(title);
    QStringList labels;
    // chars tracks the longest label, starting at 1. whole stays true only if every value is an
    // integer, and an empty view counts as whole.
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
    // With more than 12 labels, they stand upright and are thinned by a fixed width of 2 instead
    // of the longest label.
    const bool upright = labels.size() > 12;
    const std::size_t every = upright ? LabelEvery(static_cast<std::size_t>(labels.size()), 2, plotWidth)
                                      : LabelEvery(static_cast<std::size_t>(labels.size()), chars, plotWidth);
    QAbstractAxis* x = nullptr;
    if (bars) {
        // The bar axis lists every label. Thinning applies only to the line chart.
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
        // Half a step of room at each end: the first and last labels are never cut.
        categories->setRange(-0.5, std::max<double>(0.5, static_cast<double>(labels.size()) - 0.5));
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
        // Value labels on the points are shown only up to 60 points.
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
    SetSteppedRange(y, lo, hi, 5, whole);
    // Both ways: off hides the vertical grid lines too.
    for (QAbstractAxis* axis : chart->axes())
        axis->setGridLineVisible(btnChartAxis_->isChecked());
    if (view.Points.empty()) chart->setTitle(title + QStringLiteral("（统计范围内没有数据）"));
    // The title is read back after the empty-data note is added, so the 3D view shows the same
    // title.
    chartTitle_ = chart->title();
    chartPoints_ = view.Points;
    ShowChartView();
}

// SVG is written as text from last_.Points and the current kind, not from the widget. Other names
// save the current 3D or 2D view as an image, with the format taken from the suffix.
bool TfrmStatBase::SaveChart(const std::string& file) {
    if (file.ends_with(".svg"))
        return TShareFunc::SaveFileText(file, ChartSvg(S(ChartTitleFor(Kind() == TChartKind::Histogram)), last_.Points,
                                                       Kind() == TChartKind::Histogram))
            .Ok();
    if (stack_->currentWidget() == bars3d_) return bars3d_->Picture().save(Q(file));
    return chart_->grab().save(Q(file));
}

// Each call replaces the previous calculator. It returns null, after a warning, when no database
// is open or the range fails to load.
TStatCalc* TfrmStat::LoadCalc() {
    if (!Bench().Db()) {
        WarnBox("对不起，没有打开彩票数据库，无法统计！", this);
        return nullptr;
    }
    calc_ = std::make_unique<TStatCalc>(*Bench().Db());
    if (!SucceededOrWarn(calc_->LoadRange(From(), To()), "读取开奖数据", this)) return nullptr;
    return calc_.get();
}

// The writer gets the template, a page counter to fill and the progress window. On failure this
// returns 0. On success it redraws the chosen item, if any, and returns the count.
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
    // count() - 1 places the button before the row's last item, which in the row built by the
    // constructor is the stretch.
    TopRow()->insertWidget(TopRow()->count() - 1, all);
    connect(all, &QPushButton::clicked, this, [this, subfolder, done] {
        const std::string folder =
            (Bench().Context() ? Bench().Context()->DataDir : TShareFunc::DataFolder()) + subfolder;
        const int pages = BuildPages(folder);
        // The summary appears only when more than one page was written.
        if (pages > 1) InfoBox(done + "\r\n\r\n网页数量：" + std::to_string(pages) + "\r\n保存路径：" + folder, this);
    });
}

} // namespace qdg::ui
