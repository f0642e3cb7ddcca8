#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>
#include <string>

class QAction;
class QWidget;

namespace qdg {
class TdmLottery;
}

namespace qdg::ui {

// The statistics and desktop tools of the main window: the history
// statistics and bet assistant windows, the recount of the data, the media
// statistics and template editors, and the desktop's text editor and
// calculator. The window keeps the layout and the wiring.
class TToolActions : public QObject {
    Q_OBJECT
public:
    // Shows a message as the window records it (`warning` or information).
    using TSay = std::function<void(const std::string& text, bool warning)>;
    TToolActions(QWidget* window, TdmLottery* data, TSay say);

    // "记事本" and "计算器": the desktop's own programs, found on the PATH.
    void OpenTextEditor();
    void OpenCalculator();
    // Enables each entry when one of its programs is installed; else it is
    // disabled with a tooltip naming what is missing.
    void WireDesktopTools(QAction* notepad, QAction* calculator);
    // "数据统计图表": one more history statistics window each time.
    void ShowHisStat();
    // "投注助手": the one assistant window, on fixture `index` (from 0; -1 keeps its choice).
    void ShowBetAssistant(int index = -1);
    void OpenBetAssistant() { ShowBetAssistant(); }
    // "数据统计": the data derived from the draws, recomputed from scratch.
    void RunStatAll();
    void ShowMediaStat();
    // The template editors of the media filter and of the media comparisons.
    void EditMediaTemplates();
    void EditCompTemplates();

private:
    void WireDesktopTool(QAction* action, std::initializer_list<const char*> programs, const char* what);

    QWidget* window_;
    TdmLottery* data_;
    TSay say_;
};

} // namespace qdg::ui
