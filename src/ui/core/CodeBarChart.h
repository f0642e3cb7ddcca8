#pragma once

#include <QChartView>
#include <QStringList>
#include <array>

namespace qdg::ui {

// The four code colours shared by every per-position picture.
inline constexpr const char* kCodeColors[4] = {"#4f81bd", "#c0504d", "#9bbb59", "#8064a2"};

// A bar chart of the eight positions with one series per code 0 to 3,
// side by side or stacked, values in percent on a 0-100 axis.
class TCodeBarChart : public QChartView {
    Q_OBJECT
public:
    using TValues = std::array<std::array<double, 4>, 8>; // [position][code]

    // `codeTitles`: the legend of the four series ("0" to "3" when empty).
    TCodeBarChart(QWidget* parent, const QString& axisTitle, const QStringList& codeTitles = {});
    void SetValues(const TValues& values);
    void SetValues(const std::array<std::array<int, 4>, 8>& percents);
    void SetStacked(bool stacked);
    bool Stacked() const { return stacked_; }
    // The plotted value of a bar, as the chart holds it (for checks).
    double Plotted(int position, int code) const;

private:
    void Rebuild();

    QString axisTitle_;
    QStringList codeTitles_;
    TValues values_{};
    bool stacked_ = false;
};

} // namespace qdg::ui
