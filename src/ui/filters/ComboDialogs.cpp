/*
 * Builds four filter dialogs that turn their controls into settings text through each filter's
 * grammar, and turn that text back into controls. TfrmFltHitComb and TfrmFltChipComb compose their
 * whole settings in ComposeOwn and read them back in LoadOwn. TfrmFltCharacter and TfrmFltHisItem
 * build one line at a time in ComposeLine, show a chosen line again in ShowLine, and add whole
 * batches through AppendLines. Every parse returns a TParsed result. A line that fails to parse is
 * skipped, or its error is shown, and the controls are not filled from it.
 */
#include "ui/filters/ComboDialogs.h"

#include "config/SettingsKeys.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextFiles.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "filters/ComboGrammar.h"
#include "filters/Filter.h"
#include "filters/FilterKinds.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/InputDialog.h"
#include "ui/filters/FilterFrames.h"
#include "ui/filters/MatchFrames.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// Warnings shown by CanAccept: no tip has been entered, or no hit count is ticked.
constexpr const char* kNoTip = "对不起，请至少录入一个以上媒体推荐复式！";
constexpr const char* kNoCount = "对不起，请至少选择一个以上保留值！";

// Items of the hit-count check group are the texts 0 to 8, nine in all. ComposeOwn turns each
// checked text back into a bit index with std::stoi, so each item must stay a plain decimal
// number.
std::vector<std::string> HitItems() {
    std::vector<std::string> items;
    for (int c = 0; c <= 8; ++c)
        items.push_back(std::to_string(c));
    return items;
}

} // namespace

// ---- 命中组合过滤 ----

TfrmFltHitComb::TfrmFltHitComb(QWidget* parent, const std::string& kind)
    : TfrmFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltHitComb"));
    SetToleranceLimit(15);
    // The layout has two columns: the tip list with its buttons takes two parts of the width, and
    // the hit counts take one.
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("媒体推荐投注："), this));
    lstMT_ = new QListWidget(this);
    lstMT_->setObjectName(QStringLiteral("lstMT"));
    // Several tips can be selected at once, so that 删除 can remove them together.
    lstMT_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(lstMT_, 1);
    lblMTInfo_ = new QLabel(QStringLiteral("0/0"), this);
    lblMTInfo_->setObjectName(QStringLiteral("lblMTInfo"));
    left->addWidget(lblMTInfo_);
    auto* buttons = new QHBoxLayout;
    QPushButton* input = NamedButton(this, QStringLiteral("录入"), QStringLiteral("btnInput1"));
    QPushButton* remove = NamedButton(this, QStringLiteral("删除"), QStringLiteral("btnDeleteChip"));
    QPushButton* clear = NamedButton(this, QStringLiteral("清空"), QStringLiteral("btnClearChip"));
    QPushButton* load = NamedButton(this, QStringLiteral("导入"), QStringLiteral("btnLoadChip"));
    QPushButton* save = NamedButton(this, QStringLiteral("导出"), QStringLiteral("btnSaveChip"));
    for (QPushButton* b : {input, remove, clear, load, save})
        buttons->addWidget(b);
    left->addLayout(buttons);
    row->addLayout(left, 2);
    auto* right = new QVBoxLayout;
    auto* top = new QLabel(QStringLiteral("在全部媒体投注集中至少存在一个媒体投注与之匹配"), this);
    top->setWordWrap(true);
    right->addWidget(top);
    counts_ = new TCheckGroup(this, QStringLiteral("chkgrpVal"), QString(), HitItems(), 2);
    right->addWidget(counts_);
    right->addWidget(new QLabel(QStringLiteral("个号码的投注结果将被保留。"), this));
    right->addStretch(1);
    row->addLayout(right, 1);
    FilterPage()->addLayout(row, 1);

    // Shows the current row as a 1-based position over the count. With no current row, r is -1,
    // which gives 0/n.
    connect(lstMT_, &QListWidget::currentRowChanged, this,
            [this](int r) { lblMTInfo_->setText(QStringLiteral("%1/%2").arg(r + 1).arg(lstMT_->count())); });
    connect(input, &QPushButton::clicked, this, [this] {
        TfrmInput dialog(this);
        dialog.setWindowTitle(QStringLiteral("输入投注"));
        dialog.InfoLabel()->setText(
            QStringLiteral("请按标准格式输入投注复式，复式场次以括号包含，例如：\n● 0(102)2(01)32(23)(02)\n\n"
                           "或按数字格式输入投注复式，每队进球数间可用逗号、空格、下划线或负号隔开，例如：\n"
                           "● 310,32,0,31,01,12,3,03\n\n提示：按回车键将生成一个逗号分隔符(,)"));
        // The typed text is checked after the same conversion to the bracket form that is used
        // when the tip is added. What passes the check is therefore exactly what goes into the
        // list.
        dialog.Validate = [](const std::string& typed) {
            return TAChipFunc::CheckFsText(TAChipFunc::InputToFsText(typed));
        };
        dialog.exec();
        if (!dialog.Cancelled()) AddTip(TAChipFunc::InputToFsText(S(dialog.Edit()->text())));
    });
    // qDeleteAll deletes each selected item, and a deleted QListWidgetItem takes itself out of its
    // list.
    connect(remove, &QPushButton::clicked, this, [this] { qDeleteAll(lstMT_->selectedItems()); });
    connect(clear, &QPushButton::clicked, lstMT_, &QListWidget::clear);
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile(kBetFileFilter, DefaultChipDir());
        if (!file.empty()) ImportTips(file);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // An empty list is refused before any file dialog opens.
        if (lstMT_->count() == 0) {
            WarnBox("对不起，媒体投注为空，保存失败！", this);
            return;
        }
        const std::string file = AskSaveFile("投注结果.txt", DefaultChipDir(), "txt", "投注结果文件(*.txt)|*.txt");
        if (!file.empty()) ExportTips(file);
    });
}

