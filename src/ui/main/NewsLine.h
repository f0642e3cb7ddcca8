#pragma once

#include <QTimer>
#include <QWidget>

namespace qdg::ui {

// The scrolling text line under the result list (30 pixels high, one step
// every 50 ms). Its text comes from the data service once the network layer
// fetches it; until then it shows the program's own line.
class TfraNewsLine : public QWidget {
    Q_OBJECT
public:
    explicit TfraNewsLine(QWidget* parent = nullptr);
    void SetText(const QString& text);
    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QTimer timer_;
    int offset_ = 0;
};

} // namespace qdg::ui
