/*
 * Collects bet records from files into a source list, counts how often each distinct text occurs,
 * shows those counts in a two-column table sorted by a header click, and writes the bets whose
 * count lies inside the spin boxes' range into the shared results stream. AddFile feeds the source
 * list, Merge turns it into merged_, ShowMerged only displays a sorted copy, and ReturnBets reads
 * merged_ itself. Merge must therefore run before "返回投注 >>", or ReturnBets finds merged_ empty and
 * only warns.
 */
#include "ui/main/MergeDialog.h"

#include "bets/ChipStream.h"
#include "core/Encoding.h"
#include "core/ProgramContext.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace qdg::ui {

namespace {
// Pairs of caption and pattern separated by '|', the form AskOpenFile takes here and AskSaveFile
// takes below.
constexpr const char* kBetFilter = "投注结果文件(*.txt)|*.txt|投注结果文件(*.zsf)|*.zsf|超级媒体文件(*.jsm)|*.jsm";
}

TfrmAllInOne::TfrmAllInOne(TProgramContext& ctx, TChipStream& results, QWidget* parent)
    : TfrmFileBase(parent), ctx_(ctx), results_(results) {
    setObjectName(QStringLiteral("frmAllInOne"));
    setWindowTitle(QStringLiteral("合并投注"));
    auto* grid = new QGridLayout(this);
    lstSource_ = new QListWidget(this);
    lstSource_->setObjectName(QStringLiteral("lstSource"));
    lstMerged_ = new QTableWidget(0, 2, this);
    lstMerged_->setObjectName(QStringLiteral("lstMerged"));
    lstMerged_->setHorizontalHeaderLabels({QStringLiteral("投注号码"), QStringLiteral("计数")});
    lstMerged_->verticalHeader()->hide();
    lstMerged_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstMerged_->horizontalHeader()->setStretchLastSection(true);
    // A click on the column already sorted flips the direction, and a click on the other column
    // starts it ascending. For example, clicking "计数" twice gives ascending counts and then
    // descending ones.
    connect(lstMerged_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        descending_ = column == sortColumn_ ? !descending_ : false;
        sortColumn_ = column;
        ShowMerged();
    });

    const auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(Q(caption), this);
        b->setObjectName(Q(name));
        return b;
    };
    QPushButton* add = button("添加", "btnAdd");
    QPushButton* current = button("投注结果", "btnResult");
    QPushButton* clear = button("清除", "btnClear");
    QPushButton* save = button("保存", "btnSave");
    QPushButton* merge = button("合并投注 >>", "btnMerge");
    QPushButton* back = button("返回投注 >>", "btnReturn");
    QPushButton* cancel = button("取消", "btnCancel");
    edtMin_ = new QSpinBox(this);
    edtMin_->setObjectName(QStringLiteral("edtMin"));
    edtMax_ = new QSpinBox(this);
    edtMax_->setObjectName(QStringLiteral("edtMax"));
    // Both bounds run 1..99999, and the maximum starts at the top, so by default every merged bet
    // is returned.
    edtMin_->setRange(1, 99999);
    edtMax_->setRange(1, 99999);
    edtMax_->setValue(99999);

    auto* sourceButtons = new QHBoxLayout;
    for (QPushButton* b : {add, current, clear, save})
        sourceButtons->addWidget(b);
    auto* range = new QHBoxLayout;
    range->addWidget(edtMin_);
    range->addWidget(new QLabel(QStringLiteral("≤计数≤"), this));
    range->addWidget(edtMax_);
    range->addWidget(back);
    range->addWidget(cancel);
    grid->addWidget(lstSource_, 0, 0);
    grid->addWidget(merge, 0, 1);
    grid->addWidget(lstMerged_, 0, 2);
    grid->addLayout(sourceButtons, 1, 0);
    grid->addLayout(range, 1, 2);

    connect(add, &QPushButton::clicked, this, [this] {
        // The chosen names are split one per line and blank lines are skipped, so each remaining
        // file is loaded in turn. A file that fails shows its warning and adds nothing.
        for (const std::string& name : SplitLines(AskOpenFile(kBetFilter, ctx_.DefaultChipDir, true)))
            if (!name.empty()) AddFile(name);
    });
    connect(current, &QPushButton::clicked, this, [this] {
        // The current results are first written to "~Result.txt" in the work folder, overwriting
        // it each time, and then read back like any other file.
        const std::string file = ctx_.Work() + "~Result.txt";
        if (SucceededOrWarn(results_.SaveTextList(file), "对不起，投注结果保存失败！", this)) AddFile(file);
    });
    connect(clear, &QPushButton::clicked, lstSource_, &QListWidget::clear);
    connect(save, &QPushButton::clicked, this, [this] {
        const std::string name = AskSaveFile("", ctx_.DefaultChipDir, "txt", "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*");
        if (name.empty()) return;
        // The source list's lines pass through an in-memory stream so that they are saved in the
        // same text-list form as the results. The write is skipped if SetTexts fails.
        TChipStream list(TBlockFile::InMemory());
        std::vector<std::string> lines;
        for (int i = 0; i < lstSource_->count(); ++i)
            lines.push_back(S(lstSource_->item(i)->text()));
        TStatus st = list.SetTexts(lines, static_cast<std::int64_t>(lines.size()));
        if (st) st = list.SaveTextList(name);
        SucceededOrWarn(st, "对不起，投注结果保存失败！", this);
    });
    connect(merge, &QPushButton::clicked, this, [this] { Merge(); });
    connect(back, &QPushButton::clicked, this, [this] {
        // The dialog closes as accepted only when the results were actually replaced.
        if (ReturnBets(edtMin_->value(), edtMax_->value())) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 480);
}

