/*
 * Builds and runs the editor for two filter kinds, media comparison and same-hit, chosen once by
 * the kind string and held in sameHit_. The user first collects media tips into media_, by hand,
 * from the database or from files. Each entry is also a row of lvwMTData_ and an item in both name
 * boxes. Picking a name in box A or B shows that entry's tip, and pairs of entries are turned into
 * condition lines through the grammar of the kind. The base class keeps the lines, and
 * ComposeOwn/LoadOwn store the media list as a first line ahead of them. Templates keyed by
 * "NameA|NameB" save or overwrite the ranges of existing lines.
 */
#include "ui/filters/MediaPairDialog.h"
#include "ui/filters/ModeEdit.h"

#include "bets/ChipStream.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/KindNames.h"
#include "core/ProgramContext.h"
#include "core/TextFiles.h"
#include "core/TextUtil.h"
#include "data/IssueRecords.h"
#include "filters/Filter.h"
#include "filters/FilterKinds.h"
#include "filters/MediaBatch.h"
#include "filters/MediaGrammar.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/ChipEdit.h"
#include "ui/filters/FilterFrames.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace qdg::ui {

namespace {

// Codes written into a same-hit line for radio button 0, 1 and 2; ShowLine maps them back to the
// buttons by the same index.
constexpr const char* kItemCodes[3] = {"TD", "TC", "DC"};

// Path of the comparison template file, or an empty string when the workbench has no program
// context.
std::string TemplateFile() {
    const TProgramContext* ctx = Bench().Context();
    return ctx ? ctx->CompSetFile : std::string();
}

} // namespace

