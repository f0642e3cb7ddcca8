/*
 * Builds the code-entry frames. TfraChipBase keeps the issue, an optional info label and a change
 * callback, and DoChange pushes the info text and then calls the callback. TfraLotTeam lays out
 * kFramePositions rows of position captions and team links, two positions per match (odd host,
 * even visitor), filled from the issue's fixtures. TfraLotFsChip adds kFrameSlots clickable slot
 * labels and a read-only edit per position, and converts the grid to and from compound text.
 * TfraLotChipMain is that grid with the team head shown and a larger font.
 */
#include "ui/entry/ChipFrames.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"
#include "data/Fixtures.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/ChipLabel.h"
#include "ui/entry/InputDialog.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace qdg::ui {
namespace {

// Odd positions are the host, even ones the visitor: 3 gives "03[主]" and 4 gives "04[客]".
QString PositionCaption(int pos) {
    return QStringLiteral("%1[%2]")
        .arg(pos, 2, 10, QLatin1Char('0'))
        .arg(pos % 2 ? QStringLiteral("主") : QStringLiteral("客"));
}

QString TeamPlaceholder(int pos) {
    return pos % 2 ? QStringLiteral("主队") : QStringLiteral("客队");
}

// The fields of a compound text in comma form.
std::vector<std::string> Fields(const std::string& text) {
    // The text is put into comma form first, so compact and comma texts split into the same
    // fields.
    return SplitText(TAChipFunc::FsToCommaText(text), ",");
}

} // namespace

const QString& ChipFrameStyle() {
    // Built once on first use. The rules key on the "chipSlot", "selected" and "frameHead" dynamic
    // properties that the labels set.
    static const QString style =
        QStringLiteral("QLabel[chipSlot=\"true\"] { border: 1px solid palette(mid); background: palette(base);"
                       " min-width: 22px; min-height: 20px; font-weight: bold; }"
                       "QLabel[chipSlot=\"true\"][selected=\"true\"] { background: palette(highlight);"
                       " color: palette(highlighted-text); }"
                       "QLabel[chipSlot=\"true\"]:disabled { background: palette(window); color: palette(mid); }"
                       "QLabel[chipSlot=\"true\"]:focus { border: 2px solid palette(highlight); }"
                       "QLabel[frameHead=\"true\"] { color: palette(dark); }");
    return style;
}

std::vector<TTeamVs> IssueTeamsOf(const std::string& issue) {
    // Without a database the list is empty, and callers fall back to the placeholders.
    if (!Bench().Db()) return {};
    return TLotFixtures(*Bench().Db()).GetIssueTeams(issue);
}

TfraBase::TfraBase(QWidget* parent) : QFrame(parent) {}

TfraChipBase::TfraChipBase(QWidget* parent) : TfraBase(parent) {}

// Drops the info label and callback, so any set before this call must be set again afterwards.
void TfraChipBase::InitFrame(const std::string& issue) {
    issue_ = issue;
    infoLabel_ = nullptr;
    onChange_ = nullptr;
}

// Undoes one override-cursor level and reports a change without altering any code.
void TfraChipBase::SmartCodes() {
    QApplication::restoreOverrideCursor();
    DoChange();
}

void TfraChipBase::DoChange() {
    // The base uses GetInfoText; TfraLotFsChip overrides DoChange to show the count of its
    // compound text instead.
    if (infoLabel_) infoLabel_->setText(Q(GetInfoText()));
    if (onChange_) onChange_();
}

// ---- team header ----

TfraLotTeam::TfraLotTeam(QWidget* parent) : TfraChipBase(parent), grid_(new QGridLayout(this)) {
    // The shared stylesheet applies to every slot and head label inside this frame.
    setStyleSheet(ChipFrameStyle());
    grid_->setContentsMargins(4, 4, 4, 4);
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(3);
    teamHead_ = new QLabel(QStringLiteral("球队"), this);
    teamHead_->setObjectName(QStringLiteral("lblTeamHead"));
    teamHead_->setProperty("frameHead", true);
    teamHead_->hide(); // only the main entry shows it
    grid_->addWidget(teamHead_, 0, 1);
    for (int p = 1; p <= kFramePositions; ++p) {
        auto* match = new QLabel(PositionCaption(p), this);
        match->setObjectName(QStringLiteral("lblMatch%1").arg(p));
        auto* team = new TLinkLabel(TeamPlaceholder(p), this);
        team->setObjectName(QStringLiteral("lblTeam%1").arg(p));
        // A fixed width: the grid and the issue box stay where they are
        // whatever the names; a longer name is elided (full name as tooltip).
        teamBaseWidth_ = team->fontMetrics().horizontalAdvance(QStringLiteral("曼彻斯特联"));
        team->setFixedWidth(teamBaseWidth_);
        connect(team, &TLinkLabel::Clicked, this, [this, p] { TeamClicked(p); });
        grid_->addWidget(match, p, 0);
        grid_->addWidget(team, p, 1);
        matchLabels_[static_cast<std::size_t>(p - 1)] = match;
        teamLabels_[static_cast<std::size_t>(p - 1)] = team;
    }
}

