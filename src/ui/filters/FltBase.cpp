/*
 * Builds the shared frame of the filter-setting dialogs: a condition tab that subclasses fill, a
 * simulation tab that runs the filter against one bet, a tolerance row, and load, save, OK and
 * close buttons. Settings pass through TFilterDialogModel both ways: ComposeSettings joins the
 * tolerance boxes with the subclass's ComposeOwn line, and LoadSettings splits stored text back
 * into the boxes and LoadOwn. Edit is the entry point: it loads the stored text, runs the dialog
 * modally, and writes composed settings back only when the OK handler has cleared cancelled_.
 * NewFilter makes a filter of the dialog's kind bound to FilterData, which re-reads the workbench
 * database and current issue on every call.
 */
#include "config/SettingsKeys.h"
#include "core/ProgramContext.h"
#include "core/ShareFunc.h"
#include "core/TextUtil.h"
#include "filters/Filter.h"
#include "filters/FilterDialogModel.h"
#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/RangeBoxes.h"
#include "ui/core/UiServices.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/filters/FilterDialogBase.h"
#include "ui/stats/FltAssistant.h"
#include "ui/stats/FltErrAssistant.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qdg::ui {

namespace {

// Same "caption|pattern" layout as kBetFileFilter, used by both the load and the save question.
constexpr const char* kFltFilter = "过滤设置文件(*.flt)|*.flt";
constexpr const char* kFltOpenFailed = "对不起，打开文件失败！\r\n文件格式错误或文件已损坏！";

// Range starts at 0..highest; SetToleranceLimit can later change the maximum of the base pair.
QSpinBox* ToleranceEdit(QWidget* parent, const char* name, int highest) {
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(Q(name));
    edit->setRange(0, highest);
    return edit;
}

} // namespace

// The condition tab is added first so it is index 0; BuildSimulationPage adds the simulation tab
// after it, and BuildTolerance puts the tolerance row in Body below the tabs.
TfrmFltBase::TfrmFltBase(QWidget* parent, const std::string& kind, int helpTopic)
    : TfrmDialogShell(parent, QStringLiteral("frmFlt"), Q(kind), helpTopic), kind_(kind) {
    pageFlt_ = new QTabWidget(this);
    pageFlt_->setObjectName(QStringLiteral("pageFlt"));
    auto* tabFilter = new QWidget(pageFlt_);
    tabFilter->setObjectName(QStringLiteral("tabFilter"));
    filterPage_ = new QVBoxLayout(tabFilter);
    pageFlt_->addTab(tabFilter, QStringLiteral(" 高级过滤设置 "));
    Body()->addWidget(pageFlt_, 1);
    BuildSimulationPage();
    BuildTolerance();

    QPushButton* load = AddButton(QStringLiteral("调出"), QStringLiteral("btnLoad"), true);
    QPushButton* save = AddButton(QStringLiteral("保存"), QStringLiteral("btnSave"), true);
    AddHelpButton();
    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOK"));
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    ok->setDefault(true);
    // An empty file name means the question was cancelled, so nothing is loaded.
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile(kFltFilter, DefaultChipDir());
        if (!file.empty()) LoadFltFile(file);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // The suggested file name is the dialog's caption plus ".flt".
        const std::string file = AskSaveFile(S(windowTitle()) + ".flt", DefaultChipDir(), "flt", kFltFilter);
        if (!file.empty()) SaveFltFile(file);
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // Checks run in this order and stop at the first failure, which keeps the dialog open and
        // leaves cancelled_ untouched, so Edit does not write back from a rejected attempt.
        if (!CheckTolerance() || !CheckConditions() || !CanAccept()) return;
        cancelled_ = false;
        accept();
    });
    // Closing goes through CloseDialog, which stores the simulation bet before rejecting.
    connect(close, &QPushButton::clicked, this, &TfrmFltBase::CloseDialog);
    pageFlt_->setCurrentIndex(0);
}

TfrmFltBase::~TfrmFltBase() = default;

