#pragma once

#include "ui/filters/FilterDialogBase.h"

#include <array>

class QLineEdit;
class QRadioButton;

namespace qdg::ui {

class TCheckGroup;
class TfraLot310Chip;
class TfraLotVsCheck;
class TfraScoreChecks;

// "比分过滤": the scores of one match that remove a bet.
class TfrmFltScore : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltScore(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;

private:
    std::array<QRadioButton*, 4> rdbTeam_{};
    TfraScoreChecks* scores_;
};

// "比分个数过滤" and "冷门比分过滤": how many selected matches end in one of
// the chosen scores (one set for all, or a set per match).
class TfrmFltScoreCount : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltScoreCount(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    std::string AssistantParams() const override;
    // The cold-score dialog: the match whose scores the boxes show.
    void SetCurrentMatch(int match);

protected:
    // A click into a score edit makes its match the current one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool perMatch_;
    TfraLotVsCheck* matches_;
    TfraScoreChecks* scores_;
    TCheckGroup* counts_;
    std::array<QLineEdit*, 4> edtScore_{};
    int current_ = 0;
};

// "310个数过滤": how many selected matches end in the item's outcome.
class TfrmFlt310Count : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFlt310Count(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    std::string AssistantParams() const override;

private:
    void MatchesChanged();
    QComboBox* cbxFZType_;
    TfraLotVsCheck* matches_;
    TCheckGroup* counts_;
};

// "310命中过滤": how many matches hit their chosen outcomes.
class TfrmFlt310Hit : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFlt310Hit(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    // "导入足彩": a line per bet of a lottery file.
    void ImportLines(const std::string& fileName);

private:
    TfraLot310Chip* outcomes_;
    TCheckGroup* counts_;
};

// "进球差过滤": the sum of goal differences over the selected matches.
class TfrmFltDecVal : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltDecVal(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;

private:
    void MatchesChanged();
    TfraLotVsCheck* matches_;
    TCheckGroup* differences_;
};

} // namespace qdg::ui
