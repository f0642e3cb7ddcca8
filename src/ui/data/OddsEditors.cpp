/*
 * Implements three odds-entry grids on a shared base grid that limits typing to digits and one
 * decimal point, refuses input in locked cells, and captions rows from an issue's fixtures. Each
 * subclass converts between its cells and one stored text: win/draw/loss odds as twelve "#"-ended
 * values, score odds as four ";"-joined matches of "label-value" pairs, and goal-count odds as
 * eight ";"-joined rows of four ","-joined values. Stored() turns a blank cell into "0" on the way
 * out, and Shown() turns "0" back into a blank cell on the way in. Each constructor creates an
 * item for every cell up front, because SetCell and the subclass setup use item() without checking
 * for null.
 */
#include "ui/data/OddsEditors.h"

#include "core/TextUtil.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace qdg::ui {

namespace {

// Every cell of the away rows shows this text in the draw columns and takes no input.
constexpr const char* kSameAsAbove = "同上";
// Column order of the score grid: columns 0 to 5 are home wins, and columns 6 to 9 are draws.
const char* const kHomeScores[10] = {"1:0", "2:0", "2:1", "3:0", "3:1", "3:2", "0:0", "1:1", "2:2", "3:3"};
// kAwayScores[c] sits under home column c in the away row, so "0:1" shares the "1:0" column.
const char* const kAwayScores[6] = {"0:1", "0:2", "1:2", "0:3", "1:3", "2:3"};

// Digits and at most one decimal point per cell.
class TOddsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Accepts "", "12", "1.5", "." and "3.", and rejects "1.2.3" or letters. This applies only
        // when the default editor is a QLineEdit; other editors get no validator.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), line));
        return editor;
    }
};

// A stored value as a cell shows it: "0" is no value.
QString Shown(std::string_view value) {
    // The value is trimmed first, so " 0 " shows blank, while "0.0" still shows as "0.0".
    const std::string_view v = TrimView(value);
    return v == "0" ? QString() : Q(v);
}

// A cell as the text stores it: blank or "." is 0.
std::string Stored(const QString& cell) {
    // A lone "." passes the validator, so it is treated here like a blank cell.
    const QString v = cell.trimmed();
    return v.isEmpty() || v == QStringLiteral(".") ? std::string("0") : S(v);
}

} // namespace

