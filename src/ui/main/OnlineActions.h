#pragma once

#include <QObject>
#include <functional>
#include <string>

class QWidget;

namespace qdg::ui {

struct TMainEnv;
class TfraChipEntry;
class TfraResultList;

// The online side of the main window: the news line and the update check at
// start, the downloads of the "在线更新" menu, and the purchases of the
// results ("我要代购", "发起合买"). The window keeps the layout and the wiring.
class TOnlineActions : public QObject {
    Q_OBJECT
public:
    // `expandResults` turns the results into single bets (false when
    // cancelled or failed, said why); `warn` shows a warning as the window records it.
    TOnlineActions(QWidget* window, TMainEnv& env, TfraChipEntry* entry, TfraResultList* results,
                   std::function<bool()> expandResults, std::function<void(const std::string&)> warn);

    // What the program does online after it is shown: the news line's text in
    // the background and, when the settings ask for it, the update check.
    void StartOnline();
    void DownloadIssues();
    void OpenMatchUpdate();
    void UpdateMatches();
    void UpdateRules();
    void CheckUpdate();
    // "显示当前期号": the issue list read again, on the issue on sale, which
    // `say` names with its end of sale (or says that there is none).
    void ShowCurrentIssue() { SelectCurrentIssue(true); }
    // "我要代购" and "发起合买" on the results' single bets.
    void BuyOnBehalf() { Purchase(false); }
    void JointPurchase() { Purchase(true); }

private:
    void SelectCurrentIssue(bool say);
    void Purchase(bool joint);

    QWidget* window_;
    TMainEnv& env_;
    TfraChipEntry* entry_;
    TfraResultList* results_;
    std::function<bool()> expandResults_;
    std::function<void(const std::string&)> warn_;
};

} // namespace qdg::ui