// The super-tolerance controls and the assistant button are built hidden; ShowSuperTolerance and
// ShowToleranceAssistant reveal them per dialog. Base bounds allow 0..10000, super bounds
// 0..100000.
void TfrmFltBase::BuildTolerance() {
    auto* row = new QHBoxLayout;
    chkCanErr_ = new QCheckBox(this);
    chkCanErr_->setObjectName(QStringLiteral("chkCanErr"));
    edtCanErr1_ = ToleranceEdit(this, "edtCanErr1", 10000);
    edtCanErr2_ = ToleranceEdit(this, "edtCanErr2", 10000);
    auto* label6 = new QLabel(QStringLiteral("≤本级容错≤"), this);
    label6->setObjectName(QStringLiteral("Label6"));
    chkCanSupErr_ = new QCheckBox(this);
    chkCanSupErr_->setObjectName(QStringLiteral("chkCanSupErr"));
    lblSupErr_ = new QLabel(QStringLiteral("≤ 超容错 ≤"), this);
    lblSupErr_->setObjectName(QStringLiteral("lblSupErr"));
    edtCanSupErr1_ = ToleranceEdit(this, "edtCanSupErr1", 100000);
    edtCanSupErr2_ = ToleranceEdit(this, "edtCanSupErr2", 100000);
    btnHisErr_ = new QPushButton(QStringLiteral("容错助手"), this);
    btnHisErr_->setObjectName(QStringLiteral("btnHisErr"));
    connect(btnHisErr_, &QPushButton::clicked, this, [this] { AskTolerance(); });
    for (QWidget* w : std::initializer_list<QWidget*>{chkCanErr_, edtCanErr1_, label6, edtCanErr2_, chkCanSupErr_,
                                                      edtCanSupErr1_, lblSupErr_, edtCanSupErr2_, btnHisErr_})
        row->addWidget(w);
    row->addStretch(1);
    Body()->addLayout(row);
    for (QWidget* w :
         std::initializer_list<QWidget*>{chkCanSupErr_, lblSupErr_, edtCanSupErr1_, edtCanSupErr2_, btnHisErr_})
        w->hide();
    // Either checkbox re-runs UpdateToleranceState; the final call gives the edits their starting
    // enabled state before any toggle.
    connect(chkCanErr_, &QCheckBox::toggled, this, &TfrmFltBase::UpdateToleranceState);
    connect(chkCanSupErr_, &QCheckBox::toggled, this, &TfrmFltBase::UpdateToleranceState);
    UpdateToleranceState();
}