// Layout order matters: the media list and its buttons come first, then the A/B pair, then the
// kind-specific item buttons and ranges, then the pair and template buttons. errRange_ is created
// only for the comparison kind and stays null for same-hit.
TfrmFltMediaPair::TfrmFltMediaPair(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)), sameHit_(kind == kind::kSameHit) {
    setObjectName(sameHit_ ? QStringLiteral("frmFltMtSameHit") : QStringLiteral("frmFltSupMComp"));
    ShowSuperTolerance(!sameHit_);
    ShowErrorBoundToggle(!sameHit_); // the steppers may work on the super range
    // The same-hit counts come from past draws only.
    ShowBatchAssistant(true, sameHit_ ? QStringLiteral("▲批量媒体助手") : QString(), sameHit_);
    auto* first = new QLabel(QStringLiteral("[第一步：录入媒体推荐投注]"), this);
    EditorArea()->addWidget(first);
    lvwMTData_ = new QTreeWidget(this);
    lvwMTData_->setObjectName(QStringLiteral("lvwMTData"));
    lvwMTData_->setHeaderLabels({QStringLiteral("媒体名称"), QStringLiteral("预测结果")});
    lvwMTData_->setRootIsDecorated(false);
    lvwMTData_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwMTData_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    EditorArea()->addWidget(lvwMTData_, 1);
    lblMTInfo_ = new QLabel(QStringLiteral("0/0"), this);
    lblMTInfo_->setObjectName(QStringLiteral("lblMTInfo"));
    auto* mediaButtons = new QHBoxLayout;
    mediaButtons->addWidget(lblMTInfo_);
    QPushButton* add = NamedButton(this, QStringLiteral("添加"), QStringLiteral("btnAddMedia"));
    QPushButton* remove = NamedButton(this, QStringLiteral("删除"), QStringLiteral("btnDeleteMedia"));
    QPushButton* clear = NamedButton(this, QStringLiteral("清空列表"), QStringLiteral("btnClearMedia"));
    clear->setToolTip(QStringLiteral("清空上面的媒体列表（数据库中的媒体数据不受影响）"));
    QPushButton* load = NamedButton(this, QStringLiteral("导入"), QStringLiteral("btnLoadChip"));
    load->setToolTip(QStringLiteral("导入媒体投注文件（.mdc）或超级媒体文件（.jsm）中的媒体推荐"));
    QPushButton* exportMedia = NamedButton(this, QStringLiteral("导出"), QStringLiteral("btnSaveChip"));
    exportMedia->setToolTip(QStringLiteral("把列表中的媒体推荐保存为媒体投注文件（.mdc）"));
    QPushButton* issueTips = NamedButton(this, QStringLiteral("本期推荐"), QStringLiteral("btnLoadIssueTips"));
    issueTips->setToolTip(QStringLiteral("导入本期数据库中的媒体推荐"));
    for (QPushButton* b : {add, remove, clear, load, exportMedia, issueTips})
        mediaButtons->addWidget(b);
    EditorArea()->addLayout(mediaButtons);

    EditorArea()->addWidget(new QLabel(QStringLiteral("[第二步：设置过滤条件]"), this));
    auto* pair = new QGridLayout;
    // Row 0 is medium A and row 1 is medium B; side is captured by value so each box's activation
    // refreshes only its own tip field.
    for (int side = 0; side < 2; ++side) {
        cbxMTName_[side] = new QComboBox(this);
        cbxMTName_[side]->setObjectName(QStringLiteral("cbxMTName%1").arg(side + 1));
        cbxMTName_[side]->setEditable(true);
        // Media names run to a dozen characters ("示例·冷门型"): shown whole.
        cbxMTName_[side]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        cbxMTName_[side]->setMinimumContentsLength(10);
        edtMedia_[side] = new QLineEdit(this);
        edtMedia_[side]->setObjectName(QStringLiteral("edtMedia%1").arg(side + 1));
        // The tip fields are read-only: they only mirror the chosen entry through Chosen or a
        // shown line, and ComposeLine reads its tips from them.
        edtMedia_[side]->setReadOnly(true);
        pair->addWidget(new QLabel(side ? QStringLiteral("B：") : QStringLiteral("A："), this), side, 0);
        pair->addWidget(cbxMTName_[side], side, 1);
        pair->addWidget(edtMedia_[side], side, 2);
        // activated fires only on a user pick, not on programmatic index changes. Those callers
        // run Chosen themselves.
        connect(cbxMTName_[side], &QComboBox::activated, this, [this, side] { Chosen(side); });
    }
    pair->setColumnStretch(2, 1);
    EditorArea()->addLayout(pair);
    if (sameHit_) {
        auto* items = new QHBoxLayout;
        items->addWidget(new QLabel(QStringLiteral("过滤项目："), this));
        const char* captions[3] = {"同对", "同错", "同对+同错场次数"};
        const char* names[3] = {"rdbSameHit", "rdbSameErr", "rdbSameAll"};
        for (int i = 0; i < 3; ++i) {
            items_[i] = new QRadioButton(Q(captions[i]), this);
            items_[i]->setObjectName(Q(names[i]));
            items->addWidget(items_[i]);
        }
        items_[0]->setChecked(true);
        items->addStretch(1);
        EditorArea()->addLayout(items);
        // Same-hit counts positions, so the range runs 0..8. The comparison kind below uses a
        // signed difference of -8..8, defaulting to -2..2 with a tolerance of -4..4.
        range_ = new TBoundRow(this, QStringLiteral("≤保留范围≤"), 0, 8);
        EditorArea()->addWidget(range_);
    } else {
        range_ = new TBoundRow(this, QStringLiteral("≤媒体A-B 命中场次差范围≤"), -8, 8);
        range_->Select(-2, 2);
        errRange_ = new TBoundRow(this, QStringLiteral("≤媒体A-B 命中场次差容错范围≤"), -8, 8);
        errRange_->Select(-4, 4);
        errRange_->MinBox()->setObjectName(QStringLiteral("cbxErrMin"));
        errRange_->MaxBox()->setObjectName(QStringLiteral("cbxErrMax"));
        EditorArea()->addWidget(range_);
        EditorArea()->addWidget(errRange_);
    }
    auto* more = new QHBoxLayout;
    QPushButton* all = NamedButton(this, QStringLiteral("添加全部"), QStringLiteral("btnAddAll"));
    QPushButton* bySort = NamedButton(this, QStringLiteral("按序添加"), QStringLiteral("btnAddBySort"));
    QPushButton* apply = NamedButton(this, QStringLiteral("应用媒体对比模板"), QStringLiteral("btnApplyMod"));
    QPushButton* save = NamedButton(this, QStringLiteral("导出媒体对比模板"), QStringLiteral("btnOuputMod"));
    QPushButton* assistant = NamedButton(this, QStringLiteral("过滤助手"), QStringLiteral("btnFltAide"));
    // The proposal lambda fills the main range, then widens it by two steps each way into the
    // tolerance row. For example, a proposal of -1..3 gives -3..5, and 7..8 gives 5..8 because of
    // the clamp.
    ConnectAssistant(
        assistant,
        [this](const TStatRange& range) {
            range_->ShowProposal(range);
            // The tolerance range of the comparison sits two steps outside, within -8..8.
            if (!errRange_) return;
            const int low = range_->Low(), high = range_->High();
            errRange_->Select(std::max(low - 2, -8), std::min(high + 2, 8));
        },
        "对不起，请选择需要分析的媒体！");
    QPushButton* edit = NamedButton(this, QStringLiteral("编辑模板"), QStringLiteral("btnEditMod"));
    edit->setToolTip(QStringLiteral("查看、修改、重命名或删除媒体对比模板"));
    connect(edit, &QPushButton::clicked, this, [this] { TfrmModeEdit::Edit(this, true); });
    for (QPushButton* b : {all, bySort, apply, save, edit, assistant})
        more->addWidget(b);
    EditorArea()->addLayout(more);

    connect(lvwMTData_, &QTreeWidget::currentItemChanged, this, &TfrmFltMediaPair::ShowMediaCount);
    // The chip editor is modal, and its auto-count box is hidden here. A cancelled editor adds
    // nothing, and AddMedia also refuses an empty tip or an exact duplicate.
    connect(add, &QPushButton::clicked, this, [this] {
        TfrmMtChipEdit editor(this);
        editor.ShowTeams(CurrentIssue());
        editor.AutoCountBox()->hide();
        editor.exec();
        if (!editor.Cancelled()) AddMedia(S(editor.MediaNameBox()->currentText().trimmed()), editor.GetChipText());
    });
    connect(remove, &QPushButton::clicked, this, &TfrmFltMediaPair::RemoveSelectedMedia);
    connect(clear, &QPushButton::clicked, this, [this] {
        // Clearing asks only when there is something to clear, and it defaults to No. Running
        // Chosen after each box is emptied blanks both tip fields.
        if (media_.empty() || AskBox("确实要清空媒体列表吗？（数据库中的媒体数据不受影响）",
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
            return;
        media_.clear();
        lvwMTData_->clear();
        for (int side = 0; side < 2; ++side) {
            cbxMTName_[side]->clear();
            Chosen(side);
        }
        ShowMediaCount();
    });
    connect(issueTips, &QPushButton::clicked, this, &TfrmFltMediaPair::ImportMedia);
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile("媒体投注文件(*.mdc)|*.mdc|超级媒体文件(*.jsm)|*.jsm", DefaultChipDir());
        if (!file.empty()) ImportMediaFile(file);
    });
    connect(exportMedia, &QPushButton::clicked, this, [this] {
        if (media_.empty()) {
            WarnBox("对不起，媒体投注为空，保存失败！", this);
            return;
        }
        const std::string file = AskSaveFile("媒体投注结果.mdc", DefaultChipDir(), "mdc", "媒体投注文件(*.mdc)|*.mdc");
        if (file.empty()) return;
        // The status is checked inside the if-initializer so its message can go into the warning.
        if (const TStatus st = ExportMedia(file); !st) WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
    });
    connect(all, &QPushButton::clicked, this, [this] { AddPairs(true); });
    connect(bySort, &QPushButton::clicked, this, [this] { AddPairs(false); });
    connect(save, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, QStringLiteral("新建模板"), QStringLiteral("请输入新模板的名称："),
                                  QLineEdit::Normal, QString(), &ok);
        if (ok && !name.trimmed().isEmpty()) SaveTemplate(S(name.trimmed()));
    });
    // The names are read fresh from the template file on every click. The item picker is
    // non-editable, so only an existing template name can be applied.
    connect(apply, &QPushButton::clicked, this, [this] {
        QStringList names;
        for (const std::string& n : TMediaTemplates(TemplateFile()).Names())
            names << Q(n);
        if (names.isEmpty()) {
            WarnBox("对不起，还没有媒体对比模板！", this);
            return;
        }
        bool ok = false;
        const QString name = QInputDialog::getItem(this, QStringLiteral("应用媒体对比模板"), QStringLiteral("模板："),
                                                   names, 0, false, &ok);
        if (ok) ApplyTemplate(S(name));
    });
}

