/*
 * Implements the hit filter dialogs: code count, cool games, hit games, average hits and code
 * inheritance, plus the modal box that sets accuracy ranges in bulk. Each filter dialog builds its
 * editor in the base dialog's editor area and turns its controls into one line in ComposeLine
 * through a grammar's Format. In ShowLine it puts a parsed line back, doing nothing when parsing
 * fails. AssistedBounds builds the shared bound row with its assistant button, and AssistantParams
 * tells the assistant what to count. TfrmFltShotNum adds imports that append lines, and hands its
 * lines to TfrmUserShotSet and TShotNumFilter to recompute their ranges.
 */
#include "ui/filters/HitDialogs.h"

#include "config/SettingsKeys.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/ProgramContext.h"
#include "data/LotIssue.h"
#include "data/Odds.h"
#include "filters/Filter.h"
#include "filters/FilterKinds.h"
#include "filters/HitFilters.h"
#include "filters/HitGrammar.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/RangeBoxes.h"
#include "ui/core/UiServices.h"
#include "ui/filters/FilterFrames.h"
#include "workbench/Workbench.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// The bound row with the filter assistant's button, handed out through `button`.
TBoundRow* AssistedBounds(QWidget* parent, QVBoxLayout* into, const QString& caption, int low, int high,
                          QPushButton** button) {
    auto* row = new QHBoxLayout;
    auto* bounds = new TBoundRow(parent, caption);
    // The row starts with low..high selected.
    bounds->Select(low, high);
    QPushButton* assistant = NamedButton(parent, QStringLiteral("过滤助手"), QStringLiteral("btnFltAide"));
    *button = assistant;
    row->addWidget(bounds);
    row->addWidget(assistant);
    row->addStretch(1);
    into->addLayout(row);
    return bounds;
}

// The keep/delete buttons' choice as a line prefix.
THitLine::TPrefix PrefixOf(const TKeepDelete* keep) {
    // Without a keep/delete widget, as in the cool dialog, the line carries no prefix.
    if (!keep) return THitLine::TPrefix::None;
    return keep->Deletes() ? THitLine::TPrefix::Delete : THitLine::TPrefix::Keep;
}

} // namespace

// ---- 号码个数过滤 ----

TfrmFltCodeCount::TfrmFltCodeCount(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltCodeCount"));
    codes_ = new TfraOneChip(this);
    EditorArea()->addWidget(new QLabel(QStringLiteral("投注号码："), this));
    EditorArea()->addWidget(codes_);
    EditorArea()->addWidget(new QLabel(QStringLiteral("以上所选号码的出号个数为："), this));
    QPushButton* assistant = nullptr;
    // The count runs from 0 to 8, and the whole span is selected at first.
    bounds_ = AssistedBounds(this, EditorArea(), QStringLiteral("≤出号个数≤"), 0, 8, &assistant);
    ConnectAssistant(
        assistant, [this](const TStatRange& range) { bounds_->ShowProposal(range); },
        "对不起，请至少选择一个以上投注号码！");
    auto* note = new QLabel(QStringLiteral("号码个数：用户所选择的号码组合在一个单式投注结果中的出号个数。"), this);
    note->setWordWrap(true);
    EditorArea()->addWidget(note);
    EditorArea()->addStretch(1);
}

std::string TfrmFltCodeCount::ComposeLine() {
    TCodeCountLine v;
    // The chosen codes become a bit mask; a zero mask means no code was chosen.
    v.Codes = TAChipFunc::DigitsToMask(codes_->Codes());
    if (!v.Codes) {
        WarnBox("对不起，请至少选择一个以上投注号码！", this);
        return {};
    }
    // When CheckRange refuses the bounds, no line is composed.
    if (!CheckRange(bounds_->Low(), bounds_->High(), true)) return {};
    v.Bounds = bounds_->Value();
    return TCodeCountGrammar::Format(v);
}

