/*
 * Provides the small editor frames the filter dialogs compose, each converting between its
 * controls and a short text: per-position pattern rows of eight boxes, a four-code picker, a
 * wrapper around the compound code grid, a keep/delete choice that becomes a line prefix, and a
 * pair of bound boxes. Alongside them are import helpers: reading a bet file into bet texts,
 * deciding whether to clear existing lines first, and listing past draw results.
 */
#include "ui/filters/FilterFrames.h"

#include "bets/BlockFile.h"
#include "bets/ChipStream.h"
#include "config/SettingsKeys.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/ProgramContext.h"
#include "data/LotIssue.h"
#include "ui/core/DialogShell.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/RangeBoxes.h"
#include "ui/core/UiServices.h"
#include "ui/entry/CodeGrid.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// A row of eight boxes under the position numbers "01".."08".
std::array<QComboBox*, 8> PositionBoxes(QWidget* owner, QGridLayout* grid, const char* prefix) {
    // Labels go in grid row 0 as two-digit numbers and boxes in row 1, one column per position;
    // box names are the prefix plus 1 to 8, e.g. "cbxCode3".
    std::array<QComboBox*, 8> boxes{};
    for (int p = 0; p < 8; ++p) {
        grid->addWidget(new QLabel(QStringLiteral("%1").arg(p + 1, 2, 10, QLatin1Char('0')), owner), 0, p,
                        Qt::AlignCenter);
        boxes[static_cast<std::size_t>(p)] = new QComboBox(owner);
        boxes[static_cast<std::size_t>(p)]->setObjectName(Q(prefix) + QString::number(p + 1));
        grid->addWidget(boxes[static_cast<std::size_t>(p)], 1, p);
    }
    return boxes;
}

} // namespace

// Each position box offers "*" and the codes 0 to 3; "*" is index 0, which SetPattern falls back
// to.
TfraLotDsChip::TfraLotDsChip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraDsChip"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList items = {QStringLiteral("*"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("3")};
    boxes_ = PositionBoxes(this, grid, "cbxCode");
    for (QComboBox* box : boxes_)
        box->addItems(items);
    auto* all = new QComboBox(this);
    all->setObjectName(QStringLiteral("cbxCodeAll"));
    all->addItems(items);
    all->setToolTip(QStringLiteral("全部场次设为同一号码"));
    QPushButton* any = NamedButton(this, QStringLiteral("全 *"), QStringLiteral("btnAllAny"));
    grid->addWidget(new QLabel(QStringLiteral("全部"), this), 0, 8, Qt::AlignCenter);
    grid->addWidget(all, 1, 8);
    grid->addWidget(any, 1, 9);
    // The "全部" choice copies its index to all eight boxes; activated fires only on a user's
    // choice, not on setCurrentIndex.
    connect(all, &QComboBox::activated, this, [this](int index) {
        for (QComboBox* box : boxes_)
            box->setCurrentIndex(index);
    });
    connect(any, &QPushButton::clicked, this, [this] { SetPattern("********"); });
}

// Each box gives one character because every item is a single character, e.g. "*1**3***".
std::string TfraLotDsChip::Pattern() const {
    std::string text;
    for (const QComboBox* box : boxes_)
        text += S(box->currentText());
    return text;
}

void TfraLotDsChip::SetPattern(const std::string& pattern) {
    for (std::size_t p = 0; p < boxes_.size(); ++p) {
        // A short pattern, or a character not among the items, selects "*": "12" sets positions 1
        // and 2 and sets the other six to "*".
        const int index = p < pattern.size() ? boxes_[p]->findText(QString(QLatin1Char(pattern[p]))) : 0;
        boxes_[p]->setCurrentIndex(index < 0 ? 0 : index);
    }
}

TfraChipEigen::TfraChipEigen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraChipEigen"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    boxes_ = PositionBoxes(this, grid, "cbxChip");
    SetFeature(0);
}

// Feature 0 offers big/small and any other value odd/even; clearing and refilling puts every box
// back on "任意".
void TfraChipEigen::SetFeature(int feature) {
    const QStringList items =
        feature == 0 ? QStringList{QStringLiteral("任意"), QStringLiteral("大号(2,3)"), QStringLiteral("小号(0,1)")}
                     : QStringList{QStringLiteral("任意"), QStringLiteral("奇号(1,3)"), QStringLiteral("偶号(0,2)")};
    for (QComboBox* box : boxes_) {
        box->clear();
        box->addItems(items);
    }
}