void TfraLotTeam::SetTeamText(QLabel* label, const QString& name) {
    // The full name is kept in "fullName" so a later resize can re-elide from it rather than from
    // already cut text; the tooltip is set only when the name was shortened.
    label->setProperty("fullName", name);
    const QString shown = label->fontMetrics().elidedText(name, Qt::ElideRight, label->width());
    label->setText(shown);
    label->setToolTip(shown == name ? QString() : name);
}

void TfraLotTeam::resizeEvent(QResizeEvent* event) {
    TfraChipBase::resizeEvent(event);
    // setFixedWidth re-lays the grid and can resize the frame again, and fitting_ stops that from
    // re-entering.
    if (fitting_ || teamBaseWidth_ <= 0) return;
    fitting_ = true;
    const int current = teamLabels_[0]->width();
    // Spare room is the frame width minus the grid's natural width, and the labels take all of it,
    // bounded to 1–3 times the base width. Example: base 80 px, current 80, spare 50 gives 130;
    // current 130 and spare -70 gives 60, raised to 80.
    const int spare = width() - grid_->sizeHint().width();
    const int wanted = std::clamp(current + spare, teamBaseWidth_, teamBaseWidth_ * 3);
    if (wanted != current) {
        for (TLinkLabel* team : teamLabels_) {
            team->setFixedWidth(wanted);
            const QString full = team->property("fullName").toString();
            // Labels never filled through SetTeamText have no "fullName", so their current text is
            // used.
            SetTeamText(team, full.isEmpty() ? team->text() : full);
        }
    }
    fitting_ = false;
}

QLabel* TfraLotTeam::TeamLabel(int pos) const {
    return teamLabels_[static_cast<std::size_t>(pos - 1)];
}

int TfraLotTeam::TeamLink(int pos) const {
    // 0 until ShowTeams assigns a match.
    return TeamLabel(pos)->property("link").toInt();
}

void TfraLotTeam::InitFrame(const std::string& issue) {
    TfraChipBase::InitFrame(issue);
    if (!issue.empty()) ShowTeams(issue);
}

void TfraLotTeam::ShowTeams(const std::string& issue) {
    const std::string shown = issue.empty() ? issue_ : issue;
    if (shown.empty()) return;
    const TArrTeamVs teams = IssueTeamsOf(shown);
    for (int p = 1; p <= kFramePositions; ++p) {
        // Positions pair up per match: p 1 and 2 give match 0, p 7 and 8 give match 3. The k < 4
        // test also caps the display at four matches.
        const std::size_t k = static_cast<std::size_t>((p - 1) / 2);
        QLabel* match = MatchLabel(p);
        QLabel* team = TeamLabel(p);
        if (k < teams.size() && k < 4) {
            const TTeamVs& vs = teams[k];
            const bool home = p % 2 == 1;
            // The match caption and the team link both carry the match ID, and the team label's
            // tag holds the host or visiting team field.
            match->setProperty("tag", vs.MatchID);
            SetTeamText(team, Q(home ? vs.HostName : vs.VisitName));
            team->setProperty("tag", home ? vs.HostTeam : vs.VisitTeam);
            team->setProperty("link", vs.MatchID);
        } else {
            match->setProperty("tag", 0);
            SetTeamText(team, TeamPlaceholder(p));
            team->setProperty("tag", 0);
            team->setProperty("link", 0);
        }
    }
}

void TfraLotTeam::TeamClicked(int pos) {
    const int link = TeamLink(pos);
    // Links outside 100001..999999, including the placeholder 0, open nothing. Nothing opens
    // either without a context or a data address.
    if (link <= 100000 || link >= 1000000) return;
    const TProgramContext* ctx = Bench().Context();
    if (!ctx || ctx->DataUrl.empty()) return;
    OpenDocument(ctx->DataUrl + "getFixtureDesk.asp?playid=" + std::to_string(link));
}

