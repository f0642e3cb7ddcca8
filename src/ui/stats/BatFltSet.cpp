/*
 * Builds the batch-filter settings dialog. One page lists the draws of an issue range, another
 * holds single bets typed in or imported, and below them sit the coverage percentage and the
 * outlier box. Collect turns the active page into reference texts and chips. Confirm stores them
 * in set_, clears cancelled_ and accepts, and the dialog stays open when Collect fails.
 * TfrmBatFltSet loads the coverage and outlier settings when built and writes them back only after
 * a confirmed close; Ask runs it modally and returns its Result().
 */
#include "ui/stats/BatFltSet.h"

#include "bets/ChipStream.h"
#include "config/SettingsKeys.h"
#include "core/AChipFunc.h"
#include "stats/HisStat.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/InputDialog.h"
#include "ui/filters/FilterFrames.h"
#include "ui/stats/StatBase.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// Exactly eight characters, each from 0 to 3: "01230123" passes, while "0123012" (seven) and
// "01240123" (a 4) fail.
bool IsSingleBet(const std::string& text) {
    return text.size() == 8 && text.find_first_not_of("0123") == std::string::npos;
}

} // namespace

TfrmBatFltSetBase::TfrmBatFltSetBase(QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmBatFltSet"), QStringLiteral("批量过滤助手设置"), kHelpBatFltSet) {
    // The history page is added first (index 0) and the own-bets page second (index 1); Collect
    // and LockOwnBets rely on that order.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pageChip"));
    Body()->addWidget(pages_, 1);

    auto* history = new QWidget(pages_);
    history->setObjectName(QStringLiteral("tabHistory"));
    auto* hv = new QVBoxLayout(history);
    auto* range = new QHBoxLayout;
    cbxIssueMin_ = new QComboBox(history);
    cbxIssueMin_->setObjectName(QStringLiteral("cbxIssueMin"));
    cbxIssueMax_ = new QComboBox(history);
    cbxIssueMax_->setObjectName(QStringLiteral("cbxIssueMax"));
    QPushButton* refresh = NamedButton(history, QStringLiteral("刷新"), QStringLiteral("btnRefresh"));
    range->addWidget(new QLabel(QStringLiteral("期号范围："), history));
    range->addWidget(cbxIssueMin_);
    range->addWidget(new QLabel(QStringLiteral("～"), history));
    range->addWidget(cbxIssueMax_);
    range->addWidget(refresh);
    range->addStretch(1);
    hv->addLayout(range);
    grdDraws_ = new QTreeWidget(history);
    grdDraws_->setObjectName(QStringLiteral("grdDraws"));
    grdDraws_->setHeaderLabels({QStringLiteral("期号"), QStringLiteral("开奖号码")});
    grdDraws_->setRootIsDecorated(false);
    grdDraws_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    hv->addWidget(grdDraws_, 1);
    pages_->addTab(history, QStringLiteral("历史开奖号码"));

    auto* own = new QWidget(pages_);
    own->setObjectName(QStringLiteral("tabOwn"));
    auto* ov = new QHBoxLayout(own);
    lstChip_ = new QListWidget(own);
    lstChip_->setObjectName(QStringLiteral("lstChip"));
    // Extended selection lets "删除" remove several selected bets at once.
    lstChip_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ov->addWidget(lstChip_, 1);
    auto* ownButtons = new QVBoxLayout;
    QPushButton* input = NamedButton(own, QStringLiteral("录入"), QStringLiteral("btnInput"));
    QPushButton* load = NamedButton(own, QStringLiteral("导入"), QStringLiteral("btnLoad"));
    QPushButton* remove = NamedButton(own, QStringLiteral("删除"), QStringLiteral("btnDelete"));
    QPushButton* clear = NamedButton(own, QStringLiteral("清空"), QStringLiteral("btnClear"));
    for (QPushButton* b : {input, load, remove, clear})
        ownButtons->addWidget(b);
    ownButtons->addStretch(1);
    ov->addLayout(ownButtons);
    pages_->addTab(own, QStringLiteral("指定开奖号码"));

    auto* options = new QHBoxLayout;
    auto* coverageLabel = new QLabel(QStringLiteral("有效覆盖范围(&V)："), this);
    edtOverlayRate_ = new QSpinBox(this);
    edtOverlayRate_->setObjectName(QStringLiteral("edtOverlayRate"));
    // Allowed values are 1 to 100 percent; Collect stores the value times 100.
    edtOverlayRate_->setRange(1, 100);
    edtOverlayRate_->setValue(100);
    edtOverlayRate_->setSuffix(QStringLiteral(" %"));
    edtOverlayRate_->setToolTip(QStringLiteral("每个过滤条件的范围至少保留的参考号码比例"));
    coverageLabel->setBuddy(edtOverlayRate_);
    chkDeleteSup_ = new QCheckBox(QStringLiteral("自动排除离群值(&L)"), this);
    chkDeleteSup_->setObjectName(QStringLiteral("chkDeleteSup"));
    options->addWidget(coverageLabel);
    options->addWidget(edtOverlayRate_);
    options->addSpacing(20);
    options->addWidget(chkDeleteSup_);
    options->addStretch(1);
    Body()->addLayout(options);

    QPushButton* ok = AddButton(QStringLiteral("确定(&O)"), QStringLiteral("btnOK"));
    QPushButton* cancel = AddButton(QStringLiteral("取消(&C)"), QStringLiteral("btnCancel"));
    AddHelpButton();
    ok->setDefault(true);

    connect(refresh, &QPushButton::clicked, this, &TfrmBatFltSetBase::RefreshDraws);
    connect(input, &QPushButton::clicked, this, &TfrmBatFltSetBase::InputBet);
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile(kBetFileFilter, DefaultChipDir());
        if (!file.empty()) ImportBets(file);
    });
    // qDeleteAll deletes the selected items, which also takes them out of the list.
    connect(remove, &QPushButton::clicked, this, [this] { qDeleteAll(lstChip_->selectedItems()); });
    connect(clear, &QPushButton::clicked, lstChip_, &QListWidget::clear);
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The issue lists are filled before the first RefreshDraws, which returns at once while the
    // minimum list is empty.
    LoadIssueRange();
    RefreshDraws();
    resize(560, 460);
}