// The simulation tab: a bet entry, two paired lists (condition and its check result) and three
// summary labels that Simulate fills.
void TfrmFltBase::BuildSimulationPage() {
    auto* page = new QWidget(pageFlt_);
    page->setObjectName(QStringLiteral("tabFltValidate"));
    auto* layout = new QVBoxLayout(page);
    simButtons_ = new QHBoxLayout;
    simButtons_->addWidget(new QLabel(QStringLiteral("单式投注结果："), page));
    edtAChip_ = new QLineEdit(page);
    edtAChip_->setObjectName(QStringLiteral("edtAChip"));
    edtAChip_->setMaxLength(8);
    // The bet is restored from the settings here and written back by CloseDialog.
    edtAChip_->setText(Q(ReadSettingText(keys::ValidateAChip)));
    simButtons_->addWidget(edtAChip_);
    auto* history = new QPushButton(QStringLiteral("历史"), page);
    history->setObjectName(QStringLiteral("btnComplexInput"));
    history->setToolTip(QStringLiteral("从开奖记录中选取一期开奖结果"));
    connect(history, &QPushButton::clicked, this, [this] {
        // An empty pick leaves the entry as it was.
        const std::string result = PickDrawResult(this);
        if (!result.empty()) edtAChip_->setText(Q(result));
    });
    auto* run = new QPushButton(QStringLiteral("模拟过滤"), page);
    run->setObjectName(QStringLiteral("btnFltValidate"));
    connect(run, &QPushButton::clicked, this, &TfrmFltBase::Simulate);
    auto* autoToN = new QCheckBox(QStringLiteral("自动调整结果"), page);
    autoToN->setObjectName(QStringLiteral("chkAutoToN"));
    autoToN->hide();
    simButtons_->addWidget(history);
    simButtons_->addWidget(run);
    simButtons_->addWidget(autoToN);
    simButtons_->addStretch(1);
    layout->addLayout(simButtons_);

    auto* lists = new QHBoxLayout;
    // Builds a captioned column holding an extended-selection list; the stretches 3 and 1 give the
    // condition list three quarters of the width.
    const auto list = [page](const char* name, const char* head, QBoxLayout* into, int stretch) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(Q(head), page));
        auto* w = new QListWidget(page);
        w->setObjectName(Q(name));
        w->setSelectionMode(QAbstractItemView::ExtendedSelection);
        column->addWidget(w);
        into->addLayout(column, stretch);
        return w;
    };
    lstFltValidate_ = list("lstFltValidate", "过滤条件", lists, 3);
    lstResult_ = list("lstResult", "校验结果", lists, 1);
    layout->addLayout(lists, 1);
    // One line explains one condition: the two lists select together.
    connect(lstFltValidate_, &QListWidget::currentRowChanged, lstResult_,
            [this](int row) { lstResult_->setCurrentRow(row); });
    // setCurrentRow emits currentRowChanged only when the row actually changes, so this mutual
    // connection settles after one round instead of looping.
    connect(lstResult_, &QListWidget::currentRowChanged, lstFltValidate_,
            [this](int row) { lstFltValidate_->setCurrentRow(row); });

    lstFltValidate_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Clear is always enabled; copy and save only when rows exist. The lines pair row i of both
    // lists with a tab, which relies on both lists holding the same rows, as Simulate and
    // RemoveSimulationRows keep them.
    connect(lstFltValidate_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* copy = menu.addAction(QStringLiteral("复制校验结果"));
        QAction* save = menu.addAction(QStringLiteral("保存校验结果"));
        QAction* clear = menu.addAction(QStringLiteral("清除校验结果"));
        const bool any = lstFltValidate_->count() > 0;
        copy->setEnabled(any);
        save->setEnabled(any);
        QAction* chosen = menu.exec(lstFltValidate_->mapToGlobal(at));
        QStringList lines;
        for (int i = 0; i < lstFltValidate_->count(); ++i)
            lines << lstFltValidate_->item(i)->text() + u'\t' + lstResult_->item(i)->text();
        // The clipboard text joins lines with "\n", while the saved file ends every line with
        // "\r\n".
        if (chosen == copy) QApplication::clipboard()->setText(lines.join(u'\n'));
        if (chosen == save) {
            const std::string file =
                AskSaveFile(S(windowTitle()) + "校验结果.txt", DefaultChipDir(), "txt", "文本文件(*.txt)|*.txt");
            if (file.empty()) return;
            std::string text;
            for (const QString& line : lines)
                text += S(line) + "\r\n";
            // A failed save only warns with the status message; the lists stay as they are.
            if (TStatus st = TShareFunc::SaveFileText(file, text); !st)
                WarnBox("对不起，保存校验结果失败！\r\n" + st.Message(), this);
        }
        if (chosen == clear) {
            lstFltValidate_->clear();
            lstResult_->clear();
        }
    });

    auto* labels = new QHBoxLayout;
    lblFltTimes_ = new QLabel(QStringLiteral("被滤除次数："), page);
    lblFltTimes_->setObjectName(QStringLiteral("lblFltTimes"));
    lblCanErr_ = new QLabel(QStringLiteral("本级容错："), page);
    lblCanErr_->setObjectName(QStringLiteral("lblCanErr"));
    lblFltResult_ = new QLabel(QStringLiteral("本级过滤结果："), page);
    lblFltResult_->setObjectName(QStringLiteral("lblFltResult"));
    for (QLabel* l : {lblFltTimes_, lblCanErr_, lblFltResult_})
        labels->addWidget(l, 1);
    layout->addLayout(labels);
    pageFlt_->addTab(page, QStringLiteral(" 模拟过滤 "));
}