void TfrmFltCodeCount::ShowLine(const std::string& line) {
    const TParsed<TCodeCountLine> parsed = TCodeCountGrammar::Parse(line);
    if (!parsed) return;
    // The stored mask is turned back into codes for the picker.
    codes_->SetCodes(TAChipFunc::CodesOfMask(parsed.Value().Codes));
    bounds_->ShowValue(parsed.Value().Bounds);
}

std::string TfrmFltCodeCount::AssistantParams() const {
    return codes_->Codes();
}

// ---- 冷门过滤 and 命中场次过滤 ----

TfrmFltSelection::TfrmFltSelection(QWidget* parent, const std::string& kind, int helpTopic, const QString& bounds,
                                   int low, int high, bool keepDelete)
    : TfrmSupFltBase(parent, kind, helpTopic) {
    AskBeforeDuplicates(true);
    chip_ = new TfraCompound(this);
    EditorArea()->addWidget(chip_, 1);
    QPushButton* assistant = nullptr;
    bounds_ = AssistedBounds(this, EditorArea(), bounds, low, high, &assistant);
    ConnectAssistant(
        assistant, [this](const TStatRange& range) { bounds_->ShowProposal(range); },
        "对不起，请正确设置全部场次的投注号码！");
    // Only the hit-games dialog passes keepDelete. keep_ stays null otherwise, and that decides
    // both the prefix and the grammar in Line and ShowLine.
    if (keepDelete) {
        keep_ = new TKeepDelete(this, QStringLiteral("符合命中场数范围的投注"));
        EditorArea()->addWidget(keep_);
    }
    // The ranges can be set from past draws in one go.
    ShowBatchAssistant(true);
}

std::string TfrmFltSelection::ComposeLine() {
    if (!chip_->Complete()) {
        WarnBox("对不起，请正确设置全部场次的投注号码！", this);
        return {};
    }
    if (!CheckRange(bounds_->Low(), bounds_->High(), true)) return {};
    return Line(chip_->Text());
}

std::string TfrmFltSelection::Line(const std::string& selection) const {
    THitLine v;
    v.Prefix = PrefixOf(keep_);
    v.Selection.Text = selection;
    v.Bounds = bounds_->Value();
    // Whether the keep/delete widget exists picks the grammar: hit-games lines carry a prefix,
    // cool lines carry none.
    return keep_ ? TShotNumGrammar::Format(v) : TCoolGrammar::Format(v);
}

void TfrmFltSelection::ShowLine(const std::string& text) {
    const TParsed<THitLine> parsed = keep_ ? TShotNumGrammar::Parse(text) : TCoolGrammar::Parse(text);
    if (!parsed) return;
    // The keep/delete buttons follow the parsed prefix.
    if (keep_) keep_->SetDeletes(parsed.Value().IsDelete());
    chip_->SetText(parsed.Value().Selection.Text);
    bounds_->ShowValue(parsed.Value().Bounds);
}

std::string TfrmFltSelection::AssistantParams() const {
    // An incomplete selection gives the assistant an empty text.
    return chip_->Complete() ? chip_->Text() : std::string();
}

TfrmFltCool::TfrmFltCool(QWidget* parent, const std::string& kind)
    : TfrmFltSelection(parent, kind, HelpTopicOf(kind), QStringLiteral("≤冷门场次数≤"), 0, 2, false) {
    setObjectName(QStringLiteral("frmFltCool"));
    // The selection starts from the current bet.
    chip_->SetText(CurrentBetText());
}

