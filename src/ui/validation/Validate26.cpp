/*
 * Builds and runs the 24-bet check dialog, which thins the results by how many of their bets lie
 * next to each bet. The constructor reuses the base filter dialog: it renames the base's first tab
 * to the grouped page, inserts the standard page before it, hides the simulation page and appends
 * the quick page. Run reads every bet from the shared results, applies the check chosen by the
 * current tab and writes the kept bets back, then calls ResultsChanged. The page, the quick range
 * and the seven match rows are restored from settings on construction and saved on close.
 */
#include "ui/validation/Validate26.h"

#include "bets/ChipStream.h"
#include "bets/NeighbourCount.h"
#include "core/ProgramContext.h"
#include "core/SettingsBase.h"
#include "core/TextUtil.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/filters/FilterFrames.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// Settings section shared by LoadState and SaveState, so both use the same keys.
constexpr const char* kSection = "TfrmValidate26";

// The tab widget comes from the base dialog and is found by object name; every page index in this
// file refers to it.
QTabWidget* Pages(QWidget* w) {
    return w->findChild<QTabWidget*>(QStringLiteral("pageFlt"));
}

// Spin boxes always start at zero; only the upper limit differs between rows.
QSpinBox* Spin(QWidget* parent, const QString& name, int highest, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, highest);
    s->setValue(value);
    return s;
}

// Null when the workbench has no program context; LoadState then falls back to its defaults, while
// SaveState goes through TSettingsWriter and never calls this.
TSettingsBase* Settings() {
    return Bench().Context() ? Bench().Context()->IniFile.get() : nullptr;
}

} // namespace

TfrmValidate26::TfrmValidate26(QWidget* parent, TChipStream& results)
    : TfrmFzFltBase(parent, "24注校验选注", kHelpValidate26), results_(results) {
    setObjectName(QStringLiteral("frmValidate26"));
    // The bounds run from 0 to 24, with 8 to 24 preset.
    FillBounds(0, 24);
    MinBox()->setCurrentText(QStringLiteral("8"));
    MaxBox()->setCurrentText(QStringLiteral("24"));
    MinBox()->setToolTip(QStringLiteral("二等奖注的个数范围"));
    QTabWidget* pages = Pages(this);
    pages->setTabText(0, QStringLiteral(" 分组24注校验选注 "));

    auto* standard = new QWidget(pages);
    auto* grid = new QGridLayout(standard);
    // Rows are built from 7 down to 1, so row = 7 - k puts k = 7 on row 0 and k = 1 on row 6; the
    // arrays have eight slots and slot 0 stays null.
    for (int k = 7; k >= 1; --k) {
        const int row = 7 - k;
        chkShot_[static_cast<std::size_t>(k)] =
            new QCheckBox(QStringLiteral("匹配  %1 场的投注结果个数：").arg(k), standard);
        chkShot_[static_cast<std::size_t>(k)]->setObjectName(QStringLiteral("chkShot%1").arg(k));
        // Only the match-7 row is capped at 24 and preset to 16–24; the other rows allow up to
        // 10000 and start at 0–0.
        const int highest = k == 7 ? 24 : 10000;
        edtShotA_[static_cast<std::size_t>(k)] =
            Spin(standard, QStringLiteral("edtShot%1a").arg(k), highest, k == 7 ? 16 : 0);
        edtShotB_[static_cast<std::size_t>(k)] =
            Spin(standard, QStringLiteral("edtShot%1b").arg(k), highest, k == 7 ? 24 : 0);
        grid->addWidget(chkShot_[static_cast<std::size_t>(k)], row, 0);
        grid->addWidget(edtShotA_[static_cast<std::size_t>(k)], row, 1);
        grid->addWidget(new QLabel(QStringLiteral("－"), standard), row, 2);
        grid->addWidget(edtShotB_[static_cast<std::size_t>(k)], row, 3);
        connect(chkShot_[static_cast<std::size_t>(k)], &QCheckBox::toggled, this, [this, k](bool on) {
            edtShotA_[static_cast<std::size_t>(k)]->setEnabled(on);
            edtShotB_[static_cast<std::size_t>(k)]->setEnabled(on);
        });
        // toggled fires only on a change, and a new box is already unchecked, so rows 1–6 emit
        // nothing here; the two lines below set the enabled state directly for that reason.
        chkShot_[static_cast<std::size_t>(k)]->setChecked(k == 7);
        edtShotA_[static_cast<std::size_t>(k)]->setEnabled(k == 7);
        edtShotB_[static_cast<std::size_t>(k)]->setEnabled(k == 7);
    }
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(7, 1);
    // Inserting at 0 moves the grouped page to index 1, which is why Run, pageChanged and
    // ComposeLine treat index 1 as the grouped page.
    pages->insertTab(0, standard, QStringLiteral(" 标准24注校验选注 "));
    // The simulation page has nothing to simulate here.
    pages->setTabVisible(2, false);

    auto* quick = new QWidget(pages);
    auto* quickLayout = new QVBoxLayout(quick);
    auto* text =
        new QLabel(QStringLiteral("在全部投注结果中，如果存在一等奖注（猜中全部场次），则其对应的二等奖注（猜错一场）"
                                  "个数范围为："),
                   quick);
    text->setWordWrap(true);
    quickLayout->addWidget(text);
    auto* range = new QHBoxLayout;
    edtFastMin_ = Spin(quick, QStringLiteral("edtFastMin"), 24, 0);
    edtFastMax_ = Spin(quick, QStringLiteral("edtFastMax"), 24, 24);
    QPushButton* statistics = NamedButton(quick, QStringLiteral("结果统计"), QStringLiteral("btnStat"));
    range->addWidget(edtFastMin_);
    range->addWidget(new QLabel(QStringLiteral("－"), quick));
    range->addWidget(edtFastMax_);
    range->addStretch(1);
    range->addWidget(statistics);
    quickLayout->addLayout(range);
    report_ = new QTextBrowser(quick);
    report_->setObjectName(QStringLiteral("wbrStat"));
    quickLayout->addWidget(report_, 1);
    pages->addTab(quick, QStringLiteral(" 快速24注校验选注"));
    connect(statistics, &QPushButton::clicked, this, &TfrmValidate26::ShowStatistics);

    if (auto* ok = findChild<QPushButton*>(QStringLiteral("btnOK"))) ok->setText(QStringLiteral("开始校验选注"));
    // Save and load buttons work only on the grouped page (index 1); the tolerance box is disabled
    // on index 3.
    const auto pageChanged = [this](int index) {
        for (const char* name : {"btnSave", "btnLoad"})
            if (auto* b = findChild<QPushButton*>(QString::fromUtf8(name))) {
                b->setEnabled(index == 1);
                // Disabled controls say why.
                b->setToolTip(index == 1 ? QString()
                                         : QStringLiteral("只在“分组24注校验选注”页可用：调出和保存分组校验条件"));
            }
        if (auto* tol = findChild<QCheckBox*>(QStringLiteral("chkCanErr"))) tol->setEnabled(index != 3);
    };
    connect(pages, &QTabWidget::currentChanged, this, pageChanged);
    // LoadState may change the current page; pageChanged is then called by hand because
    // currentChanged does not fire when the index stays the same.
    LoadState();
    pageChanged(pages->currentIndex());
}

