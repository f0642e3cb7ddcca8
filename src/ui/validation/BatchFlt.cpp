/*
 * Keeps an ordered list of tickable files (filter projects, or batch lists when `ofBatches_` is
 * set) together with an optional tolerance range, and `List()` turns that on-screen state into a
 * `TBatchList`. `Run` checks the input with `CheckInput`, builds a `TBatchRun` from the list,
 * `env_` and the current draw data, prepares it, then splits `results_` against a stream opened on
 * the filtered-bet file. `OpenValidation` builds its own run, kept in `validationRun_`, for a
 * validation window that is created once and reused. The list is restored from `LastListFile()`
 * when the dialog is built and saved back there when it closes.
 */
#include "ui/validation/BatchFlt.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/ProgramContext.h"
#include "core/TextUtil.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/validation/FltValidate.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// File-dialog filters in "description|pattern" form. The plain dialog adds .zcp projects and loads
// or saves .zcb lists; the batches dialog adds .zcb lists and loads or saves .zbb lists.
constexpr const char* kProjectFilter = "投注方案文件(*.zcp)|*.zcp";
constexpr const char* kBatchFilter = "批量方案过滤文件(*.zcb)|*.zcb";
constexpr const char* kBatBatFilter = "批量批量方案过滤文件(*.zbb)|*.zbb";

// The issue is empty when no program context is loaded. It is built at each run, so the issue
// current at that moment is used.
TFilterData CurrentData() {
    return {Bench().Db(), Bench().Context() ? Bench().Context()->CurIssue : std::string()};
}

} // namespace

