/*
 * Turns presses on labels into signals. TChipLabel emits Pressed with a mouse button, and keys are
 * mapped onto the left or right button so a frame handles both the same way. TLinkLabel emits
 * Clicked on a left press only. TChipLabel also keeps a "selected" dynamic property that style
 * sheets can match.
 */
#include "ui/entry/ChipLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace qdg::ui {

TChipLabel::TChipLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setProperty("chipSlot", true);
    setProperty("selected", false);
}

void TChipLabel::SetSelected(bool selected) {
    // Returning on an unchanged state skips the re-polish below.
    if (selected_ == selected) return;
    selected_ = selected;
    // The frames' style sheet highlights by this property.
    setProperty("selected", selected);
    // A style sheet matches a dynamic property only when the widget is polished, so it must be
    // unpolished and polished again for the highlight to follow the new value.
    style()->unpolish(this);
    style()->polish(this);
}

void TChipLabel::mousePressEvent(QMouseEvent* event) {
    // A disabled label emits nothing, so frames never act on a press on it.
    if (!isEnabled()) return;
    emit Pressed(event->button());
}

void TChipLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit Pressed(Qt::LeftButton);
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        emit Pressed(Qt::RightButton);
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit Clicked();
}

} // namespace qdg::ui
