/*
 * Draws the percent chart of eight positions by four codes. Each setter stores its input and calls
 * Rebuild. Rebuild throws away the chart's series and axes and builds them again from values_,
 * stacked_ and the four legend titles. Plotted reads a bar back from the first series the chart
 * holds.
 */
#include "ui/core/CodeBarChart.h"

#include "ui/core/QtText.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace qdg::ui {

TCodeBarChart::TCodeBarChart(QWidget* parent, const QString& axisTitle, const QStringList& codeTitles)
    : QChartView(new QChart, parent), axisTitle_(axisTitle), codeTitles_(codeTitles) {
    // Pads the legend to four titles with the codes' numbers, since Rebuild reads
    // codeTitles_[0..3]; one title given adds "1", "2" and "3".
    for (int code = static_cast<int>(codeTitles_.size()); code < 4; ++code)
        codeTitles_ << QString::number(code);
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setAlignment(Qt::AlignRight);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    setMinimumHeight(180);
    Rebuild();
}

void TCodeBarChart::SetValues(const TValues& values) {
    values_ = values;
    Rebuild();
}

void TCodeBarChart::SetValues(const std::array<std::array<int, 4>, 8>& percents) {
    // The int percents are stored as doubles, so 37 is drawn as 37.0 on the 0-100 axis.
    for (std::size_t p = 0; p < 8; ++p)
        for (std::size_t c = 0; c < 4; ++c)
            values_[p][c] = percents[p][c];
    Rebuild();
}

void TCodeBarChart::SetStacked(bool stacked) {
    // An unchanged setting costs no rebuild.
    if (stacked == stacked_) return;
    stacked_ = stacked;
    Rebuild();
}

double TCodeBarChart::Plotted(int position, int code) const {
    const QList<QAbstractSeries*> series = chart()->series();
    if (series.isEmpty()) return -1;
    // Rebuild puts all four sets into one series, so the set index is the code and the value index
    // is the position; -1 marks a bar that is not there.
    const QList<QBarSet*> sets = static_cast<QAbstractBarSeries*>(series.front())->barSets();
    if (code < 0 || code >= sets.size() || position < 0 || position >= sets[code]->count()) return -1;
    return sets[code]->at(position);
}

void TCodeBarChart::Rebuild() {
    QChart* c = chart();
    c->removeAllSeries();
    // removeAllSeries leaves the axes in the chart, so they are removed and deleted here, and each
    // rebuild ends with exactly one pair of axes.
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    QAbstractBarSeries* series = stacked_ ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                          : static_cast<QAbstractBarSeries*>(new QBarSeries);
    for (int code = 0; code < 4; ++code) {
        auto* set = new QBarSet(codeTitles_[code]);
        set->setColor(QColor(QLatin1String(kCodeColors[code])));
        for (int p = 0; p < 8; ++p)
            set->append(values_[static_cast<std::size_t>(p)][static_cast<std::size_t>(code)]);
        series->append(set);
    }
    c->addSeries(series);
    // Short names that fit under a bar group of a small window: "1场主" .. "4场客".
    auto* positions = new QBarCategoryAxis;
    // Odd p is home and even p is away, and (p + 1) / 2 is the match: p = 3 gives "2场主", p = 4
    // gives "2场客".
    for (int p = 1; p <= 8; ++p)
        positions->append(
            QStringLiteral("%1场%2").arg((p + 1) / 2).arg(p % 2 ? QStringLiteral("主") : QStringLiteral("客")));
    positions->setTruncateLabels(false);
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d"));
    percent->setTitleText(axisTitle_);
    c->addAxis(positions, Qt::AlignBottom);
    c->addAxis(percent, Qt::AlignLeft);
    series->attachAxis(positions);
    series->attachAxis(percent);
}

} // namespace qdg::ui
