/*
 * Builds the editors for the match filters of one issue: score, score count and cold score, 310
 * count, 310 hit and goal difference. Each dialog derives from TfrmSupFltBase and lays its widgets
 * into EditorArea(). ComposeLine turns the widgets into one filter line, or warns and returns an
 * empty string when a required choice is missing. ShowLine parses a line back into the widgets and
 * changes nothing when it does not parse. The helpers in the anonymous namespace convert between
 * check-box labels and the grammar's scores, count sets and flag strings. Dialogs with a match
 * frame keep the enabled count or difference boxes in step with how many matches are selected.
 */
#include "ui/filters/MatchDialogs.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/KindNames.h"
#include "core/TextFiles.h"
#include "core/TextUtil.h"
#include "filters/FilterKinds.h"
#include "filters/MatchGrammar.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/CheckFrames.h"
#include "ui/filters/MatchFrames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace qdg::ui {

namespace {

// A range of whole counts from the assistant checks exactly the counts inside it.
void CheckCountsIn(TCheckGroup* counts, const TStatRange& range) {
    // With no whole range the boxes stay as they are. Otherwise every box is set, so counts
    // outside Min..Max are unchecked, and a label that is not an integer is never checked.
    const std::optional<grammar::TBounds> whole = range.Whole();
    if (!whole) return;
    std::vector<std::string> inside;
    for (int i = 0; i < counts->Count(); ++i) {
        std::int32_t v = 0;
        if (TryParseInt(counts->Box(i)->text().toStdString(), v) && v >= whole->Min && v <= whole->Max)
            inside.push_back(counts->Box(i)->text().toStdString());
    }
    counts->SetChecked(inside);
}

// Warnings shown by the ComposeLine methods when no match, score or count is chosen.
constexpr const char* kNoMatch = "对不起，请至少选择一场以上比赛！";
constexpr const char* kNoScore = "对不起，请至少选择一个以上的比分结果！";
constexpr const char* kNoCount = "对不起，请至少选择一个以上保留值！";

// The count boxes "0" to "4"; CountsOf turns each label back into the bit of its number.
std::vector<std::string> CountItems() {
    return {"0", "1", "2", "3", "4"};
}

// The match frame of the current issue; `changed` runs when a box is clicked.
TfraLotVsCheck* MatchFrame(QWidget* parent, QVBoxLayout* into, const std::function<void()>& changed = {}) {
    auto* frame = new TfraLotVsCheck(parent);
    frame->setObjectName(QStringLiteral("fraCheck"));
    // The frame is filled for the current issue before any handler is connected, so its initial
    // state does not run `changed`.
    frame->InitFrame(CurrentIssue());
    into->addWidget(frame);
    // The four match boxes and the all button each run `changed`. The dialog is the connection
    // context, so the handlers are dropped together with it.
    if (changed) {
        for (int m = 1; m <= 4; ++m)
            QObject::connect(frame->CheckBox(m), &QCheckBox::toggled, parent, [changed] { changed(); });
        QObject::connect(frame->AllButton(), &QPushButton::clicked, parent, [changed] { changed(); });
    }
    return frame;
}

// Counts the 'Y' characters in a match flag string, so a string holding three of them gives 3.
int Selected(const std::string& flags) {
    return static_cast<int>(std::count(flags.begin(), flags.end(), 'Y'));
}

// Score labels of the score boxes ("1-0") and back.
std::vector<grammar::TScore> ScoresOf(const std::vector<std::string>& labels) {
    // Only three-character labels are taken, reading the digits at positions 0 and 2: "2-1"
    // becomes home 2, away 1. Other labels are skipped.
    std::vector<grammar::TScore> scores;
    for (const std::string& l : labels)
        if (l.size() == 3)
            scores.push_back({static_cast<std::uint8_t>(l[0] - '0'), static_cast<std::uint8_t>(l[2] - '0')});
    return scores;
}

// Inverse of ScoresOf: home 2, away 1 becomes "2-1", which matches the box labels.
std::vector<std::string> LabelsOf(const std::vector<grammar::TScore>& scores) {
    std::vector<std::string> labels;
    for (const grammar::TScore& s : scores)
        labels.push_back(std::to_string(s.Home) + "-" + std::to_string(s.Away));
    return labels;
}

// The digit pairs of a per-match score box ("1020").
std::string PairsOf(const std::vector<grammar::TScore>& scores) {
    // Each score adds its home digit and then its away digit with no separator, so {1,0},{2,0}
    // gives "1020", the text the cold-score edits hold.
    std::string text;
    for (const grammar::TScore& s : scores)
        text += std::to_string(s.Home) + std::to_string(s.Away);
    return text;
}

grammar::TCounts CountsOf(const std::vector<std::string>& items) {
    // Sets the bit of each item's integer value; the items come from count boxes, so they are
    // digit labels such as "3".
    grammar::TCounts counts;
    for (const std::string& item : items)
        counts.set(static_cast<std::size_t>(std::stoi(item)));
    return counts;
}

std::vector<std::string> ItemsOf(const grammar::TCounts& counts) {
    // Lists every set bit as its decimal label in rising order, which is the form of the count box
    // labels.
    std::vector<std::string> items;
    for (std::size_t n = 0; n < counts.size(); ++n)
        if (counts.test(n)) items.push_back(std::to_string(n));
    return items;
}

} // namespace