void TfrmValidate26::SetPage(int index) {
    Pages(this)->setCurrentIndex(index);
}

// An empty group selection gives an empty line, so nothing is added for it.
std::string TfrmValidate26::ComposeLine() {
    const std::string group = ComposeGroup();
    if (group.empty()) return {};
    TGroupRangeLine v;
    v.Positions = grammar::FlagsOf(group);
    v.Bounds = Bounds()->Value();
    return TGroupRangeGrammar::Format(v);
}

void TfrmValidate26::ShowLine(const std::string& line) {
    const TParsed<TGroupRangeLine> parsed = TGroupRangeGrammar::Parse(line);
    // Lines that do not parse are ignored, and the controls keep their current values.
    if (!parsed) return;
    ShowGroup(grammar::FormatFlags(parsed.Value().Positions));
    Bounds()->ShowValue(parsed.Value().Bounds);
}

std::string TfrmValidate26::LineError(const std::string& line) const {
    return TGroupRangeGrammar::Parse(line).Error();
}

// Always false, so the dialog stays open after each run whatever Run returned.
bool TfrmValidate26::CanAccept() {
    Run();
    return false; // the window stays for another selection
}

std::int64_t TfrmValidate26::Run() {
    const int page = Pages(this)->currentIndex();
    // Returns -1 before reading anything when the grouped page has no conditions.
    if (page == 1 && Lines().empty()) {
        InfoBox("校验条件为空，请先设置校验条件！", this);
        return -1;
    }
    // Inverted ranges are refused here, before anything is judged.
    for (int k = 1; page == 0 && k <= 7; ++k)
        if (ShotBox(k)->isChecked() && !CheckRange(ShotMin(k)->value(), ShotMax(k)->value(), true)) return -1;
    if (page == 2 && !CheckRange(edtFastMin_->value(), edtFastMax_->value(), true)) return -1;
    if (!CheckTolerance()) return -1;
    // Each tolerance control is looked up by name; a missing box counts as unchecked and a missing
    // spin box as 0.
    const auto* tolBox = findChild<QCheckBox*>(QStringLiteral("chkCanErr"));
    const auto* tolMin = findChild<QSpinBox*>(QStringLiteral("edtCanErr1"));
    const auto* tolMax = findChild<QSpinBox*>(QStringLiteral("edtCanErr2"));
    const TNeighbourCount::TTolerance tol{tolBox && tolBox->isChecked(), tolMin ? tolMin->value() : 0,
                                          tolMax ? tolMax->value() : 0};
    TArrBinChipF kept;
    TStatus written;
    {
        TBusyCursor busy;
        TArrBinChipF bets;
        if (!SucceededOrWarn(results_.ReadAll(bets), kOpenFailed, this)) return -1;
        if (page == 0) {
            // Indexed by k like the dialog's arrays; slot 0 and slot 8 stay zeroed, and unchecked
            // rows are passed with their flag off.
            std::array<TNeighbourCount::TRange, 9> rows{};
            for (int k = 1; k <= 7; ++k)
                rows[static_cast<std::size_t>(k)] = {ShotBox(k)->isChecked(), ShotMin(k)->value(), ShotMax(k)->value()};
            kept = TNeighbourCount::KeepStandard(bets, rows, tol);
        } else if (page == 1) {
            // Only the grouped check can fail on its conditions; its status text is shown after a
            // fixed apology.
            if (TStatus st = TNeighbourCount::KeepGrouped(bets, Lines(), tol, kept); !st) {
                WarnBox("对不起，校验条件设置错误！\r\n" + st.Message(), this);
                return -1;
            }
        } else {
            // Any page other than 0 or 1 runs the quick check, which takes no tolerance.
            kept = TNeighbourCount::KeepQuick(bets, edtFastMin_->value(), edtFastMax_->value());
        }
        written = results_.WriteAll(kept, static_cast<std::int64_t>(kept.size()));
    }
    // The callback runs before the write status is checked, so the main window reloads even when
    // saving failed.
    if (ResultsChanged) ResultsChanged();
    if (!SucceededOrWarn(written, "对不起，投注结果保存失败！", this)) return -1;
    InfoBox("处理后总投注数为：" + std::to_string(kept.size()) + "注", this);
    return static_cast<std::int64_t>(kept.size());
}