// ---- entry grid ----

TfraLotFsChip::TfraLotFsChip(QWidget* parent) : TfraLotTeam(parent), random_(std::random_device{}()) {
    static const char* const heads[kFrameSlots] = {"首", "次", "三", "末"};
    for (int s = 1; s <= kFrameSlots; ++s) {
        auto* head = new QLabel(Q(heads[s - 1]), this);
        head->setAlignment(Qt::AlignCenter);
        head->setProperty("frameHead", true);
        // The slot heads fill row 0 from kFirstColumn, and the "数字" button goes at the edit column
        // after them.
        grid_->addWidget(head, 0, kFirstColumn + s - 1);
        slotHeads_[static_cast<std::size_t>(s - 1)] = head;
    }
    btnInput_ = new QPushButton(QStringLiteral("数字"), this);
    btnInput_->setObjectName(QStringLiteral("btnInput"));
    btnInput_->setToolTip(QStringLiteral("输入投注"));
    connect(btnInput_, &QPushButton::clicked, this, &TfraLotFsChip::InputCodes);
    grid_->addWidget(btnInput_, 0, kEditColumn);
    for (int p = 1; p <= kFramePositions; ++p) {
        for (int s = 1; s <= kFrameSlots; ++s) {
            // Only slot 1 starts with "0", so a fresh grid reads "0" at every position.
            auto* label = new TChipLabel(s == 1 ? QStringLiteral("0") : QString(), this);
            label->setObjectName(QStringLiteral("lblChip%1%2").arg(p).arg(s));
            label->setProperty("tag", p);
            connect(label, &TChipLabel::Pressed, this,
                    [this, p, s](Qt::MouseButton button) { SlotPressed(p, s, button); });
            grid_->addWidget(label, p, kFirstColumn + s - 1);
            slots_[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(s - 1)] = label;
        }
        // The edit mirrors the position's codes for display. It is read-only and unfocusable, so
        // only this class changes it.
        auto* edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(QStringLiteral("edtChip%1").arg(p));
        edit->setReadOnly(true);
        edit->setMaxLength(kFrameSlots);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        grid_->addWidget(edit, p, kEditColumn);
        edits_[static_cast<std::size_t>(p - 1)] = edit;
    }
    grid_->setColumnStretch(kEditColumn + 1, 1);
}

std::string TfraLotFsChip::PosCodes(int pos) const {
    // The codes are read from the edit, not from the slots.
    return S(Edit(pos)->text());
}

void TfraLotFsChip::ClearPosCodes(int pos) {
    // Slot 1 is kept, so a cleared position falls back to its first code.
    for (int s = 2; s <= kFrameSlots; ++s)
        Slot(pos, s)->clear();
    Edit(pos)->setText(Slot(pos, 1)->text());
}

void TfraLotFsChip::SelectPosCodes(int pos) {
    // Missing codes 0..3 are appended in order, keeping the existing ones first: "2" becomes
    // "2013".
    std::string codes = PosCodes(pos);
    for (char c : std::string("0123"))
        if (codes.find(c) == std::string::npos) codes += c;
    SetPosCodes(pos, codes);
}

void TfraLotFsChip::SetPosCodes(int pos, const std::string& codes) {
    for (int s = 1; s <= kFrameSlots; ++s) {
        const auto i = static_cast<std::size_t>(s - 1);
        // One character per slot; slots past the end of `codes` are cleared.
        Slot(pos, s)->setText(i < codes.size() ? Q(codes.substr(i, 1)) : QString());
    }
    Edit(pos)->setText(Q(codes));
}

bool TfraLotFsChip::SetChipText(const std::string& text) {
    // An empty or "#" text is rejected without touching the grid. A text with fewer fields fills
    // only the leading positions, still reports a change, and returns false; only exactly
    // kFramePositions fields return true.
    if (Trim(text).empty() || text == "#") return false;
    const std::vector<std::string> fields = Fields(text);
    for (std::size_t i = 0; i < fields.size() && i < kFramePositions; ++i)
        SetPosCodes(static_cast<int>(i) + 1, Trim(fields[i]));
    DoChange();
    return fields.size() == kFramePositions;
}

std::string TfraLotFsChip::GetChipText() const {
    std::string text;
    for (int p = 1; p <= kFramePositions; ++p) {
        // Example: positions "1", "02" and empty give "1(02)#".
        const std::string codes = Trim(PosCodes(p));
        if (codes.empty())
            text += '#';
        else if (codes.size() > 1)
            text += "(" + codes + ")";
        else
            text += codes;
    }
    return text;
}

