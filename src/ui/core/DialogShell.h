#pragma once

#include "ui/core/FileBase.h"

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace qdg::ui {

// A button under its design name (tests and readers find it by that), that
// Enter in another control does not press.
QPushButton* NamedButton(QWidget* parent, const QString& caption, const QString& name);

// What every dialog of the program shares: its name (tests and the remembered
// geometry find it by that), caption, help topic (the "帮 助" button and F1),
// remembered size and position, the file questions, and a button row under
// the dialog's own content.
class TfrmDialogShell : public TfrmFileBase {
    Q_OBJECT
public:
    TfrmDialogShell(QWidget* parent, const QString& name, const QString& caption, int helpTopic);

    // The dialog's own content, above the button row.
    QVBoxLayout* Body() const { return body_; }
    // A button of the row under its design name; `left` buttons go before the
    // stretch (file buttons), the others after it in the order added.
    QPushButton* AddButton(const QString& caption, const QString& name, bool left = false);
    // "帮 助", opening the page of the dialog's help topic.
    QPushButton* AddHelpButton();
    // The row's left part, for what is not a button (a label).
    QHBoxLayout* LeftOfButtons() const { return leftButtons_; }
    int HelpTopic() const { return helpTopic_; }
    void SetHelpTopic(int topic);

private:
    QVBoxLayout* body_;
    QHBoxLayout* leftButtons_;
    QHBoxLayout* rightButtons_;
    int helpTopic_;
};

} // namespace qdg::ui
