/*
 * Shows the result stream one page at a time. TResultModel reads a single page of records from the
 * stream into chips_ on LoadPage, and serves a record number, the bet text and, while chances are
 * set, a first-prize chance column. TfraResultList builds the table, the paging controls, the
 * counts and the buttons around the model, and maps selected rows back to record numbers through
 * RecordOf. Whoever changes the stream calls Refresh or ShowPage afterwards, since the model holds
 * only the page it last read.
 */
#include "ui/main/ResultList.h"

#include "core/AChipFunc.h"
#include "core/ProgramContext.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/main/NewsLine.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableView>

namespace qdg::ui {

TResultModel::TResultModel(TChipStream& stream, QObject* parent)
    : QAbstractTableModel(parent), stream_(stream), mono_(QStringLiteral("monospace")) {
    // The style hint lets a fixed-width face be chosen even where no font answers to "monospace".
    // The font is used for the bet column.
    mono_.setStyleHint(QFont::TypeWriter);
}

int TResultModel::rowCount(const QModelIndex& parent) const {
    // count_ is the number of records read for the loaded page, not the stream's total. Queries
    // with a valid parent get no rows, as in a flat table.
    return parent.isValid() ? 0 : count_;
}

int TResultModel::columnCount(const QModelIndex& parent) const {
    // The third column exists only while chances are set.
    return parent.isValid() ? 0 : chances_ ? 3 : 2;
}

void TResultModel::SetChances(std::shared_ptr<const TLineChances> chances) {
    // A full reset is used because the column count changes with the chances.
    beginResetModel();
    chances_ = std::move(chances);
    endResetModel();
}

std::string TResultModel::BetText(int row) const {
    // Rows outside the loaded page give empty text, which CurrentBet then reports as no bet.
    if (row < 0 || row >= count_) return {};
    return TAChipFunc::ChipToFsText(chips_[static_cast<std::size_t>(row)]);
}

QVariant TResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_) return {};
    if (role == Qt::DisplayRole) {
        // The record index from RecordOf is shown counted from 1.
        if (index.column() == 0) return QString::number(RecordOf(index.row()) + 1);
        if (index.column() == 2 && chances_) {
            // A compound record's chance is its single bets' chances together.
            const TBinChip& chip = chips_[static_cast<std::size_t>(index.row())];
            double chance = 0;
            // Each single bet's line chance is added up. For example, three single bets at 0.1%,
            // 0.2% and 0.05% show 0.35%.
            ForEachSingleIndex(chip, [&](int line) { chance += chances_->Of(line); });
            return Q(PercentText(chance));
        }
        return Q(BetText(index.row()));
    }
    // The number and chance columns are right-aligned; the bet text keeps the default alignment
    // and the fixed-width font.
    if (role == Qt::TextAlignmentRole && index.column() != 1)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role == Qt::FontRole && index.column() == 1) return mono_;
    return {};
}

QVariant TResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Section 2 is asked for only while the chance column exists.
    return section == 0   ? QStringLiteral(" 注号")
           : section == 1 ? QStringLiteral(" 投注结果")
                          : QStringLiteral("一等奖概率");
}

void TResultModel::LoadPage(int page) {
    beginResetModel();
    // Pages below 1 become 1, and there is no upper limit here; ShowPage clamps to the page count.
    // The first record is computed in 64 bits, so page 3 starts at 2 × kPageSize.
    page_ = page < 1 ? 1 : page;
    first_ = static_cast<std::int64_t>(page_ - 1) * kPageSize;
    std::int64_t got = 0;
    // On the last page, or on a failed read, got may be less than a page. The rows read are kept
    // and the reset ends before the warning, so the view already shows them.
    const TStatus read = stream_.ReadRange(first_, kPageSize, chips_.data(), got);
    count_ = static_cast<int>(got);
    endResetModel();
    SucceededOrWarn(read, kOpenFailed);
}