// Keeps media_, the tree rows and both name boxes at the same indices by appending to all three
// together. The same name with a different tip is a separate entry.
bool TfrmFltMediaPair::AddMedia(const std::string& name, const std::string& tip) {
    if (tip.empty()) return false;
    // The same medium with the same tip once: a second import adds nothing.
    if (std::find(media_.begin(), media_.end(), std::pair{name, tip}) != media_.end()) return false;
    media_.emplace_back(name, tip);
    new QTreeWidgetItem(lvwMTData_, {Q(name), Q(tip)});
    for (QComboBox* box : cbxMTName_)
        box->addItem(Q(name));
    ShowMediaCount();
    return true;
}

// With no current row, indexOfTopLevelItem returns -1, so the label reads "0/n".
void TfrmFltMediaPair::ShowMediaCount() {
    lblMTInfo_->setText(QStringLiteral("%1/%2")
                            .arg(lvwMTData_->indexOfTopLevelItem(lvwMTData_->currentItem()) + 1)
                            .arg(lvwMTData_->topLevelItemCount()));
}

// The box index is used directly as an index into media_. This holds only while the boxes mirror
// media_ entry for entry, which AddMedia and RemoveSelectedMedia maintain.
void TfrmFltMediaPair::Chosen(int side) {
    const int k = cbxMTName_[side]->currentIndex();
    // A name with no medium left (after a deletion) shows no tip, so no name is paired with another's tip.
    edtMedia_[side]->setText(
        k >= 0 && k < static_cast<int>(media_.size()) ? Q(media_[static_cast<std::size_t>(k)].second) : QString());
}