// Empty tips are dropped, so neither an import nor the input dialog adds a blank row.
void TfrmFltHitComb::AddTip(const std::string& tip) {
    if (!tip.empty()) lstMT_->addItem(Q(tip));
}

// Reads the tips back from the list widget in display order. The widget is the only store of tips.
std::vector<std::string> TfrmFltHitComb::Tips() const {
    std::vector<std::string> tips;
    for (int i = 0; i < lstMT_->count(); ++i)
        tips.push_back(S(lstMT_->item(i)->text()));
    return tips;
}

// Nothing changes when the file yields no tips. Otherwise ClearBeforeImport, given the current
// count, decides whether the new tips replace the old ones or follow them.
void TfrmFltHitComb::ImportTips(const std::string& fileName) {
    const std::vector<std::string> tips = ReadBetFile(this, fileName);
    if (tips.empty()) return;
    if (ClearBeforeImport(this, lstMT_->count())) lstMT_->clear();
    for (const std::string& tip : tips)
        AddTip(tip);
}

// Writes one tip per line with CRLF endings. A failed save is reported with its status message and
// returns false.
bool TfrmFltHitComb::ExportTips(const std::string& fileName) {
    std::string text;
    for (const std::string& tip : Tips())
        text += tip + "\r\n";
    if (TStatus st = SaveTextFile(fileName, text); !st) {
        WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
        return false;
    }
    return true;
}

// Builds a THitCombLine from every listed tip, each with an empty second field, and from every
// checked count as a set bit. For example, two tips with 7 and 8 checked give two entries and bits
// 7 and 8. If there are no tips or no counts, the result is empty.
std::string TfrmFltHitComb::ComposeOwn() const {
    THitCombLine v;
    for (const std::string& tip : Tips())
        v.Tips.push_back({tip, {}});
    for (const std::string& count : counts_->Checked())
        v.Counts.set(static_cast<std::size_t>(std::stoi(count)));
    if (v.Tips.empty() || v.Counts.none()) return {};
    return THitCombGrammar::Format(v);
}

