/*
 * Implements three editor widgets used by the match dialogs: a grid of sixteen score check boxes,
 * a captioned group of check boxes built from item labels, and a four-by-three grid of checkable
 * outcome buttons. Each widget reads its state back as labels or as a T310HitLine and can be set
 * from the same form, which lets the dialogs compose and restore filter lines. TfraScoreChecks
 * forwards user clicks and its "全选"/"清除" buttons as its Clicked signal; the other two widgets emit
 * no signals of their own.
 */
#include "ui/filters/MatchFrames.h"

#include "ui/core/DialogShell.h"
#include "ui/core/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qdg::ui {

namespace {

// Column order of the outcome grid. kBits in Outcomes and SetOutcomes follow the same order.
constexpr const char* kOutcomes[3] = {"3", "1", "0"};

// Lets "10" and "1-0" compare equal in SetChecked.
std::string WithoutDash(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    return text;
}

} // namespace

// Labels are ordered by column: indices 0-5 are home wins, 6-9 draws and 10-15 home losses. The
// constructor's column bounds depend on this order.
const std::array<const char*, 16>& TfraScoreChecks::Labels() {
    static const std::array<const char*, 16> labels = {"1-0", "2-0", "3-0", "2-1", "3-1", "3-2", "0-0", "1-1",
                                                       "2-2", "3-3", "0-1", "0-2", "0-3", "1-2", "1-3", "2-3"};
    return labels;
}

TfraScoreChecks::TfraScoreChecks(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraScores"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* heads[3] = {"主胜", "平", "主负"};
    // Column col holds indices first[col] to first[col+1]-1 in rows counted from 1 under its
    // heading. The longest column fills rows 1-6, so the button row at 8 stays clear.
    const int first[4] = {0, 6, 10, 16};
    for (int col = 0; col < 3; ++col) {
        grid->addWidget(new QLabel(Q(heads[col]), this), 0, col, Qt::AlignCenter);
        for (int i = first[col]; i < first[col + 1]; ++i) {
            auto* box = new QCheckBox(Q(Labels()[static_cast<std::size_t>(i)]), this);
            box->setObjectName(QStringLiteral("chkScore%1").arg(i + 1));
            grid->addWidget(box, 1 + i - first[col], col);
            boxes_[static_cast<std::size_t>(i)] = box;
            // Only user clicks reach Clicked, because setChecked does not emit clicked.
            connect(box, &QCheckBox::clicked, this, &TfraScoreChecks::Clicked);
        }
    }
    auto* row = new QHBoxLayout;
    QPushButton* all = NamedButton(this, QStringLiteral("全选"), QStringLiteral("btnScoreAll"));
    QPushButton* none = NamedButton(this, QStringLiteral("清除"), QStringLiteral("btnScoreNone"));
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch(1);
    grid->addLayout(row, 8, 0, 1, 3);
    // The lambda copies `on` because structured bindings cannot be captured directly before C++20.
    for (auto [button, on] : {std::pair{all, true}, std::pair{none, false}})
        connect(button, &QPushButton::clicked, this, [this, on = on] {
            for (QCheckBox* box : boxes_)
                box->setChecked(on);
            // Each button emits Clicked once, after all sixteen boxes have changed.
            emit Clicked();
        });
}

std::vector<std::string> TfraScoreChecks::Checked() const {
    std::vector<std::string> labels;
    // Labels come out in box order, not click order.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked()) labels.push_back(Labels()[i]);
    return labels;
}

void TfraScoreChecks::SetChecked(const std::vector<std::string>& labels) {
    // Every box is set: checked when any given label equals its own after removing dashes. Labels
    // not in the grid are ignored.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const std::string own = WithoutDash(Labels()[i]);
        boxes_[i]->setChecked(
            std::any_of(labels.begin(), labels.end(), [&own](const std::string& l) { return WithoutDash(l) == own; }));
    }
}

TCheckGroup::TCheckGroup(QWidget* parent, const QString& name, const QString& caption,
                         const std::vector<std::string>& items, int columns)
    : QWidget(parent) {
    setObjectName(name);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(caption, this);
    auto* grid = new QGridLayout(group);
    // Items fill rows left to right: with five columns, item 7 goes to row 1, column 2.
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* box = new QCheckBox(Q(items[i]), group);
        box->setObjectName(name + QStringLiteral("_%1").arg(i));
        grid->addWidget(box, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        boxes_.push_back(box);
    }
    outer->addWidget(group);
}

std::vector<std::string> TCheckGroup::Checked() const {
    std::vector<std::string> out;
    // Returns the box texts, which callers parse back into numbers.
    for (const QCheckBox* box : boxes_)
        if (box->isChecked()) out.push_back(S(box->text()));
    return out;
}