// ---- 比分过滤 ----

TfrmFltScore::TfrmFltScore(QWidget* parent, const std::string& kind) : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltScore"));
    ShowSteppers(false);
    auto* teams = new QHBoxLayout;
    teams->addWidget(new QLabel(QStringLiteral("场次："), this));
    // Four radio buttons labelled "01" to "04", one per match; radio buttons under one parent are
    // auto-exclusive in Qt.
    for (int m = 0; m < 4; ++m) {
        auto* r = new QRadioButton(QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')), this);
        r->setObjectName(QStringLiteral("rdbTeam%1").arg(m + 1));
        teams->addWidget(r);
        rdbTeam_[static_cast<std::size_t>(m)] = r;
    }
    // Checking the first button means a new dialog starts with a match selected.
    rdbTeam_[0]->setChecked(true);
    teams->addStretch(1);
    EditorArea()->addLayout(teams);
    scores_ = new TfraScoreChecks(this);
    EditorArea()->addWidget(scores_);
    EditorArea()->addStretch(1);
    SetListNote(QStringLiteral("注：符合以上条件的投注将被滤除"));
}

std::string TfrmFltScore::ComposeLine() {
    const std::vector<std::string> scores = scores_->Checked();
    // Without a checked score there is no line: warn and return an empty string.
    if (scores.empty()) {
        WarnBox(kNoScore, this);
        return {};
    }
    TScoreLine v;
    // Matches gets one flag per radio button, true only for the checked one. Scores gets the
    // checked labels in box order.
    for (QRadioButton* r : rdbTeam_)
        v.Matches.push_back(r->isChecked());
    v.Scores = ScoresOf(scores);
    return TScoreGrammar::Format(v);
}

void TfrmFltScore::ShowLine(const std::string& line) {
    // A line that fails to parse leaves the dialog unchanged. Match() is used directly as an index
    // into the four radio buttons.
    const TParsed<TScoreLine> parsed = TScoreGrammar::Parse(line);
    if (!parsed) return;
    rdbTeam_[static_cast<std::size_t>(parsed.Value().Match())]->setChecked(true);
    scores_->SetChecked(LabelsOf(parsed.Value().Scores));
}

// ---- 比分个数过滤, 冷门比分过滤 ----

