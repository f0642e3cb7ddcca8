/*
 * Builds the goal-count and score odds filter dialogs. The constructor puts the odds grid and its
 * file buttons on the filter page, and puts the position or match checks, the combination item,
 * the range edits and the keep/delete choice in the editor area. ComposeOwn stores the grid's odds
 * as the first setting, ahead of the condition lines, and LoadOwn reads them back in that order.
 * ComposeLine and ShowLine turn the editor widgets into one condition line and back. The
 * goal-count dialog adds a live minimum-average label that is refreshed whenever the checks or the
 * grid change.
 */
#include "ui/filters/OddsDialogs.h"

#include "core/TextUtil.h"
#include "data/Fixtures.h"
#include "filters/Filter.h"
#include "filters/FilterDialogModel.h"
#include "filters/FilterKinds.h"
#include "filters/OddsFilters.h"
#include "filters/OddsGrammar.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/RangeBoxes.h"
#include "ui/core/UiServices.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/data/OddsEditors.h"
#include "ui/entry/CheckFrames.h"
#include "ui/filters/FilterFrames.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// Combo items, in this order; the chosen text is written into each line as its item and is looked
// up again by text in ShowLine.
const char* const kItems[3] = {"赔率和", "赔率积", "赔率均值"};

// Range bound edit, starting at "0.00" and limited to 10 characters; ComposeLine parses its
// trimmed text.
QLineEdit* BoundEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(QStringLiteral("0.00"), parent);
    edit->setObjectName(Q(name));
    edit->setMaxLength(10);
    return edit;
}

} // namespace

TfrmFltOddsBet::TfrmFltOddsBet(QWidget* parent, const std::string& kind, int helpTopic, TOddsKind odds)
    : TfrmSupFltBase(parent, kind, helpTopic), kind_(odds) {
    // The bounds are decimal odds, so the base dialog's integer steppers are hidden.
    ShowSteppers(false); // decimal bounds
    const bool goals = odds == TOddsKind::GoalCount;
    if (goals)
        grid_ = new TfraBetJqsEdit(this);
    else
        grid_ = new TfraBetScoreEdit(this);
    grid_->setMinimumHeight(200);
    // Index 0 puts the grid at the top of the filter page, and index 1 below puts the import/save
    // button row directly under it.
    FilterPage()->insertWidget(0, grid_, 1);
    auto* top = new QHBoxLayout;
    QPushButton* pick = NamedButton(this, QStringLiteral("导入数据"), QStringLiteral("btnLoadData"));
    QPushButton* load = NamedButton(this, QStringLiteral("导入文件"), QStringLiteral("btnLoadFile"));
    QPushButton* save = NamedButton(this, QStringLiteral("保存文件"), QStringLiteral("btnSaveFile"));
    for (QPushButton* b : {pick, load, save})
        top->addWidget(b);
    top->addStretch(1);
    FilterPage()->insertLayout(1, top);

    // Exactly one of positions_ and matches_ is created, and Flags and SetFlags pick whichever is
    // non-null: goal counts get position checks, scores get match checks.
    if (goals) {
        positions_ = new TfraLotCodeCheck(this);
        positions_->setObjectName(QStringLiteral("fraCheck"));
        positions_->SetHead(QStringLiteral("[位置选择]"));
        positions_->InitFrame(CurrentIssue());
        EditorArea()->addWidget(positions_);
    } else {
        matches_ = new TfraLotVsCheck(this);
        matches_->setObjectName(QStringLiteral("fraCheck"));
        matches_->InitFrame(CurrentIssue());
        EditorArea()->addWidget(matches_);
    }
    auto* row = new QHBoxLayout;
    cbxFZType_ = new QComboBox(this);
    cbxFZType_->setObjectName(QStringLiteral("cbxFZType"));
    for (const char* item : kItems)
        cbxFZType_->addItem(Q(item));
    edtMinVal_ = BoundEdit(this, "edtMinVal");
    edtMaxVal_ = BoundEdit(this, "edtMaxVal");
    QPushButton* history = NamedButton(this, QStringLiteral("历史统计"), QStringLiteral("btnFltAide"));
    // The history assistant fills both bound edits from the statistics range it returns.
    ConnectAssistant(history, [this](const TStatRange& range) { ShowBounds(edtMinVal_, edtMaxVal_, range); });
    row->addWidget(cbxFZType_);
    row->addWidget(edtMinVal_);
    row->addWidget(new QLabel(QStringLiteral("~"), this));
    row->addWidget(edtMaxVal_);
    row->addWidget(history);
    EditorArea()->addLayout(row);
    keep_ = new TKeepDelete(this, QStringLiteral("符合范围的投注"));
    EditorArea()->addWidget(keep_);
    EditorArea()->addStretch(1);
    SetListNote(QStringLiteral("注：“K|”条件滤除范围外的投注，“D|”条件滤除范围内的投注"));

    connect(pick, &QPushButton::clicked, this, [this] {
        const std::string text = PickOdds(this, kind_, CurrentIssue());
        if (!text.empty()) grid_->SetText(text);
    });
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile("赔率文件(*.pl)|*.pl", DefaultChipDir());
        // The file is read as the dialog's own odds kind, so a file of the other kind is not
        // converted.
        if (!file.empty()) grid_->SetText(TEuroBet::ReadOddsFile(file, kind_));
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const std::string file = AskSaveFile(CurrentIssue() + "赔率.pl", DefaultChipDir(), "pl", "赔率文件(*.pl)|*.pl");
        if (file.empty()) return;
        // On a failed write the status message is appended to the warning; the grid is left as it
        // is.
        if (TStatus st = TEuroBet::WriteOddsFile(file, kind_, grid_->GetText()); !st)
            WarnBox("对不起，保存赔率文件失败！\r\n" + st.Message(), this);
    });
    // Without a database the grid keeps no issue teams and no odds; otherwise it gets the current
    // issue's teams and the stored odds of this kind.
    if (TdmLottery* dm = Bench().Db()) {
        grid_->SetIssue(TLotFixtures(*dm).GetIssueTeams(CurrentIssue()));
        grid_->SetText(TLotFixtures(*dm).GetOdds(CurrentIssue(), kind_));
    }
}

