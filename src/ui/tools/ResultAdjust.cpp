/*
 * Implements the "投注结果替换" dialog, which edits the shared TChipStream in place. It offers three
 * tabs: replace the codes at one position, replace an equal-length substring, and view or set the
 * frequency of each code at a position. Each action checks that results exist, narrows the record
 * range through Scope, reads all records, and lets a TResultTools routine change them. It then
 * writes all records back and calls ResultsChanged. Statistics fills freq_ and sets
 * haveStatistics_, which the position combo and the scope radio need. ShowPercents and SpinChanged
 * share the settingSpins_ flag, so the four percentage spinners keep summing to 100 without
 * re-entering each other.
 */
#include "ui/tools/ResultAdjust.h"

#include "bets/ChipStream.h"
#include "bets/ResultTools.h"
#include "core/AChipFunc.h"
#include "core/ProgramContext.h"
#include "core/SettingsBase.h"
#include "core/TextUtil.h"
#include "data/Fixtures.h"
#include "data/Odds.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/CodeBarChart.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/entry/CheckFrames.h"

#include "ui/tools/ToolWidgets.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <random>

namespace qdg::ui {

using namespace tools;

// ---- 投注结果替换 ----

TfrmResultAdjust::TfrmResultAdjust(QWidget* parent, TChipStream& results, std::int64_t first, std::int64_t last)
    : TfrmDialogShell(parent, QStringLiteral("frmResultAdjust"), QStringLiteral("投注结果替换"), kHelpResultTools),
      results_(results), first_(first), last_(last) {
    auto* scope = new QHBoxLayout;
    auto* all = Radio(this, "替换全部投注结果", "rdbAll", scope);
    rdbSelected_ = Radio(this, "只替换当前选中的投注结果", "rdbSelected", scope);
    scope->addStretch(1);
    all->setChecked(true);
    // "Selected only" can only be chosen when the caller passed a selection (first_ >= 0).
    rdbSelected_->setEnabled(first_ >= 0);
    Body()->addLayout(scope);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pageAdjust"));

    auto* pos = new QWidget(pages);
    auto* pl = new QVBoxLayout(pos);
    auto* row = new QHBoxLayout;
    cbxPos_ = PositionBox(pos, "cbxPos");
    row->addWidget(cbxPos_);
    row->addWidget(new QLabel(QStringLiteral("替换为："), pos));
    for (int c = 0; c < 4; ++c) {
        codes_[static_cast<std::size_t>(c)] = new QCheckBox(QString::number(c), pos);
        codes_[static_cast<std::size_t>(c)]->setObjectName(QStringLiteral("chkCode%1").arg(c));
        row->addWidget(codes_[static_cast<std::size_t>(c)]);
    }
    row->addStretch(1);
    pl->addLayout(row);
    auto* cond = new QHBoxLayout;
    auto* any = Radio(pos, "无条件替换（全部替换）", "rdbReplaceAll", cond);
    // When this radio is checked, only records whose code at the position equals cbxLimit_'s index
    // are replaced; otherwise ReplacePosition passes -1.
    rdbLimited_ = Radio(pos, "只替换该场为", "rdbReplaceWithLimited", cond);
    cbxLimit_ = new QComboBox(pos);
    cbxLimit_->setObjectName(QStringLiteral("cbxReplaceLimited"));
    for (int c = 0; c < 4; ++c)
        cbxLimit_->addItem(QString::number(c));
    cond->addWidget(cbxLimit_);
    cond->addWidget(new QLabel(QStringLiteral("的投注"), pos));
    cond->addStretch(1);
    any->setChecked(true);
    pl->addLayout(cond);
    QPushButton* replaceA = NamedButton(pos, QStringLiteral("替换"), QStringLiteral("btnReplaceA"));
    pl->addWidget(replaceA, 0, Qt::AlignRight);
    pl->addStretch(1);
    pages->addTab(pos, QStringLiteral(" 场次替换 "));

    auto* text = new QWidget(pages);
    auto* tl = new QGridLayout(text);
    // One validator serves both edits: up to 12 characters, each 0..3, so both strings use the
    // same alphabet as the results.
    const auto digitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-3]{0,12}")), text);
    edtFind_ = new QLineEdit(text);
    edtFind_->setObjectName(QStringLiteral("edtFind"));
    edtReplace_ = new QLineEdit(text);
    edtReplace_->setObjectName(QStringLiteral("edtReplace"));
    for (QLineEdit* e : {edtFind_, edtReplace_})
        e->setValidator(digitsOnly);
    tl->addWidget(new QLabel(QStringLiteral("被替换串："), text), 0, 0);
    tl->addWidget(edtFind_, 0, 1);
    tl->addWidget(new QLabel(QStringLiteral("替换结果串："), text), 1, 0);
    tl->addWidget(edtReplace_, 1, 1);
    QPushButton* replaceB = NamedButton(text, QStringLiteral("替换"), QStringLiteral("btnReplaceB"));
    tl->addWidget(replaceB, 2, 1, Qt::AlignRight);
    tl->setRowStretch(3, 1);
    pages->addTab(text, QStringLiteral(" 子串替换 "));