TfrmFltScoreCount::TfrmFltScoreCount(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)), perMatch_(kind == kind::kScoreCool) {
    // perMatch_ (the cold-score kind) decides the object name and which widgets exist: the four
    // score edits only in per-match mode, the history button only otherwise.
    setObjectName(perMatch_ ? QStringLiteral("frmFltScoreCool") : QStringLiteral("frmFltScoreCount"));
    ShowSteppers(false);
    matches_ = MatchFrame(this, EditorArea());
    if (perMatch_) {
        auto* box = new QGroupBox(QStringLiteral("冷门比分定义"), this);
        auto* rows = new QVBoxLayout(box);
        for (int m = 0; m < 4; ++m) {
            auto* row = new QHBoxLayout;
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QStringLiteral("edtScore%1").arg(m + 1));
            // The edits are read-only. Their text is written by the score click handler below, and
            // the event filter makes a clicked or focused edit the current match.
            edit->setReadOnly(true);
            edit->installEventFilter(this);
            edtScore_[static_cast<std::size_t>(m)] = edit;
            row->addWidget(new QLabel(QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')), box));
            row->addWidget(edit, 1);
            rows->addLayout(row);
        }
        EditorArea()->addWidget(box);
    }
    auto* row = new QHBoxLayout;
    scores_ = new TfraScoreChecks(this);
    // A single column of count boxes, placed beside the score grid.
    counts_ = new TCheckGroup(this, QStringLiteral("chkgrpVal"), QStringLiteral("保留个数"), CountItems(), 1);
    row->addWidget(scores_, 1);
    row->addWidget(counts_);
    EditorArea()->addLayout(row);
    if (!perMatch_) {
        QPushButton* history = NamedButton(this, QStringLiteral("历史统计"), QStringLiteral("btnFltAide"));
        ConnectAssistant(history, [this](const TStatRange& range) { CheckCountsIn(counts_, range); });
        EditorArea()->addWidget(history, 0, Qt::AlignLeft);
    }
    EditorArea()->addStretch(1);
    // In per-match mode each click rewrites the current match's edit from the checked boxes, in
    // box order, as digit pairs: checking "1-0" and "2-1" gives "1021".
    connect(scores_, &TfraScoreChecks::Clicked, this, [this] {
        if (!perMatch_) return;
        std::string text;
        for (const std::string& label : scores_->Checked())
            text += label.substr(0, 1) + label.substr(2, 1);
        edtScore_[static_cast<std::size_t>(current_)]->setText(Q(text));
    });
    // Highlights the first edit and loads its scores. This runs only in per-match mode, because
    // otherwise the edits were never created.
    if (perMatch_) SetCurrentMatch(0);
}

bool TfrmFltScoreCount::eventFilter(QObject* watched, QEvent* event) {
    // Any edit that gains focus or is pressed becomes current. The event is still passed on to the
    // base class.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
        for (int m = 0; m < 4; ++m)
            if (watched == edtScore_[static_cast<std::size_t>(m)]) SetCurrentMatch(m);
    return TfrmSupFltBase::eventFilter(watched, event);
}

void TfrmFltScoreCount::SetCurrentMatch(int match) {
    // current_ is the edit the score click handler writes to. Reloading the boxes below uses
    // setChecked, which does not emit clicked, so the reload does not write back into the edit.
    current_ = match;
    // Only the current edit gets the highlight background; the others have their style cleared.
    for (int m = 0; m < 4; ++m)
        edtScore_[static_cast<std::size_t>(m)]->setStyleSheet(m == match ? QStringLiteral("background: #fff3c0;")
                                                                         : QString());
    std::vector<grammar::TScore> scores;
    // An empty result means the text parsed, and the boxes then show exactly its scores. Text that
    // does not parse leaves the boxes as they were.
    if (grammar::ParseScores(S(edtScore_[static_cast<std::size_t>(match)]->text()), false, scores).empty())
        scores_->SetChecked(LabelsOf(scores));
}

std::string TfrmFltScoreCount::ComposeLine() {
    TScoreCountLine v;
    v.Matches = grammar::FlagsOf(matches_->GetChecks());
    if (grammar::CountFlags(v.Matches) == 0) {
        WarnBox(kNoMatch, this);
        return {};
    }
    bool anyScore = false;
    // All four score slots are filled: per match from each edit, or with the same checked set
    // copied into every slot. The line needs at least one non-empty slot.
    for (std::size_t m = 0; m < 4; ++m) {
        if (perMatch_) {
            // The boxes hold only digit pairs the score checks wrote.
            grammar::ParseScores(S(edtScore_[m]->text()), false, v.Scores[m]);
        } else {
            v.Scores[m] = ScoresOf(scores_->Checked());
        }
        anyScore = anyScore || !v.Scores[m].empty();
    }
    if (!anyScore) {
        WarnBox(kNoScore, this);
        return {};
    }
    v.Counts = CountsOf(counts_->Checked());
    if (v.Counts.none()) {
        WarnBox(kNoCount, this);
        return {};
    }
    // The same value is written by one of two grammars, chosen by mode.
    return perMatch_ ? TScoreCoolGrammar::Format(v) : TScoreCountGrammar::Format(v);
}

void TfrmFltScoreCount::ShowLine(const std::string& line) {
    // perMatch_ tells the parser which of the two forms to read.
    const TParsed<TScoreCountLine> parsed = TScoreCountGrammar::Parse(line, perMatch_);
    if (!parsed) return;
    const TScoreCountLine& v = parsed.Value();
    matches_->SetChecks(grammar::FormatFlags(v.Matches));
    counts_->SetChecked(ItemsOf(v.Counts));
    if (!perMatch_) {
        // Only the first slot is shown, since ComposeLine writes the same set into every slot in
        // this mode.
        scores_->SetChecked(LabelsOf(v.Scores[0]));
        return;
    }
    // Each edit gets its slot's digit pairs, then the boxes are reloaded from the current edit.
    for (std::size_t m = 0; m < 4; ++m)
        edtScore_[m]->setText(Q(PairsOf(v.Scores[m])));
    SetCurrentMatch(current_);
}

std::string TfrmFltScoreCount::AssistantParams() const {
    // The assistant gets the match flags, a colon, then each checked label followed by "|", ending
    // for example in ":1-0|2-1|".
    std::string params = matches_->GetChecks() + ":";
    for (const std::string& label : scores_->Checked())
        params += label + "|";
    return params;
}

// ---- 310个数过滤 ----

TfrmFlt310Count::TfrmFlt310Count(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFlt310Count"));
    ShowSteppers(false);
    auto* row = new QHBoxLayout;
    cbxFZType_ = new QComboBox(this);
    cbxFZType_->setObjectName(QStringLiteral("cbxFZType"));
    // The line stores the selected text, not the index, as Item; ShowLine finds it again by that
    // text.
    cbxFZType_->addItems({QStringLiteral("胜场数"), QStringLiteral("平场数"), QStringLiteral("负场数")});
    QPushButton* history = NamedButton(this, QStringLiteral("历史统计"), QStringLiteral("btnFltAide"));
    ConnectAssistant(history, [this](const TStatRange& range) { CheckCountsIn(counts_, range); });
    row->addWidget(new QLabel(QStringLiteral("统计项目："), this));
    row->addWidget(cbxFZType_, 1);
    row->addWidget(history);
    EditorArea()->addLayout(row);
    // Each match toggle reruns MatchesChanged to limit the count boxes.
    matches_ = MatchFrame(this, EditorArea(), [this] { MatchesChanged(); });
    // Five columns put the five counts in one row.
    counts_ = new TCheckGroup(this, QStringLiteral("chkgrpVal"), QStringLiteral("保留场数"), CountItems(), 5);
    EditorArea()->addWidget(counts_);
    auto* note =
        new QLabel(QStringLiteral("注：对于主客队进球结果为“3:3”的场次，系统自动转换为任意胜平负（310）进行处理，"
                                  "即该场任意一个310结果符合过滤条件即可被保留。"),
                   this);
    note->setWordWrap(true);
    EditorArea()->addWidget(note);
    EditorArea()->addStretch(1);
    // Sets the initial enabled range now that counts_ exists. The frame was filled before its
    // handler was connected, so that handler has not run yet.
    MatchesChanged();
}

void TfrmFlt310Count::MatchesChanged() {
    // Box index equals count, so counts above the number of selected matches are disabled and
    // unchecked. For example, two selected matches leave "0", "1" and "2" enabled.
    counts_->EnableRange(0, Selected(matches_->GetChecks()));
}

std::string TfrmFlt310Count::ComposeLine() {
    T310CountLine v;
    v.Matches = grammar::FlagsOf(matches_->GetChecks());
    if (grammar::CountFlags(v.Matches) == 0) {
        WarnBox(kNoMatch, this);
        return {};
    }
    v.Counts = CountsOf(counts_->Checked());
    if (v.Counts.none()) {
        WarnBox(kNoCount, this);
        return {};
    }
    v.Item = S(cbxFZType_->currentText());
    return T310CountGrammar::Format(v);
}

void TfrmFlt310Count::ShowLine(const std::string& line) {
    const TParsed<T310CountLine> parsed = T310CountGrammar::Parse(line);
    if (!parsed) return;
    // An item not found in the combo leaves the current selection.
    const int item = cbxFZType_->findText(Q(parsed.Value().Item));
    if (item >= 0) cbxFZType_->setCurrentIndex(item);
    matches_->SetChecks(grammar::FormatFlags(parsed.Value().Matches));
    // The range is set before the counts are restored, so EnableRange cannot clear restored counts
    // that fit the selected matches.
    MatchesChanged();
    counts_->SetChecked(ItemsOf(parsed.Value().Counts));
}

std::string TfrmFlt310Count::AssistantParams() const {
    // The assistant gets the item text, a colon and the match flags.
    return S(cbxFZType_->currentText()) + ":" + matches_->GetChecks();
}

// ---- 310命中过滤 ----

TfrmFlt310Hit::TfrmFlt310Hit(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFlt310Hit"));
    ShowSteppers(false);
    outcomes_ = new TfraLot310Chip(this);
    EditorArea()->addWidget(outcomes_);
    counts_ = new TCheckGroup(this, QStringLiteral("chkgrpVal"), QStringLiteral("[选择命中保留范围]"), CountItems(), 5);
    EditorArea()->addWidget(counts_);
    QPushButton* import = NamedButton(this, QStringLiteral("导入足彩"), QStringLiteral("btnImport"));
    EditorArea()->addWidget(import, 0, Qt::AlignLeft);
    auto* note =
        new QLabel(QStringLiteral("注：对于主客队进球结果为“3:3”的场次，系统自动转换为任意胜平负（310）进行处理，"
                                  "即该场任意一个310结果符合过滤条件即可被保留。"),
                   this);
    note->setWordWrap(true);
    EditorArea()->addWidget(note);
    EditorArea()->addStretch(1);
    // An empty file name imports nothing.
    connect(import, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile("投注结果文件(*.txt)|*.txt|投注结果文件(*.zc)|*.zc", DefaultChipDir());
        if (!file.empty()) ImportLines(file);
    });
}