void TfrmBatFltSetBase::LoadIssueRange() {
    FillIssueRange(cbxIssueMin_, cbxIssueMax_);
}

void TfrmBatFltSetBase::LockOwnBets() {
    pages_->setCurrentIndex(0);
    // With the tab bar off, page 0 stays current, so Collect always takes the history draws; the
    // draw grid is disabled as well.
    pages_->tabBar()->setEnabled(false);
    pages_->setTabToolTip(1, QStringLiteral("这个过滤器按历史开奖统计，只能选择历史开奖号码"));
    grdDraws_->setEnabled(false);
}

void TfrmBatFltSetBase::RefreshDraws() {
    grdDraws_->clear();
    // With no database or no issues, the grid just stays empty.
    if (!Bench().Db() || cbxIssueMin_->count() == 0) return;
    std::string from = S(cbxIssueMin_->currentText()), to = S(cbxIssueMax_->currentText());
    // A minimum chosen after the maximum is swapped, so LoadRange always gets from no greater than
    // to.
    if (to < from) std::swap(from, to);
    TStatCalc calc(*Bench().Db());
    if (!SucceededOrWarn(calc.LoadRange(from, to), "读取开奖数据", this)) return;
    // Newest first, as the issue lists run.
    const std::vector<TStatDraw>& draws = calc.Draws();
    // Counting i down with i-- > 0 visits size-1 to 0 and does not wrap around on an empty vector.
    for (std::size_t i = draws.size(); i-- > 0;)
        grdDraws_->addTopLevelItem(new QTreeWidgetItem({Q(draws[i].Issue), Q(draws[i].Result)}));
}

void TfrmBatFltSetBase::AddBet(const std::string& bet) {
    lstChip_->addItem(Q(bet));
}

std::string TfrmBatFltSetBase::CheckDrawText(const std::string& typed) {
    // Digits typed together are eight positions, not one compound position.
    std::string digits;
    // Example: "0,1,2,3,0,1,2,3" gives digits "01230123", eight digits.
    for (const char c : typed)
        if (c >= '0' && c <= '9') digits += c;
    // Plain text has no separators: "0123012" is plain with 7 digits and is refused here with its
    // count, while separated text goes on to CheckFsText.
    const bool plain = typed.find_first_of("(),_- ") == std::string::npos;
    if (plain && digits.size() != 8)
        return "对不起，开奖号码应是 8 个号码（四场比赛主客队的进球数），您输入了 " + std::to_string(digits.size()) +
               " 个！";
    // Both input forms are converted to one text form before the check; a non-empty message from
    // CheckFsText is returned as it is.
    const std::string text = TAChipFunc::InputToFsText(typed);
    if (std::string why = TAChipFunc::CheckFsText(text); !why.empty()) return why;
    // Text that passes CheckFsText but is not eight characters from 0 to 3 is still refused.
    return IsSingleBet(text) ? std::string() : "对不起，开奖号码应是单式号码（四场比赛、8 个位置各一个号码）！";
}

void TfrmBatFltSetBase::InputBet() {
    TfrmInput dialog(this);
    dialog.setWindowTitle(QStringLiteral("录入开奖号码"));
    dialog.InfoLabel()->setText(
        QStringLiteral("请输入一注单式号码：四场比赛、每场主客队各一个进球数，共 8 个号码，例如：\n"
                       "● 01230123\n\n"
                       "或按数字格式输入，号码间可用逗号、空格、下划线或负号隔开，例如：\n"
                       "● 0,1,2,3,0,1,2,3"));
    // CheckDrawText is handed to the input dialog as its check; its empty answer stands for one
    // valid single bet.
    dialog.Validate = &TfrmBatFltSetBase::CheckDrawText;
    dialog.exec();
    // The converted form is stored, the same form Collect later passes to TextToChip.
    if (!dialog.Cancelled()) AddBet(TAChipFunc::InputToFsText(S(dialog.Edit()->text())));
}