TfrmFltShotNum::TfrmFltShotNum(QWidget* parent, const std::string& kind)
    : TfrmFltSelection(parent, kind, HelpTopicOf(kind), QStringLiteral("≤命中场次≤"), 2, 6, true) {
    setObjectName(QStringLiteral("frmFltShotNum"));
    auto* row = new QHBoxLayout;
    QPushButton* file = NamedButton(this, QStringLiteral("导入文件"), QStringLiteral("btnLoadFile"));
    QPushButton* draws = NamedButton(this, QStringLiteral("开奖结果"), QStringLiteral("btnKjResult"));
    QPushButton* batch = NamedButton(this, QStringLiteral("批量设置"), QStringLiteral("btnUserShotSet"));
    for (QPushButton* b : {file, draws, batch})
        row->addWidget(b);
    row->addStretch(1);
    EditorArea()->addLayout(row);
    connect(file, &QPushButton::clicked, this, [this] {
        const std::string name = AskOpenFile(kBetFileFilter, DefaultChipDir());
        if (!name.empty()) ImportBets(name);
    });
    connect(draws, &QPushButton::clicked, this, &TfrmFltShotNum::ImportDraws);
    connect(batch, &QPushButton::clicked, this, &TfrmFltShotNum::SetAccuracyRanges);
}

void TfrmFltShotNum::ImportBets(const std::string& fileName) {
    std::vector<std::string> lines;
    // Each bet read from the file becomes a line with the prefix and bounds the controls hold now.
    for (const std::string& bet : ReadBetFile(this, fileName))
        lines.push_back(Line(bet));
    AppendLines(lines);
}