TfraResultList::TfraResultList(TChipStream& stream, QWidget* parent)
    : QWidget(parent), stream_(stream), model_(new TResultModel(stream, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lstResult_ = new QTableView(this);
    lstResult_->setObjectName(QStringLiteral("lstResult"));
    lstResult_->setModel(model_);
    lstResult_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstResult_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstResult_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstResult_->verticalHeader()->hide();
    // Rows are four pixels taller than the font.
    lstResult_->verticalHeader()->setDefaultSectionSize(lstResult_->fontMetrics().height() + 4);
    lstResult_->horizontalHeader()->setStretchLastSection(true);
    // The number column is wide enough for seven digits.
    lstResult_->setColumnWidth(0, lstResult_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    lstResult_->setContextMenuPolicy(Qt::CustomContextMenu);
    lstResult_->setAlternatingRowColors(true);
    connect(lstResult_, &QTableView::doubleClicked, this, &TfraResultList::EditRequested);
    connect(lstResult_, &QTableView::customContextMenuRequested, this, &TfraResultList::ShowContextMenu);
    layout->addWidget(lstResult_, 1);

    auto* paging = new QHBoxLayout;
    // Tags are read by GoTo: -9 first, -1 previous, 0 the typed page, 1 next, 9 last.
    const auto pageButton = [&](const char* caption, const char* name, int tag) {
        auto* b = new QPushButton(Q(caption), this);
        b->setObjectName(Q(name));
        b->setProperty("tag", tag);
        // Every paging button is as wide as the "跳到" caption plus 16, so all of them have one
        // width.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("跳到")) + 16);
        connect(b, &QPushButton::clicked, this, [this, tag] { GoTo(tag); });
        paging->addWidget(b);
        return b;
    };
    pageButton("|<", "btnFirst", -9);
    pageButton("<", "btnPrior", -1);
    edtCurPage_ = new QLineEdit(QStringLiteral("1"), this);
    edtCurPage_->setObjectName(QStringLiteral("edtCurPage"));
    // Only digits can be typed, but the box may be left empty; GoTo(0) then rejects it because
    // toInt fails.
    edtCurPage_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    edtCurPage_->setFixedWidth(edtCurPage_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 10);
    edtCurPage_->setAlignment(Qt::AlignCenter);
    connect(edtCurPage_, &QLineEdit::returnPressed, this, [this] { GoTo(0); });
    paging->addWidget(edtCurPage_);
    pageButton("跳到", "btnGoto", 0);
    pageButton(">", "btnNext", 1);
    pageButton(">|", "btnLast", 9);
    lblTotalPage_ = new QLabel(QStringLiteral("/ 1 页"), this);
    lblTotalPage_->setObjectName(QStringLiteral("lblTotalPage"));
    paging->addWidget(lblTotalPage_);
    paging->addStretch(1);
    layout->addLayout(paging);

    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("注数："), this));
    lblResultCount_ = new QLabel(QStringLiteral("0"), this);
    lblResultCount_->setObjectName(QStringLiteral("lblResultCount"));
    counts->addWidget(lblResultCount_);
    counts->addStretch(1);
    counts->addWidget(new QLabel(QStringLiteral("投注倍数："), this));
    edtChipMul_ = new QSpinBox(this);
    edtChipMul_->setObjectName(QStringLiteral("edtChipMul"));
    // The bet multiplier ranges from 1 to 99.
    edtChipMul_->setRange(1, 99);
    counts->addWidget(edtChipMul_);
    layout->addLayout(counts);

    auto* buttons = new QHBoxLayout;
    btnBuy_ = new QPushButton(QStringLiteral("我要代购"), this);
    btnBuy_->setObjectName(QStringLiteral("btnBuy"));
    btnHemai_ = new QPushButton(QStringLiteral("发起合买"), this);
    btnHemai_->setObjectName(QStringLiteral("btnHemai"));
    btnSave_ = new QPushButton(QStringLiteral("保存投注"), this);
    btnSave_->setObjectName(QStringLiteral("btnSaveResult"));
    auto* menuButton = new QPushButton(QStringLiteral("结果操作"), this);
    menuButton->setObjectName(QStringLiteral("btnResultMenu"));
    popResult_ = new QMenu(this);
    popResult_->setObjectName(QStringLiteral("popResult"));
    menuButton->setMenu(popResult_);
    // Before the menu opens, receivers learn whether the current row holds a bet, so they can
    // enable the menu's entries to match.
    connect(popResult_, &QMenu::aboutToShow, this, [this] {
        std::string text;
        std::int64_t record = 0;
        emit ContextMenuOpening(CurrentBet(text, record));
    });
    buttons->addWidget(btnBuy_);
    buttons->addWidget(btnHemai_);
    buttons->addWidget(btnSave_);
    buttons->addWidget(menuButton);
    layout->addLayout(buttons);
    news_ = new TfraNewsLine(this);
    news_->SetText(
        QStringLiteral("欢迎使用 %1 %2 —— 选好号码后按 F5 投注，F6 过滤。").arg(Q(kApplicationTitle), Q(kMainCaption)));
    layout->addWidget(news_);
}

