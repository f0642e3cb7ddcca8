#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace qdg {
class TChip;
}

namespace qdg::ui {

class TfraChipMethod;
class TfraLotChipMain;

// The main window's compound entry: the issue box ("彩票期号：" with the end of
// sale), the entry grid `fraChip` and the count label "原式：…". Without a
// database the issue box is empty and the grid keeps its placeholders.
class TfraChipEntry : public QWidget {
    Q_OBJECT
public:
    explicit TfraChipEntry(QWidget* parent = nullptr);

    std::string GetEntryText() const;
    // A compact or comma text; true when it had 8 fields.
    bool SetEntryText(const std::string& text);
    // Refills the issue box (all issues or those on sale, by the settings),
    // selects the issue on sale since yesterday (else the first) and shows it.
    void RefreshIssues();
    // The issue box changed: CurIssue, the teams and the end of sale follow,
    // then `AfterIssueChanged` (the window's figures that depend on the issue).
    void IssueChanged();
    std::function<void()> AfterIssueChanged;
    // Selects `issue` when listed (else nothing is selected) and shows it.
    void SelectIssue(const std::string& issue);
    std::string IssueText() const;
    // Installs the change callback: CurChipText and the count label follow
    // every change and the project counts as modified. Runs it once.
    void InstallCallback();
    // "原式：" and the count information of the entry.
    void ShowChipInfo();

    // The bet menu of the "投注操作" button, in menu order. The entry runs the
    // code actions itself; the window connects the others and disables those
    // it cannot offer yet.
    struct TBetMenu {
        QAction* SaveSettings;  // "保存投注设置"
        QAction* LoadSettings;  // "调出投注设置"
        QAction* SmartCodes;    // "智能选号" (hidden in this game)
        QAction* RandomCodes;   // "随机选号"
        QAction* SelectAll;     // "选择全部号码"
        QAction* ClearAll;      // "清除全部号码"
        QAction* InputCodes;    // "号码录入"
        QAction* RestoreResult; // "投注结果还原"
        QAction* MediaBackFill; // "媒体回填"
        QAction* StatCharts;    // "数据统计图表" (Ctrl+F2)
        QAction* BetAssistant;  // "投注助手" (Ctrl+F1)
    };
    const TBetMenu& BetMenu() const { return menu_; }
    QMenu* PopChip() const { return popChip_; }
    QPushButton* BetMenuButton() const { return btnChipMenu_; }

    TfraLotChipMain* Frame() const { return fraChip_; }
    QComboBox* IssueBox() const { return cbxIssue_; }
    QLabel* IssueTimeLabel() const { return lblIssueTime_; }
    QLabel* InfoLabel() const { return lblChipInfo_; }

signals:
    // After every change of the codes.
    void Changed();

private:
    void ChipChanged();

    QComboBox* cbxIssue_;
    QLabel* lblIssueTime_;
    TfraLotChipMain* fraChip_;
    QLabel* lblChipInfo_;
    QPushButton* btnChipMenu_;
    QMenu* popChip_;
    TBetMenu menu_{};
};

// Copies the entry and the method panel into a bet-generation object and
// returns its CheckSettings (false with its Message set).
bool PanelToChip(TfraChipEntry& entry, const TfraChipMethod& method, TChip& chip);
// Shows a bet-generation object's settings in the entry and the panel.
bool ChipToPanel(TfraChipEntry& entry, TfraChipMethod& method, const TChip& chip);

} // namespace qdg::ui