std::string TfrmFltOddsBet::Flags() const {
    return positions_ ? positions_->GetChecks() : matches_->GetChecks();
}

void TfrmFltOddsBet::SetFlags(const std::string& flags) {
    if (positions_)
        positions_->SetChecks(flags);
    else
        matches_->SetChecks(flags);
}

std::string TfrmFltOddsBet::CompleteOdds(bool tell) const {
    const std::string text = grid_->GetText();
    // Any zero odds count as incomplete. In that case the result is empty, with a warning only
    // when `tell` is set.
    if (!TOddsHeaderGrammar::HasZeroOdds(text, kind_)) return text;
    if (tell)
        WarnBox(kind_ == TOddsKind::GoalCount ? "对不起，请输入完整的球队进球数赔率数据！"
                                              : "对不起，请输入完整的波胆赔率数据！",
                const_cast<TfrmFltOddsBet*>(this));
    return {};
}

std::string TfrmFltOddsBet::ComposeOwn() const {
    const std::string odds = TOddsHeaderGrammar::Store(CompleteOdds(false));
    // When the stored odds come out empty, nothing is composed, not even the condition lines, so
    // settings without complete odds are never saved.
    if (odds.empty()) return {};
    const std::string lines = TfrmSupFltBase::ComposeOwn();
    // Odds first, then lines separated by CRLF; LoadOwn relies on this order to treat the first
    // setting as odds.
    return lines.empty() ? odds : odds + "\r\n" + lines;
}

void TfrmFltOddsBet::LoadOwn(const std::string& text) {
    std::vector<std::string> lines = TFilter::SplitSettings(TFilter::StoredToLines(text));
    if (lines.empty()) return;
    // Settings that start with a condition carry no odds of their own.
    if (TOddsHeaderGrammar::IsCondition(lines.front())) {
        // A first setting that parses as a condition means no odds header, so every setting is a
        // line and the grid is left untouched.
        SetLines(lines);
        return;
    }
    grid_->SetText(TOddsHeaderGrammar::Read(lines.front()));
    lines.erase(lines.begin());
    SetLines(lines);
}

bool TfrmFltOddsBet::CanAccept() {
    // The dialog is accepted only with complete odds; otherwise CompleteOdds has already shown the
    // warning.
    return !CompleteOdds(true).empty();
}

