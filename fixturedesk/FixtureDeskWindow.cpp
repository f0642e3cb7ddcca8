/*
 * A modal dialog that edits the leagues, teams and fixtures held by a TFixtureStore, one table per
 * tab. Leagues and teams are loaded whole, and fixtures only for the league and season picked in
 * the two combo boxes. Every edit stays in the tables until Save. Save gathers all rows and the
 * deleted fixture ids into one TChanges, hands it to the store, then reloads everything. While the
 * code fills cells itself it sets loading_, so the change handlers ignore it. modified_ and
 * deletedFixtures_ mark unsaved work, and switching the filter or closing asks about that work
 * through SettleEdits.
 */
#include "FixtureDeskWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>

namespace fixturedesk {

namespace {

constexpr const char* kTitle = "系统提示";

// QString::fromStdString reads the bytes as UTF-8, and S converts back the same way, so names
// survive the round trip to the store.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string S(const QString& s) {
    return s.toStdString();
}

// Whole-row selection is what lets DeleteRows take the rows from selectedRows().
QTableWidget* Table(QWidget* parent, const char* name, const QStringList& headers) {
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    return t;
}

// Only the id cells are made read-only; every other cell can be edited by double click.
QTableWidgetItem* Cell(const QString& text, bool editable = true) {
    auto* item = new QTableWidgetItem(text);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A cell naming a league or team by its number (kept under Qt::UserRole).
QTableWidgetItem* RefCell(std::int64_t id, const QTableWidget* names) {
    QString shown = QString::number(id);
    for (int r = 0; r < names->rowCount(); ++r)
        if (names->item(r, 0)->text().toLongLong() == id) shown = names->item(r, 1)->text();
    auto* item = new QTableWidgetItem(shown);
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(id));
    return item;
}

// Editing a league or team cell picks from the names of that table as edited.
class TRefDelegate : public QStyledItemDelegate {
public:
    // The names table is read each time an editor opens, so leagues or teams added or renamed but
    // not yet saved are offered too.
    TRefDelegate(QObject* parent, const QTableWidget* names) : QStyledItemDelegate(parent), names_(names) {}

    // Each entry shows column 1 and carries column 0's id as its data, the id setModelData stores.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        for (int r = 0; r < names_->rowCount(); ++r)
            box->addItem(names_->item(r, 1)->text(), names_->item(r, 0)->text().toLongLong());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // findData gives -1 when the cell's id is not in the table; std::max turns that into the
        // first entry instead of an empty box.
        box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::UserRole))));
    }
    // Both roles are written, the id for Changes and the name for display; the cell change marks
    // the dialog modified.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        model->setData(index, box->currentData(), Qt::UserRole);
        model->setData(index, box->currentText(), Qt::DisplayRole);
    }

private:
    const QTableWidget* names_;
};

// A number or a date cell: what cannot be one is refused as it is typed, and
// a cell left with such text keeps its old value.
class TValueDelegate : public QStyledItemDelegate {
public:
    // A whole number in min..max; a date when `date`.
    using TRefused = std::function<void(const QString&)>;
    // The integer form: input must be a whole number within min..max to be accepted.
    TValueDelegate(QObject* parent, int min, int max, TRefused refused)
        : QStyledItemDelegate(parent), min_(min), max_(max), refused_(std::move(refused)) {}
    // The date form: yyyy-MM-dd by pattern, and the text must also pass ParseDateText.
    TValueDelegate(QObject* parent, TRefused refused)
        : QStyledItemDelegate(parent), date_(true), refused_(std::move(refused)) {}