void TfrmFltHitComb::LoadOwn(const std::string& text) {
    // Only the first settings line is parsed, after the stored text has been turned into lines and
    // split.
    const std::vector<std::string> lines = TFilter::SplitSettings(TFilter::StoredToLines(text));
    if (lines.empty()) return;
    const TParsed<THitCombLine> parsed = THitCombGrammar::Parse(lines.front());
    if (!parsed) {
        // Said at once: "确 定" would otherwise replace them with what the controls hold.
        WarnBox(parsed.Error(), this);
        return;
    }
    // The list is cleared only after a successful parse, so a bad line leaves the current tips in
    // place.
    lstMT_->clear();
    for (const TSelectionText& tip : parsed.Value().Tips)
        AddTip(tip.Text);
    std::vector<std::string> counts;
    // Ticks, as the texts the check group uses, each count from 0 to 8 whose bit is set.
    for (std::size_t n = 0; n <= 8; ++n)
        if (parsed.Value().Counts.test(n)) counts.push_back(std::to_string(n));
    counts_->SetChecked(counts);
}

// Checks the same two conditions under which ComposeOwn returns empty, and names the part that is
// missing.
bool TfrmFltHitComb::CanAccept() {
    if (lstMT_->count() == 0) {
        WarnBox(kNoTip, this);
        return false;
    }
    if (counts_->Checked().empty()) {
        WarnBox(kNoCount, this);
        return false;
    }
    return true;
}

// ---- 特征串过滤 ----

TfrmFltCharacter::TfrmFltCharacter(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltCharacter"));
    AskBeforeDuplicates(true);
    ShowBatchAssistant(true);
    ShowToleranceAssistant(true);
    auto* row = new QHBoxLayout;
    cbxCharacter_ = new QComboBox(this);
    cbxCharacter_->setObjectName(QStringLiteral("cbxCharacter"));
    // The box is editable, so a pattern outside the list can be typed. AssistantParams trims
    // whatever is typed.
    cbxCharacter_->setEditable(true);
    // Each two-code string ab is followed by its four three-code extensions, in the order 00, 000,
    // 001, 002, 003, 01, 010, and so on. This gives 16 two-code and 64 three-code items.
    for (char a = '0'; a <= '3'; ++a)
        for (char b = '0'; b <= '3'; ++b) {
            cbxCharacter_->addItem(Q(std::string{a, b}));
            for (char c = '0'; c <= '3'; ++c)
                cbxCharacter_->addItem(Q(std::string{a, b, c}));
        }
    cbxCharacter_->setCurrentIndex(0);
    row->addWidget(new QLabel(QStringLiteral("特征号码串："), this));
    row->addWidget(cbxCharacter_, 1);
    EditorArea()->addLayout(row);
    // A run of codes occurs at most eight times in a bet (the grammar's range).
    bounds_ = new TBoundRow(this, QStringLiteral("≤特征串个数≤"), 0, 8);
    bounds_->Select(0, 2);
    auto* boundRow = new QHBoxLayout;
    QPushButton* assistant = NamedButton(this, QStringLiteral("过滤助手"), QStringLiteral("btnFltAide"));
    // A range proposed by the filter assistant is shown on the bound row.
    ConnectAssistant(
        assistant, [this](const TStatRange& range) { bounds_->ShowProposal(range); }, "对不起，请正确设置特征串！");
    boundRow->addWidget(bounds_);
    boundRow->addWidget(assistant);
    EditorArea()->addLayout(boundRow);
    keep_ = new TKeepDelete(this);
    EditorArea()->addWidget(keep_);
    auto* all = new QHBoxLayout;
    QPushButton* two = NamedButton(this, QStringLiteral("全部2码"), QStringLiteral("btnAll2"));
    QPushButton* three = NamedButton(this, QStringLiteral("全部3码"), QStringLiteral("btnAll3"));
    all->addWidget(two);
    all->addWidget(three);
    all->addStretch(1);
    EditorArea()->addLayout(all);
    EditorArea()->addStretch(1);
    connect(two, &QPushButton::clicked, this, [this] { AddAllOfLength(2); });
    connect(three, &QPushButton::clicked, this, [this] { AddAllOfLength(3); });
}

