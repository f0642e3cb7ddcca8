/*
 * Builds four pattern-style filter dialogs: positional patterns ("定位过滤"), digit features
 * ("数字特征过滤"), the intersection list ("交集过滤") and the draw-history record filter ("开奖记录过滤"). The
 * first three build one condition line at a time through ComposeLine and ShowLine and add lines in
 * bulk with AppendLines. The draw-history dialog instead shows past draws in a read-only grid and
 * stores one line per checked difference count through ComposeOwn and LoadOwn. Imports go through
 * ReadBetFile, and the intersection save writes the lines back out as a text file.
 */
#include "ui/filters/PatternDialogs.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/KindNames.h"
#include "core/ProgramContext.h"
#include "core/TextFiles.h"
#include "data/DataModule.h"
#include "data/LotIssue.h"
#include "filters/Filter.h"
#include "filters/FilterKinds.h"
#include "filters/PatternGrammar.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/filters/FilterFrames.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// Wrapped label for the short explanatory notes under the editors.
QLabel* Note(QWidget* parent, const char* text) {
    auto* label = new QLabel(Q(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// ---- 定位过滤 ----

TfrmFltFree::TfrmFltFree(QWidget* parent, const std::string& kind) : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltFree"));
    ShowSteppers(false);
    // Duplicate lines trigger a question before they are added, which matters when whole files or
    // all draws are imported.
    AskBeforeDuplicates(true);
    pattern_ = new TfraLotDsChip(this);
    keep_ = new TKeepDelete(this);
    keep_->SetDeletes(true); // a line without a prefix deletes, so that is the default
    EditorArea()->addWidget(pattern_);
    EditorArea()->addWidget(keep_);
    EditorArea()->addWidget(Note(this, "* 号为通配符，表示任何字符号码均可（匹配）。"));
    auto* row = new QHBoxLayout;
    QPushButton* file = NamedButton(this, QStringLiteral("导入文件"), QStringLiteral("btnLoadFile"));
    QPushButton* draws = NamedButton(this, QStringLiteral("开奖结果"), QStringLiteral("btnKjResult"));
    row->addWidget(file);
    row->addWidget(draws);
    row->addStretch(1);
    EditorArea()->addLayout(row);
    EditorArea()->addStretch(1);
    SetListNote(QStringLiteral("注：符合以上格式的投注将被滤除（“K|”开头的条件保留符合格式的投注）"));
    connect(file, &QPushButton::clicked, this, [this] {
        const std::string name = AskOpenFile(kBetFileFilter, DefaultChipDir());
        if (!name.empty()) ImportBets(name);
    });
    connect(draws, &QPushButton::clicked, this, &TfrmFltFree::ImportDraws);
}

std::string TfrmFltFree::ComposeLine() {
    return Line(pattern_->Pattern());
}

// Shared by ComposeLine and both imports, so every imported line gets the prefix the keep/delete
// buttons currently show.
std::string TfrmFltFree::Line(const std::string& pattern) const {
    TFreeLine v;
    v.Prefix = keep_->Deletes() ? TFreeLine::TPrefix::Delete : TFreeLine::TPrefix::Keep;
    v.Pattern.Text = pattern;
    return TFreeGrammar::Format(v);
}

void TfrmFltFree::ShowLine(const std::string& text) {
    const TParsed<TFreeLine> parsed = TFreeGrammar::Parse(text);
    if (!parsed) return;
    keep_->SetDeletes(parsed.Value().IsDelete());
    pattern_->SetPattern(parsed.Value().Pattern.Text);
}

void TfrmFltFree::ImportBets(const std::string& fileName) {
    std::vector<std::string> lines;
    bool skipped = false;
    for (const std::string& bet : ReadBetFile(this, fileName)) {
        // Only bets counting as exactly one ticket become patterns; compound bets are skipped and
        // reported once, after the rest have been appended.
        if (TAChipFunc::TextChipCount(bet) != 1) {
            skipped = true;
            continue;
        }
        lines.push_back(Line(bet));
    }
    AppendLines(lines);
    if (skipped) WarnBox("导入文件只支持单式投注结果的导入！\r\n文件中包含的复式投注结果已经被自动滤除。", this);
}

void TfrmFltFree::ImportDraws() {
    // The default button is No, so pressing Enter does not import the whole history.
    if (AskBox("确实要导入全部历史开奖结果吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) !=
        QMessageBox::Yes)
        return;
    std::vector<std::string> lines;
    for (std::string result : PastDrawResults()) {
        // Each result is padded with '*' wildcards, or cut, to 8 characters; for example "310"
        // becomes "310*****".
        result.resize(8, '*');
        lines.push_back(Line(result));
    }
    AppendLines(lines);
}

// ---- 数字特征过滤 ----

TfrmFltCodeEigen::TfrmFltCodeEigen(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltCodeEigen"));
    ShowSteppers(false);
    AskBeforeDuplicates(true);
    auto* row = new QHBoxLayout;
    cbxFltType_ = new QComboBox(this);
    cbxFltType_->setObjectName(QStringLiteral("cbxFltType"));
    cbxFltType_->addItems({QStringLiteral("数字大小特征"), QStringLiteral("数字奇偶特征")});
    QPushButton* assistant = NamedButton(this, QStringLiteral("过滤助手"), QStringLiteral("btnFltAide"));
    // How often the pattern matched past draws; its summary is for reading, not a range.
    ConnectAssistant(assistant, [](const TStatRange&) {});
    row->addWidget(new QLabel(QStringLiteral("特征类型："), this));
    row->addWidget(cbxFltType_, 1);
    row->addWidget(assistant);
    EditorArea()->addLayout(row);
    pattern_ = new TfraChipEigen(this);
    keep_ = new TKeepDelete(this);
    EditorArea()->addWidget(pattern_);
    EditorArea()->addWidget(keep_);
    EditorArea()->addWidget(Note(this, "* 号为通配符，表示任何号码均可。"));
    EditorArea()->addStretch(1);
    // The combo index is passed straight to the pattern frame, 0 for size and 1 for parity,
    // matching the order of the items above.
    connect(cbxFltType_, &QComboBox::currentIndexChanged, this, [this](int index) { pattern_->SetFeature(index); });
}

std::string TfrmFltCodeEigen::ComposeLine() {
    TEigenLine v;
    // Eigen lines reuse the prefix type of the positional lines.
    v.Prefix = keep_->Deletes() ? TFreeLine::TPrefix::Delete : TFreeLine::TPrefix::Keep;
    v.Feature = S(cbxFltType_->currentText());
    v.Classes = pattern_->Pattern();
    return TEigenGrammar::Format(v);
}

void TfrmFltCodeEigen::ShowLine(const std::string& text) {
    const TParsed<TEigenLine> parsed = TEigenGrammar::Parse(text);
    if (!parsed) return;
    keep_->SetDeletes(parsed.Value().IsDelete());
    const int feature = cbxFltType_->findText(Q(parsed.Value().Feature));
    // The feature is restored before the classes, because changing the combo calls SetFeature on
    // the frame. An unknown feature text leaves the combo as it is.
    if (feature >= 0) cbxFltType_->setCurrentIndex(feature);
    pattern_->SetPattern(parsed.Value().Classes);
}

std::string TfrmFltCodeEigen::AssistantParams() const {
    return S(cbxFltType_->currentText()) + ":" + pattern_->Pattern();
}

// ---- 交集滤除 / 交集保留 ----

TfrmFltIntersection::TfrmFltIntersection(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltIntersection"));
    setWindowTitle(QStringLiteral("交集过滤")); // one dialog, one ".flt" key, for both kinds
    ShowSteppers(false);
    chip_ = new TfraCompound(this);
    EditorArea()->addWidget(chip_, 1);
    auto* row = new QHBoxLayout;
    QPushButton* load = NamedButton(this, QStringLiteral("导入文件"), QStringLiteral("btnLoadFile"));
    QPushButton* save = NamedButton(this, QStringLiteral("保存文件"), QStringLiteral("btnSaveFile"));
    row->addWidget(load);
    row->addWidget(save);
    row->addStretch(1);
    EditorArea()->addLayout(row);
    // The keep kind's note is drawn in dark blue, and the delete kind keeps the default colour.
    if (kind == kind::kIntersectKeep)
        SetListNote(QStringLiteral("注：跟以上投注相同的注将被保留"), QColor(0, 0, 139));
    else
        SetListNote(QStringLiteral("注：跟以上投注相同的注将被滤除"));
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string name = AskOpenFile(kBetFileFilter, DefaultChipDir());
        if (!name.empty()) ImportBets(name);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // Saving an empty list only warns; no file dialog is shown.
        if (Lines().empty()) {
            WarnBox("对不起，投注集合为空！", this);
            return;
        }
        const std::string name = AskSaveFile("交集投注结果.txt", DefaultChipDir(), "txt", "投注结果文件(*.txt)|*.txt");
        if (!name.empty()) SaveBets(name);
    });
}

std::string TfrmFltIntersection::ComposeLine() {
    // Every match must be set before the line is accepted; the frame's text becomes the line
    // unchanged.
    if (!chip_->Complete()) {
        WarnBox("对不起，请正确设置全部场次交集投注结果！", this);
        return {};
    }
    return chip_->Text();
}

void TfrmFltIntersection::ShowLine(const std::string& line) {
    chip_->SetText(line);
}

void TfrmFltIntersection::ImportBets(const std::string& fileName) {
    // File bets are appended as lines without a single-bet check, unlike the positional import.
    AppendLines(ReadBetFile(this, fileName));
}

bool TfrmFltIntersection::SaveBets(const std::string& fileName) {
    std::string text;
    for (const std::string& line : Lines())
        text += line + "\r\n";
    // A failed save warns with the status message and returns false; true means the file was
    // written.
    if (TStatus st = SaveTextFile(fileName, text); !st) {
        WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
        return false;
    }
    return true;
}

// ---- 开奖历史过滤 ----

TfrmFltKjBase::TfrmFltKjBase(QWidget* parent, const std::string& kind, int helpTopic)
    : TfrmFltBase(parent, kind, helpTopic) {
    auto* row = new QHBoxLayout;
    ownArea_ = new QVBoxLayout;
    // The dialog's own widgets and the draws grid share the row in a 3:2 ratio.
    row->addLayout(ownArea_, 3);
    auto* right = new QVBoxLayout;
    grdKjResult_ = new QTableWidget(0, 2, this);
    grdKjResult_->setObjectName(QStringLiteral("grdKjResult"));
    grdKjResult_->setHorizontalHeaderLabels({QStringLiteral("期号"), QStringLiteral("开奖结果")});
    grdKjResult_->verticalHeader()->hide();
    // Read-only reference grid with columns for the issue and the result.
    grdKjResult_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKjResult_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    right->addWidget(grdKjResult_, 1);
    right->addWidget(
        Note(this, "注意：开奖历史过滤与您系统的历史开奖记录数据相关，请及时更新该数据，以保证过滤结果的准确性！"));
    row->addLayout(right, 2);
    FilterPage()->addLayout(row, 1);
    // The drawn issues, newest first.
    std::vector<std::pair<std::string, std::string>> drawn;
    // Without a database the grid stays empty.
    if (TdmLottery* dm = Bench().Db()) drawn = TLotIssue(*dm).GetDrawnResults(7, true);
    grdKjResult_->setRowCount(static_cast<int>(drawn.size()));
    for (int r = 0; r < grdKjResult_->rowCount(); ++r) {
        grdKjResult_->setItem(r, 0, new QTableWidgetItem(Q(drawn[static_cast<std::size_t>(r)].first)));
        grdKjResult_->setItem(r, 1, new QTableWidgetItem(Q(drawn[static_cast<std::size_t>(r)].second)));
    }
}

TfrmFltKjRecord::TfrmFltKjRecord(QWidget* parent, const std::string& kind)
    : TfrmFltKjBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltKjRecord"));
    setWindowTitle(QStringLiteral("开奖记录过滤"));
    const char* counts[] = {"一", "两", "三", "四", "五", "六", "七", "八"};
    // Nine boxes, indexed by difference count: 0 means an exact match, and 1 to 8 use counts[d -
    // 1] for the caption.
    for (int d = 0; d <= 8; ++d) {
        const QString caption =
            d == 0 ? QStringLiteral("滤除与历史开奖结果完全一致的投注结果(一等奖注)")
                   : QStringLiteral("滤除与历史开奖结果仅相差%1个号码的投注结果").arg(Q(counts[d - 1]));
        chkDis_[static_cast<std::size_t>(d)] = new QCheckBox(caption, this);
        chkDis_[static_cast<std::size_t>(d)]->setObjectName(QStringLiteral("chkDis%1").arg(d));
        OwnArea()->addWidget(chkDis_[static_cast<std::size_t>(d)]);
    }
    OwnArea()->addStretch(1);
}

std::string TfrmFltKjRecord::ComposeOwn() const {
    std::string text;
    for (int d = 0; d <= 8; ++d)
        if (chkDis_[static_cast<std::size_t>(d)]->isChecked())
            text += (text.empty() ? "" : "\r\n") + TKjRecGrammar::Format({d});
    return text;
}

void TfrmFltKjRecord::LoadOwn(const std::string& text) {
    // All boxes are cleared first, so only the stored lines end up checked; unparsable lines are
    // ignored.
    for (QCheckBox* box : chkDis_)
        box->setChecked(false);
    for (const std::string& line : TFilter::SplitSettings(TFilter::StoredToLines(text)))
        if (const TParsed<TKjRecLine> parsed = TKjRecGrammar::Parse(line))
            chkDis_[static_cast<std::size_t>(parsed.Value().Differences)]->setChecked(true);
}

bool TfrmFltKjRecord::CanAccept() {
    // ComposeOwn is empty exactly when no box is checked.
    if (!ComposeOwn().empty()) return true;
    WarnBox("对不起，请至少选择一个过滤条件！", this);
    return false;
}

} // namespace qdg::ui
