/*
 * Shows the help pages of one folder in a window with a page list beside a browser, back and
 * forward, a contents button and a search box. The list holds either the fixed contents or the
 * search hits. Each item keeps its file name under Qt::UserRole, which clicks, activation and
 * Enter in the search box pass to ShowPage. OpenHelpWindow keeps one window for the whole program,
 * gives it to any modal dialog as its parent, and opens the page of a topic.
 */
#include "ui/core/HelpWindow.h"

#include "core/ShareFunc.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/core/WindowGeometry.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// The contents, in the order of the contents page.
constexpr const char* kContents[][2] = {
    {"目录与工作流程", "101.htm"}, {"投注输入", "entry.htm"}, {"原单处理", "methods.htm"}, {"复式胆注选择", "3095.htm"},
    {"常规过滤", "common.htm"},    {"高级过滤", "rows.htm"},  {"投注结果", "results.htm"}, {"投注编辑", "301.htm"},
    {"投注方案", "projects.htm"},  {"系统设置", "1301.htm"},  {"命令行工具", "cli.htm"},
};

// A page that is missing or cannot be read gives empty text, which no search matches.
QString PageText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString PageTitle(const QString& html, const QString& fallback) {
    // The match is greedy and `.` stops at a line break, so the title runs from the first <title>
    // to the last </title> on one line. A page without a title is listed under its file name.
    static const QRegularExpression title(QStringLiteral("<title>(.*)</title>"));
    const QRegularExpressionMatch m = title.match(html);
    return m.hasMatch() ? m.captured(1) : fallback;
}

} // namespace

TfrmHelp::TfrmHelp(const QString& helpDir, QWidget* parent) : QDialog(parent), dir_(helpDir) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("帮助"));
    RememberGeometry(this);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("后退"), this);
    back->setObjectName(QStringLiteral("btnBack"));
    auto* forward = new QPushButton(QStringLiteral("前进"), this);
    forward->setObjectName(QStringLiteral("btnForward"));
    auto* home = new QPushButton(QStringLiteral("目录"), this);
    home->setObjectName(QStringLiteral("btnContents"));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edtSearch"));
    search_->setPlaceholderText(QStringLiteral("搜索帮助"));
    search_->setClearButtonEnabled(true);
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(home);
    bar->addStretch(1);
    bar->addWidget(search_);
    layout->addLayout(bar);

    auto* splitter = new QSplitter(this);
    pages_ = new QListWidget(splitter);
    pages_->setObjectName(QStringLiteral("lstPages"));
    browser_ = new QTextBrowser(splitter);
    browser_->setObjectName(QStringLiteral("wbHelp"));
    browser_->setSearchPaths({dir_});
    browser_->setOpenExternalLinks(true);
    splitter->addWidget(pages_);
    splitter->addWidget(browser_);
    // With the list's factor left at 0, extra width on resize goes to the browser.
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);
    resize(900, 600);

    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // The buttons follow the browser's history, so each stays disabled until there is a page to go
    // to.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(home, &QPushButton::clicked, this, [this] { ShowPage(QStringLiteral("101.htm")); });
    connect(search_, &QLineEdit::textChanged, this, &TfrmHelp::Search);
    // Enter in the search box opens the first page found; no button of the
    // bar is the dialog's default (Enter used to go back a page).
    for (QPushButton* button : {back, forward, home}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        // This acts only when words are typed, when the list holds the search hits, and it opens
        // the first one.
        if (!search_->text().trimmed().isEmpty() && pages_->count() > 0)
            ShowPage(pages_->item(0)->data(Qt::UserRole).toString());
    });
    connect(pages_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString()); });
    // A single click opens a page, as well as activation by double click or by keyboard.
    connect(pages_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString()); });
    ListContents();
}

void TfrmHelp::ListContents() {
    pages_->clear();
    for (const auto& [title, file] : kContents) {
        auto* item = new QListWidgetItem(Q(title), pages_);
        item->setData(Qt::UserRole, Q(file));
    }
}

void TfrmHelp::ShowPage(const QString& file) {
    browser_->setSource(QUrl::fromLocalFile(QDir(dir_).filePath(file)));
}

void TfrmHelp::Search(const QString& words) {
    if (words.trimmed().isEmpty()) {
        ListContents();
        return;
    }
    pages_->clear();
    // On every change of the text, each .htm file of the folder is read in name order and searched
    // for the trimmed words as one phrase, ignoring case.
    const QStringList files = QDir(dir_).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString html = PageText(QDir(dir_).filePath(file));
        if (!html.contains(words.trimmed(), Qt::CaseInsensitive)) continue;
        auto* item = new QListWidgetItem(PageTitle(html, file), pages_);
        item->setData(Qt::UserRole, file);
    }
    // When nothing matches, one placeholder line shows instead of an empty list.
    if (pages_->count() == 0) new QListWidgetItem(QStringLiteral("（没有找到）"), pages_);
}

void OpenHelpWindow(int topic) {
    // WA_DeleteOnClose deletes the window when it is closed, and the QPointer then turns null, so
    // the next call makes a new window.
    static QPointer<TfrmHelp> window;
    const TProgramContext* ctx = Bench().Context();
    const std::string dir = ctx ? ctx->HelpFile : std::string();
    if (!window) {
        window = new TfrmHelp(Q(dir));
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Asked from a modal dialog, the help window belongs to that dialog: a
    // window of its own would open behind it and take no input.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == window) owner = nullptr;
    // setParent clears the window flags, so Qt::Window is passed again to keep the help window
    // top-level rather than a child inside the dialog. Reparenting also hides it, which the show
    // below undoes.
    if (window->parentWidget() != owner) window->setParent(owner, window->windowFlags() | Qt::Window);
    const std::string page = TShareFunc::HelpTopicPage(dir, topic);
    // Only the file name of HelpTopicPage's path is kept, and ShowPage joins it to the window's
    // own folder.
    window->ShowPage(Q(page.substr(page.rfind('/') + 1)));
    window->show();
    window->raise();
    window->activateWindow();
}

void InstallHelpKey(QWidget* window, int topic) {
    auto* key = new QShortcut(QKeySequence::HelpContents, window);
    // The topic is copied into the lambda and fixed at install time, unlike the dialog shell's F1,
    // which reads the current topic.
    QObject::connect(key, &QShortcut::activated, window, [topic] { ShowHelpTopic(topic); });
}

} // namespace qdg::ui
