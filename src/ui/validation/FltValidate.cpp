/*
 * Builds the filter validation windows. TfrmFltValidate checks one typed bet, the current results
 * or the file of bets removed by the last run. TfrmHisFltValidate checks the chain against a range
 * of past draws. Both write an HTML report to the context's FltCheckFile, or "~FltCheck.htm" when
 * there is no context, and then show it through ShowReportFile, so both windows write to the same
 * file. TfrmFltValidate leaves writing the report to a TReportFn: the batch windows pass in their
 * own writer and reuse the tabs. Each run works under a busy cursor and finishes the progress
 * window before any message appears.
 */
#include "ui/validation/FltValidate.h"

#include "bets/ChipStream.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/ProgramContext.h"
#include "core/TextFiles.h"
#include "data/LotIssue.h"
#include "filters/FilterValidation.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/data/LotteryDataWindow.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

constexpr const char* kFailed = "对不起，过滤校验失败！\r\n";

// The path is read at each run rather than once, so a context that appears later still decides the
// file.
std::string CheckFile() {
    return Bench().Context() ? Bench().Context()->FltCheckFile : std::string("~FltCheck.htm");
}

// The object name carries the mode, and the constructor finds each button again by that name to
// bind it to Validate(mode). Mode 3 is the history window's start button.
QPushButton* StartButton(QWidget* page, int mode) {
    return NamedButton(page, QStringLiteral("开始校验"), QStringLiteral("btnValidate%1").arg(mode));
}

} // namespace

// The lambda reads chain_ each time a report is written, not at construction, so a chain given
// later through SetChain is the one validated.
TfrmFltValidate::TfrmFltValidate(QWidget* parent, std::shared_ptr<const TFilterFactory> chain, TChipStream& results)
    : TfrmFltValidate(
          parent, results,
          [this](TChipStream& bets, bool showAll, const std::string& file, TProgress* progress) {
              return TFilterValidation::WriteDetailReport(bets, *chain_, showAll, file, progress);
          },
          QStringLiteral("frmFltValidate"), QStringLiteral("过滤校验")) {
    // A delegating constructor may not initialise other members, so chain_ is set here in the
    // body. No run can start before the constructor returns.
    chain_ = std::move(chain);
}

TfrmFltValidate::TfrmFltValidate(QWidget* parent, TChipStream& results, TReportFn report, const QString& name,
                                 const QString& caption)
    : TfrmReportBase(parent, name, caption, kHelpFltValidate), results_(results), report_(std::move(report)),
      progress_(new TfrmProgress(this)) {
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pgcValidate"));

    auto* one = new QWidget(pages_);
    auto* oneRow = new QHBoxLayout(one);
    oneRow->addWidget(new QLabel(QStringLiteral("单式投注："), one));
    edtAChip_ = new QLineEdit(Q(ReadSettingText(keys::ValidateAChip)), one);
    edtAChip_->setObjectName(QStringLiteral("edtAChip"));
    edtAChip_->setMaxLength(8);
    // Typed as a draw result is: codes 0-3, "*" for every code, "#" for none.
    edtAChip_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-3*#]{0,8}")), one));
    QPushButton* history = NamedButton(one, QStringLiteral("历史"), QStringLiteral("btnComplexInput"));
    history->setToolTip(QStringLiteral("从开奖记录中选取一期开奖结果"));
    chkShowAll0_ = new QCheckBox(QStringLiteral("显示全部校验结果"), one);
    chkShowAll0_->setObjectName(QStringLiteral("chkShowAll0"));
    chkShowAll0_->setChecked(true);
    oneRow->addWidget(edtAChip_);
    oneRow->addWidget(history);
    oneRow->addWidget(chkShowAll0_);
    oneRow->addStretch(1);
    oneRow->addWidget(StartButton(one, 0));
    pages_->addTab(one, QStringLiteral("单注校验"));

    auto* before = new QWidget(pages_);
    auto* beforeRow = new QHBoxLayout(before);
    beforeRow->addWidget(new QLabel(QStringLiteral("对当前投注结果进行过滤校验。"), before));
    chkShowAll1_ = new QCheckBox(QStringLiteral("显示全部校验结果"), before);
    chkShowAll1_->setObjectName(QStringLiteral("chkShowAll1"));
    beforeRow->addWidget(chkShowAll1_);
    beforeRow->addStretch(1);
    beforeRow->addWidget(StartButton(before, 1));
    pages_->addTab(before, QStringLiteral("过滤前校验"));

    auto* removed = new QWidget(pages_);
    auto* removedRow = new QHBoxLayout(removed);
    removedRow->addWidget(new QLabel(QStringLiteral("对最近一次被滤除的投注结果进行过滤校验。"), removed));
    removedRow->addStretch(1);
    removedRow->addWidget(StartButton(removed, 2));
    pages_->addTab(removed, QStringLiteral("被滤除注校验"));
    ReportArea()->insertWidget(0, pages_);

    // findChild searches all descendants by object name, so the three "btnValidate" names must
    // stay distinct for each mode to reach its own button.
    for (int mode = 0; mode < 3; ++mode)
        connect(findChild<QPushButton*>(QStringLiteral("btnValidate%1").arg(mode)), &QPushButton::clicked, this,
                [this, mode] { Validate(mode); });
    // An empty pick leaves the typed bet unchanged.
    connect(history, &QPushButton::clicked, this, [this] {
        const std::string result = PickDrawResult(this);
        if (!result.empty()) edtAChip_->setText(Q(result));
    });
}