std::string TfraChipEigen::Pattern() const {
    std::string text;
    for (const QComboBox* box : boxes_)
        text += "*10"[std::max(box->currentIndex(), 0)];
    return text;
}

// The inverse of Pattern: '1' and '0' select their options, and any other or missing character
// selects "任意".
void TfraChipEigen::SetPattern(const std::string& pattern) {
    for (std::size_t p = 0; p < boxes_.size(); ++p) {
        const char c = p < pattern.size() ? pattern[p] : '*';
        boxes_[p]->setCurrentIndex(c == '1' ? 1 : c == '0' ? 2 : 0);
    }
}

TfraOneChip::TfraOneChip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraOneChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < 4; ++c) {
        boxes_[static_cast<std::size_t>(c)] = new QCheckBox(QString::number(c), this);
        boxes_[static_cast<std::size_t>(c)]->setObjectName(QStringLiteral("chkCode%1").arg(c));
        row->addWidget(boxes_[static_cast<std::size_t>(c)]);
        // Every toggle refreshes the label, including toggles caused by SetCodes.
        connect(boxes_[static_cast<std::size_t>(c)], &QCheckBox::toggled, this, &TfraOneChip::Show);
    }
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("lblCodes"));
    row->addWidget(label_);
    row->addStretch(1);
    Show();
}

// Codes come out ascending, whatever order they were ticked in: ticking 2 and then 0 gives "02".
std::string TfraOneChip::Codes() const {
    std::string codes;
    for (int c = 0; c < 4; ++c)
        if (boxes_[static_cast<std::size_t>(c)]->isChecked()) codes += static_cast<char>('0' + c);
    return codes;
}

// Each of 0 to 3 is ticked exactly when it appears in codes; other characters are ignored and
// repeats count once.
void TfraOneChip::SetCodes(const std::string& codes) {
    for (int c = 0; c < 4; ++c)
        boxes_[static_cast<std::size_t>(c)]->setChecked(codes.find(static_cast<char>('0' + c)) != std::string::npos);
}

void TfraOneChip::Show() {
    const std::string codes = Codes();
    label_->setText(QStringLiteral("所选号码：") + Q(codes.empty() ? "#" : codes));
}

TfraCompound::TfraCompound(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraCompound"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new TfraLotCodeChip(this);
    grid_->setObjectName(QStringLiteral("fraChip"));
    // The grid is set up for the current issue when the frame is built.
    grid_->InitFrame(CurrentIssue());
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* all = NamedButton(this, QStringLiteral("号码全选"), QStringLiteral("btnSelectAllCodes"));
    QPushButton* none = NamedButton(this, QStringLiteral("号码全清"), QStringLiteral("btnClearAllCodes"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] { grid_->SelectAllCodes(); });
    connect(none, &QPushButton::clicked, this, [this] { grid_->ClearAllCodes(); });
}

std::string TfraCompound::Text() const {
    return grid_->GetChipText();
}

void TfraCompound::SetText(const std::string& text) {
    grid_->SetChipText(text);
}

// Complete only when each of the eight positions has at least one code chosen.
bool TfraCompound::Complete() const {
    for (int p = 1; p <= 8; ++p)
        if (grid_->PosCodes(p).empty()) return false;
    return true;
}