bool TfrmBatFltSetBase::ImportBets(const std::string& fileName) {
    TChipStream stream(TBlockFile::InMemory());
    TArrBinChipF chips;
    TStatus st = stream.LoadFromFile(fileName);
    // ReadAll runs only when loading succeeded, so a single warning covers either failure.
    if (st) st = stream.ReadAll(chips);
    if (!SucceededOrWarn(st, "导入文件", this)) return false;
    std::vector<std::string> kept;
    for (const TBinChip& chip : chips)
        if (std::string text = TAChipFunc::ChipToFsText(chip); IsSingleBet(text)) kept.push_back(std::move(text));
    if (kept.empty()) {
        WarnBox("对不起，要导入的文件中没有任何合法的单式结果！", this);
        return false;
    }
    // ClearBeforeImport decides from the current count whether the list is emptied first;
    // otherwise the imported bets are appended.
    if (ClearBeforeImport(this, lstChip_->count())) lstChip_->clear();
    for (const std::string& bet : kept)
        AddBet(bet);
    // The count is shown only when some chips were dropped; a file of valid single bets imports
    // without a message.
    if (kept.size() < chips.size())
        InfoBox("文件导入完毕，本次共导入合法单式结果 " + std::to_string(kept.size()) + " 条！", this);
    return true;
}

bool TfrmBatFltSetBase::Collect(TBatFltSet& out) {
    // Resetting out drops texts and chips from an earlier call, since both are appended below.
    out = TBatFltSet{};
    if (pages_->currentIndex() == 0) {
        RefreshDraws(); // the range as chosen, even when "刷新" was not pressed
        // The grid runs newest first, so walking it from the bottom puts Texts oldest first, the
        // order in which the draws were loaded.
        for (int i = grdDraws_->topLevelItemCount(); i-- > 0;)
            out.Texts.push_back(S(grdDraws_->topLevelItem(i)->text(1)));
        out.FirstIssue = S(cbxIssueMin_->currentText());
        out.LastIssue = S(cbxIssueMax_->currentText());
        // The same swap as in RefreshDraws, so FirstIssue never sorts after LastIssue.
        if (out.LastIssue < out.FirstIssue) std::swap(out.FirstIssue, out.LastIssue);
    } else {
        for (int i = 0; i < lstChip_->count(); ++i)
            out.Texts.push_back(S(lstChip_->item(i)->text()));
    }
    // An empty issue range and an empty own-bets list both end here.
    if (out.Texts.empty()) {
        WarnBox("对不起，开奖号码不能为空！", this);
        return false;
    }
    for (const std::string& text : out.Texts)
        out.Bets.push_back(TAChipFunc::TextToChip(text));
    out.ExcludeOutliers = chkDeleteSup_->isChecked();
    // The percent is stored times 100, so 100 % becomes 10000 and 1 % becomes 100.
    out.Coverage = edtOverlayRate_->value() * 100;
    return true;
}

void TfrmBatFltSetBase::Confirm() {
    // Without a bet the dialog stays open.
    if (!Collect(set_)) return;
    // cancelled_ starts true and is cleared only here, so a dialog closed in any other way still
    // reports Cancelled().
    cancelled_ = false;
    accept();
}

TfrmBatFltSet::TfrmBatFltSet(QWidget* parent) : TfrmBatFltSetBase(parent) {
    // A stored value outside the spin box's range, such as 0 or 250, is brought to 1 or 100.
    Coverage()->setValue(std::clamp(ReadSettingInt(keys::OverlayRate), 1, 100));
    ExcludeOutliers()->setChecked(ReadSettingInt(keys::DeleteSup) != 0);
}

void TfrmBatFltSet::Confirm() {
    TfrmBatFltSetBase::Confirm();
    // Settings are written only when the base Confirm accepted; after a failed Collect the
    // settings file is not touched.
    if (Cancelled()) return;
    WriteSettingInt(keys::OverlayRate, Coverage()->value());
    WriteSettingInt(keys::DeleteSup, ExcludeOutliers()->isChecked() ? 1 : 0);
}

bool TfrmBatFltSet::Ask(QWidget* parent, TBatFltSet& out, bool drawsOnly) {
    TfrmBatFltSet dialog(parent);
    if (drawsOnly) dialog.LockOwnBets();
    // A rejected dialog or a still-set cancelled flag returns false and leaves out unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.Cancelled()) return false;
    out = dialog.Result();
    return true;
}

} // namespace qdg::ui