// Composes one line from the trimmed pattern, the keep or delete prefix and the bounds. An empty
// pattern shows a warning and moves focus to the box. A range refused by CheckRange also returns
// empty.
std::string TfrmFltCharacter::ComposeLine() {
    const std::string pattern = AssistantParams();
    if (pattern.empty()) {
        WarnBox("对不起，请正确设置特征串！", this);
        cbxCharacter_->setFocus();
        return {};
    }
    if (!CheckRange(bounds_->Low(), bounds_->High(), true)) return {};
    TCharacterLine v;
    v.Prefix = keep_->Deletes() ? TCharacterLine::TPrefix::Delete : TCharacterLine::TPrefix::Keep;
    v.Pattern = pattern;
    v.Bounds = bounds_->Value();
    return TCharacterGrammar::Format(v);
}

// A line that fails to parse leaves the controls as they are. The pattern is set as text, so a
// pattern that is not listed still shows in the editable box.
void TfrmFltCharacter::ShowLine(const std::string& text) {
    const TParsed<TCharacterLine> parsed = TCharacterGrammar::Parse(text);
    if (!parsed) return;
    keep_->SetDeletes(parsed.Value().IsDelete());
    cbxCharacter_->setCurrentText(Q(parsed.Value().Pattern));
    bounds_->ShowValue(parsed.Value().Bounds);
}

// The trend assistant receives only the indicator name. The chosen past draw is not passed to it.
std::string TfrmFltHisItem::AssistantParams() const {
    return S(cbxFzType_->currentText());
}

std::string TfrmFltCharacter::AssistantParams() const {
    return std::string(TrimView(S(cbxCharacter_->currentText())));
}

// Steps the box through every item of the given length and composes a line for each, using the
// current bounds and keep or delete choice. The lines are then appended as one batch. For example,
// length 2 yields 16 lines, and the box is left on the last such pattern.
void TfrmFltCharacter::AddAllOfLength(int length) {
    std::vector<std::string> lines;
    for (int i = 0; i < cbxCharacter_->count(); ++i) {
        if (cbxCharacter_->itemText(i).size() != length) continue;
        cbxCharacter_->setCurrentIndex(i);
        lines.push_back(ComposeLine());
    }
    AppendLines(lines);
}

// ---- 单注组合特征过滤 ----

TfrmFltChipComb::TfrmFltChipComb(QWidget* parent, const std::string& kind)
    : TfrmFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltChipComb"));
    // The six relations offered on each count row. The sum row offers odd or even instead.
    const QStringList relations = {QStringLiteral("大于"),     QStringLiteral("大于等于"), QStringLiteral("小于"),
                                   QStringLiteral("小于等于"), QStringLiteral("等于"),     QStringLiteral("不等于")};
    struct TSpec {
        const char* Key;
        const char* Name;
        const char* Before;
        const char* After;
    };
    // Each row has a grammar key, an object-name suffix, and the texts before and after its box.
    // ComposeOwn hands the grammar the key and the choice joined by a colon, so C3C0 with 大于
    // becomes C3C0:大于.
    const TSpec specs[] = {{"SUM", "SumOdd", "删除积分和为", "的投注结果"},
                           {"C3C0", "Count30", "删除进 3+ 球个数", "进 0 球个数的投注结果"},
                           {"C3C1", "Count31", "删除进 3+ 球个数", "进 1 球个数的投注结果"},
                           {"C3C2", "Count32", "删除进 3+ 球个数", "进 2 球个数的投注结果"},
                           {"C2C0", "Count20", "删除进 2 球个数", "进 0 球个数的投注结果"},
                           {"C2C1", "Count21", "删除进 2 球个数", "进 1 球个数的投注结果"},
                           {"C1C0", "Count10", "删除进 1 球个数", "进 0 球个数的投注结果"}};
    auto* grid = new QGridLayout;
    int r = 0;
    for (const TSpec& spec : specs) {
        auto* check = new QCheckBox(Q(spec.Before), this);
        check->setObjectName(QStringLiteral("chk") + Q(spec.Name));
        auto* choice = new QComboBox(this);
        choice->setObjectName(QStringLiteral("cbx") + Q(spec.Name));
        choice->addItems(std::string(spec.Key) == "SUM" ? QStringList{QStringLiteral("奇数"), QStringLiteral("偶数")}
                                                        : relations);
        // A row's choice is enabled only while its box is ticked. It starts disabled because every
        // box starts unticked.
        choice->setEnabled(false);
        connect(check, &QCheckBox::toggled, choice, &QWidget::setEnabled);
        grid->addWidget(check, r, 0);
        grid->addWidget(choice, r, 1);
        grid->addWidget(new QLabel(Q(spec.After), this), r, 2);
        // Key points at a string literal, so it stays valid after specs goes out of scope.
        rows_.push_back({spec.Key, check, choice});
        ++r;
    }
    grid->setColumnStretch(3, 1);
    FilterPage()->addLayout(grid);
    FilterPage()->addStretch(1);
}

