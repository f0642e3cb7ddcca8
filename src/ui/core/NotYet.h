#pragma once

#include <QAction>
#include <QString>
#include <QWidget>

namespace qdg::ui {

// What is not built yet stays visible but disabled, with a tooltip that says
// so, so that a user does not take it for broken.
inline QString NotYetText(QString what) {
    return what.remove(QLatin1Char('&')) + QStringLiteral("：尚未提供，暂不能使用");
}

inline QAction* MarkNotYet(QAction* action) {
    action->setEnabled(false);
    action->setToolTip(NotYetText(action->text()));
    return action;
}

inline void MarkNotYet(QWidget* widget, const QString& what) {
    widget->setEnabled(false);
    widget->setToolTip(NotYetText(what));
}

} // namespace qdg::ui
