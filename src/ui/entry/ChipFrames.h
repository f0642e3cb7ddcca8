#pragma once

// The frame family through which bets are entered and edited. Every frame
// holds its codes as compact text (one token per position, "(..)" for a
// group, "#" for an empty position) and does not validate it: callers check
// the text where they use it.
//
//   TfraChipBase      state and the frame operations
//   TfraLotTeam       team header: eight position rows (position, team)
//   TfraLotFsChip     entry grid: four choice slots and the codes per position
//   TfraLotChipMain   the main window's compound entry (entry grid, large)
//   TfraLotCodeChip   code grid: one toggle label per code (CodeGrid.h)
//   TfraLotCodeCheck, TfraLotTeamVs, TfraLotVsCheck   check frames (CheckFrames.h)

#include "data/Fixtures.h"

#include <QFrame>
#include <array>
#include <functional>
#include <random>
#include <string>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qdg::ui {

class TChipLabel;
class TLinkLabel;

inline constexpr int kFramePositions = 8;
inline constexpr int kFrameSlots = 4;

// Base of the program's frames (reusable panels placed into windows).
class TfraBase : public QFrame {
    Q_OBJECT
public:
    explicit TfraBase(QWidget* parent = nullptr);
};

class TfraChipBase : public TfraBase {
    Q_OBJECT
public:
    // Called after every change of the codes (a plain procedure: it gets nothing).
    using TChangeProc = std::function<void()>;

    explicit TfraChipBase(QWidget* parent = nullptr);

    // Positions are 1..8. Operations a frame has no use for do nothing.
    virtual void ClearPosCodes(int) {}
    virtual void SelectPosCodes(int) {}
    virtual void SetPosCodes(int, const std::string&) {}
    // Remembers the issue (for ShowTeams without one) and drops the info label
    // and the change callback.
    virtual void InitFrame(const std::string& issue);
    // Fills positions from a compact or comma text; true only for exactly 8 fields.
    virtual bool SetChipText(const std::string&) { return false; }
    virtual std::string GetChipText() const { return {}; }
    virtual void SetAllPosCodes(const std::string&) {}
    virtual std::string GetInfoText() const { return GetChipText(); }
    virtual void MarkCodes(const std::string&, bool) {}
    virtual void SelectAllCodes() {}
    virtual void ClearAllCodes() {}
    virtual void RandomCodes() {}
    virtual void SmartCodes();
    // Shows the info text on the info label, then runs the callback.
    virtual void DoChange();

    void SetChangeCallback(TChangeProc proc) { onChange_ = std::move(proc); }
    // The label that shows the count information after every change.
    TfraChipBase* SetInfoLabel(QLabel* label) {
        infoLabel_ = label;
        return this;
    }
    const std::string& Issue() const { return issue_; }

protected:
    std::string issue_;
    QLabel* infoLabel_ = nullptr;
    TChangeProc onChange_;
};

// Eight position rows: "01[主]".."08[客]" and the team of each position,
// filled from the issue's fixtures. A click on a team opens its match page.
class TfraLotTeam : public TfraChipBase {
    Q_OBJECT
public:
    explicit TfraLotTeam(QWidget* parent = nullptr);

    void InitFrame(const std::string& issue) override;
    // Fixtures of `issue` (the frame's issue when empty); placeholders for
    // positions without one.
    void ShowTeams(const std::string& issue = {});

    QLabel* MatchLabel(int pos) const { return matchLabels_[static_cast<std::size_t>(pos - 1)]; }
    // Shows a team name in its fixed-width label, elided when too long (the
    // full name then in the tooltip).
    static void SetTeamText(QLabel* label, const QString& name);
    QLabel* TeamLabel(int pos) const;
    // The link number (MatchID) of a team label; 0 when it has none.
    int TeamLink(int pos) const;
    // What a click on team label `pos` does: the match page of links in (100000, 1000000).
    void TeamClicked(int pos);

protected:
    // The team column takes the room the frame has to spare (up to three
    // times its narrowest width), never the room the names would like: the
    // grid stays where it is whatever the names.
    void resizeEvent(QResizeEvent* event) override;
    QGridLayout* grid_;
    // Grid rows: 0 is the head, position p is row p. Columns 0 and 1 are the
    // position and the team; derived frames add theirs from column 2.
    static constexpr int kFirstColumn = 2;
    QLabel* teamHead_;

private:
    std::array<QLabel*, kFramePositions> matchLabels_{};
    std::array<TLinkLabel*, kFramePositions> teamLabels_{};
    int teamBaseWidth_ = 0;
    bool fitting_ = false;
};

// Entry grid: slots "首", "次", "三", "末" per position, cycled by clicks,
// and a read-only edit with the position's codes in choice order. Fresh, it
// reads 00000000. The "数字" button types the whole bet in.
class TfraLotFsChip : public TfraLotTeam {
    Q_OBJECT
public:
    explicit TfraLotFsChip(QWidget* parent = nullptr);

    void ClearPosCodes(int pos) override;
    void SelectPosCodes(int pos) override;
    void SetPosCodes(int pos, const std::string& codes) override;
    bool SetChipText(const std::string& text) override;
    std::string GetChipText() const override;
    void SetAllPosCodes(const std::string& codes) override;
    void SelectAllCodes() override;
    void ClearAllCodes() override;
    void RandomCodes() override;
    // The info label shows the count information of the text.
    void DoChange() override;

    void RandomPosCodes(int pos);
    // The codes of a position as its edit shows them.
    std::string PosCodes(int pos) const;
    // A press on slot `slot` (1..4) of position `pos`.
    virtual void SlotPressed(int pos, int slot, Qt::MouseButton button);
    // The compound input dialog on this frame's text.
    void InputCodes();

    TChipLabel* Slot(int pos, int slot) const {
        return slots_[static_cast<std::size_t>(pos - 1)][static_cast<std::size_t>(slot - 1)];
    }
    QLineEdit* Edit(int pos) const { return edits_[static_cast<std::size_t>(pos - 1)]; }
    QPushButton* InputButton() const { return btnInput_; }

protected:
    std::array<std::array<TChipLabel*, kFrameSlots>, kFramePositions> slots_{};
    std::array<QLineEdit*, kFramePositions> edits_{};
    std::array<QLabel*, kFrameSlots> slotHeads_{};
    QPushButton* btnInput_;
    std::mt19937 random_;
    static constexpr int kEditColumn = kFirstColumn + kFrameSlots;
};

// The main window's compound entry: the entry grid under a "球队" head.
class TfraLotChipMain : public TfraLotFsChip {
    Q_OBJECT
public:
    explicit TfraLotChipMain(QWidget* parent = nullptr);
};

// The fixtures of an issue in ticket order; none without a database.
std::vector<TTeamVs> IssueTeamsOf(const std::string& issue);

// Style sheet shared by the entry frames (slot boxes, highlight, focus).
const QString& ChipFrameStyle();

} // namespace qdg::ui