int TfraResultList::TotalPages() const {
    const int pages = stream_.PageCount();
    // An empty stream still has one page, so ShowPage always clamps within a range of at least [1,
    // 1].
    return pages < 1 ? 1 : pages;
}

std::string TfraResultList::CountText() const {
    return std::to_string(stream_.ChipTotal());
}

void TfraResultList::Refresh() {
    ShowPage(1);
    lblResultCount_->setText(Q(CountText()));
    lblTotalPage_->setText(QStringLiteral("/ %1 页").arg(TotalPages()));
}

void TfraResultList::ShowPage(int page) {
    // Page 0 becomes 1 and any page past the end becomes the last. TotalPages is at least 1, so
    // the bounds are never reversed.
    page = std::clamp(page, 1, TotalPages());
    model_->LoadPage(page);
    edtCurPage_->setText(QString::number(page));
}

void TfraResultList::GoTo(int tag) {
    // Steps start from the current page: tags 1 and -1 move one page, and ShowPage clamps at
    // either end.
    int page = CurrentPage();
    switch (tag) {
    case -9:
        page = 1;
        break;
    case 9:
        page = TotalPages();
        break;
    case 0: {
        bool ok = false;
        // A typed page out of range is clamped rather than refused. For example, 999 with 12 pages
        // shows page 12.
        page = edtCurPage_->text().trimmed().toInt(&ok);
        if (!ok) {
            WarnBox("对不起，请输入正确的页码！", this);
            return;
        }
        break;
    }
    default:
        page += tag;
    }
    ShowPage(page);
}

bool TfraResultList::SelectedRange(std::int64_t& first, std::int64_t& last) const {
    const QModelIndexList rows = lstResult_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return false;
    // Only the lowest and highest rows matter. Selecting rows 2 and 7 yields the records of rows 2
    // through 7.
    int lo = rows.front().row(), hi = lo;
    for (const QModelIndex& i : rows) {
        lo = std::min(lo, i.row());
        hi = std::max(hi, i.row());
    }
    first = model_->RecordOf(lo);
    last = model_->RecordOf(hi);
    return true;
}

std::string TfraResultList::SelectedBetsText() const {
    QModelIndexList rows = lstResult_->selectionModel()->selectedRows();
    // Rows are taken from the bottom up, so the copied text lists the lowest selected bet first,
    // one bet per line.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
    std::string text;
    for (const QModelIndex& i : rows)
        text += model_->BetText(i.row()) + "\r\n";
    return text;
}

bool TfraResultList::CurrentBet(std::string& text, std::int64_t& record) const {
    const QModelIndex current = lstResult_->currentIndex();
    if (!current.isValid()) return false;
    text = model_->BetText(current.row());
    record = model_->RecordOf(current.row());
    // A bet text of three characters or fewer is not taken as a bet, though record is still set.
    return text.size() > 3;
}

void TfraResultList::SelectLastRow() {
    // This is the last row of the loaded page; AddBet first shows the last page so the new record
    // is there.
    const int last = model_->rowCount() - 1;
    if (last < 0) return;
    lstResult_->selectRow(last);
    lstResult_->scrollTo(model_->index(last, 0));
}

void TfraResultList::ShowContextMenu(const QPoint& pos) {
    const QModelIndex at = lstResult_->indexAt(pos);
    // With no rows loaded, no menu opens.
    if (model_->rowCount() == 0) return; // no bet to act on
    // Right-clicking an unselected row selects it alone, while a click inside the selection keeps
    // it, so Delete acts on every selected row. The current index moves to the clicked row so
    // CurrentBet reads that bet.
    if (at.isValid() && !lstResult_->selectionModel()->isRowSelected(at.row(), QModelIndex()))
        lstResult_->selectRow(at.row());
    if (at.isValid()) lstResult_->setCurrentIndex(at);
    popResult_->popup(lstResult_->viewport()->mapToGlobal(pos));
}

} // namespace qdg::ui