    // The validator is parented to the editor, so it is deleted together with it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        if (date_)
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{4}-\\d{2}-\\d{2}")), edit));
        else
            edit->setValidator(new QIntValidator(min_, max_, edit));
        return edit;
    }
    // QIntValidator lets intermediate text stay in the editor (for example "3" when the range is
    // 1900..2999), so hasAcceptableInput must be checked here again. Refused text is never
    // written, so the cell keeps its old value and only the refused callback reports it.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        double day = 0;
        if (edit->hasAcceptableInput() && (!date_ || ParseDateText(edit->text().toStdString(), day))) {
            model->setData(index, edit->text().trimmed());
            return;
        }
        // Said, not silently undone.
        if (refused_)
            refused_(date_ ? QStringLiteral("“%1”不是有效的日期（应为 yyyy-MM-dd），单元格保持原值 %2。")
                                 .arg(edit->text(), index.data().toString())
                           : QStringLiteral("“%1”不是 %2~%3 之间的整数，单元格保持原值 %4。")
                                 .arg(edit->text())
                                 .arg(min_)
                                 .arg(max_)
                                 .arg(index.data().toString()));
    }

private:
    // min_ and max_ are only read for integer cells; date_ picks the form at construction.
    int min_ = 0, max_ = 0;
    bool date_ = false;
    TRefused refused_;
};

// Every warning of this window uses the same title as the program's other prompts.
void Warn(QWidget* owner, const std::string& text) {
    QMessageBox::warning(owner, QString::fromUtf8(kTitle), Q(text));
}

} // namespace