std::string TfrmFlt310Hit::ComposeLine() {
    // Only the counts are required; the outcomes are taken exactly as the grid shows them.
    T310HitLine v = outcomes_->Outcomes();
    v.Counts = CountsOf(counts_->Checked());
    if (v.Counts.none()) {
        WarnBox(kNoCount, this);
        return {};
    }
    return T310HitGrammar::Format(v);
}

void TfrmFlt310Hit::ShowLine(const std::string& line) {
    const TParsed<T310HitLine> parsed = T310HitGrammar::Parse(line);
    if (!parsed) return;
    outcomes_->SetOutcomes(parsed.Value());
    counts_->SetChecked(ItemsOf(parsed.Value().Counts));
}

void TfrmFlt310Hit::ImportLines(const std::string& fileName) {
    std::string text;
    // A file that fails to load shows a warning and adds no lines.
    if (TStatus st = LoadTextFile(fileName, text); !st) {
        WarnBox("打开文件失败！\r\n文件格式错误或文件已损坏！", this);
        return;
    }
    // Every imported line shares one count set: the checked counts, or 1, 2 and 3 when none is
    // checked.
    grammar::TCounts counts = CountsOf(counts_->Checked());
    if (counts.none()) counts = CountsOf({"1", "2", "3"});
    std::vector<std::string> lines;
    for (const std::string& raw : SplitLines(text)) {
        const std::string line(TrimView(raw));
        // Import stops at the first line shorter than four characters after trimming; later lines
        // are not read.
        if (line.size() < 4) break;
        // The first four match groups: a group in parentheses counts as one.
        std::size_t end = 4;
        // Groups are counted only when a '(' appears within the first six characters; otherwise
        // the first four characters are used.
        const std::size_t paren = line.find('(');
        if (paren != std::string::npos && paren < 6) {
            int groups = 0;
            bool open = false;
            // Characters from '(' up to ')' add no group, and the closing ')' adds one. For
            // "3(10)01..." the groups are 3, (10), 0 and 1, and end stops at 7, just past the
            // fourth.
            for (end = 0; end < line.size() && groups < 4; ++end) {
                if (line[end] == '(')
                    open = true;
                else if (line[end] == ')')
                    open = false;
                if (!open) ++groups;
            }
        }
        T310HitLine v;
        // Lines whose outcomes do not parse are skipped.
        if (!T310HitGrammar::ParseOutcomes(line.substr(0, end), v).empty()) continue;
        v.Counts = counts;
        lines.push_back(T310HitGrammar::Format(v));
    }
    // All converted lines are appended in one call, in file order.
    AppendLines(lines);
}