// Each ticked row is parsed from key:choice and then formatted again, so the stored text is in the
// grammar's own form. Each line ends with a semicolon. A row whose text fails to parse is left
// out.
std::string TfrmFltChipComb::ComposeOwn() const {
    std::string text;
    for (const TRow& row : rows_) {
        if (!row.Check->isChecked()) continue;
        // The boxes offer only what the grammar reads.
        const TParsed<TChipCombLine> v =
            TChipCombGrammar::Parse(std::string(row.Key) + ":" + S(row.Choice->currentText()));
        if (v) text += TChipCombGrammar::Format(v.Value()) + ";";
    }
    return text;
}

// Every box is unticked first, so a row that the text does not mention ends unticked.
void TfrmFltChipComb::LoadOwn(const std::string& text) {
    for (const TRow& row : rows_)
        row.Check->setChecked(false);
    for (const std::string& line : TFilter::SplitSettings(TFilter::StoredToLines(text))) {
        const TParsed<TChipCombLine> parsed = TChipCombGrammar::Parse(line);
        if (!parsed) continue;
        const TChipCombLine& v = parsed.Value();
        // Rebuilds the row key from the parsed line. Sum lines map to SUM, and other lines to C,
        // the first code, C, the second code; for example, first '3' and second '0' give C3C0.
        const std::string key = v.Sum ? "SUM" : std::string{'C', v.First, 'C', v.Second};
        for (const TRow& row : rows_)
            if (key == row.Key) {
                row.Check->setChecked(true);
                row.Choice->setCurrentText(
                    Q(v.Sum ? (v.Odd ? "奇数" : "偶数") : TChipCombGrammar::RelationName(v.Relation)));
            }
    }
}

// ---- 历史指标排除过滤 ----

namespace {

// The 24 indicators in box order. AddAllItems composes one line for each of them.
const char* const kIndicators[24] = {
    "进0球个数",  "进1球个数",   "进2球个数",   "进3球个数",   "大号个数",    "奇号个数", "进球和值",     "邻号间距和",
    "号码位积和", "最大连0个数", "最大连1个数", "最大连2个数", "最大连3个数", "连号个数", "重号个数",     "号码0间隔",
    "号码1间隔",  "号码2间隔",   "号码3间隔",   "断点数",      "奇偶断点",    "大小断点", "进球差绝对和", "数字AC值"};

} // namespace