void TfrmFltMediaPair::RemoveSelectedMedia() {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : lvwMTData_->selectedItems())
        rows.push_back(lvwMTData_->indexOfTopLevelItem(item));
    // Last first, each with the name at the same index in both boxes, which then show their choice's own tip.
    std::sort(rows.rbegin(), rows.rend());
    for (const int i : rows) {
        media_.erase(media_.begin() + i);
        delete lvwMTData_->takeTopLevelItem(i);
        for (QComboBox* box : cbxMTName_)
            box->removeItem(i);
    }
    for (int side = 0; side < 2; ++side)
        Chosen(side);
    ShowMediaCount();
}

// An empty result covers both an unreadable file and a file without media. Otherwise each medium
// is appended with its name trimmed, and duplicates are skipped one by one.
void TfrmFltMediaPair::ImportMediaFile(const std::string& fileName) {
    const TArrMediaChip chips = TChipStream::LoadMediaChips(fileName);
    if (chips.empty()) {
        WarnBox(std::string(kOpenFailed) + "\r\n文件中没有媒体投注：" + fileName, this);
        return;
    }
    for (const TMediaChip& m : chips)
        AddMedia(Trim(m.Media), m.Chip);
}

// Writes one "name|tip" line per entry, each ending in CRLF, in list order.
TStatus TfrmFltMediaPair::ExportMedia(const std::string& fileName) const {
    std::string text;
    for (const auto& [name, tip] : media_)
        text += name + "|" + tip + "\r\n";
    return SaveTextFile(fileName, text);
}

// A missing database is treated like an issue without tips. The info box appears only when every
// tip was already listed, so a partial import reports nothing.
void TfrmFltMediaPair::ImportMedia() {
    TdmLottery* dm = Bench().Db();
    const auto tips = dm ? TIssueRecords(*dm).Tips(CurrentIssue()) : std::vector<std::pair<std::string, std::string>>{};
    if (tips.empty()) {
        WarnBox("对不起，您的数据库中本期媒体推荐数据为空！", this);
        return;
    }
    int added = 0;
    for (const auto& [name, tip] : tips)
        added += AddMedia(name, tip) ? 1 : 0;
    if (added == 0) InfoBox("本期的 " + std::to_string(tips.size()) + " 条媒体推荐都已在列表中。", this);
}

// a and b must be valid indices into media_; AddPairs guarantees this through its loop bounds.
std::string TfrmFltMediaPair::PairLine(int a, int b) const {
    const auto& ma = media_[static_cast<std::size_t>(a)];
    const auto& mb = media_[static_cast<std::size_t>(b)];
    return LineOf(ma.first, ma.second, mb.first, mb.second);
}

// Takes the current ranges from the editor rows, not from any stored line. So every pair made in
// one AddPairs call shares the same bounds and item.
std::string TfrmFltMediaPair::LineOf(const std::string& nameA, const std::string& tipA, const std::string& nameB,
                                     const std::string& tipB) const {
    TMediaPairLine v;
    v.NameA = nameA;
    v.NameB = nameB;
    v.TipA.Text = tipA;
    v.TipB.Text = tipB;
    v.Bounds = range_->Value();
    if (!sameHit_) {
        v.Super = errRange_->Value();
        return TMediaCompGrammar::Format(v);
    }
    // When more than one radio is checked, the last one wins. The fallback to the first code
    // covers the case where none is checked.
    for (int i = 0; i < 3; ++i)
        if (items_[i]->isChecked()) v.Item = kItemCodes[i];
    if (v.Item.empty()) v.Item = kItemCodes[0];
    return TSameHitGrammar::Format(v);
}

