#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QWidget;

namespace qdg::ui {

// "帮助": the pages of the help folder in a browser, with the contents, back
// and forward, and a search over every page (the list then shows the pages
// that hold the words).
class TfrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHelp(const QString& helpDir, QWidget* parent = nullptr);

    // Shows a page of the folder ("101.htm").
    void ShowPage(const QString& file);
    // Lists the pages holding `words`; an empty text lists the contents again.
    void Search(const QString& words);

    QTextBrowser* Browser() const { return browser_; }
    QListWidget* Pages() const { return pages_; }
    QLineEdit* SearchBox() const { return search_; }

private:
    void ListContents();
    QString dir_;
    QTextBrowser* browser_;
    QListWidget* pages_;
    QLineEdit* search_;
};

// Opens the one help window of the program at the page of `topic` (raised
// when already open). The help folder is the program context's.
void OpenHelpWindow(int topic);

// F1 in `window` opens the help page of `topic`.
void InstallHelpKey(QWidget* window, int topic);

} // namespace qdg::ui