void TfrmFltValidate::SetMode(int mode) {
    pages_->setCurrentIndex(mode);
    // Clearing the report prevents a report from another mode from staying under the newly chosen
    // tab.
    ClearReport();
}

bool TfrmFltValidate::Validate(int mode) {
    // own holds a stream that exists only for this run, in modes 0 and 2. bets points either at it
    // or at the shared results_.
    std::unique_ptr<TChipStream> own;
    TChipStream* bets = &results_;
    bool showAll = false;
    if (mode == 0) {
        // A short entry ends in "#": no code there.
        const std::string bet = (TLotIssue::CleanResult(S(edtAChip_->text())) + "##############").substr(0, 8);
        // The raw text is saved, not the padded bet, so the field comes back exactly as typed.
        WriteSettingText(keys::ValidateAChip, S(edtAChip_->text()));
        // An in-memory stream keeps the single bet out of any results file.
        own = std::make_unique<TChipStream>(TBlockFile::InMemory());
        if (!SucceededOrWarn(own->AddText(bet), kFailed, this)) return false;
        bets = own.get();
        showAll = chkShowAll0_->isChecked();
    } else if (mode == 1) {
        showAll = chkShowAll1_->isChecked();
    } else {
        const std::string removed = Bench().Context() ? Bench().Context()->FltBetFile : std::string();
        // With no context, an empty path or a missing file, the run stops with the empty-result
        // message before any stream is opened.
        if (removed.empty() || !TFileSystem::Real().Exists(removed)) {
            WarnBox(std::string(kFailed) + TFilterValidation::kEmptyResult, this);
            return false;
        }
        own = std::make_unique<TChipStream>(removed);
        if (!SucceededOrWarn(own->OpenStatus(), kFailed, this)) return false;
        bets = own.get();
    }
    // Mode 0 skips this test because it has just added its one bet.
    if (mode != 0 && bets->ChipTotal() <= 0) {
        WarnBox(std::string(kFailed) + TFilterValidation::kEmptyResult, this);
        return false;
    }
    TStatus st;
    {
        TBusyCursor busy;
        // The writer fills the check file. Finish runs whether it succeeded or not, and both
        // happen before the busy cursor is released.
        st = report_(*bets, showAll, CheckFile(), progress_);
        progress_->Finish();
    }
    if (!st) {
        WarnBox(std::string(kFailed) +
                    (st.Kind() == TErrorKind::Cancelled ? TFilterValidation::kCancelled : st.Message()),
                this);
        return false;
    }
    // ShowReportFile warns on its own read failure, and then false is returned here as well.
    return ShowReportFile(CheckFile());
}

