/*
 * Builds the dialog that keeps results by their chance of being drawn. A label shows how many
 * distinct lines the results hold and their combined chance. Below it are two exclusive modes:
 * keep the N most probable lines, or keep the fewest lines that reach a first-prize percentage.
 * Editing either spin box switches to that spin box's mode, and every change recomputes a preview
 * with the same selection that Chosen returns to the caller. The dialog holds references to the
 * chances and the counts, so both must outlive it.
 */
#include "ui/tools/ChanceSelect.h"

#include "stats/LineChance.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/QtText.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qdg::ui {

TfrmChanceSelect::TfrmChanceSelect(QWidget* parent, const TLineChances& chances,
                                   const std::vector<std::uint32_t>& counts)
    : TfrmDialogShell(parent, QStringLiteral("frmChanceSelect"), QStringLiteral("按概率选注"), kHelpResultTools),
      chances_(chances), counts_(counts) {
    // Distinct lines are the entries with a nonzero count, so repeats are ignored; for example,
    // counts {2,0,1} give 2 lines.
    int lines = 0;
    for (std::uint32_t n : counts)
        lines += n != 0 ? 1 : 0;
    auto* now = new QLabel(
        Q("当前投注结果 " + std::to_string(lines) + " 注（不计重复），" + ChanceText(SetChance(chances, counts))),
        this);
    now->setToolTip(Q(chances.SourceNote()));
    Body()->addWidget(now);
    auto* grid = new QGridLayout;
    rdbCount_ = new QRadioButton(QStringLiteral("保留概率最高的注数："), this);
    rdbCount_->setObjectName(QStringLiteral("rdbCount"));
    spnCount_ = new QSpinBox(this);
    spnCount_->setObjectName(QStringLiteral("spnCount"));
    // The maximum is at least 1, so the range stays valid even with no lines. The starting value
    // keeps half the lines, rounded down but never below 1; for example, 7 lines start at 3 and 1
    // line starts at 1.
    spnCount_->setRange(1, std::max(lines, 1));
    spnCount_->setValue(std::max(1, lines / 2));
    spnCount_->setSuffix(QStringLiteral(" 注"));
    rdbChance_ = new QRadioButton(QStringLiteral("一等奖概率达到："), this);
    rdbChance_->setObjectName(QStringLiteral("rdbChance"));
    spnPercent_ = new QDoubleSpinBox(this);
    spnPercent_->setObjectName(QStringLiteral("spnPercent"));
    spnPercent_->setRange(0.01, 100);
    spnPercent_->setDecimals(2);
    spnPercent_->setValue(50);
    spnPercent_->setSuffix(QStringLiteral(" %"));
    spnPercent_->setToolTip(QStringLiteral("保留达到这一概率所需的最少注数；当前结果达不到时全部保留"));
    auto* group = new QButtonGroup(this);
    group->addButton(rdbCount_);
    group->addButton(rdbChance_);
    rdbCount_->setChecked(true);
    grid->addWidget(rdbCount_, 0, 0);
    grid->addWidget(spnCount_, 0, 1);
    grid->addWidget(rdbChance_, 1, 0);
    grid->addWidget(spnPercent_, 1, 1);
    Body()->addLayout(grid);
    lblPreview_ = new QLabel(this);
    lblPreview_->setObjectName(QStringLiteral("lblPreview"));
    Body()->addWidget(lblPreview_);
    Body()->addWidget(new QLabel(QStringLiteral("选出的投注按概率由大到小排列，重复的投注只保留一注。"), this));

    // toggled fires when rdbCount_ is either checked or unchecked, so this one connection catches
    // every switch between the two exclusive modes.
    connect(rdbCount_, &QRadioButton::toggled, this, [this] { ShowPreview(); });
    // Editing the count also selects its mode. ShowPreview is called directly because setChecked
    // on a button that is already checked emits no toggled signal.
    connect(spnCount_, &QSpinBox::valueChanged, this, [this] {
        rdbCount_->setChecked(true);
        ShowPreview();
    });
    connect(spnPercent_, &QDoubleSpinBox::valueChanged, this, [this] {
        rdbChance_->setChecked(true);
        ShowPreview();
    });
    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOk"));
    QPushButton* cancel = AddButton(QStringLiteral("取 消"), QStringLiteral("btnCancel"));
    AddHelpButton();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The spin box values were set before the connections existed and raised no signals, so the
    // first preview has to be drawn here.
    ShowPreview();
}

// A count selection carries Reach 0, and a chance selection carries Keep 0 with the percent turned
// into a fraction; for example, 50 % becomes 0.5.
TChanceSelection TfrmChanceSelect::Selection() const {
    return rdbCount_->isChecked() ? TChanceSelection{spnCount_->value(), 0}
                                  : TChanceSelection{0, spnPercent_->value() / 100};
}

std::vector<int> TfrmChanceSelect::Chosen() const {
    const TChanceSelection how = Selection();
    return MostProbableLines(chances_, counts_, how.Keep, how.Reach);
}

void TfrmChanceSelect::ShowPreview() {
    const std::vector<int> chosen = Chosen();
    // Builds a 0/1 vector of kSingleBetCount entries that marks only the chosen lines, so
    // SetChance measures the kept set with each line counted once.
    std::vector<std::uint32_t> kept(kSingleBetCount, 0);
    for (int line : chosen)
        kept[static_cast<std::size_t>(line)] = 1;
    const TSetChance chance = SetChance(chances_, kept);
    // The unmet-reach message below uses a 1e-12 margin, so a reach met exactly, such as 50 %
    // against a set total of 0.5, is not reported as unmet because of rounding.
    std::string text = "将保留 " + std::to_string(chosen.size()) + " 注，" + ChanceText(chance);
    // A reach above what the whole set has cannot be met: said, not shown as if it were.
    if (!rdbCount_->isChecked() && chance.First < spnPercent_->value() / 100 - 1e-12)
        text = "一等奖概率达不到 " + PercentText(spnPercent_->value() / 100) + "：全部 " +
               std::to_string(chosen.size()) + " 注合计只有 " + PercentText(chance.First) + "。" + text;
    lblPreview_->setText(Q(text));
}

} // namespace qdg::ui
