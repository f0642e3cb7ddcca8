/*
 * Builds three result-editing dialogs on one shared TChipStream, together with small widget
 * helpers. "自由选注" keeps a random or chosen subset of the records. "投注结果替换" replaces codes or
 * substrings and adjusts code frequencies. "定位去重复结果" lists the combinations of the fixed positions
 * and keeps at most N bets per combination. Each action reads the stream, changes the data through
 * TResultTools, clears the stream, writes the new records, and calls ResultsChanged so the owner
 * can refresh. The delete-repeat dialog first fills its list with Generate; it then lets the user
 * reorder the list, and Execute applies it in list order, after which Restore can undo it.
 */
#include "ui/tools/ResultToolDialogs.h"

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

namespace {

// Returns the program's ini settings, or null when no context is set; callers skip loading
// settings in that case.
TSettingsBase* Ini() {
    return UiServices().Context ? UiServices().Context->IniFile.get() : nullptr;
}

// Creates a named radio button and adds it to the given layout. Grouping is left to the caller.
QRadioButton* Radio(QWidget* parent, const char* caption, const char* name, QLayout* into) {
    auto* r = new QRadioButton(Q(caption), parent);
    r->setObjectName(Q(name));
    into->addWidget(r);
    return r;
}

// Items 1..8 give combo indices 0..7, which are passed on as zero-based positions.
QComboBox* PositionBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(Q(name));
    for (int p = 1; p <= 8; ++p)
        box->addItem(QStringLiteral("第%1场").arg(p));
    return box;
}

bool ReadInt(const QLineEdit* edit, std::int64_t& value) {
    std::int32_t v = 0;
    // A "0" is put in front of the trimmed text, so an empty field reads as 0 instead of failing;
    // "12" becomes "012" and reads as 12.
    if (!TryParseInt("0" + Trim(S(edit->text())), v)) return false;
    value = v;
    return true;
}

} // namespace

// ---- 自由选注 ----