TfrmFltHisItem::TfrmFltHisItem(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltHisItem"));
    AskBeforeDuplicates(true);
    ShowSteppers(false);
    auto* row = new QHBoxLayout;
    cbxHisIssue_ = new QComboBox(this);
    cbxHisIssue_->setObjectName(QStringLiteral("cbxHisIssue"));
    row->addWidget(new QLabel(QStringLiteral("滤除与"), this));
    row->addWidget(cbxHisIssue_, 1);
    row->addWidget(new QLabel(QStringLiteral("期开奖结果："), this));
    EditorArea()->addLayout(row);
    draw_ = new TfraLotDsChip(this);
    // The past draw is shown for reference only, and is disabled so it cannot be edited.
    draw_->setEnabled(false);
    EditorArea()->addWidget(draw_);
    auto* item = new QHBoxLayout;
    cbxFzType_ = new QComboBox(this);
    cbxFzType_->setObjectName(QStringLiteral("cbxFzType"));
    for (const char* name : kIndicators)
        cbxFzType_->addItem(Q(name));
    QPushButton* all = NamedButton(this, QStringLiteral("全部 =>"), QStringLiteral("btnAddAllItem"));
    QPushButton* trend = NamedButton(this, QStringLiteral("历史走势"), QStringLiteral("btnFltAide"));
    // The indicator's trend over past draws; the answer is not used here.
    ConnectAssistant(trend, [](const TStatRange&) {});
    item->addWidget(cbxFzType_, 1);
    item->addWidget(new QLabel(QStringLiteral("相同的投注结果"), this));
    item->addWidget(all);
    item->addWidget(trend);
    EditorArea()->addLayout(item);
    EditorArea()->addStretch(1);
    // Lists only issues that compare as strings below the current issue, in the order GetIssueList
    // returns; with no current issue, every issue is listed. Without a database the box stays
    // empty, and ComposeLine then refuses to compose.
    const std::string current = CurrentIssue();
    if (TdmLottery* dm = Bench().Db())
        for (const std::string& issue : SplitLines(TLotIssue(*dm).GetIssueList(true)))
            if (!issue.empty() && (current.empty() || issue < current)) cbxHisIssue_->addItem(Q(issue));
    connect(cbxHisIssue_, &QComboBox::currentIndexChanged, this, &TfrmFltHisItem::IssueChosen);
    connect(all, &QPushButton::clicked, this, &TfrmFltHisItem::AddAllItems);
    // Called by hand because the first addItem already set index 0 before the signal was
    // connected.
    IssueChosen();
}

// Shows the result of the chosen issue in the draw frame. Does nothing when there is no database
// or the list is empty.
void TfrmFltHisItem::IssueChosen() {
    TdmLottery* dm = Bench().Db();
    if (!dm || cbxHisIssue_->currentIndex() < 0) return;
    draw_->SetPattern(TLotIssue(*dm).GetIssueResult(S(cbxHisIssue_->currentText()), 0));
}

// With no past issue to choose, a warning is shown and nothing is composed.
std::string TfrmFltHisItem::ComposeLine() {
    if (cbxHisIssue_->currentIndex() < 0) {
        WarnBox("对不起，没有可选的历史期号！", this);
        return {};
    }
    return Line(S(cbxFzType_->currentText()));
}

std::string TfrmFltHisItem::Line(const std::string& item) const {
    THisItemLine v;
    // Back stores the issue's position in the box, not the issue text. ShowLine restores it by
    // that same index, so its meaning follows the list's order.
    v.Back = cbxHisIssue_->currentIndex();
    v.Item = item;
    return THisItemGrammar::Format(v);
}

void TfrmFltHisItem::ShowLine(const std::string& line) {
    const TParsed<THisItemLine> parsed = THisItemGrammar::Parse(line);
    if (!parsed) return;
    // An index past the end of the list, or an indicator name that is not listed, leaves that
    // control unchanged.
    if (parsed.Value().Back < cbxHisIssue_->count()) cbxHisIssue_->setCurrentIndex(parsed.Value().Back);
    const int item = cbxFzType_->findText(Q(parsed.Value().Item));
    if (item >= 0) cbxFzType_->setCurrentIndex(item);
}

// Adds only lines not already present in Lines(), so pressing the button twice adds nothing the
// second time. With no chosen issue it returns without a warning.
void TfrmFltHisItem::AddAllItems() {
    if (cbxHisIssue_->currentIndex() < 0) return;
    std::vector<std::string> lines;
    for (const char* name : kIndicators) {
        const std::string line = Line(name);
        if (std::find(Lines().begin(), Lines().end(), line) == Lines().end()) lines.push_back(line);
    }
    AppendLines(lines);
}

} // namespace qdg::ui