bool TfrmAllInOne::AddFile(const std::string& fileName) {
    // Reading goes through a scratch in-memory stream. If either the load or the text extraction
    // fails, the list is left unchanged and false is returned.
    TChipStream scratch(TBlockFile::InMemory());
    std::vector<std::string> texts;
    TStatus st = scratch.LoadFromFile(fileName);
    if (st) st = scratch.GetTexts(texts, false);
    if (!SucceededOrWarn(st, kOpenFailed, this)) return false;
    for (const std::string& t : texts)
        lstSource_->addItem(Q(t));
    return true;
}

bool TfrmAllInOne::Merge() {
    // Counting needs at least two source lines.
    if (lstSource_->count() < 2) {
        InfoBox("当前投注结果小于2注，无法进行合并处理！", this);
        return false;
    }
    std::vector<std::string> lines;
    for (int i = 0; i < lstSource_->count(); ++i)
        lines.push_back(S(lstSource_->item(i)->text()));
    CountMergedBets(lines, merged_, nullptr);
    // A fresh merge always starts sorted by bet text, ascending.
    sortColumn_ = 0;
    descending_ = false;
    ShowMerged();
    return true;
}

void TfrmAllInOne::ShowMerged() {
    // Only a copy is sorted, so merged_ keeps the order CountMergedBets gave it, and ReturnBets
    // writes bets in that order.
    std::vector<TMergedBet> shown = merged_;
    // Because the sort is stable, equal keys keep merged_'s order in either direction. For
    // example, counts 3,1,3 sorted descending show as 3,3,1, with the two 3s in their merged
    // order.
    std::stable_sort(shown.begin(), shown.end(), [this](const TMergedBet& a, const TMergedBet& b) {
        const bool less = sortColumn_ == 0 ? a.Text < b.Text : a.Count < b.Count;
        const bool more = sortColumn_ == 0 ? b.Text < a.Text : b.Count < a.Count;
        return descending_ ? more : less;
    });
    lstMerged_->setRowCount(static_cast<int>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        lstMerged_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(Q(shown[i].Text)));
        lstMerged_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QString::number(shown[i].Count)));
    }
}

// Both bounds are inclusive. With min 2 and max 3, counts 1, 2 and 5 keep only the bet counted
// twice. If min > max nothing is kept, and the results are replaced by an empty list.
bool TfrmAllInOne::ReturnBets(int min, int max) {
    if (merged_.empty()) {
        WarnBox("对不起，合并后的投注结果为空！", this);
        return false;
    }
    std::vector<std::string> kept;
    for (const TMergedBet& bet : merged_)
        if (bet.Count >= min && bet.Count <= max) kept.push_back(bet.Text);
    TStatus st = results_.SetTexts(kept, static_cast<std::int64_t>(kept.size()));
    // This runs even when SetTexts failed, but the header is written only after a successful
    // SetTexts.
    results_.SetFsCount(0);
    if (st) st = results_.WriteHeader();
    return SucceededOrWarn(st, "对不起，投注结果保存失败！", this);
}

} // namespace qdg::ui