void TCheckGroup::SetChecked(const std::vector<std::string>& items) {
    for (QCheckBox* box : boxes_)
        box->setChecked(std::find(items.begin(), items.end(), S(box->text())) != items.end());
}

void TCheckGroup::EnableRange(int first, int last) {
    for (int i = 0; i < Count(); ++i) {
        // first and last are inclusive indices. A box outside them is disabled and unchecked; a
        // box inside is enabled and keeps its state.
        const bool on = i >= first && i <= last;
        boxes_[static_cast<std::size_t>(i)]->setEnabled(on);
        if (!on) boxes_[static_cast<std::size_t>(i)]->setChecked(false);
    }
}

TfraLot310Chip::TfraLot310Chip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fra310Chip"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int col = 0; col < 3; ++col) {
        // One "全" button per outcome column, in row 0 above columns 1-3.
        QPushButton* all =
            NamedButton(this, QStringLiteral("全"), QStringLiteral("btnColumn%1").arg(Q(kOutcomes[col])));
        grid->addWidget(all, 0, col + 1);
        connect(all, &QPushButton::clicked, this, [this, col] { ToggleColumn(col); });
    }
    for (int m = 0; m < 4; ++m) {
        grid->addWidget(new QLabel(QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')), this), m + 1, 0);
        for (int col = 0; col < 3; ++col) {
            QPushButton* cell =
                NamedButton(this, Q(kOutcomes[col]), QStringLiteral("btn310_%1_%2").arg(m + 1).arg(col));
            // Cells are checkable buttons, and the style sheet marks the chosen ones.
            cell->setCheckable(true);
            cell->setStyleSheet(QStringLiteral("QPushButton:checked { background: #f0c040; font-weight: bold; }"));
            grid->addWidget(cell, m + 1, col + 1);
            cells_[static_cast<std::size_t>(m)][static_cast<std::size_t>(col)] = cell;
        }
    }
    auto* row = new QHBoxLayout;
    QPushButton* all = NamedButton(this, QStringLiteral("全选"), QStringLiteral("btn310All"));
    QPushButton* none = NamedButton(this, QStringLiteral("清除"), QStringLiteral("btn310None"));
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch(1);
    grid->addLayout(row, 5, 0, 1, 4);
    connect(all, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { SetAll(false); });
}

bool TfraLot310Chip::Chosen(int match, int column) const {
    return Cell(match, column)->isChecked();
}

void TfraLot310Chip::Toggle(int match, int column) {
    Cell(match, column)->setChecked(!Chosen(match, column));
}

void TfraLot310Chip::ToggleColumn(int column) {
    // The whole column takes the inverse of match 1's cell, so a mixed column becomes all chosen
    // or all cleared depending only on that first cell.
    const bool on = !Chosen(0, column);
    for (int m = 0; m < 4; ++m)
        Cell(m, column)->setChecked(on);
}

void TfraLot310Chip::SetAll(bool chosen) {
    for (auto& match : cells_)
        for (QPushButton* cell : match)
            cell->setChecked(chosen);
}

T310HitLine TfraLot310Chip::Outcomes() const {
    // Columns 3, 1 and 0 map to the home, draw and away bits.
    static constexpr std::uint8_t kBits[3] = {T310HitLine::kHome, T310HitLine::kDraw, T310HitLine::kAway};
    T310HitLine v;
    for (int m = 0; m < 4; ++m)
        for (int col = 0; col < 3; ++col)
            if (Chosen(m, col)) v.Outcomes[static_cast<std::size_t>(m)] |= kBits[col];
    return v;
}

void TfraLot310Chip::SetOutcomes(const T310HitLine& value) {
    static constexpr std::uint8_t kBits[3] = {T310HitLine::kHome, T310HitLine::kDraw, T310HitLine::kAway};
    // Every cell is set from its bit, so cells whose bits are clear are unchecked.
    for (int m = 0; m < 4; ++m)
        for (int col = 0; col < 3; ++col)
            Cell(m, col)->setChecked((value.Outcomes[static_cast<std::size_t>(m)] & kBits[col]) != 0);
}

std::string TfraLot310Chip::Compound() const {
    return T310HitGrammar::FormatOutcomes(Outcomes());
}

void TfraLot310Chip::SetCompound(const std::string& text) {
    T310HitLine v;
    // Parses into a fresh value and applies it only when the parse result is empty.
    if (T310HitGrammar::ParseOutcomes(text, v).empty()) SetOutcomes(v);
}

} // namespace qdg::ui
