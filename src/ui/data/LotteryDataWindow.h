#pragma once

#include "data/IssueRecords.h"
#include "ui/core/DialogShell.h"

#include <array>
#include <string>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace qdg::ui {

class TfraOddsGrid;
class TfraIssuePage;
class TfraFixturePage;
class TfraOddsPage;
class TfraTipsPage;

// "彩票数据维护": the issues with their draw results and prizes, the four
// fixtures of an issue, its three kinds of odds and its media tips, kept by
// hand, one page widget each (IssuePage, FixturePage, OddsPage, TipsPage).
// Other windows open it as a picker with "确 定".
class TfrmLotteryData : public TfrmDialogShell {
    Q_OBJECT
public:
    enum TPage { kIssuePage = 0, kFixturePage = 1, kOddsPage = 2, kMediaPage = 3 };
    // `pick` shows "确 定", which closes the window with the OK result.
    TfrmLotteryData(TdmLottery& dm, int page, bool pick, QWidget* parent = nullptr);

    // Page 0: the issue list and the editor of one issue.
    void ReloadIssues();
    bool AddIssue();
    bool SaveIssue();
    void DeleteIssue();
    void ClearIssues();
    void ImportRecords(const std::string& fileName);
    void ExportRecords(const std::string& fileName, bool codesOnly);
    void SelectIssueRow(const std::string& issue);
    // The draw result of the current row of the issue list.
    std::string CurrentResult() const;

    // Page 1: the fixtures of the issue in the issue box.
    void LoadFixtures();
    void SaveFixtures();
    void DeleteFixtures();
    void ChooseMatch(int row);

    // Page 2: the odds of the issue in its box, in the editor of the kind showing.
    void ShowOddsKind(TOddsKind kind);
    TOddsKind ShowingKind() const;
    TfraOddsGrid* OddsEditor(TOddsKind kind) const;
    void LoadOdds();
    bool SaveOdds();
    void DeleteOdds();
    bool OddsSaved() const;

    // Page 3: the media tips of the chosen issue.
    void ShowTips(const std::string& issue);
    void AddTip();
    void EditTip();
    void DeleteTips();
    void ClearTips();
    void ExportTips(const std::string& fileName);
    // The tips in the list, trimmed, one per line.
    std::string TipsText() const;

    // Chooses `issue` in the issue boxes of pages 1 to 3 and loads it.
    void ChooseIssue(const std::string& issue);
    QTabWidget* Pages() const { return pageData_; }

private:
    void FillIssueBoxes();

    TdmLottery& dm_;
    TIssueRecords records_;
    QTabWidget* pageData_;
    TfraIssuePage* issues_;
    TfraFixturePage* fixtures_;
    TfraOddsPage* odds_;
    TfraTipsPage* tips_;
};

// The window from the "数据" menu on one of its pages.
void OpenLotteryData(QWidget* parent, int page);
// "历史": the draw result of the issue chosen in the issue list; empty when
// closed without "确 定" or without a database.
std::string PickDrawResult(QWidget* parent);
// The odds text of a kind as its editor holds it for `issue` (the current issue when empty).
std::string PickOdds(QWidget* parent, TOddsKind kind, const std::string& issue = {});
// The media tips of an issue, one per line.
std::string PickMediaTips(QWidget* parent, const std::string& issue = {});
// The odds editor of `issue` on its `kind`; true when odds of that kind were saved.
bool EditIssueOdds(QWidget* parent, const std::string& issue, TOddsKind kind);

} // namespace qdg::ui