// Column 0 of each table is the id, and columns 1 and 2 are name and short name (for leagues, the
// code). Fixture columns 1, 5 and 6 hold ids under UserRole and are edited by picking from the
// league or team table.
TfrmFixtureDesk::TfrmFixtureDesk(QWidget* parent, TFixtureStore& store) : QDialog(parent), store_(store) {
    setObjectName(QStringLiteral("frmFixtureDesk"));
    setWindowTitle(QStringLiteral("比赛信息维护"));
    auto* layout = new QVBoxLayout(this);
    auto* hint =
        new QLabel(QStringLiteral("双击单元格修改。联赛的“名称”和球队的“简称”是投注区、统计和投注助手中显示的名称，"
                                  "球队的“名称”是中文全称；联赛的“代码”是导入比赛数据时识别联赛用的，已有联赛不能修改。"
                                  "修改在点击“保存”后一起写入数据库。"),
                   this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pgcDesk"));
    leagues_ = Table(pages_, "tblLeagues", {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("代码")});
    teams_ = Table(pages_, "tblTeams", {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("简称")});
    pages_->addTab(leagues_, QStringLiteral("联赛"));
    pages_->addTab(teams_, QStringLiteral("球队"));
    auto* matchPage = new QWidget(pages_);
    auto* ml = new QVBoxLayout(matchPage);
    auto* filter = new QHBoxLayout;
    league_ = new QComboBox(matchPage);
    league_->setObjectName(QStringLiteral("cbxLeague"));
    season_ = new QComboBox(matchPage);
    season_->setObjectName(QStringLiteral("cbxSeason"));
    filter->addWidget(new QLabel(QStringLiteral("联赛："), matchPage));
    filter->addWidget(league_);
    filter->addWidget(new QLabel(QStringLiteral("赛季："), matchPage));
    filter->addWidget(season_);
    filter->addStretch(1);
    ml->addLayout(filter);
    fixtures_ = Table(matchPage, "tblFixtures",
                      {QStringLiteral("编号"), QStringLiteral("联赛"), QStringLiteral("赛季"), QStringLiteral("轮次"),
                       QStringLiteral("日期"), QStringLiteral("主队"), QStringLiteral("客队"),
                       QStringLiteral("主队进球"), QStringLiteral("客队进球")});
    // The delegates are parented to fixtures_ and are deleted with it.
    fixtures_->setItemDelegateForColumn(1, new TRefDelegate(fixtures_, leagues_));
    fixtures_->setItemDelegateForColumn(5, new TRefDelegate(fixtures_, teams_));
    fixtures_->setItemDelegateForColumn(6, new TRefDelegate(fixtures_, teams_));
    // The callback reads status_ when an edit is refused, which happens only after the constructor
    // has created it.
    const TValueDelegate::TRefused refused = [this](const QString& why) { status_->setText(why); };
    // Season 1900..2999, round 0..999, then the date; goals are -1..99, where -1 stands for a
    // match not played yet.
    fixtures_->setItemDelegateForColumn(2, new TValueDelegate(fixtures_, 1900, 2999, refused));
    fixtures_->setItemDelegateForColumn(3, new TValueDelegate(fixtures_, 0, 999, refused));
    fixtures_->setItemDelegateForColumn(4, new TValueDelegate(fixtures_, refused));
    fixtures_->setItemDelegateForColumn(7, new TValueDelegate(fixtures_, -1, 99, refused));
    fixtures_->setItemDelegateForColumn(8, new TValueDelegate(fixtures_, -1, 99, refused));
    ml->addWidget(fixtures_, 1);
    ml->addWidget(new QLabel(QStringLiteral("未赛的比赛进球数填 -1；310 结果按进球数自动计算。"), matchPage));
    pages_->addTab(matchPage, QStringLiteral("赛程"));
    layout->addWidget(pages_, 1);

    auto* buttons = new QHBoxLayout;
    // With autoDefault off, pressing Enter in a cell editor does not click one of these buttons.
    const auto button = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* add = button("添 加", "btnAdd");
    QPushButton* remove = button("删 除", "btnDelete");
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    buttons->addWidget(status_, 1);
    QPushButton* save = button("保 存", "btnSave");
    QPushButton* close = button("关 闭", "btnClose");
    QPushButton* help = button("帮 助", "btnHelp");
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteRows(); });
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    // Close goes through the overridden reject, so unsaved edits are asked about first.
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    // The program's help page of this window, from the help folder beside the program.
    const QString page = QCoreApplication::applicationDirPath() + QStringLiteral("/help/703.htm");
    if (!QFileInfo::exists(page)) {
        help->setEnabled(false);
        help->setToolTip(QStringLiteral("没有找到帮助文件：") + page);
    }
    // The viewer is a local modal dialog, destroyed when the click handler returns; the search
    // path lets the page's relative links and images resolve.
    connect(help, &QPushButton::clicked, this, [this, page] {
        QDialog viewer(this);
        viewer.setWindowTitle(QStringLiteral("帮助 - 比赛信息维护"));
        auto* browser = new QTextBrowser(&viewer);
        browser->setSearchPaths({QFileInfo(page).absolutePath()});
        browser->setSource(QUrl::fromLocalFile(page));
        auto* rows = new QVBoxLayout(&viewer);
        rows->addWidget(browser);
        viewer.resize(640, 480);
        viewer.exec();
    });
    // Any cell changed by the user marks the dialog modified and clears the status line, including
    // an earlier refusal message.
    for (QTableWidget* t : {leagues_, teams_, fixtures_})
        connect(t, &QTableWidget::itemChanged, this, [this] {
            if (loading_) return;
            modified_ = true;
            status_->clear();
        });
    // A change of either combo reloads the fixtures, but unsaved work is offered first. Cancel, or
    // a save that fails, puts both combos back to the filter of the shown rows. loading_ is set
    // while doing so, so this handler does not fire again for that change. After Yes, Save reloads
    // everything and LoadFixtures then runs once more.
    const auto refilter = [this] {
        if (loading_) return;
        if (!deletedFixtures_.empty() || modified_) {
            if (!SettleEdits(QStringLiteral("数据已经修改，换一组比赛前需要先保存吗？"))) {
                // Back to the filter the shown matches belong to.
                loading_ = true;
                league_->setCurrentIndex(shownLeague_);
                season_->setCurrentIndex(shownSeason_);
                loading_ = false;
                return;
            }
        }
        LoadFixtures();
    };
    connect(league_, &QComboBox::currentIndexChanged, this, refilter);
    connect(season_, &QComboBox::currentIndexChanged, this, refilter);
    LoadAll();
    resize(860, 560);
}

