#pragma once

#include "ui/entry/ChipFrames.h"

#include <vector>

class QCheckBox;

namespace qdg::ui {

// A row of check boxes read and written as text: "Y" ticked, "n" not, box 1 first.
class TCheckRow {
public:
    void Add(QCheckBox* box) { boxes_.push_back(box); }
    std::string GetChecks() const;
    // Box i follows character i ("Y" ticks); boxes beyond the text keep their state.
    void SetChecks(const std::string& checks);
    void SetAllChecks(bool checked);
    // Every box takes the opposite of box 1's state.
    void ToggleAllChecks();
    QCheckBox* Box(int i) const { return boxes_[static_cast<std::size_t>(i - 1)]; }

private:
    std::vector<QCheckBox*> boxes_;
};

// The check operations of a frame with a row of boxes and a "全" button.
template <class TBase> class TWithChecks : public TBase {
public:
    using TBase::TBase;
    std::string GetChecks() const { return checks_.GetChecks(); }
    void SetChecks(const std::string& checks) { checks_.SetChecks(checks); }
    void SetAllChecks(bool checked) { checks_.SetAllChecks(checked); }
    void ToggleAllChecks() { checks_.ToggleAllChecks(); }
    QCheckBox* CheckBox(int i) const { return checks_.Box(i); }
    QPushButton* AllButton() const { return btnAll_; }

protected:
    // Adds the "全" button and `count` ticked boxes "01".. in `column` of `grid`.
    void AddChecks(QGridLayout* grid, int column, int count);
    TCheckRow checks_;
    QPushButton* btnAll_ = nullptr;
};

// Position check frame: "[号码位选择]", "全" and a box "01".."08" per position, all ticked.
class TfraLotCodeCheck : public TWithChecks<TfraLotTeam> {
    Q_OBJECT
public:
    explicit TfraLotCodeCheck(QWidget* parent = nullptr);
    // The head caption ("[号码位选择]"; dialogs give their own).
    void SetHead(const QString& caption);

private:
    QLabel* head_;
};

// Match header: "[本期对阵]" and "主队 VS 客队" per match (four matches).
// A click on a match brings up the bet assistant on it.
class TfraLotTeamVs : public TfraChipBase {
    Q_OBJECT
public:
    static constexpr int kMatches = 4;
    explicit TfraLotTeamVs(QWidget* parent = nullptr);

    void InitFrame(const std::string& issue) override;
    void ShowTeams(const std::string& issue = {});
    QLabel* TeamLabel(int match) const;
    void TeamClicked(int match);

protected:
    QGridLayout* grid_;
    QLabel* head_;

private:
    std::array<QLabel*, kMatches> matchLabels_{};
    std::array<QLabel*, kMatches> teamLabels_{};
};

// Match check frame: the match header with "全" and a box "01".."04" per match, all ticked.
class TfraLotVsCheck : public TWithChecks<TfraLotTeamVs> {
    Q_OBJECT
public:
    explicit TfraLotVsCheck(QWidget* parent = nullptr);
};

} // namespace qdg::ui
