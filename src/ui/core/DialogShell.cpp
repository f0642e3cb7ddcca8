/*
 * Builds the frame shared by the program's dialogs: a body layout stretched above one button row,
 * whose left and right parts are split by a stretch. Help comes from F1 and an optional "帮 助"
 * button. Both read helpTopic_ only when they are used, so SetHelpTopic works at any time.
 */
#include "ui/core/DialogShell.h"

#include "ui/core/UiServices.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace qdg::ui {

TfrmDialogShell::TfrmDialogShell(QWidget* parent, const QString& name, const QString& caption, int helpTopic)
    : TfrmFileBase(parent), helpTopic_(helpTopic) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    // Stretch 1 gives the body all extra height, and the button row keeps its natural height.
    layout->addLayout(body_, 1);
    auto* row = new QHBoxLayout;
    leftButtons_ = new QHBoxLayout;
    rightButtons_ = new QHBoxLayout;
    row->addLayout(leftButtons_);
    row->addStretch(1);
    // Right buttons sit after the stretch and pack against the right edge in the order they are
    // added.
    row->addLayout(rightButtons_);
    layout->addLayout(row);
    // F1 reads the topic when pressed: a family dialog changes it after creation.
    auto* key = new QShortcut(QKeySequence::HelpContents, this);
    connect(key, &QShortcut::activated, this, [this] { ShowHelpTopic(helpTopic_); });
}

QPushButton* NamedButton(QWidget* parent, const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QPushButton* TfrmDialogShell::AddButton(const QString& caption, const QString& name, bool left) {
    QPushButton* button = NamedButton(this, caption, name);
    (left ? leftButtons_ : rightButtons_)->addWidget(button);
    return button;
}

QPushButton* TfrmDialogShell::AddHelpButton() {
    QPushButton* help = AddButton(QStringLiteral("帮 助"), QStringLiteral("btnHelp"));
    // Reads helpTopic_ on each click, as F1 does, so a topic set after the button was added is the
    // one that opens.
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(helpTopic_); });
    return help;
}

void TfrmDialogShell::SetHelpTopic(int topic) {
    helpTopic_ = topic;
}

} // namespace qdg::ui