TParsed<TMediaPairLine> TfrmFltMediaPair::ParseLine(const std::string& line) const {
    return sameHit_ ? TSameHitGrammar::Parse(line) : TMediaCompGrammar::Parse(line);
}

std::string TfrmFltMediaPair::FormatLine(const TMediaPairLine& v) const {
    return sameHit_ ? TSameHitGrammar::Format(v) : TMediaCompGrammar::Format(v);
}

// "All" makes n·(n-1)/2 lines, for example 11175 lines for 150 media, which is why more than 150
// asks first. Pairing in order is never confirmed. Fewer than two media produce no lines, and the
// empty list is still passed on.
void TfrmFltMediaPair::AddPairs(bool all) {
    std::vector<std::string> lines;
    const int n = static_cast<int>(media_.size());
    if (all && n > 150 &&
        AskBox("当前使用的媒体推荐投注太多，确实需要继续执行吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
               this) != QMessageBox::Yes)
        return;
    if (all) {
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                lines.push_back(PairLine(a, b));
    } else {
        // Rows 1 and 2, 3 and 4, …: an odd last row has no partner and is left out.
        for (int a = 0; a + 1 < n; a += 2)
            lines.push_back(PairLine(a, a + 1));
    }
    AppendLines(lines);
}

std::string TfrmFltMediaPair::ComposeLine() {
    // Tips come from the read-only fields and are trimmed. A non-empty result from CheckFsText
    // means the tip is refused, and an empty return tells the caller no line was composed.
    const std::string tipA(TrimView(S(edtMedia_[0]->text()))), tipB(TrimView(S(edtMedia_[1]->text())));
    if (tipA.empty() || tipB.empty() || !TAChipFunc::CheckFsText(tipA).empty() ||
        !TAChipFunc::CheckFsText(tipB).empty()) {
        WarnBox("对不起，请正确输入两个参与对比的媒体投注！\r\n\r\n请按数字格式输入一个复式投注结果，例如：\r\n● "
                "0(102)2(01)32(23)(02)",
                this);
        return {};
    }
    // Names are the boxes' current text, so a name typed into the editable box is used even if it
    // is not in the list.
    return LineOf(S(cbxMTName_[0]->currentText()), tipA, S(cbxMTName_[1]->currentText()), tipB);
}

// A line the grammar refuses leaves the editor as it was. setCurrentText on the editable boxes
// shows the stored names even when no listed medium has them.
void TfrmFltMediaPair::ShowLine(const std::string& text) {
    const TParsed<TMediaPairLine> parsed = ParseLine(text);
    if (!parsed) return;
    const TMediaPairLine& v = parsed.Value();
    if (sameHit_)
        for (int i = 0; i < 3; ++i)
            items_[i]->setChecked(v.Item == kItemCodes[i]);
    cbxMTName_[0]->setCurrentText(Q(v.NameA));
    edtMedia_[0]->setText(Q(v.TipA.Text));
    cbxMTName_[1]->setCurrentText(Q(v.NameB));
    edtMedia_[1]->setText(Q(v.TipB.Text));
    range_->ShowValue(v.Bounds);
    // Only the comparison kind has a tolerance row to fill.
    if (errRange_) errRange_->ShowValue(v.Super);
}

std::string TfrmFltMediaPair::AssistantParams() const {
    const std::string a = S(cbxMTName_[0]->currentText()), b = S(cbxMTName_[1]->currentText());
    if (a.empty() || b.empty()) return {};
    // The assistant needs both names; an empty return tells it there is nothing to analyse.
    // Same-hit parameters carry the first item code as a prefix.
    return sameHit_ ? std::string("TD:") + a + "|" + b : a + "|" + b;
}

// The line argument is ignored, so the limits depend only on the kind.
void TfrmFltMediaPair::BoundLimits(const std::string&, int& lowest, int& highest) const {
    lowest = sameHit_ ? 0 : -8; // hit differences run from -8 to 8
    highest = 8;
}

