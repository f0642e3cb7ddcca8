#include "ui/core/Bars3D.h"

#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QBarDataProxy>
#include <QtDataVisualization/QCategory3DAxis>
#include <QtDataVisualization/QValue3DAxis>

#include <algorithm>

namespace qdg::ui {

TBars3D::TBars3D(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
}

bool TBars3D::Available() {
    // Asked once: the platform does not change while the program runs.
    static const bool available = [] {
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

bool TBars3D::Ensure() {
    if (bars_) return true;
    if (!Available()) return false;
    bars_ = new Q3DBars;
    bars_->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    bars_->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetFrontHigh);
    bars_->setBarThickness(1.0f);
    bars_->setBarSpacing(QSizeF(0.4, 0.6));
    // A bar graph's camera always aims at the floor, which Qt puts in the
    // middle of the window with the bars above it: drawn larger, the bars fill
    // the upper half and the floor's labels the lower.
    bars_->scene()->activeCamera()->setZoomLevel(112);
    // Labels about as tall as the window's text rather than a few pixels.
    QFont font = bars_->activeTheme()->font();
    font.setPointSize(40);
    bars_->activeTheme()->setFont(font);
    QWidget* container = QWidget::createWindowContainer(bars_, this);
    container->setObjectName(QStringLiteral("view3D"));
    container->setFocusPolicy(Qt::StrongFocus);
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout_->addWidget(container, 1); // the whole area, not a share of it
    return true;
}

double TBars3D::Value(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0 ||
        column >= static_cast<int>(values_[static_cast<std::size_t>(row)].size()))
        return 0;
    return values_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void TBars3D::SetData(const QString& title, const QStringList& rows, const QStringList& columns,
                      const std::vector<std::vector<double>>& values, const std::vector<QColor>& colours) {
    title_ = title;
    rows_ = rows;
    columns_ = columns;
    values_ = values;
    colours_ = colours;
    Apply();
}

void TBars3D::SetGrid(bool on) {
    grid_ = on;
    if (bars_) bars_->activeTheme()->setGridEnabled(on);
}

void TBars3D::ClearBackground() {
    plain_ = true;
    if (!bars_) return;
    bars_->activeTheme()->setBackgroundEnabled(false);
    bars_->activeTheme()->setWindowColor(Qt::white);
}

void TBars3D::Apply() {
    if (!Ensure()) return;
    for (QBar3DSeries* s : bars_->seriesList())
        bars_->removeSeries(s);
    double lo = 0, hi = 1;
    for (std::size_t r = 0; r < values_.size(); ++r) {
        auto* series = new QBar3DSeries;
        series->setName(rows_.value(static_cast<int>(r)));
        series->setItemLabelFormat(QStringLiteral("@seriesName @colLabel: @valueLabel"));
        series->setMesh(QAbstract3DSeries::MeshBevelBar);
        if (r < colours_.size()) series->setBaseColor(colours_[r]);
        // Series stand side by side in each column, as the flat chart groups them.
        auto* rows = new QBarDataArray;
        auto* row = new QBarDataRow(columns_.size());
        for (int c = 0; c < columns_.size(); ++c) {
            const double v = Value(static_cast<int>(r), c);
            (*row)[c].setValue(static_cast<float>(v));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        rows->append(row);
        series->dataProxy()->resetArray(rows, QStringList{title_}, columns_);
        bars_->addSeries(series);
    }
    bars_->setTitle(title_);
    bars_->valueAxis()->setRange(static_cast<float>(lo), static_cast<float>(hi * 1.05));
    bars_->valueAxis()->setLabelFormat(QStringLiteral("%.0f"));
    bars_->columnAxis()->setLabelAutoRotation(60);
    bars_->activeTheme()->setGridEnabled(grid_);
    if (plain_) ClearBackground();
}

QImage TBars3D::Picture() {
    if (!Ensure()) return {};
    return bars_->renderToImage(0, size());
}

} // namespace qdg::ui