void TfrmValidate26::ShowStatistics() {
    // Does nothing, without a message, when there are no bets.
    if (results_.ChipTotal() <= 0) return;
    TBusyCursor busy;
    // Cleared before reading, so a failed read leaves the report empty rather than stale.
    report_->clear();
    TArrBinChipF bets;
    if (!SucceededOrWarn(results_.ReadAll(bets), kOpenFailed, this)) return;
    report_->setHtml(Q(TNeighbourCount::QuickReport(bets, edtFastMin_->value(), edtFastMax_->value())));
}

void TfrmValidate26::LoadState() {
    TSettingsBase* ini = Settings();
    // Without settings only the page is set, and every control keeps the value the constructor
    // gave it.
    if (!ini) {
        SetPage(3);
        return;
    }
    // Each read uses the control's current value as its default, so a missing key keeps the
    // constructor's preset.
    SetPage(ini->ReadInteger(kSection, "pageFlt", 3));
    edtFastMin_->setValue(ini->ReadInteger(kSection, "edtFastMin", edtFastMin_->value()));
    edtFastMax_->setValue(ini->ReadInteger(kSection, "edtFastMax", edtFastMax_->value()));
    for (int k = 1; k <= 7; ++k) {
        const std::string n = std::to_string(k);
        // Checking a box here fires toggled, which also enables its two spin boxes.
        ShotBox(k)->setChecked(ini->ReadBool(kSection, "chkShot" + n, ShotBox(k)->isChecked()));
        ShotMin(k)->setValue(ini->ReadInteger(kSection, "edtShot" + n + "a", ShotMin(k)->value()));
        ShotMax(k)->setValue(ini->ReadInteger(kSection, "edtShot" + n + "b", ShotMax(k)->value()));
    }
}

void TfrmValidate26::SaveState() const {
    // The const_casts are needed because TSettingsWriter and Pages take a non-const widget.
    TSettingsWriter ini(const_cast<TfrmValidate26*>(this));
    ini.Int(kSection, "pageFlt", Pages(const_cast<TfrmValidate26*>(this))->currentIndex());
    ini.Int(kSection, "edtFastMin", edtFastMin_->value());
    ini.Int(kSection, "edtFastMax", edtFastMax_->value());
    for (int k = 1; k <= 7; ++k) {
        const std::string n = std::to_string(k);
        ini.Bool(kSection, "chkShot" + n, ShotBox(k)->isChecked());
        ini.Int(kSection, "edtShot" + n + "a", ShotMin(k)->value());
        ini.Int(kSection, "edtShot" + n + "b", ShotMax(k)->value());
    }
}

void TfrmValidate26::closeEvent(QCloseEvent* event) {
    // Saved before the base handles the event, so the state is kept whichever way the window
    // closes.
    SaveState();
    TfrmFzFltBase::closeEvent(event);
}

} // namespace qdg::ui