// loading_ covers the refill, so neither itemChanged nor the combo handler reacts to the code's
// own changes. League codes are read-only once stored, while team short names stay editable. The
// requested indexes are capped to the last entry, so index 5 with four leagues (five entries)
// picks 4.
void TfrmFixtureDesk::LoadAll(int league, int season) {
    loading_ = true;
    for (const auto& [table, rows] : {std::pair{leagues_, store_.Leagues()}, std::pair{teams_, store_.Teams()}}) {
        table->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < table->rowCount(); ++r) {
            const TNamedRow& row = rows[static_cast<std::size_t>(r)];
            table->setItem(r, 0, Cell(QString::number(row.Id), false));
            table->setItem(r, 1, Cell(Q(row.Name)));
            // A stored league's code ties it to the match imports.
            table->setItem(r, 2, Cell(Q(row.Short), table != leagues_));
        }
    }
    league_->clear();
    // Data 0 in the first entry stands for "all"; the real entries carry their ids.
    league_->addItem(QStringLiteral("全部联赛"), 0);
    for (int r = 0; r < leagues_->rowCount(); ++r)
        league_->addItem(leagues_->item(r, 1)->text(), leagues_->item(r, 0)->text().toLongLong());
    season_->clear();
    const std::vector<std::int64_t> seasons = store_.Seasons();
    season_->addItem(QStringLiteral("全部赛季"), 0);
    for (std::int64_t s : seasons)
        season_->addItem(QString::number(s), QVariant::fromValue<qlonglong>(s));
    league_->setCurrentIndex(std::min(league, league_->count() - 1));
    season_->setCurrentIndex(std::min(season, season_->count() - 1));
    loading_ = false;
    LoadFixtures();
}

// The combos' data, 0 for "all", is passed straight to the store as the league and season filter.
void TfrmFixtureDesk::LoadFixtures() {
    loading_ = true;
    const std::vector<TFixtureRow> rows =
        store_.Fixtures(league_->currentData().toLongLong(), season_->currentData().toLongLong());
    fixtures_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < fixtures_->rowCount(); ++r) {
        const TFixtureRow& f = rows[static_cast<std::size_t>(r)];
        fixtures_->setItem(r, 0, Cell(QString::number(f.Id), false));
        fixtures_->setItem(r, 1, RefCell(f.League, leagues_));
        fixtures_->setItem(r, 2, Cell(QString::number(f.Season)));
        fixtures_->setItem(r, 3, Cell(QString::number(f.Round)));
        fixtures_->setItem(r, 4, Cell(Q(f.Date)));
        fixtures_->setItem(r, 5, RefCell(f.Host, teams_));
        fixtures_->setItem(r, 6, RefCell(f.Visit, teams_));
        fixtures_->setItem(r, 7, Cell(QString::number(f.HomeGoals)));
        fixtures_->setItem(r, 8, Cell(QString::number(f.AwayGoals)));
    }
    // The rows come fresh from the store, so deletions and the modified flag of the rows shown
    // before no longer apply.
    deletedFixtures_.clear();
    // New fixture ids count up from here and are renewed on every load.
    nextFixture_ = store_.NextFixtureId();
    // These indexes are what refilter restores when a switch is cancelled.
    shownLeague_ = league_->currentIndex();
    shownSeason_ = season_->currentIndex();
    modified_ = false;
    loading_ = false;
}

// The tab order fixed in the constructor: 0 leagues, 1 teams, otherwise fixtures.
QTableWidget* TfrmFixtureDesk::Current() const {
    return pages_->currentIndex() == 0 ? leagues_ : pages_->currentIndex() == 1 ? teams_ : fixtures_;
}

