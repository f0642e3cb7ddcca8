#pragma once

#include <QLabel>

namespace qdg::ui {

// A code label of the entry frames: reports mouse presses with their button,
// and takes the keyboard too (Space or Enter acts as a left click, Delete or
// Backspace as a right click), so a bet can be entered without the mouse.
class TChipLabel : public QLabel {
    Q_OBJECT
public:
    explicit TChipLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // The highlighted state of a code-grid label.
    bool Selected() const { return selected_; }
    void SetSelected(bool selected);

signals:
    void Pressed(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool selected_ = false;
};

// A label that opens something when clicked (team names).
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& text = QString(), QWidget* parent = nullptr);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace qdg::ui