// ---- 进球差过滤 ----

namespace {

// Labels "-12" to "+12", 25 items. Zero is written "+0", and the box at index i stands for
// difference i - 12.
std::vector<std::string> DifferenceItems() {
    std::vector<std::string> items;
    for (int d = -12; d <= 12; ++d)
        items.push_back(d < 0 ? std::to_string(d) : "+" + std::to_string(d));
    return items;
}

} // namespace

TfrmFltDecVal::TfrmFltDecVal(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltDecVal"));
    ShowSteppers(false);
    matches_ = MatchFrame(this, EditorArea(), [this] { MatchesChanged(); });
    differences_ =
        new TCheckGroup(this, QStringLiteral("chkgrpDec"), QStringLiteral("[分组进球差]"), DifferenceItems(), 5);
    EditorArea()->addWidget(differences_);
    EditorArea()->addStretch(1);
    MatchesChanged();
}

void TfrmFltDecVal::MatchesChanged() {
    const int n = Selected(matches_->GetChecks());
    // n selected matches allow differences -3n..+3n, which are indices 12-3n..12+3n; for example,
    // two matches enable "-6" through "+6".
    differences_->EnableRange(12 - 3 * n, 12 + 3 * n);
}

std::string TfrmFltDecVal::ComposeLine() {
    TDecValLine v;
    v.Matches = grammar::FlagsOf(matches_->GetChecks());
    if (grammar::CountFlags(v.Matches) == 0) {
        WarnBox("对不起，请至少选择一场比赛！", this);
        return {};
    }
    for (const std::string& item : differences_->Checked())
        v.Differences.push_back(std::stoi(item));
    if (v.Differences.empty()) {
        WarnBox(kNoCount, this);
        return {};
    }
    return TDecValGrammar::Format(v);
}

void TfrmFltDecVal::ShowLine(const std::string& line) {
    const TParsed<TDecValLine> parsed = TDecValGrammar::Parse(line);
    if (!parsed) return;
    matches_->SetChecks(grammar::FormatFlags(parsed.Value().Matches));
    // The range is set first, so restored differences inside it stay checked.
    MatchesChanged();
    std::vector<std::string> chosen;
    for (int d : parsed.Value().Differences)
        chosen.push_back(d < 0 ? std::to_string(d) : "+" + std::to_string(d));
    differences_->SetChecked(chosen);
}

} // namespace qdg::ui
