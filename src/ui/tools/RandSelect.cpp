/*
 * Implements the "自由选注" dialog, which replaces the current bet results with a subset chosen at
 * random or by a user-given range. The constructor builds two tabs: a random page with a money
 * limit and a choice of four record ranges, and a custom page that takes bounds A and B. It
 * restores the last settings from the ini file, and closeEvent stores them again. Run reads the
 * tab and controls, reads every record from the shared TChipStream, and hands them to
 * TResultTools. It writes the kept records back, notifies the owner through ResultsChanged, and
 * returns the text to show.
 */
#include "ui/tools/RandSelect.h"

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

// ---- 自由选注 ----

TfrmRandSelectBase::TfrmRandSelectBase(QWidget* parent, TChipStream& results)
    : TfrmDialogShell(parent, QStringLiteral("frmRandSelect"), QStringLiteral("自由选注"), kHelpResultTools),
      results_(results) {
    // Tab 0 is the random page; Run tests currentIndex() == 0 to pick the random path, so the
    // random page must stay the first tab added.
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
    // The array order is the range index: radio i is cast to TResultTools::TRange i in Run, and
    // the ini key rdbRange stores i.
    const char* captions[4] = {"从所有奇数序号投注结果中选择", "从所有偶数序号投注结果中选择",
                               "从所有投注结果中均匀选择", "从所有投注结果中随机选择"};
    auto* rangeGroup = new QButtonGroup(random);
    for (int i = 0; i < 4; ++i) {
        range_[static_cast<std::size_t>(i)] =
            Radio(random, captions[i], ("rdbRange" + std::to_string(i)).c_str(), rangeBox);
        rangeGroup->addButton(range_[static_cast<std::size_t>(i)]);
    }
    // Radio 3 is the default, matching the fallback of 3 when rdbRange is read from the ini file.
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
    // An empty message from Run means a warning was already shown or the expansion was cancelled,
    // so no second box appears.
    connect(run, &QPushButton::clicked, this, [this] {
        const std::string message = Run();
        if (!message.empty()) InfoBox(message, this);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    if (TSettingsBase* ini = Ini()) {
        pages_->setCurrentIndex(ini->ReadInteger("frmRandSelect", "pageSelect", 0));
        edtMoney1_->setText(Q(ini->ReadString("frmRandSelect", "edtMoney1", "2000")));
        if (!ini->ReadBool("frmRandSelect", "rdbMoney", true)) rdbNoLimit_->setChecked(true);
        // The stored index is clamped to 0..3, so a damaged ini value still selects one of the
        // four radios instead of indexing past range_.
        range_[static_cast<std::size_t>(std::clamp(ini->ReadInteger("frmRandSelect", "rdbRange", 3), 0, 3))]
            ->setChecked(true);
    }
    resize(460, 300);
}

void TfrmRandSelectBase::closeEvent(QCloseEvent* event) {
    {
        // The button group keeps one radio checked, so the loop finds the single checked index; it
        // stays 0 if none is checked.
        int range = 0;
        for (int i = 0; i < 4; ++i)
            if (range_[static_cast<std::size_t>(i)]->isChecked()) range = i;
        // The writer lives in its own block, so its scope ends before the base closeEvent runs.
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
    TStatus written;
    std::int64_t before = 0;
    {
        TBusyCursor busy;
        // Only the random page expands compound bets into single bets first. A cancelled expansion
        // returns an empty message, so no box is shown; any other failure reports the status text.
        if (TStatus st = random ? results_.ExpandChips() : TStatus(); !st)
            return st.Kind() == TErrorKind::Cancelled ? std::string() : "对不起，分解复式失败！\r\n" + st.Message();
        // The "before" count is taken after expansion, so it counts the expanded single bets.
        before = results_.ChipTotal();
        TArrBinChipF records;
        if (TStatus st = results_.ReadAll(records); !st) return OpenFailedText(st.Message());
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
                // The limit is half the amount entered; for example, 2000 gives a limit of 1000.
                limit = money / 2;
            } else {
                // Without a money limit, a random limit in 0..size-1 is drawn. For 10 records,
                // rng() % 10 gives 0..9, and an empty list gives 0.
                limit = records.empty() ? 0 : static_cast<std::int64_t>(rng() % records.size());
            }
            TResultTools::TRange range = TResultTools::TRange::Random;
            // The checked radio's index is cast directly, so the first four TRange values must
            // follow the radio order.
            for (int i = 0; i < 4; ++i)
                if (range_[static_cast<std::size_t>(i)]->isChecked()) range = static_cast<TResultTools::TRange>(i);
            kept = TResultTools::RandomSelect(records, limit, range, rng);
        } else {
            std::int64_t a = 0, b = 0;
            if (!ReadInt(edtA_, a) || !ReadInt(edtB_, b)) {
                WarnBox("对不起，请正确设置选注参数！", this);
                return {};
            }
            // The first argument chooses between selecting records A..B by sequence (rdbFromTo) or
            // by single-bet count (rdbChipCount).
            kept = TResultTools::CustomSelect(records, rdbFromTo_->isChecked(), a, b);
        }
        written = results_.WriteAll(kept, static_cast<std::int64_t>(kept.size()));
    }
    // ResultsChanged fires before the write status is checked, so the owner refreshes even when
    // saving failed.
    if (ResultsChanged) ResultsChanged();
    if (!written) return "对不起，投注结果保存失败！\r\n" + written.Message();
    const std::string beforeLine = "处理前注数：" + std::to_string(before) + " 注";
    // The "after" count is read from the stream after the write, not from kept.size().
    return "自由选注处理完成！\r\n\r\n" + beforeLine + "\r\n处理后注数：" + std::to_string(results_.ChipTotal()) +
           " 注\r\n\r\n自由选注后的投注结果将无法保证中奖，请谨慎使用！";
}

} // namespace qdg::ui
