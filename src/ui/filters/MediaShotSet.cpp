/*
 * Dialog that gives one row per band of tip sizes, by number of bets, each with hit and tolerance
 * bounds chosen from 0..8. A row's check box enables its four boxes, and Bands() turns the checked
 * rows into TMediaBand values. ShowBands sets the rows back from a list of bands. Save and load
 * round-trip these bands through a text file via SaveMediaBands and LoadMediaBands, and lines the
 * loader refuses are listed to the user.
 */
#include "ui/filters/MediaShotSet.h"
#include "ui/filters/ModeEdit.h"

#include "config/SettingsKeys.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/ProgramContext.h"
#include "core/TextFiles.h"
#include "core/TextUtil.h"
#include "data/IssueRecords.h"
#include "data/LotIssue.h"
#include "filters/Filter.h"
#include "filters/FilterDialogModel.h"
#include "filters/FilterKinds.h"
#include "filters/MediaGrammar.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/core/WindowGeometry.h"
#include "ui/filters/FilterFrames.h"
#include "ui/filters/HitDialogs.h"
#include "ui/stats/CodeStat.h"
#include "ui/stats/MediaStat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qdg::ui {

// ---- 媒体命中范围批量设置 ----

TfrmSupFltShotSet::TfrmSupFltShotSet(QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmSupFltShotSet"), QStringLiteral("媒体命中范围批量设置"),
                      kHelpSupFltShotSet) {
    // Each pair is the inclusive Low..High bet count of row i, matched by both values in
    // ShowBands. The tooltip shows the same numbers.
    const std::pair<std::int64_t, std::int64_t> bands[12] = {
        {1, 1},     {2, 16},     {17, 32},     {33, 64},      {65, 128},      {129, 256},
        {257, 512}, {513, 1024}, {1025, 4096}, {4097, 10000}, {10000, 50000}, {50000, 99999999}};
    const char* captions[12] = {"单注推荐投注",          "2-16 注复式推荐",     "17-32 注复式推荐",
                                "33-64 注复式推荐",      "65-128 注复式推荐",   "129-256 注复式推荐",
                                "257-512 注复式推荐",    "513-1024 注复式推荐", "1025-4096 注复式推荐",
                                "4097-10000 注复式推荐", "1万-5万 注复式推荐",  "5万以上 注复式推荐"};
    auto* grid = new QGridLayout;
    const char* heads[4] = {"命中下限", "命中上限", "容错下限", "容错上限"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(Q(heads[c]), this), 0, c + 1);
    for (int i = 0; i < 12; ++i) {
        TRow& row = rows_[static_cast<std::size_t>(i)];
        row.Low = bands[i].first;
        row.High = bands[i].second;
        row.Check = new QCheckBox(Q(captions[i]), this);
        row.Check->setObjectName(QStringLiteral("chkBand%1").arg(i + 1));
        row.Check->setToolTip(QStringLiteral("%1-%2").arg(row.Low).arg(row.High));
        grid->addWidget(row.Check, i + 1, 0);
        // Defaults: hit min (i div 2) + 1, hit max i / 1.2 rounded (halves to even) + 1.
        const int n = i + 1;
        // n / 2 is integer division. For example, n = 3 gives hitMin 2, and 3 / 1.2 = 2.5 rounds
        // to 2 under the default rounding mode, so hitMax is 3. n = 6 gives hitMin 4 and hitMax 6.
        const int hitMin = n / 2 + 1, hitMax = static_cast<int>(std::nearbyint(n / 1.2)) + 1;
        const int values[4] = {hitMin, hitMax, hitMin - 1, hitMax + 1};
        for (int c = 0; c < 4; ++c) {
            auto* box = new QComboBox(this);
            for (int v = 0; v <= 8; ++v)
                box->addItem(QString::number(v));
            // Items 0..8 make the index equal the value. A default above 8 leaves the box
            // unselected (index -1), for example hitMax 11 in the last row.
            box->setCurrentIndex(values[c] <= 8 ? values[c] : -1);
            // Boxes start disabled because every check box starts unchecked. The toggled
            // connection keeps each box's enabled state in step with its row's check box.
            box->setEnabled(false);
            grid->addWidget(box, i + 1, c + 1);
            row.Boxes[static_cast<std::size_t>(c)] = box;
            connect(row.Check, &QCheckBox::toggled, box, &QWidget::setEnabled);
        }
    }
    Body()->addLayout(grid);
    chkAll_ = new QCheckBox(QStringLiteral("应用于全部媒体（否则只用于选中的媒体）"), this);
    chkAll_->setObjectName(QStringLiteral("chkAll"));
    chkAll_->setChecked(true);
    Body()->addWidget(chkAll_);
    QPushButton* load = AddButton(QStringLiteral("调出"), QStringLiteral("btnLoad"), true);
    QPushButton* save = AddButton(QStringLiteral("保存"), QStringLiteral("btnSave"), true);
    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOK"));
    QPushButton* cancel = AddButton(QStringLiteral("取 消"), QStringLiteral("btnCancel"));
    AddHelpButton();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] {
        const std::string file = AskSaveFile("媒体命中范围.txt", DefaultChipDir(), "txt", "文本文件(*.txt)|*.txt");
        if (file.empty()) return;
        if (TStatus st = SaveMediaBands(file, Bands()); !st) WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
    });
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile("文本文件(*.txt)|*.txt", DefaultChipDir());
        if (file.empty()) return;
        std::vector<TMediaBand> loaded;
        std::vector<std::string> refused;
        if (TStatus st = LoadMediaBands(file, loaded, refused); !st) {
            WarnBox("对不起，打开文件失败！\r\n" + st.Message(), this);
            return;
        }
        ShowBands(loaded);
        // Successfully parsed bands are shown before the refused lines are reported, so a partly
        // valid file still loads.
        WarnProblems("以下各行不是命中范围设置，没有调入：", refused, this);
    });
}

// An unselected box (index -1) reads as 0. Unchecked rows are left out entirely.
std::vector<TMediaBand> TfrmSupFltShotSet::Bands() const {
    std::vector<TMediaBand> bands;
    for (const TRow& row : rows_) {
        if (!row.Check->isChecked()) continue;
        TMediaBand b{row.Low, row.High, 0, 0, 0, 0};
        int* values[4] = {&b.HitMin, &b.HitMax, &b.TolMin, &b.TolMax};
        for (std::size_t c = 0; c < 4; ++c)
            *values[c] = std::max(row.Boxes[c]->currentIndex(), 0);
        bands.push_back(b);
    }
    return bands;
}

// Every row is unchecked first, so bands absent from the list clear their rows. When two bands
// match one row, the later one's values stay. Values index the boxes directly, so they must lie in
// 0..8.
void TfrmSupFltShotSet::ShowBands(const std::vector<TMediaBand>& bands) {
    for (TRow& row : rows_) {
        row.Check->setChecked(false);
        for (const TMediaBand& b : bands) {
            if (b.Low != row.Low || b.High != row.High) continue;
            row.Check->setChecked(true);
            const int values[4] = {b.HitMin, b.HitMax, b.TolMin, b.TolMax};
            for (std::size_t c = 0; c < 4; ++c)
                row.Boxes[c]->setCurrentIndex(values[c]);
        }
    }
}

} // namespace qdg::ui