TfrmRandSelectBase::TfrmRandSelectBase(QWidget* parent, TChipStream& results)
    : TfrmDialogShell(parent, QStringLiteral("frmRandSelect"), QStringLiteral("自由选注"), kHelpResultTools),
      results_(results) {
    // The random tab is added first; Run treats tab index 0 as the random page.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pageSelect"));
    auto* random = new QWidget(pages_);
    auto* rl = new QVBoxLayout(random);
    auto* money = new QHBoxLayout;
    rdbMoney_ = Radio(random, "限定投注金额为", "rdbMoney", money);
    edtMoney1_ = new QLineEdit(QStringLiteral("2000"), random);
    edtMoney1_->setObjectName(QStringLiteral("edtMoney1"));
    money->addWidget(edtMoney1_);
    money->addWidget(new QLabel(QStringLiteral("元"), random));
    rdbNoLimit_ = Radio(random, "不限制投注金额", "rdbNoLimit", money);
    money->addStretch(1);
    rl->addLayout(money);
    auto* limitGroup = new QButtonGroup(random);
    limitGroup->addButton(rdbMoney_);
    limitGroup->addButton(rdbNoLimit_);
    rdbMoney_->setChecked(true);
    auto* rangeBox = new QVBoxLayout;
    // The caption index is the TRange value and the ini rdbRange value.
    const char* captions[4] = {"从所有奇数序号投注结果中选择", "从所有偶数序号投注结果中选择",
                               "从所有投注结果中均匀选择", "从所有投注结果中随机选择"};
    auto* rangeGroup = new QButtonGroup(random);
    for (int i = 0; i < 4; ++i) {
        range_[static_cast<std::size_t>(i)] =
            Radio(random, captions[i], ("rdbRange" + std::to_string(i)).c_str(), rangeBox);
        rangeGroup->addButton(range_[static_cast<std::size_t>(i)]);
    }
    range_[3]->setChecked(true);
    rl->addLayout(rangeBox);
    rl->addStretch(1);
    pages_->addTab(random, QStringLiteral(" 随机选注 "));

    auto* custom = new QWidget(pages_);
    auto* cl = new QVBoxLayout(custom);
    auto* kind = new QHBoxLayout;
    rdbFromTo_ = Radio(custom, "从第 A 注到第 B 注", "rdbFromTo", kind);
    rdbChipCount_ = Radio(custom, "单式注数从 A 到 B 的投注", "rdbChipCount", kind);
    kind->addStretch(1);
    rdbFromTo_->setChecked(true);
    auto* ab = new QHBoxLayout;
    edtA_ = new QLineEdit(QStringLiteral("1"), custom);
    edtA_->setObjectName(QStringLiteral("edtA"));
    edtB_ = new QLineEdit(QStringLiteral("100"), custom);
    edtB_->setObjectName(QStringLiteral("edtB"));
    ab->addWidget(new QLabel(QStringLiteral("A："), custom));
    ab->addWidget(edtA_);
    ab->addWidget(new QLabel(QStringLiteral("B："), custom));
    ab->addWidget(edtB_);
    ab->addStretch(1);
    cl->addLayout(kind);
    cl->addLayout(ab);
    cl->addStretch(1);
    pages_->addTab(custom, QStringLiteral(" 自定义选注 "));
    Body()->addWidget(pages_, 1);

    QPushButton* run = AddButton(QStringLiteral("开始选注"), QStringLiteral("btnRun"));
    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    connect(run, &QPushButton::clicked, this, [this] {
        const std::string message = Run();
        if (!message.empty()) InfoBox(message, this);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // These are the same keys that closeEvent writes. The range index is clamped so a bad stored
    // value cannot index past range_.
    if (TSettingsBase* ini = Ini()) {
        pages_->setCurrentIndex(ini->ReadInteger("frmRandSelect", "pageSelect", 0));
        edtMoney1_->setText(Q(ini->ReadString("frmRandSelect", "edtMoney1", "2000")));
        if (!ini->ReadBool("frmRandSelect", "rdbMoney", true)) rdbNoLimit_->setChecked(true);
        range_[static_cast<std::size_t>(std::clamp(ini->ReadInteger("frmRandSelect", "rdbRange", 3), 0, 3))]
            ->setChecked(true);
    }
    resize(460, 300);
}

void TfrmRandSelectBase::closeEvent(QCloseEvent* event) {
    {
        int range = 0;
        for (int i = 0; i < 4; ++i)
            if (range_[static_cast<std::size_t>(i)]->isChecked()) range = i;
        // The writer's scope ends before the base closeEvent is called.
        TSettingsWriter ini(this);
        ini.Int("frmRandSelect", "pageSelect", pages_->currentIndex());
        ini.Text("frmRandSelect", "edtMoney1", S(edtMoney1_->text()));
        ini.Bool("frmRandSelect", "rdbMoney", rdbMoney_->isChecked());
        ini.Int("frmRandSelect", "rdbRange", range);
    }
    TfrmDialogShell::closeEvent(event);
}

std::string TfrmRandSelectBase::Run() {
    const bool random = pages_->currentIndex() == 0;
    TArrBinChipF kept;
    std::int64_t before = 0;
    {
        TBusyCursor busy;
        // Compound bets are expanded into single bets only on the random page; the custom page
        // works on records as stored.
        if (random) results_.ExpandChips();
        before = results_.ChipTotal();
        const TArrBinChipF records = results_.ReadAll();
        if (random) {
            std::mt19937 rng(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
            std::int64_t limit = 0;
            if (rdbMoney_->isChecked()) {
                std::int32_t money = 0;
                if (!TryParseInt(Trim(S(edtMoney1_->text())), money)) {
                    WarnBox("对不起，请正确设置投注金额！", this);
                    edtMoney1_->setFocus();
                    edtMoney1_->selectAll();
                    return {};
                }
                // The limit passed on is half the amount; for example, 2000 gives 1000.
                limit = money / 2;
            } else {
                // With no money limit, a random limit in 0..size-1 is drawn; an empty record list
                // gives 0.
                limit = records.empty() ? 0 : static_cast<std::int64_t>(rng() % records.size());
            }
            TResultTools::TRange range = TResultTools::TRange::Random;
            for (int i = 0; i < 4; ++i)
                if (range_[static_cast<std::size_t>(i)]->isChecked()) range = static_cast<TResultTools::TRange>(i);
            kept = TResultTools::RandomSelect(records, limit, range, rng);
        } else {
            std::int64_t a = 0, b = 0;
            if (!ReadInt(edtA_, a) || !ReadInt(edtB_, b)) {
                WarnBox("对不起，请正确设置选注参数！", this);
                return {};
            }
            kept = TResultTools::CustomSelect(records, rdbFromTo_->isChecked(), a, b);
        }
        // The stream is cleared before the kept records are written, so the result holds only the
        // subset.
        results_.Clear();
        results_.WriteAll(kept, static_cast<std::int64_t>(kept.size()));
    }
    // The final count comes from the stream after the write.
    if (ResultsChanged) ResultsChanged();
    const std::string beforeLine = "处理前注数：" + std::to_string(before) + " 注";
    return "自由选注处理完成！\r\n\r\n" + beforeLine + "\r\n处理后注数：" + std::to_string(results_.ChipTotal()) +
           " 注\r\n\r\n自由选注后的投注结果将无法保证中奖，请谨慎使用！";
}

// ---- 投注结果替换 ----

TfrmResultAdjust::TfrmResultAdjust(QWidget* parent, TChipStream& results, std::int64_t first, std::int64_t last)
    : TfrmDialogShell(parent, QStringLiteral("frmResultAdjust"), QStringLiteral("投注结果替换"), kHelpResultTools),
      results_(results), first_(first), last_(last) {
    auto* scope = new QHBoxLayout;
    auto* all = Radio(this, "替换全部投注结果", "rdbAll", scope);
    rdbSelected_ = Radio(this, "只替换当前选中的投注结果", "rdbSelected", scope);
    scope->addStretch(1);
    all->setChecked(true);
    // "Selected only" needs a selection from the caller; with first_ = -1 it stays disabled and
    // Scope spans every record.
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
    // Both edits accept at most 12 characters of 0..3, the result alphabet.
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
    table_ = new QTableWidget(8, 4, views);
    table_->setObjectName(QStringLiteral("tblFrequency"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    QStringList rows;
    for (int p = 1; p <= 8; ++p)
        rows << QStringLiteral("第%1场").arg(p);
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
    // Spinner 3 is read-only: it only ever holds what is left of 100 after the other three.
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
    // Changing the statistics scope recomputes the table and chart, but only after the first
    // manual Statistics run.
    connect(statAll, &QRadioButton::toggled, this, [this](bool) {
        if (haveStatistics_) Statistics();
    });
    connect(chkStack_, &QCheckBox::toggled, chart_, &TCodeBarChart::SetStacked);
    connect(replaceC, &QPushButton::clicked, this, &TfrmResultAdjust::Adjust);
    connect(cbxPosC_, &QComboBox::activated, this, [this] {
        if (!haveStatistics_) {
            InfoBox("对不起，请先执行号码频率统计！", this);
            return;
        }
        ShowPercents();
    });
    // Spinners 0..2 call SpinChanged(k); the read-only spinner 3 is not connected.
    for (int k = 0; k < 3; ++k)
        connect(spn_[static_cast<std::size_t>(k)], &QSpinBox::valueChanged, this, [this, k] { SpinChanged(k); });
    resize(680, 560);
}

// Returns inclusive zero-based bounds, either the caller's selection or 0..count-1; it fails only
// on an empty stream.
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
    for (int c = 0; c < 4; ++c)
        if (codes_[static_cast<std::size_t>(c)]->isChecked()) codes |= static_cast<std::uint8_t>(1u << c);
    if (!codes) {
        WarnBox("对不起，请选择替换结果串！", this);
        return false;
    }
    std::size_t first = 0, last = 0;
    Scope(first, last, rdbSelected_->isChecked());
    TArrBinChipF records = results_.ReadAll();
    TResultTools::ReplacePosition(records, first, last, cbxPos_->currentIndex(), codes,
                                  rdbLimited_->isChecked() ? cbxLimit_->currentIndex() : -1);
    results_.Clear();
    results_.WriteAll(records, static_cast<std::int64_t>(records.size()));
    if (ResultsChanged) ResultsChanged();
    return true;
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
    // Strings are swapped character for character, so both lengths must match.
    if (find.size() != replacement.size()) {
        WarnBox("对不起，替换结果串与被替换串必须等长！", this);
        edtReplace_->setFocus();
        return false;
    }
    std::size_t first = 0, last = 0;
    Scope(first, last, rdbSelected_->isChecked());
    TArrBinChipF records = results_.ReadAll();
    TResultTools::ReplaceText(records, first, last, find, replacement);
    results_.Clear();
    results_.WriteAll(records, static_cast<std::int64_t>(records.size()));
    if (ResultsChanged) ResultsChanged();
    return true;
}

bool TfrmResultAdjust::Statistics() {
    if (!results_.CheckNotEmpty()) {
        InfoBox(kEmptyResultText, this);
        return false;
    }
    std::size_t first = 0, last = 0;
    Scope(first, last, rdbStatSelected_->isChecked());
    // Records are read fresh each time, so the statistics follow any edit made since the last run.
    freq_ = TResultTools::Frequencies(results_.ReadAll(), first, last);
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
    // settingSpins_ mutes SpinChanged while the chosen position's stored percentages are loaded.
    settingSpins_ = true;
    for (int c = 0; c < 4; ++c)
        spn_[static_cast<std::size_t>(c)]->setValue(
            freq_[static_cast<std::size_t>(cbxPosC_->currentIndex())][static_cast<std::size_t>(c)]);
    settingSpins_ = false;
}

// It keeps spinners 0..k as entered (cutting k if the sum passes 100), puts the remainder in k+1,
// and zeroes the rest. For example, with 20, 30 and k = 1, the spinners become 20, 30, 50, 0.
void TfrmResultAdjust::SpinChanged(int k) {
    if (settingSpins_) return;
    // The spinners share 100: a change fills the next one and empties the later ones.
    int sum = 0;
    for (int i = 0; i <= k; ++i)
        sum += spn_[static_cast<std::size_t>(i)]->value();
    settingSpins_ = true;
    if (sum > 100) {
        spn_[static_cast<std::size_t>(k)]->setValue(100 - (sum - spn_[static_cast<std::size_t>(k)]->value()));
        sum = 100;
    }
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
    Scope(first, last, rdbStatSelected_->isChecked());
    std::array<int, 4> percent{};
    for (int c = 0; c < 4; ++c)
        percent[static_cast<std::size_t>(c)] = spn_[static_cast<std::size_t>(c)]->value();
    TArrBinChipF records = results_.ReadAll();
    // The percentages apply to the position chosen in cbxPosC_, within the statistics scope.
    TResultTools::AdjustFrequencies(records, first, last, cbxPosC_->currentIndex(), percent);
    results_.Clear();
    results_.WriteAll(records, static_cast<std::int64_t>(records.size()));
    if (ResultsChanged) ResultsChanged();
    return true;
}

// ---- 定位去重复结果 ----

TfrmDelPosRepeatBase::TfrmDelPosRepeatBase(QWidget* parent, TChipStream& results)
    : TfrmDialogShell(parent, QStringLiteral("frmDelPosRepeat"), QStringLiteral("定位去重复结果"), kHelpResultTools),
      results_(results) {
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    fraCheck_ = new TfraLotCodeCheck(this);
    fraCheck_->setObjectName(QStringLiteral("fraCheck"));
    // The check frame marks which of the positions are fixed; its pattern is a string of 'Y' and
    // other letters, one per position.
    fraCheck_->SetHead(QStringLiteral("[定位场次]"));
    fraCheck_->InitFrame(CurrentIssue());
    left->addWidget(fraCheck_);
    auto* kind = new QHBoxLayout;
    rdbAll_ = Radio(this, "全部组合", "rdbAll", kind);
    rdbPresent_ = Radio(this, "仅当前结果已有组合", "rdbPresent", kind);
    // By default only combinations already present in the results are listed.
    rdbPresent_->setChecked(true);
    left->addLayout(kind);
    auto* keep = new QHBoxLayout;
    keep->addWidget(new QLabel(QStringLiteral("每种定位组合保留注数："), this));
    edtReCount_ = new QLineEdit(QStringLiteral("3"), this);
    edtReCount_->setObjectName(QStringLiteral("edtReCount"));
    edtReCount_->setMaxLength(4);
    // Up to four digits are accepted, so the keep count ranges from 0 to 9999; Execute refuses
    // anything below 1.
    edtReCount_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    keep->addWidget(edtReCount_);
    keep->addStretch(1);
    left->addLayout(keep);
    left->addStretch(1);
    row->addLayout(left);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lvwNoSel"));
    list_->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("组合号码")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    row->addWidget(list_, 1);
    auto* order = new QVBoxLayout;
    // The tags are the "how" values of MoveSelected: 0 top, 1 up, 2 down, 3 bottom, 4 reverse.
    const std::pair<const char*, int> moves[] = {{"置顶", 0}, {"上移", 1}, {"下移", 2}, {"置底", 3}, {"反序", 4}};
    for (const auto& [caption, how] : moves) {
        QPushButton* b = NamedButton(this, Q(caption), QStringLiteral("btnMove%1").arg(how));
        order->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, h = how] { MoveSelected(h); });
    }
    auto* sortButton = NamedButton(this, QStringLiteral("排序"), QStringLiteral("btnSort"));
    auto* sortMenu = new QMenu(sortButton);
    QAction* up = sortMenu->addAction(QStringLiteral("按号码由小到大"));
    QAction* down = sortMenu->addAction(QStringLiteral("按号码由大到小"));
    // Tags 3..10: win/draw/loss odds (3-6) or goal-count odds (7-10), sum or
    // product, ascending for odd tags.
    const std::pair<const char*, int> oddsSorts[] = {{"按胜负赔率和(由小到大)", 3},   {"按胜负赔率和(由大到小)", 4},
                                                     {"按胜负赔率积(由小到大)", 5},   {"按胜负赔率积(由大到小)", 6},
                                                     {"按进球数赔率和(由小到大)", 7}, {"按进球数赔率和(由大到小)", 8},
                                                     {"按进球数赔率积(由小到大)", 9}, {"按进球数赔率积(由大到小)", 10}};
    for (const auto& [caption, tag] : oddsSorts)
        connect(sortMenu->addAction(Q(caption)), &QAction::triggered, this, [this, t = tag] { SortByOdds(t); });
    sortMenu->setToolTipsVisible(true);
    sortButton->setMenu(sortMenu);
    order->addWidget(sortButton);
    order->addStretch(1);
    row->addLayout(order);
    Body()->addLayout(row, 1);
    // Sorting by the combination column also moves the number column, so Fill renumbers rows 1..n
    // in the new order.
    connect(up, &QAction::triggered, this, [this] {
        list_->sortItems(1, Qt::AscendingOrder);
        Fill(Combos());
    });
    connect(down, &QAction::triggered, this, [this] {
        list_->sortItems(1, Qt::DescendingOrder);
        Fill(Combos());
    });

    QPushButton* generate = AddButton(QStringLiteral("生成"), QStringLiteral("btnGenerate"), true);
    QPushButton* execute = AddButton(QStringLiteral("执行(&O)"), QStringLiteral("btnExecute"), true);
    btnRestore_ = AddButton(QStringLiteral("恢复结果"), QStringLiteral("btnRestore"), true);
    // The restore button is enabled only after Execute has changed the results.
    btnRestore_->setEnabled(false);
    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    connect(generate, &QPushButton::clicked, this, &TfrmDelPosRepeatBase::Generate);
    connect(execute, &QPushButton::clicked, this, &TfrmDelPosRepeatBase::Execute);
    connect(btnRestore_, &QPushButton::clicked, this, [this] {
        // It is disabled again after any attempt, so each Execute allows one restore; an unset
        // Restore callback counts as a failure.
        if (!Restore || !Restore()) WarnBox("备份文件错误，投注结果恢复失败！", this);
        btnRestore_->setEnabled(false);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    if (TSettingsBase* ini = Ini()) {
        // These are the same keys Generate saves, so the last fixed-position pattern and
        // combination kind return next time.
        fraCheck_->SetChecks(ini->ReadString("SYSTEM", "PosReCheck", "YYYYnnnn"));
        if (ini->ReadBool("SYSTEM", "PosReAll", false)) rdbAll_->setChecked(true);
    }
    resize(720, 460);
}

bool TfrmDelPosRepeatBase::SortByOdds(int tag) {
    std::vector<std::string> combos = Combos();
    if (combos.empty()) {
        InfoBox("未选场次组合结果为空，请先生成！", this);
        return false;
    }
    // Tags 3..6 use win/draw/loss odds, and tags 7..10 use goal-count odds.
    const bool euro = tag <= 6;
    const TOddsKind kind = euro ? TOddsKind::European : TOddsKind::GoalCount;
    const std::string issue = CurrentIssue();
    std::string text = UiServices().Data ? TLotFixtures(*UiServices().Data).GetOdds(issue, kind) : std::string();
    // When the current issue has no odds, the user may edit them. The odds are read again
    // afterwards, and the sort gives up if they are still empty or the edit was declined.
    if (text.empty()) {
        if (AskBox(euro ? "本期胜负赔率数据为空，要立即进行赔率数据编辑吗？"
                        : "本期进球数赔率数据为空，要立即进行赔率数据编辑吗？",
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes ||
            !UiServices().Data || !EditIssueOdds(this, issue, kind))
            return false;
        text = TLotFixtures(*UiServices().Data).GetOdds(issue, kind);
        if (text.empty()) return false;
    }
    // Tags 3, 4, 7 and 8 sum the odds; 5, 6, 9 and 10 multiply them.
    const bool sum = tag == 3 || tag == 4 || tag == 7 || tag == 8;
    std::function<TOdds(const std::string&)> key;
    if (euro) {
        const TBet310Odds odds = TEuroBet::ParseBet310(text);
        // Only the matches whose two places the combination fixes take part.
        key = [odds, sum](const std::string& combo) {
            // The product starts at 10000, the fixed-point one that MulFixed scales by; a sum
            // starts at 0.
            TOdds value = sum ? 0 : 10000;
            for (std::size_t m = 0; m < 4; ++m) {
                // Each combination is read as four matches of two characters, so it must be at
                // least eight characters long. A match whose characters are outside 0..3 adds
                // nothing to the key.
                const char h = combo[2 * m], a = combo[2 * m + 1];
                if (h < '0' || h > '3' || a < '0' || a > '3') continue;
                const char outcome =
                    TEuroBet::Outcome(static_cast<std::uint8_t>(h - '0'), static_cast<std::uint8_t>(a - '0'));
                // The outcome picks the column: '3' is column 0, '1' is column 1, and anything
                // else is column 2.
                const TOdds o = odds[m][outcome == '3' ? 0 : outcome == '1' ? 1 : 2];
                value = sum ? value + o : TEuroBet::MulFixed(value, o);
            }
            return value;
        };
    } else {
        TGoalOdds odds{};
        if (!TEuroBet::ParseBetJqs(text, odds)) return false;
        key = [odds, sum](const std::string& combo) {
            return sum ? TEuroBet::GoalOddsSum(odds, combo) : TEuroBet::GoalOddsProduct(odds, combo);
        };
    }
    TBusyCursor busy;
    std::vector<std::pair<TOdds, std::string>> keyed;
    keyed.reserve(combos.size());
    for (const std::string& c : combos)
        keyed.emplace_back((key(c) + 5000) / 10000, c); // rounded to a whole number
    const bool ascending = tag % 2 == 1;
    // A stable sort keeps the current list order among combinations whose rounded keys are equal.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& x, const auto& y) {
        return ascending ? x.first < y.first : x.first > y.first;
    });
    for (std::size_t i = 0; i < combos.size(); ++i)
        combos[i] = keyed[i].second;
    Fill(combos);
    return true;
}

// The list is rebuilt from scratch, numbering rows 1..n in vector order; any selection is lost.
void TfrmDelPosRepeatBase::Fill(const std::vector<std::string>& combos) {
    list_->clear();
    QList<QTreeWidgetItem*> rows;
    for (std::size_t i = 0; i < combos.size(); ++i)
        rows.append(new QTreeWidgetItem({QString::number(i + 1), Q(combos[i])}));
    list_->addTopLevelItems(rows);
}

// Reads the combinations from column 1 in display order, which is the order Execute uses.
std::vector<std::string> TfrmDelPosRepeatBase::Combos() const {
    std::vector<std::string> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        out.push_back(S(list_->topLevelItem(i)->text(1)));
    return out;
}

void TfrmDelPosRepeatBase::MoveSelected(int how) {
    std::vector<std::string> combos = Combos();
    if (combos.empty()) {
        InfoBox("未选场次组合结果为空，请先生成！", this);
        return;
    }
    // Reverse ignores the selection and flips the whole list.
    if (how == 4) {
        std::reverse(combos.begin(), combos.end());
        Fill(combos);
        return;
    }
    std::vector<char> selected(combos.size());
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        selected[static_cast<std::size_t>(i)] = list_->topLevelItem(i)->isSelected();
    std::vector<std::string> picked, rest;
    for (std::size_t i = 0; i < combos.size(); ++i)
        (selected[i] ? picked : rest).push_back(combos[i]);
    // With nothing selected, the list is left unchanged for the move operations.
    if (picked.empty()) return;
    if (how == 0 || how == 3) {
        // Moving to the top or bottom puts the selected rows together as one block, keeping their
        // relative order and the order of the rest.
        std::vector<std::string> out = how == 0 ? picked : rest;
        out.insert(out.end(), (how == 0 ? rest : picked).begin(), (how == 0 ? rest : picked).end());
        Fill(out);
        return;
    }
    // One step up or down, each selected row past its unselected neighbour.
    if (how == 1) {
        // Scanning downwards and moving the selection flag with each swap lets a block move up as
        // a whole. For example, flags 0,1,1 become 1,0,1 and then 1,1,0. A selected row already at
        // the top stays there.
        for (std::size_t i = 1; i < combos.size(); ++i)
            if (selected[i] && !selected[i - 1]) {
                std::swap(combos[i], combos[i - 1]);
                std::swap(selected[i], selected[i - 1]);
            }
    } else {
        // The scan runs from the second-last row up to row 0, the mirror of the upward move, so a
        // selected block at the bottom does not move.
        for (std::size_t i = combos.size() - 1; i-- > 0;)
            if (selected[i] && !selected[i + 1]) {
                std::swap(combos[i], combos[i + 1]);
                std::swap(selected[i], selected[i + 1]);
            }
    }
    Fill(combos);
    // The selection is restored after Fill, so repeated clicks keep moving the same rows.
    for (std::size_t i = 0; i < selected.size(); ++i)
        list_->topLevelItem(static_cast<int>(i))->setSelected(selected[i]);
}

bool TfrmDelPosRepeatBase::Generate() {
    const std::string pattern = fraCheck_->GetChecks();
    const int fixed = static_cast<int>(std::count(pattern.begin(), pattern.end(), 'Y'));
    // The pattern must fix between 2 and 7 positions; for example, "YYYYnnnn" fixes 4.
    if (fixed < 2 || fixed > 7) {
        WarnBox("对不起，定位场次数必须为 2～7 场！", this);
        return false;
    }
    {
        // Settings are saved only once the pattern has passed the check, so a refused pattern is
        // never stored.
        TSettingsWriter ini(this);
        ini.Text("SYSTEM", "PosReCheck", pattern);
        ini.Bool("SYSTEM", "PosReAll", rdbAll_->isChecked());
    }
    TBusyCursor busy;
    std::vector<std::string> texts;
    results_.GetTexts(texts, false);
    // The combination list comes from the pattern and, unless "all combinations" is chosen, from
    // the combinations found in the current result texts.
    Fill(TResultTools::Combinations(pattern, rdbAll_->isChecked(), texts));
    return true;
}

bool TfrmDelPosRepeatBase::Execute() {
    std::int32_t keep = 0;
    // The keep count must parse and be at least 1; an empty field fails the parse.
    if (!TryParseInt(Trim(S(edtReCount_->text())), keep) || keep < 1) {
        WarnBox("对不起，定位重复结果保留注数不能小于1注！", this);
        return false;
    }
    const std::vector<std::string> combos = Combos();
    if (combos.empty()) {
        InfoBox("未选场次组合结果为空，请先生成！", this);
        return false;
    }
    std::vector<std::string> texts;
    std::vector<std::string> kept;
    const std::int64_t before = results_.ChipTotal();
    {
        TBusyCursor busy;
        results_.GetTexts(texts, false);
        // It keeps at most `keep` bets per combination and applies the combinations in the list's
        // current order; for example, with keep 3, a combination seen 5 times keeps 3 bets.
        kept = TResultTools::DelPosRepeat(texts, combos, fraCheck_->GetChecks(), keep, rdbAll_->isChecked());
        TArrBinChipF chips;
        for (const std::string& t : kept)
            chips.push_back(TAChipFunc::TextToChip(t));
        // The stream is replaced by the kept texts converted back to bet records.
        results_.Clear();
        results_.WriteAll(chips, static_cast<std::int64_t>(chips.size()));
    }
    if (ResultsChanged) ResultsChanged();
    btnRestore_->setEnabled(true);
    // The "before" figure is the stream's bet total, while the "after" figure is the number of
    // kept text lines.
    InfoBox("执行完毕，原注数为：" + std::to_string(before) + " 注，处理后为：" + std::to_string(kept.size()) + " 注。",
            this);
    return true;
}

} // namespace qdg::ui
