#pragma once

#include "data/CodeStat.h"
#include "ui/core/DialogShell.h"

#include <QStringList>
#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qdg {
class TChipStream;
}

class QCheckBox;
class QStackedWidget;

namespace qdg::ui {

class TBars3D;

class TCodeBarChart;

// "投注结果统计": how often each code stands at each position of the bet set,
// as a sortable table and as a bar chart. Shown beside the main window.
class TfrmCodeStatBase : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmCodeStatBase(QWidget* parent, TChipStream& bets);

    // "刷新": counts the set again; false when it is empty.
    bool Refresh();
    // "保存": the table as text lines, or the chart as a bitmap, by the page shown.
    bool Save(const std::string& fileName);
    const TBetCodeStat& Stat() const { return stat_; }
    QTabWidget* Pages() const { return pages_; }
    QTreeWidget* Table() const { return table_; }
    TCodeBarChart* Chart() const { return chart_; }
    // The chart's 3D view (the check box "三维显示").
    TBars3D* Chart3D() const { return bars3d_; }
    QCheckBox* View3D() const { return view3d_; }
    // The row of a position (from 0), wherever sorting put it.
    QTreeWidgetItem* Row(int position) const { return rows_[static_cast<std::size_t>(position)]; }

protected:
    void SetRowCaptions(const QStringList& captions);

private:
    TChipStream& bets_;
    TBetCodeStat stat_;
    QTabWidget* pages_;
    QTreeWidget* table_;
    TCodeBarChart* chart_;
    TBars3D* bars3d_;
    QCheckBox* view3d_;
    QStackedWidget* chartStack_;
    // Fills the 3D view from the counts and shows the view the box asks for.
    void ShowChartView();
    std::array<QTreeWidgetItem*, 8> rows_{};
    std::array<QLabel*, 2> totals_{};
};

// The game's rows: the positions captioned with the teams of the current issue.
class TfrmCodeStat : public TfrmCodeStatBase {
    Q_OBJECT
public:
    TfrmCodeStat(QWidget* parent, TChipStream& bets);
};

// " 01[主] name" .. " 08[客] name" from the fixtures of `issue`;
// "主队"/"客队" where the issue has no fixture.
QStringList PositionCaptions(const std::string& issue);

// "复式310统计": code shares of a list of compound bets (media tips) and the
// first, second and third choice bets they suggest.
class TfrmStat310 : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmStat310(QWidget* parent, const std::vector<std::string>& tips);
    // "返回结果": accepts when there is a first choice, else says why.
    bool ReturnResult();
    const std::vector<std::string>& Proposals() const { return proposals_; }
    TCodeBarChart* Chart() const { return chart_; }

private:
    TCodeBarChart* chart_;
    std::vector<std::string> proposals_;
};

} // namespace qdg::ui