void TfraLotFsChip::SetAllPosCodes(const std::string& codes) {
    for (int p = 1; p <= kFramePositions; ++p)
        SetPosCodes(p, codes);
}

void TfraLotFsChip::SelectAllCodes() {
    for (int p = 1; p <= kFramePositions; ++p)
        SelectPosCodes(p);
    DoChange();
}

void TfraLotFsChip::ClearAllCodes() {
    for (int p = 1; p <= kFramePositions; ++p)
        ClearPosCodes(p);
    DoChange();
}

void TfraLotFsChip::RandomCodes() {
    for (int p = 1; p <= kFramePositions; ++p)
        RandomPosCodes(p);
    DoChange();
}

void TfraLotFsChip::DoChange() {
    // Same as the base, except the count comes from the compound text of the grid.
    if (infoLabel_) infoLabel_->setText(Q(TAChipFunc::TextChipInfo(GetChipText())));
    if (onChange_) onChange_();
}

void TfraLotFsChip::RandomPosCodes(int pos) {
    // The first code is always one of 0..3. Each of three more draws adds a code when it is below
    // 4 and not already present, so the result has 1–4 codes. Example: first draw 2, then 4, 0, 2
    // gives "20".
    std::uniform_int_distribution<int> code(0, 3), draw(0, 4);
    std::string codes(1, static_cast<char>('0' + code(random_)));
    for (int i = 0; i < 3; ++i) {
        const int d = draw(random_);
        const char c = static_cast<char>('0' + d);
        if (d < 4 && codes.find(c) == std::string::npos) codes += c;
    }
    SetPosCodes(pos, codes);
}

void TfraLotFsChip::SlotPressed(int pos, int slot, Qt::MouseButton button) {
    // Later slots clear first, so any press cuts the position off after this slot.
    for (int s = slot + 1; s <= kFrameSlots; ++s)
        Slot(pos, s)->clear();
    TChipLabel* label = Slot(pos, slot);
    // A right press on slot 3 or 4 empties it; on slots 1 and 2 it cycles like a left press.
    if (button == Qt::RightButton && slot >= 3) {
        label->clear();
    } else {
        // The candidates are the codes not used in earlier slots, plus a space that stands for an
        // empty slot.
        std::string candidates = "0123 ";
        for (int t = 1; t < slot; ++t) {
            const std::string earlier = S(Slot(pos, t)->text());
            // This return leaves the later slots cleared but the edit and info unchanged, and no
            // change is reported.
            if (Trim(earlier).empty()) return; // a gap before this slot: nothing to cycle
            const std::size_t at = candidates.find(earlier[0]);
            if (at != std::string::npos) candidates.erase(at, 1);
        }
        const std::string current = S(label->text());
        if (slot == 1) {
            // A slot 1 without a code (after "#" or "*" was set) starts over at 0.
            const bool isCode = current.size() == 1 && current[0] >= '0' && current[0] <= '3';
            // Slot 1 cycles 0→1→2→3→0.
            label->setText(isCode ? Q(std::string(1, static_cast<char>('0' + (current[0] - '0' + 1) % 4)))
                                  : QStringLiteral("0"));
        } else {
            // Later slots step to the candidate after the current code. A code missing from the
            // list makes find return npos, and npos + 1 wraps to 0, so the first candidate is
            // chosen. Example: with slot 1 at "1" the candidates are "023 ", and slot 2 steps
            // empty→0→2→3→empty.
            const std::size_t place = current.empty() ? 0 : candidates.find(current[0]) + 1;
            const char next = place < candidates.size() ? candidates[place] : candidates[0];
            label->setText(next == ' ' ? QString() : Q(std::string(1, next)));
        }
    }
    std::string codes;
    for (int s = 1; s <= slot; ++s)
        codes += S(Slot(pos, s)->text());
    // Only slots up to the pressed one count, and those after it were just cleared.
    Edit(pos)->setText(Q(Trim(codes)));
    DoChange();
}

void TfraLotFsChip::InputCodes() {
    // The input dialog writes its result back into this frame.
    EnterCompoundText(this, *this);
}

TfraLotChipMain::TfraLotChipMain(QWidget* parent) : TfraLotFsChip(parent) {
    // Only this frame shows the team head, and its font is 1.1 times the inherited size.
    teamHead_->show();
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.1);
    setFont(f);
}

} // namespace qdg::ui
