#pragma once

#include <QDialogButtonBox>
#include <QPushButton>

namespace qdg::ui {

// A button of a dialog's button row, under its design name (tests and
// readers find it by that name).
inline QPushButton* AddDialogButton(QDialogButtonBox* box, const QString& caption, const QString& name,
                                    QDialogButtonBox::ButtonRole role) {
    QPushButton* button = box->addButton(caption, role);
    button->setObjectName(name);
    return button;
}

} // namespace qdg::ui