// Super tolerance depends on base tolerance: with the base box unchecked the super checkbox is
// disabled, and its edits stay disabled even if it is still checked.
void TfrmFltBase::UpdateToleranceState() {
    const bool base = chkCanErr_->isEnabled() && chkCanErr_->isChecked();
    edtCanErr1_->setEnabled(base);
    edtCanErr2_->setEnabled(base);
    chkCanSupErr_->setEnabled(superShown_ && chkCanErr_->isChecked());
    const bool super = chkCanSupErr_->isEnabled() && chkCanSupErr_->isChecked();
    edtCanSupErr1_->setEnabled(super);
    edtCanSupErr2_->setEnabled(super);
}

// Hidden super controls also disable the super checkbox through UpdateToleranceState, and
// CheckTolerance then skips the super range.
void TfrmFltBase::ShowSuperTolerance(bool shown) {
    superShown_ = shown;
    for (QWidget* w : std::initializer_list<QWidget*>{chkCanSupErr_, lblSupErr_, edtCanSupErr1_, edtCanSupErr2_})
        w->setVisible(shown);
    UpdateToleranceState();
}

// The subclass supplies the assistant parameters; an empty string means there is nothing to ask
// about, and `missing` is shown instead. A dismissed assistant returns no range and `land` is not
// called.
void TfrmFltBase::ConnectAssistant(QPushButton* button, std::function<void(const TStatRange&)> land,
                                   const std::string& missing) {
    connect(button, &QPushButton::clicked, this, [this, land = std::move(land), missing] {
        const std::string params = AssistantParams();
        if (params.empty()) {
            WarnBox(missing, this);
            return;
        }
        if (const std::optional<TStatRange> range = TfrmFltAssistant::Ask(this, Kind(), params)) land(*range);
    });
}

void TfrmFltBase::AskTolerance() {
    // The dialog's conditions as a filter of their own, without its tolerance lines.
    std::unique_ptr<TFilter> filter = NewFilter();
    const std::string own = ComposeOwn();
    // The settings are assigned only when a filter was created; a null filter falls to the warning
    // below.
    if (filter) filter->Settings = own;
    if (!filter || own.empty() || !filter->Prepare()) {
        WarnBox("过滤条件为空或设置错误，请检查后重试！", this);
        return;
    }
    // The assistant works on a one-filter chain holding only this dialog's conditions, with data
    // from the current database and issue.
    TFilterFactory chain;
    chain.Data = FilterData();
    chain.Add(std::move(filter));
    const std::optional<grammar::TBounds> range = TfrmFltErrAssistant::Ask(this, chain, 0);
    if (!range) return;
    // Checking the box first fires toggled, which enables the bound edits before they receive the
    // proposed range.
    chkCanErr_->setChecked(true);
    ShowBounds(edtCanErr1_, edtCanErr2_, *range);
}

void TfrmFltBase::ShowToleranceAssistant(bool shown) {
    btnHisErr_->setVisible(shown);
}

void TfrmFltBase::SetToleranceLimit(int highest) {
    edtCanErr1_->setMaximum(highest);
    edtCanErr2_->setMaximum(highest);
}

// The subclass line is added only when non-empty, so a dialog with no conditions composes
// tolerance state alone.
std::string TfrmFltBase::ComposeSettings() const {
    TFilterDialogModel model;
    model.Base = {chkCanErr_->isChecked(), edtCanErr1_->value(), edtCanErr2_->value()};
    model.Super = {chkCanSupErr_->isChecked(), edtCanSupErr1_->value(), edtCanSupErr2_->value()};
    model.SuperShown = superShown_;
    if (std::string own = ComposeOwn(); !own.empty()) model.Lines.push_back(std::move(own));
    return model.ComposeSettings();
}