TKeepDelete::TKeepDelete(QWidget* parent, const QString& what) : QWidget(parent) {
    setObjectName(QStringLiteral("fraKeepDelete"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    keep_ = new QRadioButton(QStringLiteral("保留"), this);
    keep_->setObjectName(QStringLiteral("rdbKeep"));
    delete_ = new QRadioButton(QStringLiteral("滤除"), this);
    delete_->setObjectName(QStringLiteral("rdbDelete"));
    // Keep is the default, so a fresh frame shows keep until a "D|" prefix or the user changes it.
    keep_->setChecked(true);
    row->addWidget(keep_);
    row->addWidget(delete_);
    row->addWidget(new QLabel(what, this));
    row->addStretch(1);
}

std::string TKeepDelete::Prefix() const {
    // A hidden choice adds no prefix, so dialogs that do not show it write bare lines.
    if (isHidden()) return {};
    return Deletes() ? "D|" : "K|";
}

bool TKeepDelete::Deletes() const {
    return delete_->isChecked();
}

void TKeepDelete::SetDeletes(bool deletes) {
    (deletes ? delete_ : keep_)->setChecked(true);
}

void TKeepDelete::ShowPrefix(std::string& line) {
    // Only a second character of '|' marks a prefix. Then 'D' or 'd' selects delete, any other
    // first character selects keep, and both characters are removed, so "D|1~3" becomes "1~3".
    // Without a prefix, the line and the buttons stay unchanged.
    if (line.size() < 2 || line[1] != '|') return;
    (line[0] == 'D' || line[0] == 'd' ? delete_ : keep_)->setChecked(true);
    line.erase(0, 2);
}

TBoundRow::TBoundRow(QWidget* parent, const QString& caption, int lowest, int highest) : QWidget(parent) {
    setObjectName(QStringLiteral("fraBounds"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    min_ = new QComboBox(this);
    min_->setObjectName(QStringLiteral("cbxMin"));
    max_ = new QComboBox(this);
    max_->setObjectName(QStringLiteral("cbxMax"));
    caption_ = new QLabel(caption, this);
    caption_->setObjectName(QStringLiteral("lblBounds"));
    row->addWidget(min_);
    row->addWidget(caption_);
    row->addWidget(max_);
    row->addStretch(1);
    Fill(lowest, highest, lowest, highest);
}

// Both boxes get every integer from lowest to highest inclusive, e.g. 0 and 3 give four items; a
// highest below lowest leaves them empty.
void TBoundRow::Fill(int lowest, int highest, int low, int high) {
    for (QComboBox* box : {min_, max_}) {
        box->clear();
        for (int v = lowest; v <= highest; ++v)
            box->addItem(QString::number(v));
    }
    Select(low, high);
}

void TBoundRow::Select(int low, int high) {
    ShowBounds(min_, max_, {low, high});
}

// toInt reads an empty or non-numeric text as 0.
int TBoundRow::Low() const {
    return min_->currentText().toInt();
}

int TBoundRow::High() const {
    return max_->currentText().toInt();
}

std::string TBoundRow::Range() const {
    return S(min_->currentText()) + "~" + S(max_->currentText());
}

void TBoundRow::ShowProposal(const TStatRange& range) {
    // A range without whole bounds leaves the boxes as they were.
    if (const std::optional<grammar::TBounds> whole = range.Whole()) ShowValue(*whole);
}

// The file is read into an in-memory stream and every bet is turned into text. A failure to open
// or read warns through SucceededOrWarn and returns no bets; a file with no bets also warns, with
// the same message, and returns an empty list.
std::vector<std::string> ReadBetFile(QWidget* owner, const std::string& fileName) {
    TChipStream stream(TBlockFile::InMemory());
    std::vector<std::string> bets;
    TArrBinChipF chips;
    TStatus st = stream.LoadFromFile(fileName);
    if (st) st = stream.ReadAll(chips);
    if (!SucceededOrWarn(st, kOpenFailed, owner)) return bets;
    if (chips.empty()) WarnBox(kOpenFailed, owner); // a file of no bets is no use here
    for (const TBinChip& chip : chips)
        bets.push_back(TAChipFunc::ChipToFsText(chip));
    return bets;
}

bool ClearBeforeImport(QWidget* owner, int count) {
    // Nothing to clear when count is zero, so no question is asked.
    if (count == 0) return false;
    // Setting 1 always clears and 2 never does; any other value asks, with No as the default
    // answer.
    const int clear = ReadSettingInt(keys::ClearFlt4Load);
    return clear == 1 || (clear != 2 && AskBox("导入文件前需要先清空原有数据吗？", QMessageBox::Yes | QMessageBox::No,
                                               QMessageBox::No, owner) == QMessageBox::Yes);
}

std::vector<std::string> PastDrawResults() {
    std::vector<std::string> results;
    // No open database gives an empty list; blank lines of the history text are dropped below.
    if (!Bench().Db()) return results;
    for (const std::string& r : SplitLines(TLotIssue(*Bench().Db()).GetHisResults({})))
        if (!r.empty()) results.push_back(r);
    return results;
}

} // namespace qdg::ui