void TfrmFltShotNum::ImportDraws() {
    if (AskBox("确实要导入全部历史开奖结果吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) !=
        QMessageBox::Yes)
        return;
    std::vector<std::string> lines;
    for (std::string result : PastDrawResults()) {
        // Each result is padded or cut to eight positions; for example, "31" becomes "31######".
        result.resize(8, '#');
        lines.push_back(Line(result));
    }
    AppendLines(lines);
}

void TfrmFltShotNum::SetAccuracyRanges() {
    // With no lines there is nothing to recompute, so the box is not shown.
    if (Lines().empty()) return;
    TfrmUserShotSet ask(this);
    std::string believed;
    std::int64_t below = 0, above = 0;
    if (!ask.Ask(believed, below, above)) return;
    std::vector<std::string> lines = Lines();
    // The ranges are recomputed in a copy, and changed counts the updated lines. When none
    // changed, the list stays as it was and no message appears.
    const int changed = TShotNumFilter::AccuracyRanges(lines, TAChipFunc::TextToChip(believed), below, above);
    if (changed == 0) return;
    SetLines(lines);
    // After the list is replaced, the first line is selected.
    SelectLine(0);
    InfoBox("批量设置完成，本次成功更新 " + std::to_string(changed) + " 条过滤条件的参数值！", this);
}

// ---- 平均命中过滤 ----

TfrmFltShotAvg::TfrmFltShotAvg(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltShotAvg"));
    ShowSteppers(false);
    EditorArea()->addWidget(new QLabel(QStringLiteral("请录入投注复式："), this));
    chip_ = new TfraCompound(this);
    EditorArea()->addWidget(chip_, 1);
    auto* row = new QHBoxLayout;
    // The edits start at 2.8 and 4.8.
    edtMinVal_ = new QLineEdit(QStringLiteral("2.8"), this);
    edtMinVal_->setObjectName(QStringLiteral("edtMinVal"));
    edtMaxVal_ = new QLineEdit(QStringLiteral("4.8"), this);
    edtMaxVal_->setObjectName(QStringLiteral("edtMaxVal"));
    QPushButton* assistant = NamedButton(this, QStringLiteral("过滤助手"), QStringLiteral("btnFltAide"));
    // The average hits of the stored tips per past draw; the range lands in the two edits.
    ConnectAssistant(assistant, [this](const TStatRange& range) { ShowBounds(edtMinVal_, edtMaxVal_, range); });
    QPushButton* file = NamedButton(this, QStringLiteral("导入文件"), QStringLiteral("btnLoadFile"));
    row->addWidget(edtMinVal_);
    row->addWidget(new QLabel(QStringLiteral("≤以上复式平均命中≤"), this));
    row->addWidget(edtMaxVal_);
    row->addWidget(assistant);
    row->addWidget(file);
    row->addStretch(1);
    EditorArea()->addLayout(row);
    SetListNote(QStringLiteral("注：对以上各复式的平均命中不在范围内的投注将被滤除"));
    connect(file, &QPushButton::clicked, this, [this] {
        const std::string name = AskOpenFile(kBetFileFilter, DefaultChipDir());
        if (!name.empty()) ImportBets(name);
    });
}

std::string TfrmFltShotAvg::Range() const {
    TShotAvgHeader v;
    v.MinText = S(edtMinVal_->text().trimmed());
    v.MaxText = S(edtMaxVal_->text().trimmed());
    const std::string range = TShotAvgHeaderGrammar::Format(v);
    // The formatted header is parsed back as the check. When the grammar refuses either bound or
    // their order, the range is empty, and CanAccept and ComposeOwn rely on that.
    return TShotAvgHeaderGrammar::Parse(range) ? range : std::string();
}

std::string TfrmFltShotAvg::ComposeOwn() const {
    const std::string range = Range();
    const std::string tips = TfrmSupFltBase::ComposeOwn();
    // When either part is missing, no text is produced at all.
    if (range.empty() || tips.empty()) return {};
    // The stored text puts the range header on its first line and the tips on the lines after it.
    return range + "\r\n" + tips;
}

void TfrmFltShotAvg::LoadOwn(const std::string& text) {
    std::vector<std::string> lines = TFilter::SplitSettings(TFilter::StoredToLines(text));
    // Only a first line holding '~' counts as the header. Otherwise every line is a tip, and the
    // edits keep their values.
    if (!lines.empty() && lines.front().find('~') != std::string::npos) {
        // A header the grammar refuses is shown as written, for the user to mend.
        const std::string range = lines.front();
        const TParsed<TShotAvgHeader> header = TShotAvgHeaderGrammar::Parse(range);
        // For example, "abc ~ 4.8" is refused by the grammar, so the edits show "abc" and "4.8",
        // split at the first '~'.
        edtMinVal_->setText(header ? Q(header.Value().MinText) : Q(range.substr(0, range.find('~'))).trimmed());
        edtMaxVal_->setText(header ? Q(header.Value().MaxText) : Q(range.substr(range.find('~') + 1)).trimmed());
        lines.erase(lines.begin());
    }
    std::string tips;
    for (const std::string& line : lines)
        tips += (tips.empty() ? "" : "\r\n") + line;
    TfrmSupFltBase::LoadOwn(tips);
}

bool TfrmFltShotAvg::CanAccept() {
    if (Lines().empty()) {
        WarnBox("对不起，媒体推荐投注不能为空！", this);
        return false;
    }
    if (Range().empty()) {
        // Texts that are no decimals get the dialog's own word; decimals out
        // of order or range the grammar's.
        TShotAvgHeader v{S(edtMinVal_->text().trimmed()), S(edtMaxVal_->text().trimmed())};
        // The grammar's own error is shown only when both texts convert to fixed decimals. For
        // example, 4.8 and 2.8 both convert, so the grammar explains the refusal, while "x" gets
        // the dialog's message.
        const bool decimals = !v.MinText.empty() && !v.MaxText.empty() && TEuroBet::ToFixed(v.MinText, v.Min) &&
                              TEuroBet::ToFixed(v.MaxText, v.Max);
        WarnBox(decimals ? TShotAvgHeaderGrammar::Parse(TShotAvgHeaderGrammar::Format(v)).Error()
                         : std::string("对不起，请输入正确的平均命中范围值！"),
                this);
        return false;
    }
    return true;
}

std::string TfrmFltShotAvg::ComposeLine() {
    if (!chip_->Complete()) {
        WarnBox("对不起，请正确设置全部场次的投注号码！", this);
        return {};
    }
    // The line is the compound text itself, with no prefix or bounds; the range lives in the
    // header.
    return chip_->Text();
}

void TfrmFltShotAvg::ShowLine(const std::string& line) {
    chip_->SetText(line);
}

void TfrmFltShotAvg::ImportBets(const std::string& fileName) {
    AppendLines(ReadBetFile(this, fileName));
}

// ---- 号码遗传过滤 ----

namespace {

// These are indexed by cbxFzType_'s item order: retained codes, parity, size.
constexpr const char* kInheritTypes[3] = {"YC", "JO", "DX"};

} // namespace

TfrmFltCodeInherit::TfrmFltCodeInherit(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltCodeInherit"));
    auto* grid = new QHBoxLayout;
    cbxFzType_ = new QComboBox(this);
    cbxFzType_->setObjectName(QStringLiteral("cbxFzType"));
    cbxFzType_->addItems(
        {QStringLiteral("往期留号个数"), QStringLiteral("同位奇偶遗传"), QStringLiteral("同位大小遗传")});
    cbxHisIssue_ = new QComboBox(this);
    cbxHisIssue_->setObjectName(QStringLiteral("cbxHisIssue"));
    grid->addWidget(cbxFzType_);
    grid->addWidget(new QLabel(QStringLiteral("选择历史彩票期号："), this));
    grid->addWidget(cbxHisIssue_, 1);
    EditorArea()->addLayout(grid);
    pattern_ = new TfraLotDsChip(this);
    EditorArea()->addWidget(pattern_);
    QPushButton* assistant = nullptr;
    bounds_ = AssistedBounds(this, EditorArea(), QStringLiteral("≤遗传个数≤"), 1, 4, &assistant);
    ConnectAssistant(assistant, [this](const TStatRange& range) { bounds_->ShowProposal(range); });
    EditorArea()->addStretch(1);
    // Every issue older than the current one, newest first.
    const std::string current = CurrentIssue();
    // Issues compare as strings, and with no current issue every issue is listed.
    if (TdmLottery* dm = Bench().Db())
        for (const std::string& issue : SplitLines(TLotIssue(*dm).GetIssueList(true)))
            if (!issue.empty() && (current.empty() || issue < current)) cbxHisIssue_->addItem(Q(issue));
    connect(cbxHisIssue_, &QComboBox::currentIndexChanged, this, &TfrmFltCodeInherit::IssueChosen);
    // Adding items set the first issue before the connection existed, so this call fills the
    // pattern for it.
    IssueChosen();
}

void TfrmFltCodeInherit::IssueChosen() {
    TdmLottery* dm = Bench().Db();
    if (!dm || cbxHisIssue_->currentIndex() < 0) return;
    pattern_->SetPattern(TLotIssue(*dm).GetIssueResult(S(cbxHisIssue_->currentText()), 0));
}

std::string TfrmFltCodeInherit::ComposeLine() {
    if (!CheckRange(bounds_->Low(), bounds_->High(), true)) return {};
    TInheritLine v;
    // An index of -1 (no item) maps to the first type and the first issue.
    v.Type = kInheritTypes[std::max(cbxFzType_->currentIndex(), 0)];
    // History is the issue's position in the list, newest first, not the issue text.
    v.History = std::max(cbxHisIssue_->currentIndex(), 0);
    v.Pattern.Text = pattern_->Pattern();
    v.Bounds = bounds_->Value();
    return TInheritGrammar::Format(v);
}

void TfrmFltCodeInherit::ShowLine(const std::string& line) {
    const TParsed<TInheritLine> parsed = TInheritGrammar::Parse(line);
    if (!parsed) return;
    const TInheritLine& v = parsed.Value();
    for (int t = 0; t < 3; ++t)
        if (v.Type == kInheritTypes[t]) cbxFzType_->setCurrentIndex(t);
    // An index past the listed issues leaves the issue choice as it is.
    if (v.History < cbxHisIssue_->count()) {
        // Signals are blocked so IssueChosen does not load that issue's result; the pattern comes
        // from the line just below.
        const QSignalBlocker block(cbxHisIssue_);
        cbxHisIssue_->setCurrentIndex(v.History);
    }
    pattern_->SetPattern(v.Pattern.Text);
    bounds_->ShowValue(v.Bounds);
}

std::string TfrmFltCodeInherit::AssistantParams() const {
    // For example, the size type with the third issue gives "DX2".
    return kInheritTypes[std::max(cbxFzType_->currentIndex(), 0)] +
           std::to_string(std::max(cbxHisIssue_->currentIndex(), 0));
}

// ---- 正确度批量命中范围设置 ----

TfrmUserShotSet::TfrmUserShotSet(QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmUserShotSet"), QStringLiteral("正确度批量命中范围设置"),
                      kHelpUserShotSet) {
    Body()->addWidget(new QLabel(QStringLiteral("【使用说明】请在下面录入您认为最可能的开奖结果（可为复式），"
                                                "系统按各条件投注相对它的命中正确度设置命中范围。"),
                                 this));
    chip_ = new TfraCompound(this);
    chip_->SetText(CurrentBetText());
    Body()->addWidget(chip_, 1);
    auto* row = new QHBoxLayout;
    // The edits start from the margins last confirmed.
    edtMinVal_ = new QLineEdit(Q(ReadSettingText(keys::ShotAccuracyMin)), this);
    edtMinVal_->setObjectName(QStringLiteral("edtMinVal"));
    edtMaxVal_ = new QLineEdit(Q(ReadSettingText(keys::ShotAccuracyMax)), this);
    edtMaxVal_->setObjectName(QStringLiteral("edtMaxVal"));
    row->addWidget(new QLabel(QStringLiteral("命中下限："), this));
    row->addWidget(edtMinVal_);
    row->addWidget(new QLabel(QStringLiteral("命中上限："), this));
    row->addWidget(edtMaxVal_);
    row->addStretch(1);
    Body()->addLayout(row);
    auto* note = new QLabel(QStringLiteral("【命中正确度】一场选 31、投注选 3 时，该场的正确度为 1/2；各场正确度之和为"
                                           "该投注的命中正确度，命中范围为正确度减下限到正确度加上限（0～8）。"),
                            this);
    note->setWordWrap(true);
    Body()->addWidget(note);
    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOK"));
    QPushButton* cancel = AddButton(QStringLiteral("取 消"), QStringLiteral("btnCancel"));
    AddHelpButton();
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Confirm()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmUserShotSet::Confirm() {
    const auto margin = [this](QLineEdit* edit, const char* which, std::int64_t& value) {
        TOdds v = 0;
        // Margins are fixed decimals scaled by 10000, so 0..80000 means 0 to 8; for example, 1.5
        // is 15000.
        if (!TEuroBet::ToFixed(S(edit->text()), v) || v < 0 || v > 80000) {
            WarnBox(std::string("对不起，命中") + which + "必须为 0～8 ！", this);
            edit->setFocus();
            return false;
        }
        value = v;
        return true;
    };
    // The upper margin is checked only when the lower one passes, and a failed check puts focus on
    // its edit.
    if (!margin(edtMinVal_, "下限", below_) || !margin(edtMaxVal_, "上限", above_)) return false;
    // The texts are remembered only when both margins pass.
    WriteSettingText(keys::ShotAccuracyMin, S(edtMinVal_->text().trimmed()));
    WriteSettingText(keys::ShotAccuracyMax, S(edtMaxVal_->text().trimmed()));
    return true;
}

bool TfrmUserShotSet::Ask(std::string& believed, std::int64_t& below, std::int64_t& above) {
    // The outputs are written only when the box is accepted and are left untouched on cancel.
    if (exec() != QDialog::Accepted) return false;
    believed = chip_->Text();
    below = below_;
    above = above_;
    return true;
}

} // namespace qdg::ui