// Blank text leaves every control as it is. The model is seeded with unchecked states and the
// current box values before it reads the text.
void TfrmFltBase::LoadSettings(const std::string& text) {
    if (TrimView(text).empty()) return;
    TFilterDialogModel model;
    model.Base = {false, edtCanErr1_->value(), edtCanErr2_->value()};
    model.Super = {false, edtCanSupErr1_->value(), edtCanSupErr2_->value()};
    model.LoadSettings(text);
    chkCanErr_->setChecked(model.Base.On);
    edtCanErr1_->setValue(model.Base.Min);
    edtCanErr2_->setValue(model.Base.Max);
    chkCanSupErr_->setChecked(model.Super.On);
    edtCanSupErr1_->setValue(model.Super.Min);
    edtCanSupErr2_->setValue(model.Super.Max);
    std::string own;
    // Lines are joined with "\r\n" and no trailing separator, e.g. "a" and "b" become "a\r\nb".
    for (std::size_t i = 0; i < model.Lines.size(); ++i)
        own += (i ? "\r\n" : "") + model.Lines[i];
    LoadOwn(own);
}

// Equal bounds pass. With min 3, max 2 and what "本级容错" the warning is kRangeInverted plus "（本级容错：3
// ～ 2）"; show false returns false silently.
bool TfrmFltBase::CheckRange(int min, int max, bool show, const char* what) const {
    if (max >= min) return true;
    std::string text = kRangeInverted;
    if (what) text += "\r\n（" + std::string(what) + "：" + std::to_string(min) + " ～ " + std::to_string(max) + "）";
    if (show) WarnBox(text, const_cast<TfrmFltBase*>(this));
    return false;
}

// Order: base range, base lower bound against the condition count, then super range; each failure
// focuses the offending lower-bound box.
bool TfrmFltBase::CheckTolerance() const {
    if (chkCanErr_->isChecked() && !CheckRange(edtCanErr1_->value(), edtCanErr2_->value(), true, "本级容错")) {
        edtCanErr1_->setFocus();
        return false;
    }
    // A bet fails at most every condition: a lower bound above that keeps nothing.
    if (const int count = ConditionCount(); chkCanErr_->isChecked() && count > 0 && edtCanErr1_->value() > count) {
        WarnBox("对不起，容错下限 " + std::to_string(edtCanErr1_->value()) + " 超过了过滤条件的个数 " +
                    std::to_string(count) + "，请重新设置！",
                const_cast<TfrmFltBase*>(this));
        edtCanErr1_->setFocus();
        return false;
    }
    if (superShown_ && chkCanSupErr_->isChecked() &&
        !CheckRange(edtCanSupErr1_->value(), edtCanSupErr2_->value(), true, "超容错")) {
        edtCanSupErr1_->setFocus();
        return false;
    }
    return true;
}

// Returns null when the kind is unknown or has no factory. The filter's Data points at this
// dialog's data_, so it is only valid while the dialog exists.
std::unique_ptr<TFilter> TfrmFltBase::NewFilter() const {
    const TFilterKind* kind = FindKind(kind_);
    if (!kind || !kind->Create) return nullptr;
    std::unique_ptr<TFilter> filter = kind->Create();
    filter->Data = &FilterData();
    return filter;
}

// data_ is reassigned even from this const method, so each call picks up the current database and
// issue.
const TFilterData& TfrmFltBase::FilterData() const {
    data_ = {Bench().Db(), CurrentIssue()};
    return data_;
}

bool TfrmFltBase::SaveFltFile(const std::string& fileName) {
    // The key is the dialog's caption, as other tools write it (the kind's name but for a few).
    if (TStatus st = TFilterDialogModel::SaveFlt(fileName, S(windowTitle()), ComposeSettings()); !st) {
        WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
        return false;
    }
    InfoBox(kFltSaved, this);
    return true;
}