// Stored form is the media list on the first line, then the base class's condition lines. LoadOwn
// reads this layout back.
std::string TfrmFltMediaPair::ComposeOwn() const {
    const std::string lines = TfrmSupFltBase::ComposeOwn();
    return TMediaListGrammar::Format(media_) + "\r\n" + lines;
}

// Empty stored text leaves the current list untouched. Otherwise the list and boxes are rebuilt
// from the first line through AddMedia, which drops duplicates and empty tips again. Blank
// condition lines are discarded.
void TfrmFltMediaPair::LoadOwn(const std::string& text) {
    std::vector<std::string> lines = SplitLines(TFilter::StoredToLines(text));
    if (lines.empty()) return;
    media_.clear();
    lvwMTData_->clear();
    for (QComboBox* box : cbxMTName_)
        box->clear();
    for (const auto& [name, tip] : TMediaListGrammar::Parse(lines.front()))
        AddMedia(name, tip);
    lines.erase(lines.begin());
    std::vector<std::string> conditions;
    for (const std::string& l : lines)
        if (!TrimView(l).empty()) conditions.push_back(l);
    SetLines(conditions);
}

// Declining to overwrite returns false without writing. Lines the grammar refuses are left out of
// the template, and pairs are keyed "NameA|NameB" in line order, the key ApplyTemplate looks up.
bool TfrmFltMediaPair::SaveTemplate(const std::string& name) {
    TMediaTemplates templates(TemplateFile());
    if (templates.Exists(name) && AskBox("该模板已经存在，要替换它吗？", QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No, this) != QMessageBox::Yes)
        return false;
    std::vector<std::pair<std::string, TMediaTemplates::TRanges>> entries;
    for (const std::string& line : Lines()) {
        const TParsed<TMediaPairLine> parsed = ParseLine(line);
        if (!parsed) continue;
        const TMediaPairLine& v = parsed.Value();
        // The same-hit lines have one range; the template keeps the second slot.
        entries.emplace_back(v.NameA + "|" + v.NameB,
                             TMediaTemplates::TRanges{grammar::FormatBounds(v.Bounds),
                                                      sameHit_ ? std::string("0~8") : grammar::FormatBounds(v.Super)});
    }
    if (TStatus st = templates.SaveRanges(name, entries); !st) {
        WarnBox("对不起，保存模板失败！\r\n" + st.Message(), this);
        return false;
    }
    return true;
}

// Returns how many lines got new ranges. Lines that fail to parse stay as they are and do not
// count as missing. Template ranges are checked against the kind's limits, 0..8 for same-hit and
// -8..8 otherwise.
int TfrmFltMediaPair::ApplyTemplate(const std::string& name) {
    const TMediaTemplates templates(TemplateFile());
    std::vector<std::string> lines = Lines();
    if (lines.empty()) {
        WarnBox("对不起，过滤条件中还没有媒体对比：请先在媒体列表中添加媒体，用“添加全部”或“按序添加”生成媒体对比，"
                "再应用模板。",
                this);
        return 0;
    }
    int changed = 0;
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        TParsed<TMediaPairLine> parsed = ParseLine(line);
        if (!parsed) continue;
        TMediaPairLine& v = parsed.Value();
        const std::optional<TMediaTemplates::TRanges> ranges = templates.FindRanges(name, v.NameA + "|" + v.NameB);
        if (!ranges) {
            missing.push_back(i);
            continue;
        }
        // A template range the grammar refuses leaves the line as it is.
        grammar::TBounds first, second;
        const int lowest = sameHit_ ? 0 : -8;
        if (!grammar::ParseBounds(ranges->First, lowest, 8, first).empty()) continue;
        if (!sameHit_ && !grammar::ParseBounds(ranges->Second, lowest, 8, second).empty()) continue;
        v.Bounds = first;
        if (!sameHit_) v.Super = second;
        line = FormatLine(v);
        ++changed;
    }
    // missing holds indices in ascending order, so erasing from the back keeps the earlier indices
    // valid. Declining keeps those lines unchanged, and SetLines runs in both cases.
    if (!missing.empty() && AskBox("有 " + std::to_string(missing.size()) + " 个媒体对比未包含在模板中！\r\n" +
                                       (sameHit_ ? "要删除该部分过滤条件吗？" : "要删除该部分媒体对比记录吗？"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) == QMessageBox::Yes)
        for (auto it = missing.rbegin(); it != missing.rend(); ++it)
            lines.erase(lines.begin() + static_cast<long>(*it));
    SetLines(lines);
    return changed;
}

} // namespace qdg::ui