std::string TfrmFltOddsBet::ComposeLine() {
    const std::string flags = Flags();
    // Flags hold one 'Y' or 'N' per position or match; at least one 'Y' is needed.
    if (flags.find('Y') == std::string::npos) {
        WarnBox("对不起，请至少选择一个以上场次！", this);
        return {};
    }
    const std::string low = S(edtMinVal_->text().trimmed()), high = S(edtMaxVal_->text().trimmed());
    TOdds lo = 0, hi = 0;
    // Both bounds must convert with ToFixedEven. The line keeps the user's trimmed text, and the
    // converted values are used only for the order check.
    if (!TOddsFilter::ToFixedEven(low, lo) || !TOddsFilter::ToFixedEven(high, hi)) {
        WarnBox("对不起，请正确设置赔率和范围！", this);
        edtMinVal_->setFocus();
        return {};
    }
    // Equal bounds are allowed; only a maximum below the minimum is refused.
    if (hi < lo) {
        WarnBox(kRangeInverted, this);
        edtMinVal_->setFocus();
        return {};
    }
    TOddsLine v;
    v.Remove = keep_->Deletes();
    v.Item = S(cbxFZType_->currentText());
    v.Places = grammar::FlagsOf(flags);
    v.Min.Text = low;
    v.Max.Text = high;
    return TOddsLineGrammar::Format(v);
}

void TfrmFltOddsBet::ShowLine(const std::string& text) {
    // The parser is given 4 places for score odds and 8 for goal counts. A line that fails to
    // parse leaves every widget unchanged.
    const TParsed<TOddsLine> parsed = TOddsLineGrammar::Parse(text, kind_ == TOddsKind::Score ? 4 : 8);
    if (!parsed) return;
    const TOddsLine& v = parsed.Value();
    keep_->SetDeletes(v.Remove);
    const int item = cbxFZType_->findText(Q(v.Item));
    // An item text the combo does not contain leaves the current choice in place.
    if (item >= 0) cbxFZType_->setCurrentIndex(item);
    SetFlags(grammar::FormatFlags(v.Places));
    edtMinVal_->setText(Q(v.Min.Text));
    edtMaxVal_->setText(Q(v.Max.Text));
}

std::string TfrmFltOddsBet::AssistantParams() const {
    // For example "赔率和:YNYNNNNN": the item text, a colon, then the raw flags.
    return S(cbxFZType_->currentText()) + ":" + Flags();
}

TfrmFltJqsBet::TfrmFltJqsBet(QWidget* parent, const std::string& kind)
    : TfrmFltOddsBet(parent, kind, HelpTopicOf(kind), TOddsKind::GoalCount) {
    setObjectName(QStringLiteral("frmFltJqsBet"));
    setWindowTitle(QStringLiteral("球队进球数赔率过滤"));
    auto* row = new QHBoxLayout;
    auto* caption = NamedButton(this, QStringLiteral("一赔均值："), QStringLiteral("btnBetAvg1"));
    caption->setFlat(true);
    lblBetAvg1_ = new QLabel(this);
    lblBetAvg1_->setObjectName(QStringLiteral("lblBetAvg1"));
    row->addWidget(caption);
    row->addWidget(lblBetAvg1_);
    row->addStretch(1);
    // Inserted before the last item, the trailing stretch added by the base constructor, so the
    // label row sits above the empty space.
    EditorArea()->insertLayout(EditorArea()->count() - 1, row);
    connect(caption, &QPushButton::clicked, this, &TfrmFltJqsBet::ShowMinAverage);
    // The position checkboxes are numbered from 1 to 8.
    for (int p = 1; p <= 8; ++p)
        connect(positions_->CheckBox(p), &QCheckBox::clicked, this, &TfrmFltJqsBet::ShowMinAverage);
    connect(grid_, &QTableWidget::itemChanged, this, &TfrmFltJqsBet::ShowMinAverage);
    // Called once here so the label has a value before any click or edit.
    ShowMinAverage();
}

void TfrmFltJqsBet::ShowMinAverage() {
    // Zero-initialised, so positions beyond a short flags string count as unchosen.
    TSelection places{};
    const std::string flags = Flags();
    for (std::size_t p = 0; p < 8 && p < flags.size(); ++p)
        places[p] = flags[p] == 'Y';
    const TOdds avg = TEuroBet::GoalOddsMinAvg(grid_->GetText(), places);
    // The average is scaled by 10000 and shown with two decimals; for example 23456 shows as
    // "2.35".
    lblBetAvg1_->setText(QString::number(static_cast<double>(avg) / 10000.0, 'f', 2));
}

TfrmFltScoreBet::TfrmFltScoreBet(QWidget* parent, const std::string& kind)
    : TfrmFltOddsBet(parent, kind, HelpTopicOf(kind), TOddsKind::Score) {
    setObjectName(QStringLiteral("frmFltScoreBet"));
}

} // namespace qdg::ui