// `ofBatches` decides the object name, caption, file types and last-list file. `results` is the
// bet stream that `Run` splits and the validation windows read.
TfrmBaseBatchFlt::TfrmBaseBatchFlt(QWidget* parent, bool ofBatches, TChipStream& results, TFilterEnv env)
    : TfrmDialogShell(parent, ofBatches ? QStringLiteral("frmBatBatFlt") : QStringLiteral("frmBatchFlt"),
                      ofBatches ? QStringLiteral("批量批量方案过滤") : QStringLiteral("批量方案过滤"), kHelpBatchFlt),
      ofBatches_(ofBatches), results_(results), env_(std::move(env)), progress_(new TfrmProgress(this)) {
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(
        new QLabel(ofBatches ? QStringLiteral("批量方案过滤文件：") : QStringLiteral("过滤方案文件："), this));
    head->addStretch(1);
    lblFileCount_ = new QLabel(QStringLiteral("0/0"), this);
    lblFileCount_->setObjectName(QStringLiteral("lblFileCount"));
    head->addWidget(lblFileCount_);
    left->addLayout(head);
    lstFileList_ = new QListWidget(this);
    lstFileList_->setObjectName(QStringLiteral("lstFileList"));
    lstFileList_->setToolTip(QStringLiteral("注意：请在需要批量容错的过滤方案前打勾。"));
    left->addWidget(lstFileList_, 1);
    auto* tolerance = new QHBoxLayout;
    chkCanErr_ = new QCheckBox(this);
    chkCanErr_->setObjectName(QStringLiteral("chkCanErr"));
    edtCanErr1_ = new QSpinBox(this);
    edtCanErr1_->setObjectName(QStringLiteral("edtCanErr1"));
    edtCanErr2_ = new QSpinBox(this);
    edtCanErr2_->setObjectName(QStringLiteral("edtCanErr2"));
    // Both bounds stay disabled until `chkCanErr_` is ticked (see the toggled handler below).
    for (QSpinBox* box : {edtCanErr1_, edtCanErr2_}) {
        box->setRange(0, 10000);
        box->setEnabled(false);
    }
    // The range can never be typed upside down: the other bound follows (a
    // list saved with "E|5-2" would be refused when it is read back).
    connect(edtCanErr1_, &QSpinBox::valueChanged, this, [this](int v) {
        if (edtCanErr2_->value() < v) edtCanErr2_->setValue(v);
    });
    connect(edtCanErr2_, &QSpinBox::valueChanged, this, [this](int v) {
        if (edtCanErr1_->value() > v) edtCanErr1_->setValue(v);
    });
    tolerance->addWidget(chkCanErr_);
    tolerance->addWidget(edtCanErr1_);
    tolerance->addWidget(new QLabel(QStringLiteral("≤批量容错≤"), this));
    tolerance->addWidget(edtCanErr2_);
    tolerance->addStretch(1);
    left->addLayout(tolerance);
    row->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    // Adds each side button to the column in call order, so the order below is the on-screen
    // order.
    const auto button = [this, buttons](const char* caption, const char* name) {
        QPushButton* b = NamedButton(this, Q(caption), Q(name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton* add = button("添加文件", "btnAddFile");
    QPushButton* remove = button("删除文件", "btnDeleteFile");
    QPushButton* up = button("文件上移", "btnMoveUp");
    QPushButton* down = button("文件下移", "btnMoveDown");
    QPushButton* clear = button("全部删除", "btnDeleteAll");
    QPushButton* all = button("全选", "btnSelectAll");
    QPushButton* none = button("全清", "btnClearAll");
    QPushButton* validate = button("过滤校验", "btnValidate");
    buttons->addStretch(1);
    row->addLayout(buttons);
    Body()->addLayout(row, 1);

    QPushButton* load = AddButton(QStringLiteral("调出设置"), QStringLiteral("btnLoad"), true);
    QPushButton* save = AddButton(QStringLiteral("保存设置"), QStringLiteral("btnSave"), true);
    QPushButton* run = AddButton(QStringLiteral("批量过滤"), QStringLiteral("btnRun"));
    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));

    connect(chkCanErr_, &QCheckBox::toggled, this, [this](bool on) {
        edtCanErr1_->setEnabled(on);
        edtCanErr2_->setEnabled(on);
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // Multi-select returns the chosen names one per line, hence `SplitLines`.
        const std::string files = AskOpenFile(ofBatches_ ? kBatchFilter : kProjectFilter, DefaultChipDir(), true);
        if (!files.empty()) AddFiles(SplitLines(files));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // With no current row `currentItem()` is null, and deleting null does nothing.
        delete lstFileList_->currentItem();
        UpdateCount();
    });
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(clear, &QPushButton::clicked, this, [this] {
        // An empty list asks nothing; "No" is the default answer, so pressing Enter keeps the
        // files.
        if (lstFileList_->count() == 0 ||
            AskBox("确实要删除列表中的全部文件吗？\r\n备注：这些文件只是从列表中删除，不会被从硬盘删除！",
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
            return;
        lstFileList_->clear();
        UpdateCount();
    });
    // Each handler gets its own copy of the state through the init-capture `s`.
    for (const auto& [b, state] : {std::pair{all, Qt::Checked}, std::pair{none, Qt::Unchecked}})
        connect(b, &QPushButton::clicked, this, [this, s = state] {
            for (int i = 0; i < lstFileList_->count(); ++i)
                lstFileList_->item(i)->setCheckState(s);
        });
    connect(validate, &QPushButton::clicked, this, &TfrmBaseBatchFlt::OpenValidation);
    connect(load, &QPushButton::clicked, this, [this] {
        // A cancelled dialog or a read failure leaves the shown list untouched; a good load
        // replaces it entirely.
        const std::string file = AskOpenFile(ofBatches_ ? kBatBatFilter : kBatchFilter, DefaultChipDir());
        TBatchList list;
        if (file.empty()) return;
        if (TStatus st = TBatchList::Load(file, list); !st) {
            WarnBox(st.Message(), this);
            return;
        }
        ShowList(list);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const std::string issue = Bench().Context() ? Bench().Context()->CurIssue : std::string();
        // The default name is the current issue followed by "批量方案".
        const std::string file = AskSaveFile(issue + "批量方案", DefaultChipDir(), ofBatches_ ? "zbb" : "zcb",
                                             ofBatches_ ? kBatBatFilter : kBatchFilter);
        if (file.empty()) return;
        if (TStatus st = List().Save(file); !st) WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
    });
    connect(run, &QPushButton::clicked, this, &TfrmBaseBatchFlt::Run);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The label shows the current row, so it must refresh whenever the selection moves.
    connect(lstFileList_, &QListWidget::currentRowChanged, this, &TfrmBaseBatchFlt::UpdateCount);

    // The restore is silent: if the last list cannot be read (for example on first use), the
    // dialog simply opens empty.
    TBatchList last;
    if (TBatchList::Load(LastListFile(), last)) ShowList(last);
    resize(640, 420);
}

TfrmBaseBatchFlt::~TfrmBaseBatchFlt() = default;

// Empty when there is no context, which makes `closeEvent` skip saving.
std::string TfrmBaseBatchFlt::LastListFile() const {
    const TProgramContext* ctx = Bench().Context();
    if (!ctx) return {};
    // Both lists live in the data folder, not wherever the program was started from.
    return ofBatches_ ? ctx->DataDir + "LastBB.tmp" : ctx->LastBatFile;
}

// Saves everything shown, including unticked files and the tolerance setting, so the next opening
// looks the same.
void TfrmBaseBatchFlt::closeEvent(QCloseEvent* event) {
    if (!LastListFile().empty()) {
        if (TStatus st = List().Save(LastListFile()); !st) WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
    }
    TfrmDialogShell::closeEvent(event);
}

// When tolerance is off, the list records 0-0 whatever the spin boxes hold. Names are trimmed, as
// `AddFiles` trims them too.
TBatchList TfrmBaseBatchFlt::List() const {
    TBatchList list;
    list.TolOn = chkCanErr_->isChecked();
    list.TolMin = list.TolOn ? edtCanErr1_->value() : 0;
    list.TolMax = list.TolOn ? edtCanErr2_->value() : 0;
    for (int i = 0; i < lstFileList_->count(); ++i)
        list.Projects.push_back(
            {Trim(S(lstFileList_->item(i)->text())), lstFileList_->item(i)->checkState() == Qt::Checked});
    return list;
}

// Setting the minimum first lets the follow handler raise the maximum before it is set. For
// example, going from 0-0 to 3-5, the minimum 3 first pushes the maximum to 3, then it becomes 5.
void TfrmBaseBatchFlt::ShowList(const TBatchList& list) {
    chkCanErr_->setChecked(list.TolOn);
    edtCanErr1_->setValue(list.TolMin);
    edtCanErr2_->setValue(list.TolMax);
    lstFileList_->clear();
    for (const TFltProjectSet& p : list.Projects) {
        auto* item = new QListWidgetItem(Q(p.FileName), lstFileList_);
        item->setCheckState(p.Ticked ? Qt::Checked : Qt::Unchecked);
    }
    UpdateCount();
}

// Blank names are skipped, and a name already listed is added again only after a "Yes". New files
// start unticked.
void TfrmBaseBatchFlt::AddFiles(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (TrimView(file).empty()) continue;
        if (!lstFileList_->findItems(Q(Trim(file)), Qt::MatchExactly).isEmpty() &&
            AskBox("该过滤方案文件已经存在，确实需要再次添加吗？\r\n" + Trim(file), QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No, this) != QMessageBox::Yes)
            continue;
        auto* item = new QListWidgetItem(Q(Trim(file)), lstFileList_);
        item->setCheckState(Qt::Unchecked);
    }
    UpdateCount();
}

void TfrmBaseBatchFlt::UpdateCount() {
    // An empty list shows "0/0", because `currentRow()` is -1 there.
    lblFileCount_->setText(QStringLiteral("%1/%2").arg(lstFileList_->currentRow() + 1).arg(lstFileList_->count()));
}

void TfrmBaseBatchFlt::MoveSelected(int step) {
    // Nothing happens with no current row or at either end; for example, moving row 0 up gives
    // `to` = -1.
    const int from = lstFileList_->currentRow(), to = from + step;
    if (from < 0 || to < 0 || to >= lstFileList_->count()) return;
    // Taking and reinserting the same item keeps its tick; the selection then follows it.
    QListWidgetItem* item = lstFileList_->takeItem(from);
    lstFileList_->insertItem(to, item);
    lstFileList_->setCurrentRow(to);
}

// Returns the first problem as its message, or empty when the run can go ahead. The checks come in
// this order: no bets, no files, then the first missing file in list order, ticked or not.
std::string TfrmBaseBatchFlt::CheckInput() const {
    if (results_.ChipTotal() <= 0) return kBatchNoBets;
    const TBatchList list = List();
    if (list.Projects.empty()) return kBatchNoFiles;
    for (const TFltProjectSet& p : list.Projects)
        if (!TFileSystem::Real().Exists(p.FileName)) return kBatchMissingFile + p.FileName;
    return {};
}

bool TfrmBaseBatchFlt::Run() {
    // `lastMessage_` keeps the text of whatever was last shown, refusal or result.
    if (std::string problem = CheckInput(); !problem.empty()) {
        lastMessage_ = problem;
        WarnBox(problem, this);
        return false;
    }
    // Both callbacks are optional. `ResultsChanged` fires after every attempt that passed
    // `CheckInput`, even when preparing or opening failed.
    if (BeforeRun) BeforeRun();
    TBatchRun::TResult r;
    {
        // The busy cursor ends with this block, before the result box appears.
        TBusyCursor busy;
        TBatchRun batch(List(), ofBatches_, env_, CurrentData());
        if (!batch.Prepare()) {
            r.Text = batch.Error();
        } else {
            // Without a context, the removed bets go to "~FltTZ.tmp" as a relative path.
            TChipStream removed(Bench().Context() ? Bench().Context()->FltBetFile : std::string("~FltTZ.tmp"));
            if (const TStatus& open = removed.OpenStatus(); !open)
                r.Text = "对不起，过滤结果文件无法打开！\r\n" + open.Message();
            else
                r = batch.Split(results_, removed, progress_);
        }
        // Called on every path inside the block, including a failed `Prepare`.
        progress_->Finish();
    }
    if (ResultsChanged) ResultsChanged();
    lastMessage_ = r.Text;
    InfoBox(r.Text, this);
    // The text is shown in every case; only `Completed` tells success to the caller.
    return r.Completed;
}

void TfrmBaseBatchFlt::OpenValidation() {
    if (std::string problem = CheckInput(); !problem.empty()) {
        WarnBox(problem, this);
        return;
    }
    // Each press replaces the run. The report lambda reads `validationRun_` when it is called, so
    // an already open window reports with the newest run.
    validationRun_ = std::make_unique<TBatchRun>(List(), ofBatches_, env_, CurrentData());
    if (!validationRun_->Prepare()) {
        WarnBox(validationRun_->Error(), this);
        return;
    }
    // The window is built once, with this dialog as its parent, and later presses reuse it.
    if (!validate_) {
        TfrmFltValidate::TReportFn report = [this](TChipStream& bets, bool showAll, const std::string& file,
                                                   TProgress* progress) {
            return validationRun_->WriteReport(bets, showAll, file, progress);
        };
        if (ofBatches_)
            validate_ = new TfrmBatBatFltValidate(this, results_, std::move(report));
        else
            validate_ = new TfrmBatchFltValidate(this, results_, std::move(report));
    }
    validate_->SetMode(1);
    validate_->show();
    validate_->raise();
}

} // namespace qdg::ui