TfraOddsGrid::TfraOddsGrid(int rows, const QStringList& heads, const QString& title, QWidget* parent)
    : QTableWidget(rows, heads.size(), parent), title_(title) {
    setHorizontalHeaderLabels(heads);
    setItemDelegate(new TOddsDelegate(this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Filling every cell lets Cell, SetCell and IsLocked, and the flag and tooltip setup in
    // subclasses, find an item.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < heads.size(); ++c)
            setItem(r, c, new QTableWidgetItem);
}

QString TfraOddsGrid::Cell(int row, int column) const {
    const QTableWidgetItem* i = item(row, column);
    return i ? i->text() : QString();
}

void TfraOddsGrid::SetCell(int row, int column, const QString& value) {
    item(row, column)->setText(value);
}

// Locked cells are skipped so the "同上" draw cells keep their text after a clear.
void TfraOddsGrid::ClearCells() {
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (!IsLocked(r, c)) SetCell(r, c, {});
}

bool TfraOddsGrid::IsLocked(int row, int column) const {
    const QTableWidgetItem* i = item(row, column);
    // A cell counts as locked only when it has an item without the editable flag; in this file
    // only the score grid's away-row draw cells are set that way.
    return i && !(i->flags() & Qt::ItemIsEditable);
}

void TfraOddsGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex at = currentIndex();
    // Only printable typed characters raise the warning. Arrow keys and other keys with empty or
    // non-printing text go on to QTableWidget, so the user can still move off the cell.
    if (at.isValid() && IsLocked(at.row(), at.column()) && !event->text().isEmpty() && event->text()[0].isPrint()) {
        WarnBox("平场次客队波胆赔率与主队相同，不能编辑！", this);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TfraOddsGrid::CaptionPositions(const TArrTeamVs& teams) {
    QStringList captions;
    for (int p = 0; p < rowCount(); ++p) {
        // Rows pair up per match: p=0 and p=1 are match 1 home and away, and p=5 is match 3 away,
        // captioned "03[客] name".
        const int match = p / 2 + 1;
        QString name = p % 2 ? QStringLiteral("客队") : QStringLiteral("主队");
        // With no fixture of this ItemID the caption keeps "主队"/"客队". If several fixtures match,
        // the last one wins.
        for (const TTeamVs& t : teams)
            if (t.ItemID == match) name = Q(p % 2 ? t.VisitName : t.HostName);
        captions << QStringLiteral("%1[%2] %3")
                        .arg(match, 2, 10, QLatin1Char('0'))
                        .arg(p % 2 ? QStringLiteral("客") : QStringLiteral("主"), name);
    }
    setVerticalHeaderLabels(captions);
}

TfraBetEdit::TfraBetEdit(QWidget* parent)
    : TfraOddsGrid(4, {QStringLiteral("主胜"), QStringLiteral("平"), QStringLiteral("客胜")},
                   QStringLiteral("胜负赔率"), parent) {
    setObjectName(QStringLiteral("fraBetEdit"));
    setCornerButtonEnabled(false);
    // An empty fixture list gives placeholder captions until an issue is loaded.
    SetIssue({});
}

void TfraBetEdit::SetIssue(const TArrTeamVs& teams) {
    QStringList captions;
    for (int m = 1; m <= 4; ++m) {
        QString caption = QStringLiteral("%1 主队 VS 客队").arg(m);
        for (const TTeamVs& t : teams)
            if (t.ItemID == m) caption = QStringLiteral("%1 %2 VS %3").arg(m).arg(Q(t.HostName), Q(t.VisitName));
        captions << caption;
    }
    setVerticalHeaderLabels(captions);
}

std::string TfraBetEdit::GetText() const {
    std::string text;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            text += S(Cell(r, c).trimmed()) + "#";
    return text;
}

bool TfraBetEdit::SetText(const std::string& text) {
    // The value before each "#", and a last value that has none (texts
    // written without the final "#" would lose it); cells beyond are emptied.
    const std::vector<std::string> parts = SplitText(text, "#");
    for (int i = 0; i < 12; ++i)
        SetCell(i / 3, i % 3, i < static_cast<int>(parts.size()) ? Q(TrimView(parts[i])) : QString());
    return true;
}

TfraBetScoreEdit::TfraBetScoreEdit(QWidget* parent)
    : TfraOddsGrid(
          8,
          [] {
              QStringList heads;
              for (const char* s : kHomeScores)
                  heads << Q(s);
              return heads;
          }(),
          QStringLiteral("波胆赔率"), parent) {
    setObjectName(QStringLiteral("fraBetScoreEdit"));
    // The away row holds the away wins under the home wins' columns; a draw
    // is the same for both sides: shown, not typed.
    for (int m = 0; m < 4; ++m) {
        for (int c = 0; c < 6; ++c)
            item(2 * m + 1, c)->setToolTip(Q(kAwayScores[c]));
        for (int c = 6; c < 10; ++c) {
            QTableWidgetItem* i = item(2 * m + 1, c);
            i->setText(Q(kSameAsAbove));
            i->setFlags(i->flags() & ~Qt::ItemIsEditable);
            i->setForeground(Qt::gray);
        }
    }
    SetIssue({});
}

void TfraBetScoreEdit::SetIssue(const TArrTeamVs& teams) {
    CaptionPositions(teams);
}

// Each match is written as sixteen "label-value" pairs, the ten home scores and then the six away
// scores, and matches are joined by ";". The locked draw cells are never read.
std::string TfraBetScoreEdit::GetText() const {
    std::string text;
    for (int m = 0; m < 4; ++m) {
        std::string match;
        for (int c = 0; c < 10; ++c)
            match += (c ? "," : "") + std::string(kHomeScores[c]) + "-" + Stored(Cell(2 * m, c));
        for (int c = 0; c < 6; ++c)
            match += "," + std::string(kAwayScores[c]) + "-" + Stored(Cell(2 * m + 1, c));
        text += (m ? ";" : "") + match;
    }
    return text;
}

bool TfraBetScoreEdit::SetText(const std::string& text) {
    if (TrimView(text).empty()) {
        ClearCells();
        return true;
    }
    const std::vector<std::string> matches = SplitText(text, ";");
    // This check runs before ClearCells, so a text with the wrong number of matches leaves the
    // grid unchanged.
    if (matches.size() != 4) {
        WarnBox("对不起，波胆赔率格式不正确，请检查！", this);
        return false;
    }
    ClearCells();
    for (int m = 0; m < 4; ++m)
        for (const std::string& entry : SplitText(matches[static_cast<std::size_t>(m)], ",")) {
            // Entries without a dash are skipped, and unknown labels match no column. Cells whose
            // labels are absent from the text stay blank after the clear.
            const std::size_t dash = entry.find('-');
            if (dash == std::string::npos) continue;
            const std::string_view label = TrimView(std::string_view(entry).substr(0, dash));
            // The value starts after the first dash. For example, "2:1-6.5" puts "6.5" in row 2m,
            // column 2, and "0:2-0" blanks row 2m+1, column 1.
            const QString value = Shown(std::string_view(entry).substr(dash + 1));
            for (int c = 0; c < 10; ++c)
                if (label == kHomeScores[c]) SetCell(2 * m, c, value);
            for (int c = 0; c < 6; ++c)
                if (label == kAwayScores[c]) SetCell(2 * m + 1, c, value);
        }
    return true;
}

TfraBetJqsEdit::TfraBetJqsEdit(QWidget* parent)
    : TfraOddsGrid(8,
                   {QStringLiteral("进0球"), QStringLiteral("进1球"), QStringLiteral("进2球"), QStringLiteral("进3球")},
                   QStringLiteral("球队进球数赔率"), parent) {
    setObjectName(QStringLiteral("fraBetJqsEdit"));
    SetIssue({});
}

void TfraBetJqsEdit::SetIssue(const TArrTeamVs& teams) {
    CaptionPositions(teams);
}

std::string TfraBetJqsEdit::GetText() const {
    std::string text;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            text += std::string(c ? "," : (r ? ";" : "")) + Stored(Cell(r, c));
    return text;
}

bool TfraBetJqsEdit::SetText(const std::string& text) {
    if (TrimView(text).empty()) {
        ClearCells();
        return true;
    }
    const std::vector<std::string> rows = SplitText(text, ";");
    if (rows.size() != 8) {
        WarnBox("对不起，球队进球数赔率格式不正确，请检查！", this);
        return false;
    }
    // No ClearCells is needed because every cell is set. A row with fewer than four values blanks
    // the remaining cells, and extra values are ignored.
    for (int r = 0; r < 8; ++r) {
        const std::vector<std::string> cells = SplitText(rows[static_cast<std::size_t>(r)], ",");
        for (int c = 0; c < 4; ++c)
            SetCell(r, c, c < static_cast<int>(cells.size()) ? Shown(cells[static_cast<std::size_t>(c)]) : QString());
    }
    return true;
}

} // namespace qdg::ui
