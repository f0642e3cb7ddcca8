#pragma once

#include "stats/League.h"
#include "stats/StatPages.h"
#include "ui/core/HelpTopics.h"
#include "ui/validation/ReportWindow.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QBarSeries;
class QChartView;
class QComboBox;
class QDateEdit;
class QLineSeries;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolBox;
class QTreeWidget;
class QVBoxLayout;
class QHBoxLayout;

namespace qdg::ui {

class TBars3D;

// Every issue, newest first, into both lists; `to` on the current issue and
// `from` the default number of issues before it.
void FillIssueRange(QComboBox* from, QComboBox* to);

// The statistics windows: an issue range, items on the left, and the item
// shown as a page (with the report buttons) or as a trend line or histogram.
// The range keys: "=" widens, "-" narrows, "," steps back, "." forward.
class TfrmStatBase : public TfrmReportBase {
    Q_OBJECT
public:
    TfrmStatBase(QWidget* parent, const QString& name, const QString& caption, int helpTopic);
    ~TfrmStatBase() override;

    // Shows the item of `tag` over the chosen range.
    virtual void ShowItem(int tag) = 0;
    // "刷新": the current item again; a warning when none is chosen.
    void Refresh();
    // Chooses an item as a click on it does.
    void ChooseItem(int tag, const QString& caption, const QString& hint);
    void MoveRange(TIssueRange (*step)(TIssueRange, int));
    void LoadIssueRange();
    void ApplyChartSettings();
    TChartKind Kind() const;
    void SetKind(TChartKind kind);

    QComboBox* IssueMin() const { return cbxIssueMin_; }
    QComboBox* IssueMax() const { return cbxIssueMax_; }
    QChartView* Chart() const { return chart_; }
    QStackedWidget* Stack() const { return stack_; }
    int ItemTag() const { return itemTag_; }
    const TStatView& LastView() const { return last_; }
    // Saves the chart as a picture (.png, .bmp by name; .svg as drawn by the engine).
    bool SaveChart(const std::string& file);
    // The 3D view of the chart ("三维显示"), where the machine can draw one.
    TBars3D* Chart3D() const { return bars3d_; }
    // "全屏显示": the page or chart alone on the whole screen; "恢复视窗" (false) puts it back.
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen_ != nullptr; }
    // "清除背景图案": a plain white chart until the settings are applied again.
    void ClearBackground();
    // "清除背景图案" on only while there is a background other than white.
    void ShowBackgroundTool(bool hasBackground);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The assistants' parts: the issue grid in the item pane, and the row
    // "过滤项目：" (read-only `caption`, its edit into `captionEdit`), "统计结果："
    // (the edit returned), "返回设置" (its text becomes `answer`) and "取消" (no answer).
    QTreeWidget* AddIssueGrid(const QStringList& columns);
    QLineEdit* AddAnswerRow(const QString& caption, const QString& okName, const QString& cancelName,
                            std::string& answer, QLineEdit*& captionEdit);
    // The left pane, filled by the window with its items.
    QVBoxLayout* ItemPane() const { return pnlItem_; }
    QHBoxLayout* TopRow() const { return topRow_; }
    // The issue range is not this window's: it hides the lists.
    void HideIssueRange();
    // The page template beside the program (a built-in one when it is missing).
    static std::string PageTemplate();
    // The issue texts of the range, as chosen.
    std::string From() const;
    std::string To() const;
    // Shows rows in the page template, or points in the chart.
    void ShowPage(const std::string& content);
    void ShowChart(const TStatView& view, bool bars);
    // The chart's title: the item's caption ("…分布直方图" for a histogram).
    virtual QString ChartTitleFor(bool bars) const;

    int itemTag_ = -1;
    QString itemCaption_, itemText_;
    TStatView last_;

private:
    // The chart as the 3D button says: the flat chart or its 3D view.
    void ShowChartView();

    QComboBox* cbxIssueMin_;
    QComboBox* cbxIssueMax_;
    std::vector<QWidget*> issueRange_;
    QVBoxLayout* pnlItem_;
    QHBoxLayout* topRow_;
    QStackedWidget* stack_;
    QChartView* chart_;
    QAbstractButton* btnChartZFT_;
    QAbstractButton* btnChartZST_;
    QAbstractButton* btnHtmlTable_;
    QAbstractButton* btnChartAxis_;
    QAbstractButton* btnChart3D_;
    TBars3D* bars3d_;
    QHBoxLayout* rightRow_ = nullptr;
    QWidget* fullScreen_ = nullptr; // the full-screen window holding the stack while shown
    QString chartTitle_;
    std::vector<TChartPoint> chartPoints_; // the chart's points, for its 3D view
    int lineWidth_ = 1;
    QColor lineColor_;
    QColor background_;
};

// A statistics window whose items are values of past draws: it reads the
// drawn issues of the chosen range for the engine.
class TfrmStat : public TfrmStatBase {
    Q_OBJECT
public:
    using TfrmStatBase::TfrmStatBase;
    // "生成网页" into `folder`: the number of pages, 0 when it failed (after saying so).
    virtual int BuildPages(const std::string& folder) = 0;

protected:
    // "生成网页" beside "刷新": the pages go to `subfolder` of the data folder, then `done` says how many and where.
    void AddPagesButton(const std::string& subfolder, const std::string& done);
    // Runs a page writer with the template and a progress window; the pages written, 0 after a message.
    int WritePages(const std::function<TStatus(const std::string&, int&, TProgress*)>& write);
    // The drawn issues of the chosen range; null (after saying so) without a database or when they do not read.
    TStatCalc* LoadCalc();

private:
    std::unique_ptr<TStatCalc> calc_;
};

// Colours as the settings file stores them: red in the low byte.
QColor StoredColour(int stored);
int ColourToStore(const QColor& colour);

} // namespace qdg::ui
