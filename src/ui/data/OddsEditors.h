#pragma once

#include "data/Fixtures.h"

#include <QTableWidget>
#include <string>

namespace qdg::ui {

// A grid of odds: cells take digits and one decimal point, nothing else.
// The rows are captioned from the fixtures of an issue; the text is the
// stored odds text of its kind.
class TfraOddsGrid : public QTableWidget {
    Q_OBJECT
public:
    TfraOddsGrid(int rows, const QStringList& heads, const QString& title, QWidget* parent);

    const QString& Title() const { return title_; }
    // Captions the rows from the issue's fixtures.
    virtual void SetIssue(const TArrTeamVs& teams) = 0;
    virtual std::string GetText() const = 0;
    // False (after telling the user, cells unchanged) when the text is not of this kind.
    virtual bool SetText(const std::string& text) = 0;
    void ClearCells();

protected:
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& value);
    // "%02d[主] name" / "%02d[客] name" for the eight position rows.
    void CaptionPositions(const TArrTeamVs& teams);
    // A cell that shows "同上" and takes no input.
    bool IsLocked(int row, int column) const;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString title_;
};

// "胜负赔率": win, draw and loss odds of the four matches ("v#" twelve times).
class TfraBetEdit : public TfraOddsGrid {
    Q_OBJECT
public:
    explicit TfraBetEdit(QWidget* parent = nullptr);
    void SetIssue(const TArrTeamVs& teams) override;
    std::string GetText() const override;
    bool SetText(const std::string& text) override;
};

// "波胆赔率": per match a home row of ten scores and an away row of six
// (its last four cells read "同上").
class TfraBetScoreEdit : public TfraOddsGrid {
    Q_OBJECT
public:
    explicit TfraBetScoreEdit(QWidget* parent = nullptr);
    void SetIssue(const TArrTeamVs& teams) override;
    std::string GetText() const override;
    bool SetText(const std::string& text) override;
};

// "球队进球数赔率": odds of 0, 1, 2 and 3+ goals for each of the eight sides.
class TfraBetJqsEdit : public TfraOddsGrid {
    Q_OBJECT
public:
    explicit TfraBetJqsEdit(QWidget* parent = nullptr);
    void SetIssue(const TArrTeamVs& teams) override;
    std::string GetText() const override;
    bool SetText(const std::string& text) override;
};

} // namespace qdg::ui
