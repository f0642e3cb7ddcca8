/*
 * Builds the history statistics dialog. A tool box holds one list per group from HisStatGroups,
 * and each item stores its tag and hint. A click hands the tag, caption and hint to ChooseItem.
 * ShowItem loads the draw calculator, asks ShowHisItem for the view of that tag under the current
 * chart kind, and shows it as an HTML page or a chart. BuildPages writes the statistic web pages
 * through WritePages, using the same calculator.
 */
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

// A computation over more than this many draws shows progress and can be cancelled.
constexpr std::size_t kProgressDraws = 1000;

} // namespace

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
            // Qt::UserRole holds the tag and UserRole + 1 the hint; the click handler reads both
            // back.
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
    // The caption and hint are copied into locals so the c_str pointers inside action stay valid
    // for the whole ShowHisItem call.
    const std::string hint = S(itemText_), caption = S(itemCaption_);
    const TStatAction action{tag, caption.c_str(), hint.c_str()};
    std::unique_ptr<TfrmProgress> progress;
    // Only computations over more than kProgressDraws draws get a progress window.
    if (calc.Draws().size() > kProgressDraws) {
        progress = std::make_unique<TfrmProgress>(this);
        progress->SetInfo("正在统计，请稍等 ...");
    }
    TStatView view;
    const TStatus shown = ShowHisItem(calc, action, Kind(), view, progress.get());
    if (progress) progress->Finish();
    if (!shown) {
        // A cancelled computation returns without a message; any other failure is shown as a
        // warning.
        if (shown.Kind() != TErrorKind::Cancelled) WarnBox(shown.Message(), this);
        return;
    }
    last_ = view;
    // Tags below 100000 are always shown as a page; higher tags become a chart unless the kind is
    // Table. An empty range adds one row spanning 12 columns that asks for a wider range.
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
    // The lambda captures calc by reference; it stays valid because WritePages calls the lambda
    // before BuildPages returns.
    return WritePages([&](const std::string& templateText, int& pages, TProgress* progress) {
        return BuildStatPages(calc, folder, templateText, pages, progress);
    });
}

} // namespace qdg::ui
