/*
 * A fixed-height widget that scrolls one line of text leftwards: every 50 ms the timer adds one to
 * offset_ and repaints, and paintEvent places the text at width() − offset_ % (width() + text
 * width). With a width of 300 and a text width of 100, the span is 400, so x runs from 300 down to
 * −99 and then starts again at 300.
 */
#include "ui/main/NewsLine.h"

#include <QPainter>

namespace qdg::ui {

TfraNewsLine::TfraNewsLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlNews"));
    setFixedHeight(30);
    connect(&timer_, &QTimer::timeout, this, [this] {
        ++offset_;
        update();
    });
    timer_.start(50);
}

void TfraNewsLine::SetText(const QString& text) {
    text_ = text;
    // New text starts again from the right edge.
    offset_ = 0;
    update();
}

void TfraNewsLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int textWidth = fontMetrics().horizontalAdvance(text_);
    const int span = width() + textWidth;
    if (span <= 0) return;
    // Enters at the right edge, leaves at the left, and comes round again.
    const int x = width() - offset_ % span;
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
}

} // namespace qdg::ui