// The settings are stored under the dialog's caption. When no filter can be made, readability
// rests on the file read alone; otherwise the settings must also parse as conditions.
bool TfrmFltBase::LoadFltFile(const std::string& fileName) {
    std::string settings;
    bool readable = static_cast<bool>(TFilterDialogModel::LoadFlt(fileName, S(windowTitle()), settings));
    // Settings that do not even parse are a damaged file, not a filter to show.
    if (readable) {
        std::unique_ptr<TFilter> probe = NewFilter();
        if (probe) {
            probe->Settings = TFilter::StoredToLines(settings);
            readable = probe->ParseConditions();
        }
    }
    if (!readable) {
        WarnBox(kFltOpenFailed, this);
        return false;
    }
    // Only a readable file replaces the dialog's current settings.
    LoadSettings(TFilter::StoredToLines(settings));
    return true;
}

// Runs the composed settings, tolerance included, against the entered bet. A non-empty message is
// warned about and leaves the previous results in the lists.
void TfrmFltBase::Simulate() {
    std::unique_ptr<TFilter> filter = NewFilter();
    if (!filter) return;
    const TFilterDialogModel::TSimulation sim =
        TFilterDialogModel::Simulate(*filter, ComposeSettings(), S(edtAChip_->text()));
    if (!sim.Message.empty()) {
        WarnBox(sim.Message, this);
        return;
    }
    lstFltValidate_->clear();
    lstResult_->clear();
    for (const TOneDebugResult& line : sim.Result.Items) {
        lstFltValidate_->addItem(Q(line.Condition));
        lstResult_->addItem(Q(line.Value));
        // Rows whose state is non-zero are painted red in both lists so the pair stays visibly
        // matched.
        if (line.State != 0) {
            lstFltValidate_->item(lstFltValidate_->count() - 1)->setForeground(Qt::red);
            lstResult_->item(lstResult_->count() - 1)->setForeground(Qt::red);
        }
    }
    lblFltTimes_->setText(QStringLiteral("被滤除次数：%1").arg(sim.Result.BaseErrors));
    // A tolerance checkbox that a subclass hid counts as no tolerance, whatever its checked state.
    const bool tolerance = !chkCanErr_->isHidden() && chkCanErr_->isChecked();
    lblCanErr_->setText(QStringLiteral("本级容错：") +
                        (tolerance ? QStringLiteral("%1 - %2").arg(edtCanErr1_->value()).arg(edtCanErr2_->value())
                                   : QStringLiteral("无容错")));
    lblFltResult_->setText(QStringLiteral("本级过滤结果：") +
                           (sim.Removed ? QStringLiteral("滤除") : QStringLiteral("保留")));
}

// Sorted ascending so RemoveSimulationRows can walk from the back: for rows {1, 3}, row 3 goes
// first and row 1 is still at its index.
std::vector<int> TfrmFltBase::SelectedSimulationRows() const {
    std::vector<int> rows;
    for (const QListWidgetItem* item : lstFltValidate_->selectedItems())
        rows.push_back(lstFltValidate_->row(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmFltBase::RemoveSimulationRows(const std::vector<int>& rows) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // Items taken from a list are owned by the caller, hence the delete; the same index is
        // removed from both lists to keep them paired.
        delete lstFltValidate_->takeItem(*it);
        delete lstResult_->takeItem(*it);
    }
}

void TfrmFltBase::CloseDialog() {
    // The bet is stored trimmed, and only on this path; the OK button accepts without storing it.
    WriteSettingText(keys::ValidateAChip, S(edtAChip_->text().trimmed()));
    reject();
}

// Stored text is converted to lines for the dialog and back to the stored form on OK; a cancelled
// dialog leaves `stored` unchanged.
bool TfrmFltBase::Edit(std::string& stored) {
    LoadSettings(TFilter::StoredToLines(stored));
    exec();
    if (cancelled_) return false;
    stored = TFilter::LinesToStored(ComposeSettings());
    return true;
}

} // namespace qdg::ui