void TfrmFltValidate::closeEvent(QCloseEvent* event) {
    // The bet is saved on close as well as at each single-bet run, so a typed but never checked
    // bet is kept.
    WriteSettingText(keys::ValidateAChip, S(edtAChip_->text()));
    TfrmReportBase::closeEvent(event);
}

TfrmHisFltValidate::TfrmHisFltValidate(QWidget* parent, std::shared_ptr<TFilterFactory> chain)
    : TfrmReportBase(parent, QStringLiteral("frmHisFltValidate"), QStringLiteral("历史开奖校验"), kHelpFltValidate),
      chain_(std::move(chain)), progress_(new TfrmProgress(this)) {
    auto* row = new QHBoxLayout;
    cbxFrom_ = new QComboBox(this);
    cbxFrom_->setObjectName(QStringLiteral("cbxFrom"));
    cbxTo_ = new QComboBox(this);
    cbxTo_->setObjectName(QStringLiteral("cbxTo"));
    row->addWidget(new QLabel(QStringLiteral("从"), this));
    row->addWidget(cbxFrom_);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(cbxTo_);
    row->addStretch(1);
    QPushButton* start = StartButton(this, 3);
    row->addWidget(start);
    QPushButton* backtest = NamedButton(this, QStringLiteral("策略回测"), QStringLiteral("btnBacktest"));
    backtest->setToolTip(QStringLiteral("同一过滤方案在历史开奖上的成本、奖金与随机选号对比"));
    row->addWidget(backtest);
    ReportArea()->insertLayout(0, row);
    connect(start, &QPushButton::clicked, this, &TfrmHisFltValidate::Validate);
    connect(backtest, &QPushButton::clicked, this, [this] {
        if (OpenBacktest) OpenBacktest();
    });
}

// Both lists get the same issues. The old items and the report are dropped first, so an earlier
// report does not stay beside a new range.
void TfrmHisFltValidate::FillIssues() {
    cbxFrom_->clear();
    cbxTo_->clear();
    ClearReport();
    // Without a database the lists stay empty, and Validate refuses to run.
    if (!Bench().Db()) return;
    const std::vector<std::string> issues = SplitLines(TLotIssue(*Bench().Db()).GetIssueList(true));
    for (const std::string& issue : issues) {
        cbxFrom_->addItem(Q(issue));
        cbxTo_->addItem(Q(issue));
    }
    if (issues.empty()) return;
    const std::string current = Bench().Context() ? Bench().Context()->CurIssue : std::string();
    const int to = cbxTo_->findText(Q(current));
    // When the context's current issue is not in the list, "至" falls back to the first entry.
    cbxTo_->setCurrentIndex(to < 0 ? 0 : to);
    const std::string from =
        TFilterValidation::RangeStart(issues, S(cbxTo_->currentText()), ReadSettingInt(keys::DefaultIssues));
    cbxFrom_->setCurrentText(Q(from));
}

bool TfrmHisFltValidate::Validate() {
    if (!Bench().Db()) {
        WarnBox(std::string(kFailed) + "没有可用的开奖数据。", this);
        return false;
    }
    TFilterValidation::THistory history;
    std::string problem;
    bool ok = false;
    {
        TBusyCursor busy;
        // History fills history on success and problem on failure. The range is passed as the two
        // boxes' texts, "从" first.
        ok = TFilterValidation::History(*Bench().Db(), S(cbxFrom_->currentText()), S(cbxTo_->currentText()), *chain_,
                                        history, problem, progress_);
        progress_->Finish();
    }
    if (!ok) {
        WarnBox(std::string(kFailed) + problem, this);
        return false;
    }
    // The HTML goes to the same check file as the other validation reports and is then read back
    // for display.
    if (TStatus st = SaveTextFile(CheckFile(), TFilterValidation::HistoryHtml(history)); !st) {
        WarnBox(std::string(kFailed) + st.Message(), this);
        return false;
    }
    return ShowReportFile(CheckFile());
}

} // namespace qdg::ui
