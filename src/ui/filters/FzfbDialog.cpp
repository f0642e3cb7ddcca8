/*
 * Edits the batch group-distribution filter line: a list of filter files plus a range of how many
 * of them may reject a bet. AddFiles admits only files whose filter reads back non-empty. Every
 * change to the list goes through FilesChanged, which rebuilds both error-count boxes to offer 0
 * through the file count and refreshes the position label. ComposeLine formats the list and the
 * chosen counts through the group-distribution grammar. ShowLine parses a line back, refilling the
 * list before choosing the counts so that the boxes already offer them.
 */
#include "ui/filters/FzfbDialog.h"

#include "core/Encoding.h"
#include "core/TextUtil.h"
#include "filters/FilterKinds.h"
#include "filters/FzfbFilters.h"
#include "filters/FzfbGrammar.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

TfrmFltBatFzfb::TfrmFltBatFzfb(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltBatFzfb"));
    ShowToleranceAssistant(true);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("添加分组分布过滤文件："), this));
    head->addStretch(1);
    lblMTInfo_ = new QLabel(QStringLiteral("0/0"), this);
    lblMTInfo_->setObjectName(QStringLiteral("lblMTInfo"));
    head->addWidget(lblMTInfo_);
    EditorArea()->addLayout(head);
    lstFltFile_ = new QListWidget(this);
    lstFltFile_->setObjectName(QStringLiteral("lstFltFile"));
    lstFltFile_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    EditorArea()->addWidget(lstFltFile_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = NamedButton(this, QStringLiteral("添加"), QStringLiteral("btnAddFltFile"));
    QPushButton* remove = NamedButton(this, QStringLiteral("删除"), QStringLiteral("btnDeleteFltFile"));
    QPushButton* clear = NamedButton(this, QStringLiteral("清空"), QStringLiteral("btnClearFltFile"));
    for (QPushButton* b : {add, remove, clear})
        buttons->addWidget(b);
    buttons->addStretch(1);
    EditorArea()->addLayout(buttons);
    auto* errors = new QHBoxLayout;
    cbxErrMin_ = new QComboBox(this);
    cbxErrMin_->setObjectName(QStringLiteral("cbxErrMin"));
    cbxErrMax_ = new QComboBox(this);
    cbxErrMax_->setObjectName(QStringLiteral("cbxErrMax"));
    // Each box starts with only 0 because the list starts empty; FilesChanged extends them as
    // files arrive.
    cbxErrMin_->addItem(QStringLiteral("0"));
    cbxErrMax_->addItem(QStringLiteral("0"));
    errors->addWidget(new QLabel(QStringLiteral("以上过滤文件出错个数："), this));
    errors->addWidget(cbxErrMin_);
    errors->addWidget(new QLabel(QStringLiteral("-"), this));
    errors->addWidget(cbxErrMax_);
    errors->addStretch(1);
    EditorArea()->addLayout(errors);

    connect(add, &QPushButton::clicked, this, [this] {
        // The chosen names come back as one text, which is split into lines here.
        const std::string chosen = AskOpenFile("过滤设置文件(*.flt)|*.flt", DefaultChipDir(), true);
        if (!chosen.empty()) AddFiles(SplitLines(chosen));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Deleting the selected items takes them out of the list; the boxes are then rebuilt for
        // the smaller count.
        qDeleteAll(lstFltFile_->selectedItems());
        FilesChanged();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        lstFltFile_->clear();
        FilesChanged();
    });
    connect(lstFltFile_, &QListWidget::currentRowChanged, this,
            [this](int row) { lblMTInfo_->setText(QStringLiteral("%1/%2").arg(row + 1).arg(lstFltFile_->count())); });
}

void TfrmFltBatFzfb::AddFiles(const std::vector<std::string>& files) {
    std::string refused;
    for (const std::string& file : files) {
        // Blank entries are skipped silently and are not reported as refused.
        if (TrimView(file).empty()) continue;
        if (TFzfbFilter::ReadFile(Trim(file)).empty())
            refused += Trim(file) + "\r\n";
        else
            lstFltFile_->addItem(Q(Trim(file)));
    }
    // The boxes are rebuilt before the warning appears, so they already match the files that were
    // admitted.
    FilesChanged();
    if (!refused.empty()) WarnBox("以下文件不是分组分布过滤文件或过滤条件为空，请检查：\r\n\r\n" + refused, this);
}

std::vector<std::string> TfrmFltBatFzfb::Files() const {
    std::vector<std::string> files;
    for (int i = 0; i < lstFltFile_->count(); ++i)
        files.push_back(Trim(S(lstFltFile_->item(i)->text())));
    return files;
}

void TfrmFltBatFzfb::FilesChanged() {
    // Both boxes offer 0 .. the number of files; a choice beyond it becomes the last.
    for (QComboBox* box : {cbxErrMin_, cbxErrMax_}) {
        const int keep = box->currentIndex();
        box->clear();
        for (int i = 0; i <= lstFltFile_->count(); ++i)
            box->addItem(QString::number(i));
        // For example, with index 3 chosen and two files left, the box holds 0, 1 and 2 (count 3),
        // so 3 is out of range and index 2 is chosen. An empty box's -1 also falls to the last
        // item.
        box->setCurrentIndex(keep >= 0 && keep < box->count() ? keep : box->count() - 1);
    }
    lblMTInfo_->setText(QStringLiteral("%1/%2").arg(lstFltFile_->currentRow() + 1).arg(lstFltFile_->count()));
}

std::string TfrmFltBatFzfb::ComposeLine() {
    // An empty list composes no line.
    if (lstFltFile_->count() == 0) return {};
    TFzfbGroupLine v;
    // The counts are read from the boxes' texts, which equal their indexes.
    v.Rejections = {cbxErrMin_->currentText().toInt(), cbxErrMax_->currentText().toInt()};
    v.Files = Files();
    return TFzfbGroupGrammar::Format(v);
}

void TfrmFltBatFzfb::ShowLine(const std::string& line) {
    const TParsed<TFzfbGroupLine> parsed = TFzfbGroupGrammar::Parse(line);
    if (!parsed) return;
    lstFltFile_->clear();
    for (const std::string& file : parsed.Value().Files)
        lstFltFile_->addItem(Q(file));
    // FilesChanged must run before the counts are set; otherwise a count above the old file total
    // would not be offered by the boxes.
    FilesChanged();
    cbxErrMin_->setCurrentText(QString::number(parsed.Value().Rejections.Min));
    cbxErrMax_->setCurrentText(QString::number(parsed.Value().Rejections.Max));
}

} // namespace qdg::ui
