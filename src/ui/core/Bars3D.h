#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <vector>

class Q3DBars;
class QVBoxLayout;

namespace qdg::ui {

// A three-dimensional bar picture that turns with the mouse: the bars of each
// series side by side over the columns (the categories), as the flat chart
// groups them. The 3D scene is made on
// first use and only where an OpenGL context can be made; elsewhere (the
// offscreen platform, a remote display without GL) the callers keep their
// flat chart and say why with Unavailable().
class TBars3D : public QWidget {
    Q_OBJECT
public:
    explicit TBars3D(QWidget* parent = nullptr);

    static bool Available();
    static QString Unavailable() { return QStringLiteral("本机无法显示三维图形（没有可用的 OpenGL）"); }

    // values[series][column], `rows` the series' names; `colours` one per
    // series (the theme's when empty).
    void SetData(const QString& title, const QStringList& rows, const QStringList& columns,
                 const std::vector<std::vector<double>>& values, const std::vector<QColor>& colours = {});
    void SetGrid(bool on);
    // The plain background "清除背景图案" leaves.
    void ClearBackground();
    bool Grid() const { return grid_; }
    int Rows() const { return static_cast<int>(values_.size()); }
    int Columns() const { return columns_.size(); }
    double Value(int row, int column) const;
    QString Title() const { return title_; }
    // The picture as drawn now, at the widget's size.
    QImage Picture();

private:
    // Makes the scene when it can; false where 3D is not available.
    bool Ensure();
    void Apply();

    Q3DBars* bars_ = nullptr;
    QVBoxLayout* layout_;
    QString title_;
    QStringList rows_, columns_;
    std::vector<std::vector<double>> values_;
    std::vector<QColor> colours_;
    bool grid_ = true;
    bool plain_ = false;
};

} // namespace qdg::ui