// The new row's cells are filled with loading_ set, so modified_ is then set once by hand. The
// editor opens on column 1 of the new row.
void TfrmFixtureDesk::AddRow() {
    QTableWidget* t = Current();
    const int r = t->rowCount();
    loading_ = true;
    t->insertRow(r);
    if (t == fixtures_) {
        // Under the filter's league and season, today, not played yet.
        const std::int64_t league = league_->currentData().toLongLong() > 0
                                        ? league_->currentData().toLongLong()
                                        : (leagues_->rowCount() > 0 ? leagues_->item(0, 0)->text().toLongLong() : 0);
        // The filter's season, or this year when "all" is chosen.
        const std::int64_t season =
            season_->currentData().toLongLong() > 0 ? season_->currentData().toLongLong() : QDate::currentDate().year();
        // Host and visitor both start as the first team, to be picked afterwards.
        const std::int64_t team = teams_->rowCount() > 0 ? teams_->item(0, 0)->text().toLongLong() : 0;
        // Post-increment, so repeated adds before a save get distinct ids.
        fixtures_->setItem(r, 0, Cell(QString::number(nextFixture_++), false));
        fixtures_->setItem(r, 1, RefCell(league, leagues_));
        fixtures_->setItem(r, 2, Cell(QString::number(season)));
        fixtures_->setItem(r, 3, Cell(QStringLiteral("1")));
        fixtures_->setItem(r, 4, Cell(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        fixtures_->setItem(r, 5, RefCell(team, teams_));
        fixtures_->setItem(r, 6, RefCell(team, teams_));
        fixtures_->setItem(r, 7, Cell(QStringLiteral("-1")));
        fixtures_->setItem(r, 8, Cell(QStringLiteral("-1")));
    } else {
        // One more than the largest id in the table, at least 1: ids 3, 8 and 5 give 9, and an
        // empty table gives 1.
        std::int64_t next = 1;
        for (int i = 0; i < r; ++i)
            next = std::max<std::int64_t>(next, t->item(i, 0)->text().toLongLong() + 1);
        t->setItem(r, 0, Cell(QString::number(next), false));
        t->setItem(r, 1, Cell(QString()));
        t->setItem(r, 2, Cell(QString()));
    }
    loading_ = false;
    modified_ = true;
    status_->clear();
    t->scrollToItem(t->item(r, 1));
    t->setCurrentCell(r, 1);
    t->editItem(t->item(r, 1));
}

// The prompt names at most ten rows and then gives the total.
void TfrmFixtureDesk::DeleteRows() {
    QTableWidget* t = Current();
    std::vector<int> rows;
    for (const QModelIndex& index : t->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty()) {
        Warn(this, "请先选择要删除的行！");
        return;
    }
    // Sorted, then removed from the last row back, so each removal leaves the smaller row numbers
    // still valid. Removing row 2 before row 5 would turn row 5 into row 4.
    std::sort(rows.begin(), rows.end());
    // Each row named: a selected row may be scrolled out of view.
    QString names;
    for (std::size_t i = 0; i < rows.size() && i < 10; ++i)
        names += QStringLiteral("\n") + RowText(t, rows[i]);
    if (rows.size() > 10) names += QStringLiteral("\n……（共 %1 行）").arg(rows.size());
    if (QMessageBox::question(this, QString::fromUtf8(kTitle),
                              QStringLiteral("确实要删除以下 %1 行吗？").arg(rows.size()) + names) != QMessageBox::Yes)
        return;
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        // Only fixture ids are collected; for leagues and teams, Changes sends the whole remaining
        // table.
        if (t == fixtures_) deletedFixtures_.push_back(t->item(*r, 0)->text().toLongLong());
        t->removeRow(*r);
    }
    modified_ = true;
    status_->clear();
}

// Joins the shown cells with spaces and skips any cell that has no item.
QString TfrmFixtureDesk::RowText(const QTableWidget* t, int row) {
    QString text;
    for (int c = 0; c < t->columnCount(); ++c)
        if (const QTableWidgetItem* item = t->item(row, c))
            text += (c ? QStringLiteral(" ") : QString()) + item->text();
    return text;
}

// Rows with an empty name skip both checks. A team without a short name can get its trimmed name
// as the short name after a Yes, and No stops the save. A repeated name, matched exactly after
// trimming, is only confirmed, so it can still be saved.
bool TfrmFixtureDesk::SettleTeamNames() {
    // A team without a short name would show nothing in the bet area.
    QStringList empty;
    std::map<QString, QStringList> byName;
    for (int r = 0; r < teams_->rowCount(); ++r) {
        const QString name = teams_->item(r, 1)->text().trimmed();
        if (name.isEmpty()) continue;
        if (teams_->item(r, 2)->text().trimmed().isEmpty()) empty << name;
        byName[name] << teams_->item(r, 0)->text();
    }
    if (!empty.isEmpty()) {
        if (QMessageBox::question(
                this, QString::fromUtf8(kTitle),
                QStringLiteral("以下球队没有简称（投注区显示的是简称）：\n%1\n\n要用球队名称作简称吗？"
                               "选“否”则不保存，请先填写简称。")
                    .arg(empty.join(QStringLiteral("、")))) != QMessageBox::Yes) {
            status_->setText(QStringLiteral("没有保存：有球队没有简称。"));
            return false;
        }
        for (int r = 0; r < teams_->rowCount(); ++r)
            if (teams_->item(r, 2)->text().trimmed().isEmpty())
                teams_->item(r, 2)->setText(teams_->item(r, 1)->text().trimmed());
    }
    QStringList twice;
    for (const auto& [name, ids] : byName)
        if (ids.size() > 1) twice << QStringLiteral("“%1”（编号 %2）").arg(name, ids.join(QStringLiteral("、")));
    if (!twice.isEmpty() &&
        QMessageBox::question(
            this, QString::fromUtf8(kTitle),
            QStringLiteral("以下球队名称重复：\n%1\n\n确实要这样保存吗？").arg(twice.join(QStringLiteral("\n")))) !=
            QMessageBox::Yes) {
        status_->setText(QStringLiteral("没有保存：球队名称重复。"));
        return false;
    }
    return true;
}

// League and team text is sent as typed. Fixture numbers are trimmed and parsed, league and team
// ids come from UserRole, and the id's parse result does not count toward all.
TFixtureStore::TChanges TfrmFixtureDesk::Changes() const {
    TFixtureStore::TChanges c;
    for (const auto& [table, out] : {std::pair{leagues_, &c.Leagues}, std::pair{teams_, &c.Teams}})
        for (int r = 0; r < table->rowCount(); ++r)
            out->push_back(
                {table->item(r, 0)->text().toLongLong(), S(table->item(r, 1)->text()), S(table->item(r, 2)->text())});
    for (int r = 0; r < fixtures_->rowCount(); ++r) {
        const auto number = [&](int col, bool& ok) {
            return fixtures_->item(r, col)->text().trimmed().toLongLong(&ok);
        };
        TFixtureRow f;
        bool ok = true, all = true;
        f.Id = number(0, ok);
        f.League = fixtures_->item(r, 1)->data(Qt::UserRole).toLongLong();
        f.Season = number(2, ok);
        all = all && ok;
        f.Round = number(3, ok);
        all = all && ok;
        f.Date = S(fixtures_->item(r, 4)->text());
        f.Host = fixtures_->item(r, 5)->data(Qt::UserRole).toLongLong();
        f.Visit = fixtures_->item(r, 6)->data(Qt::UserRole).toLongLong();
        f.HomeGoals = number(7, ok);
        all = all && ok;
        f.AwayGoals = number(8, ok);
        all = all && ok;
        // A cell that is no number is refused by the checks rather than read as 0.
        if (!all) f.Season = 0;
        c.Fixtures.push_back(f);
    }
    c.DeletedFixtures = deletedFixtures_;
    return c;
}

// The team names are settled first, since that step may fill in short names that Changes must then
// read. If the store refuses, the tables keep their edits.
bool TfrmFixtureDesk::Save() {
    if (!SettleTeamNames()) return false;
    if (const std::string why = store_.Save(Changes()); !why.empty()) {
        Warn(this, "对不起，" + why);
        return false;
    }
    // The names in the filter and the match cells follow what was saved.
    LoadAll(league_->currentIndex(), season_->currentIndex());
    status_->setText(QStringLiteral("比赛信息已保存。"));
    return true;
}

// Cancel is the default button. Yes returns the result of Save, so a failed save counts as cancel,
// and No returns true so the caller goes on and drops the edits.
bool TfrmFixtureDesk::SettleEdits(const QString& question) {
    const auto answer =
        QMessageBox::question(this, QString::fromUtf8(kTitle), question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return Save();
    return true;
}

// This runs for the Close button and for the Escape key; the dialog only closes when there is
// nothing unsaved or the question is settled.
void TfrmFixtureDesk::reject() {
    if ((modified_ || !deletedFixtures_.empty()) && !SettleEdits(QStringLiteral("比赛信息已经修改，需要保存吗？")))
        return;
    QDialog::reject();
}

} // namespace fixturedesk