    auto* freq = new QWidget(pages);
    auto* fl = new QVBoxLayout(freq);
    auto* fscope = new QHBoxLayout;
    auto* statAll = Radio(freq, "全部结果", "rdbStatAll", fscope);
    rdbStatSelected_ = Radio(freq, "当前选中的投注结果", "rdbStatSelected", fscope);
    rdbStatSelected_->setEnabled(first_ >= 0);
    statAll->setChecked(true);
    QPushButton* stat = NamedButton(freq, QStringLiteral("频率统计"), QStringLiteral("btnStatRefresh"));
    fscope->addStretch(1);
    fscope->addWidget(stat);
    fl->addLayout(fscope);
    chkStack_ = new QCheckBox(QStringLiteral("每场号码频率统计结果叠在一起"), freq);
    chkStack_->setObjectName(QStringLiteral("chkStack"));
    fl->addWidget(chkStack_);
    auto* views = new QTabWidget(freq);
    chart_ = new TCodeBarChart(views, QStringLiteral("号码出现频率(%)"));
    chart_->setObjectName(QStringLiteral("chtFrequency"));
    views->addTab(chart_, QStringLiteral("频率图"));
    // There are 8 rows (positions) and 4 columns (codes 0..3), the same shape as freq_, so
    // Statistics can fill it cell by cell.
    table_ = new QTableWidget(8, 4, views);
    table_->setObjectName(QStringLiteral("tblFrequency"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    QStringList rows;
    for (int p = 1; p <= 8; ++p)
        rows << PositionName(p);
    table_->setVerticalHeaderLabels(rows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    views->addTab(table_, QStringLiteral("频率表"));
    fl->addWidget(views, 1);
    auto* adjust = new QHBoxLayout;
    cbxPosC_ = PositionBox(freq, "cbxPosC");
    adjust->addWidget(cbxPosC_);
    for (int c = 0; c < 4; ++c) {
        adjust->addWidget(new QLabel(QStringLiteral("进%1球：").arg(c), freq));
        spn_[static_cast<std::size_t>(c)] = new QSpinBox(freq);
        spn_[static_cast<std::size_t>(c)]->setObjectName(QStringLiteral("spn%1").arg(c));
        spn_[static_cast<std::size_t>(c)]->setRange(0, 100);
        adjust->addWidget(spn_[static_cast<std::size_t>(c)]);
    }
    // The last spinner is read-only and not connected: SpinChanged always sets it to whatever the
    // first three leave of 100.
    spn_[3]->setReadOnly(true);
    QPushButton* replaceC = NamedButton(freq, QStringLiteral("调整"), QStringLiteral("btnReplaceC"));
    adjust->addWidget(replaceC);
    fl->addLayout(adjust);
    pages->addTab(freq, QStringLiteral(" 号码频率调整 "));
    Body()->addWidget(pages, 1);
    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(replaceA, &QPushButton::clicked, this, &TfrmResultAdjust::ReplacePosition);
    connect(replaceB, &QPushButton::clicked, this, &TfrmResultAdjust::ReplaceText);
    connect(stat, &QPushButton::clicked, this, &TfrmResultAdjust::Statistics);
    // Switching between the two statistics scopes toggles statAll either way. Once statistics
    // exist, they are recomputed for the new scope.
    connect(statAll, &QRadioButton::toggled, this, [this](bool) {
        if (haveStatistics_) Statistics();
    });
    connect(chkStack_, &QCheckBox::toggled, chart_, &TCodeBarChart::SetStacked);
    connect(replaceC, &QPushButton::clicked, this, &TfrmResultAdjust::Adjust);
    // The combo only shows a position's percentages after Statistics has filled freq_; before
    // that, freq_ is all zero.
    connect(cbxPosC_, &QComboBox::activated, this, [this] {
        if (!haveStatistics_) {
            InfoBox("对不起，请先执行号码频率统计！", this);
            return;
        }
        ShowPercents();
    });
    // Only spinners 0..2 are connected, because SpinChanged writes spinner k+1 and k must stay
    // below 3.
    for (int k = 0; k < 3; ++k)
        connect(spn_[static_cast<std::size_t>(k)], &QSpinBox::valueChanged, this, [this, k] { SpinChanged(k); });
    resize(680, 560);
}

// Gives the zero-based inclusive record range for an action. For example, with 50 records and no
// selection, it returns 0..49; with "selected only" and a selection of 5..9, it returns 5..9. It
// returns false only when the stream has no records.
bool TfrmResultAdjust::Scope(std::size_t& first, std::size_t& last, bool selectedOnly) const {
    const std::int64_t count = results_.RecCount();
    if (count <= 0) return false;
    first = selectedOnly && first_ >= 0 ? static_cast<std::size_t>(first_) : 0;
    last = selectedOnly && last_ >= 0 ? static_cast<std::size_t>(last_) : static_cast<std::size_t>(count - 1);
    return true;
}

bool TfrmResultAdjust::ReplacePosition() {
    if (!results_.CheckNotEmpty()) {
        InfoBox(kEmptyResultText, this);
        return false;
    }
    std::uint8_t codes = 0;
    // Bit c is set when code c is checked. For example, codes 0 and 2 give 0b0101 = 5. A mask of 0
    // is refused.
    for (int c = 0; c < 4; ++c)
        if (codes_[static_cast<std::size_t>(c)]->isChecked()) codes |= static_cast<std::uint8_t>(1u << c);
    if (!codes) {
        WarnBox("对不起，请选择替换结果串！", this);
        return false;
    }
    std::size_t first = 0, last = 0;
    Scope(first, last, rdbSelected_->isChecked());
    TArrBinChipF records;
    if (!SucceededOrWarn(results_.ReadAll(records), kOpenFailed, this)) return false;
    TResultTools::ReplacePosition(records, first, last, cbxPos_->currentIndex(), codes,
                                  rdbLimited_->isChecked() ? cbxLimit_->currentIndex() : -1);
    // The whole record array is written back, not just the range in scope.
    const TStatus written = results_.WriteAll(records, static_cast<std::int64_t>(records.size()));
    // ResultsChanged fires before the write status is shown, so the owner refreshes either way.
    if (ResultsChanged) ResultsChanged();
    return SucceededOrWarn(written, "对不起，投注结果保存失败！", this);
}

bool TfrmResultAdjust::ReplaceText() {
    if (!results_.CheckNotEmpty()) {
        InfoBox(kEmptyResultText, this);
        return false;
    }
    const std::string find = Trim(S(edtFind_->text())), replacement = Trim(S(edtReplace_->text()));
    if (find.empty()) {
        WarnBox("对不起，替换结果串不能为空！", this);
        return false;
    }
    // Replacement is position by position, so both strings must have the same length; "01" can
    // become "32" but not "3".
    if (find.size() != replacement.size()) {
        WarnBox("对不起，替换结果串与被替换串必须等长！", this);
        edtReplace_->setFocus();
        return false;
    }
    std::size_t first = 0, last = 0;
    Scope(first, last, rdbSelected_->isChecked());
    TArrBinChipF records;
    if (!SucceededOrWarn(results_.ReadAll(records), kOpenFailed, this)) return false;
    TResultTools::ReplaceText(records, first, last, find, replacement);
    const TStatus written = results_.WriteAll(records, static_cast<std::int64_t>(records.size()));
    if (ResultsChanged) ResultsChanged();
    return SucceededOrWarn(written, "对不起，投注结果保存失败！", this);
}

bool TfrmResultAdjust::Statistics() {
    if (!results_.CheckNotEmpty()) {
        InfoBox(kEmptyResultText, this);
        return false;
    }
    std::size_t first = 0, last = 0;
    Scope(first, last, rdbStatSelected_->isChecked());
    TArrBinChipF records;
    if (!SucceededOrWarn(results_.ReadAll(records), kOpenFailed, this)) return false;
    // freq_ holds whole percentages per position and code, which the table shows with a "%" suffix
    // and the chart draws.
    freq_ = TResultTools::Frequencies(records, first, last);
    // haveStatistics_ is set before ShowPercents, enabling the combo handler and the scope-radio
    // refresh from now on.
    haveStatistics_ = true;
    for (int p = 0; p < 8; ++p)
        for (int c = 0; c < 4; ++c)
            table_->setItem(p, c,
                            new QTableWidgetItem(QStringLiteral("%1%").arg(
                                freq_[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)])));
    chart_->SetValues(freq_);
    ShowPercents();
    return true;
}

void TfrmResultAdjust::ShowPercents() {
    // The guard stops the setValue calls below from triggering SpinChanged, which would
    // redistribute the values being loaded.
    settingSpins_ = true;
    for (int c = 0; c < 4; ++c)
        spn_[static_cast<std::size_t>(c)]->setValue(
            freq_[static_cast<std::size_t>(cbxPosC_->currentIndex())][static_cast<std::size_t>(c)]);
    settingSpins_ = false;
}

void TfrmResultAdjust::SpinChanged(int k) {
    if (settingSpins_) return;
    // The spinners share 100: a change fills the next one and empties the later ones.
    int sum = 0;
    // The sum covers spinner k and the ones before it. For example, with 70, 50 and k = 1, the sum
    // is 120.
    for (int i = 0; i <= k; ++i)
        sum += spn_[static_cast<std::size_t>(i)]->value();
    settingSpins_ = true;
    if (sum > 100) {
        // Spinner k is cut back so the sum is exactly 100. In the example above, spinner 1 becomes
        // 100 - (120 - 50) = 30.
        spn_[static_cast<std::size_t>(k)]->setValue(100 - (sum - spn_[static_cast<std::size_t>(k)]->value()));
        sum = 100;
    }
    // The next spinner takes the remainder; the later ones are zeroed. For example, setting
    // spinner 0 to 70 gives 70, 30, 0, 0.
    spn_[static_cast<std::size_t>(k + 1)]->setValue(100 - sum);
    for (int i = k + 2; i < 4; ++i)
        spn_[static_cast<std::size_t>(i)]->setValue(0);
    settingSpins_ = false;
}

bool TfrmResultAdjust::Adjust() {
    if (!results_.CheckNotEmpty()) {
        InfoBox(kEmptyResultText, this);
        return false;
    }
    std::size_t first = 0, last = 0;
    // The adjustment uses the statistics scope radio, not the scope radio above the tabs.
    Scope(first, last, rdbStatSelected_->isChecked());
    std::array<int, 4> percent{};
    for (int c = 0; c < 4; ++c)
        percent[static_cast<std::size_t>(c)] = spn_[static_cast<std::size_t>(c)]->value();
    TArrBinChipF records;
    if (!SucceededOrWarn(results_.ReadAll(records), kOpenFailed, this)) return false;
    // All four spinner values are passed. SpinChanged keeps them summing to 100 after user edits,
    // but values loaded by ShowPercents come straight from freq_.
    TResultTools::AdjustFrequencies(records, first, last, cbxPosC_->currentIndex(), percent);
    const TStatus written = results_.WriteAll(records, static_cast<std::int64_t>(records.size()));
    if (ResultsChanged) ResultsChanged();
    return SucceededOrWarn(written, "对不起，投注结果保存失败！", this);
}

} // namespace qdg::ui
