/*
 * Edits super-media filter conditions. Each line parses through TSupMediaGrammar into an on flag,
 * a medium name, a tipped bet, hit and tolerance ranges, and a keep-or-delete operation, shown as
 * seven columns. Bulk commands share one pattern: copy Lines(), parse, change and reformat each
 * line, then SetLines, which rebuilds the list; commands that act on a selection reselect those
 * rows afterwards. Templates live in the file named by the program context's MediaSetFile. A
 * second tab assembles a TMediaBatch of condition files and hands filter chains to the main window
 * through TMainRequests signals, whose buttons are enabled only when something listens.
 */
#include "ui/filters/SupMediaDialog.h"
#include "ui/filters/ModeEdit.h"

#include "config/SettingsKeys.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/ProgramContext.h"
#include "core/TextFiles.h"
#include "core/TextUtil.h"
#include "data/IssueRecords.h"
#include "data/LotIssue.h"
#include "filters/Filter.h"
#include "filters/FilterDialogModel.h"
#include "filters/FilterKinds.h"
#include "filters/MediaGrammar.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MainRequests.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/core/WindowGeometry.h"
#include "ui/filters/FilterFrames.h"
#include "ui/filters/HitDialogs.h"
#include "ui/stats/CodeStat.h"
#include "ui/stats/MediaStat.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qdg::ui {

namespace {

// Persist which editing-mode radio button was checked; the constructor reads kEditMode and the
// destructor writes both keys.
constexpr TSettingKey kEditMode{"SupMedia", "rdbEditMod", "0"};
constexpr TSettingKey kModifyMode{"SupMedia", "rdbModifyMod", "1"};
// Pairs of caption and pattern, separated by "|", for the open-file dialog.
constexpr const char* kJsmFilter = "超级媒体文件(*.jsm)|*.jsm|投注结果文件(*.txt)|*.txt|投注结果文件(*.zc)|*.zc";

// Empty when there is no program context.
std::string TemplateFile() {
    const TProgramContext* ctx = Bench().Context();
    return ctx ? ctx->MediaSetFile : std::string();
}

} // namespace

// Asks for a name, confirms before replacing an existing template (default No), and returns true
// only after the save succeeds. A cancelled or blank name returns false. Names are trimmed.
bool AskSaveMediaTemplate(QWidget* owner, const std::vector<std::string>& lines) {
    bool ok = false;
    const QString name = QInputDialog::getText(
        owner, QStringLiteral("新建模板"), QStringLiteral("请输入新模板的名称："), QLineEdit::Normal, QString(), &ok);
    if (!ok || name.trimmed().isEmpty()) return false;
    TMediaTemplates templates(TemplateFile());
    if (templates.Exists(S(name.trimmed())) &&
        AskBox("该模板已经存在，要替换它吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, owner) !=
            QMessageBox::Yes)
        return false;
    if (TStatus st = templates.Save(S(name.trimmed()), lines); !st) {
        WarnBox("对不起，保存模板失败！\r\n" + st.Message(), owner);
        return false;
    }
    return true;
}

namespace {

// A template chosen among those of the file; empty when cancelled or there are none.
std::string PickTemplate(QWidget* owner, const QString& title) {
    QStringList names;
    for (const std::string& n : TMediaTemplates(TemplateFile()).Names())
        names << Q(n);
    if (names.isEmpty()) {
        WarnBox("对不起，还没有过滤模板！", owner);
        return {};
    }
    bool ok = false;
    const QString name = QInputDialog::getItem(owner, title, QStringLiteral("模板："), names, 0, false, &ok);
    // A cancel also gives an empty string, so callers treat cancel and "no templates" alike.
    return ok ? S(name) : std::string();
}

// Creates a tool button that opens `menu` on click. The menu is parented to the button and handed
// back through the out parameter.
QToolButton* MenuButton(QWidget* parent, const QString& caption, const QString& name, QMenu*& menu) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    // As wide as a push button, so the caption and its arrow are not squashed.
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The extra 36 pixels leave room for the popup arrow and margins. The height comes from a
    // temporary push button, so this button lines up with its neighbours.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 36);
    button->setMinimumHeight(QPushButton(caption).sizeHint().height());
    menu = new QMenu(button);
    button->setMenu(menu);
    return button;
}

} // namespace

// ---- 超级媒体过滤 ----

TfrmFltSupMedia::TfrmFltSupMedia(QWidget* parent, const std::string& kind)
    : TfrmSupFltBase2(parent, kind, HelpTopicOf(kind),
                      {QStringLiteral("状态"), QStringLiteral("媒体名称"), QStringLiteral("推荐投注"),
                       QStringLiteral("命中范围"), QStringLiteral("容错范围"), QStringLiteral("操作"),
                       QStringLiteral("注数")}) {
    setObjectName(QStringLiteral("frmFltSupMedia"));
    ShowSuperTolerance(true);
    // The base class's steppers stay hidden; range steps go through the range menu and StepRanges
    // instead.
    ShowSteppers(false);
    auto* nameRow = new QHBoxLayout;
    cbxMTName_ = new QComboBox(this);
    cbxMTName_->setObjectName(QStringLiteral("cbxMTName"));
    cbxMTName_->setEditable(true);
    for (const char* n : {"体坛周报", "足彩310", "足球大赢家", "南方体育", "球报球经", "体坛导报", "中国足球报",
                          "中国体彩网", "体育时报", "羊城体育", "新世纪体育"})
        cbxMTName_->addItem(Q(n));
    nameRow->addWidget(new QLabel(QStringLiteral("媒体名称："), this));
    nameRow->addWidget(cbxMTName_, 1);
    EditorArea()->addLayout(nameRow);
    fraChip_ = new TfraCompound(this);
    EditorArea()->addWidget(fraChip_, 1);
    hits_ = new TBoundRow(this, QStringLiteral("≤命中场数≤"));
    hits_->Select(4, 6);
    hits_->MinBox()->setObjectName(QStringLiteral("cbxZJNumMin"));
    hits_->MaxBox()->setObjectName(QStringLiteral("cbxZJNumMax"));
    tolerance_ = new TBoundRow(this, QStringLiteral("≤容错场数≤"));
    tolerance_->Select(2, 8);
    tolerance_->MinBox()->setObjectName(QStringLiteral("cbxZJErrorMin"));
    tolerance_->MaxBox()->setObjectName(QStringLiteral("cbxZJErrorMax"));
    EditorArea()->addWidget(hits_);
    EditorArea()->addWidget(tolerance_);
    keep_ = new TKeepDelete(this, QStringLiteral("符合命中范围的投注"));
    EditorArea()->addWidget(keep_);
    auto* modes = new QHBoxLayout;
    rdbEditMod_ = new QRadioButton(QStringLiteral("普通模式"), this);
    rdbEditMod_->setObjectName(QStringLiteral("rdbEditMod"));
    rdbModifyMod_ = new QRadioButton(QStringLiteral("批量修改"), this);
    rdbModifyMod_->setObjectName(QStringLiteral("rdbModifyMod"));
    (ReadSettingInt(kEditMode) ? rdbEditMod_ : rdbModifyMod_)->setChecked(true);
    modes->addWidget(rdbEditMod_);
    modes->addWidget(rdbModifyMod_);
    modes->addStretch(1);
    EditorArea()->addLayout(modes);

    // The commands of the list, in menus.
    auto* commands = new QHBoxLayout;
    QMenu* importMenu = nullptr;
    QMenu* exportMenu = nullptr;
    QMenu* listMenu = nullptr;
    QMenu* rangeMenu = nullptr;
    commands->addWidget(MenuButton(this, QStringLiteral("导入"), QStringLiteral("btnImport"), importMenu));
    commands->addWidget(MenuButton(this, QStringLiteral("导出"), QStringLiteral("btnExport"), exportMenu));
    commands->addWidget(MenuButton(this, QStringLiteral("条件"), QStringLiteral("btnList"), listMenu));
    commands->addWidget(MenuButton(this, QStringLiteral("范围"), QStringLiteral("btnRange"), rangeMenu));
    QPushButton* validate = NamedButton(this, QStringLiteral("过滤条件验证"), QStringLiteral("btnValidate"));
    commands->addWidget(validate);
    // The media statistics beside the dialog: the record of each media to set ranges by.
    QPushButton* history = NamedButton(this, QStringLiteral("媒体统计"), QStringLiteral("btnHistory"));
    history->setToolTip(QStringLiteral("媒体数据统计分析"));
    commands->addWidget(history);
    EditorArea()->addLayout(commands);
    connect(validate, &QPushButton::clicked, this, &TfrmFltSupMedia::Validate);
    // Wide enough for every condition column at the first opening.
    FitFirstSize(this, 1040, 600);
    connect(history, &QPushButton::clicked, this, [this] { ShowMediaStatistics(this); });

    connect(importMenu->addAction(QStringLiteral("从文件导入")), &QAction::triggered, this, [this] {
        const std::string file = AskOpenFile(kJsmFilter, DefaultChipDir());
        if (!file.empty()) ImportFile(file);
    });
    connect(importMenu->addAction(QStringLiteral("从数据库导入")), &QAction::triggered, this,
            &TfrmFltSupMedia::ImportFromDatabase);
    connect(importMenu->addAction(QStringLiteral("导入历史开奖记录")), &QAction::triggered, this,
            &TfrmFltSupMedia::ImportDraws);
    importMenu->addSeparator();
    connect(importMenu->addAction(QStringLiteral("导入过滤模板")), &QAction::triggered, this, [this] {
        const std::string name = PickTemplate(this, QStringLiteral("导入过滤模板"));
        // Importing a template replaces the whole list with its lines.
        if (!name.empty()) SetLines(TMediaTemplates(TemplateFile()).Lines(name));
    });
    connect(importMenu->addAction(QStringLiteral("应用过滤模板")), &QAction::triggered, this, [this] {
        const std::string name = PickTemplate(this, QStringLiteral("应用过滤模板"));
        if (name.empty()) return;
        std::vector<std::string> lines = Lines();
        // Apply merges the template into a copy and returns the indexes of lines it did not cover.
        const std::vector<std::size_t> missing = TMediaTemplates(TemplateFile()).Apply(name, lines);
        if (!missing.empty() && AskBox("有 " + std::to_string(missing.size()) +
                                           " 个媒体推荐未包含在模板中！\r\n要取消对该部分媒体的选择吗？",
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) == QMessageBox::Yes)
            for (std::size_t i : missing)
                lines[i][0] = 'n';
        SetLines(lines);
    });
    connect(exportMenu->addAction(QStringLiteral("保存到文件")), &QAction::triggered, this, [this] {
        const std::string file =
            AskSaveFile(CurrentIssue() + ".jsm", DefaultChipDir(), "jsm", "超级媒体文件(*.jsm)|*.jsm");
        if (!file.empty()) SaveFile(file);
    });
    connect(exportMenu->addAction(QStringLiteral("保存到数据库")), &QAction::triggered, this,
            &TfrmFltSupMedia::SaveToDatabase);
    connect(exportMenu->addAction(QStringLiteral("导出过滤模板")), &QAction::triggered, this,
            [this] { AskSaveMediaTemplate(this, Lines()); });
    connect(exportMenu->addAction(QStringLiteral("编辑过滤模板")), &QAction::triggered, this,
            [this] { TfrmModeEdit::Edit(this, false); });
    // SetStates codes: 0 turns every line on, 1 turns every line off, 2 inverts each line.
    connect(listMenu->addAction(QStringLiteral("选择全部")), &QAction::triggered, this, [this] { SetStates(0); });
    connect(listMenu->addAction(QStringLiteral("全部取消选择")), &QAction::triggered, this, [this] { SetStates(1); });
    connect(listMenu->addAction(QStringLiteral("反向选择")), &QAction::triggered, this, [this] { SetStates(2); });
    listMenu->addSeparator();
    connect(listMenu->addAction(QStringLiteral("按投注大小排序")), &QAction::triggered, this, [this] { SortBy(true); });
    connect(listMenu->addAction(QStringLiteral("按媒体名称排序")), &QAction::triggered, this,
            [this] { SortBy(false); });
    listMenu->addSeparator();
    connect(listMenu->addAction(QStringLiteral("批量条件设置")), &QAction::triggered, this, [this] {
        TfrmSupFltShotSet set(this);
        // The dialog's all-box picks every line; otherwise only the selected rows get the bands.
        if (set.exec() == QDialog::Accepted) ApplyBands(set.Bands(), set.AllBox()->isChecked());
    });
    connect(listMenu->addAction(QStringLiteral("正确度批量条件设置")), &QAction::triggered, this, [this] {
        if (Lines().empty()) return;
        TfrmUserShotSet ask(this);
        std::string believed;
        std::int64_t below = 0, above = 0;
        if (!ask.Ask(believed, below, above)) return;
        std::vector<std::string> lines = Lines();
        // The believed result is converted from text with TextToChip; MediaAccuracyRanges rewrites
        // ranges in the copy and returns how many lines changed.
        const int changed = MediaAccuracyRanges(lines, TAChipFunc::TextToChip(believed), below, above);
        SetLines(lines);
        InfoBox("批量设置完成，本次成功更新 " + std::to_string(changed) + " 条过滤条件的参数值！", this);
    });
    connect(listMenu->addAction(QStringLiteral("媒体号码统计")), &QAction::triggered, this,
            &TfrmFltSupMedia::CodeStatistics);
    // Builds two submenus: `which` 0 steps the hit range and 1 steps the tolerance range. Each
    // action captures its step by value.
    for (int which = 0; which < 2; ++which) {
        QMenu* sub = rangeMenu->addMenu(which ? QStringLiteral("容错场数范围") : QStringLiteral("匹配场数范围"));
        const std::pair<const char*, std::pair<bool, int>> steps[] = {
            {"下限加1", {false, 1}}, {"下限减1", {false, -1}}, {"上限加1", {true, 1}}, {"上限减1", {true, -1}}};
        for (const auto& [caption, step] : steps)
            connect(sub->addAction(Q(caption)), &QAction::triggered, this,
                    [this, which, step = step] { StepRanges(which == 1, step.first, step.second); });
    }

    // In batch-modify mode a changed range or operation goes into every selected condition.
    for (auto [box, tol, upper] :
         {std::tuple{hits_->MinBox(), false, false}, std::tuple{hits_->MaxBox(), false, true},
          std::tuple{tolerance_->MinBox(), true, false}, std::tuple{tolerance_->MaxBox(), true, true}})
        connect(box, &QComboBox::activated, this, [this, tol = tol, upper = upper] { RangeChanged(tol, upper); });
    // A change in column 0 is a check-box toggle. The line's On flag is rewritten with
    // SetLineQuietly, which avoids a full rebuild. Toggles on unparsable lines are ignored.
    connect(ListView(), &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column != 0) return;
        const int i = ListView()->indexOfTopLevelItem(item);
        TParsed<TSupMediaLine> parsed = TSupMediaGrammar::Parse(Lines()[static_cast<std::size_t>(i)]);
        if (!parsed) return;
        parsed.Value().On = item->checkState(0) == Qt::Checked;
        SetLineQuietly(i, TSupMediaGrammar::Format(parsed.Value()));
        // The text is updated under a blocker, so setText does not re-enter this handler.
        const QSignalBlocker block(ListView());
        item->setText(0, parsed.Value().On ? QStringLiteral("Y") : QStringLiteral("n"));
    });
    // Needs the base class's "pageFlt" tab widget to exist already.
    BuildBatchPage();
}

// Saves both radio states, so the next dialog opens in the same mode.
TfrmFltSupMedia::~TfrmFltSupMedia() {
    WriteSettingInt(kEditMode, rdbEditMod_->isChecked() ? 1 : 0);
    WriteSettingInt(kModifyMode, rdbModifyMod_->isChecked() ? 1 : 0);
}

// The columns follow the header order given to the base constructor. A line that does not parse is
// shown raw in the first column. The last column is ChipCount over the tip's masks.
QStringList TfrmFltSupMedia::LineColumns(const std::string& line) const {
    const TParsed<TSupMediaLine> parsed = TSupMediaGrammar::Parse(line);
    if (!parsed) return {Q(line)};
    const TSupMediaLine& v = parsed.Value();
    return {v.On ? QStringLiteral("Y") : QStringLiteral("n"),
            Q(v.Medium),
            Q(v.Tip.Text),
            Q(TSupMediaGrammar::FormatRange(v.Hits)),
            Q(TSupMediaGrammar::FormatRange(v.Tolerance)),
            v.Remove ? QStringLiteral("删除") : QStringLiteral("保留"),
            QString::number(TAChipFunc::ChipCount(v.Tip.Masks))};
}

// The check box mirrors the On flag; unparsable lines start unchecked.
void TfrmFltSupMedia::Decorate(QTreeWidgetItem* item, const std::string& line) const {
    const TParsed<TSupMediaLine> parsed = TSupMediaGrammar::Parse(line);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, parsed && parsed.Value().On ? Qt::Checked : Qt::Unchecked);
}

// Only the name and tip come from the caller; ranges and the keep-or-delete choice come from
// whatever the editors currently show. Every import therefore stamps the current editor ranges
// onto each line.
std::string TfrmFltSupMedia::LineFor(const std::string& name, const std::string& tip) const {
    TSupMediaLine v;
    v.Medium = name;
    v.Tip.Text = tip;
    v.Hits = hits_->Value();
    v.Tolerance = tolerance_->Value();
    v.Remove = keep_->Deletes();
    return TSupMediaGrammar::Format(v);
}

// Returns empty, which AddLine and ReplaceLine treat as "do nothing", when the tip is incomplete,
// fails CheckFsText, or either range fails CheckRange.
std::string TfrmFltSupMedia::ComposeLine() {
    const std::string tip = fraChip_->Text();
    if (!fraChip_->Complete() || !TAChipFunc::CheckFsText(tip).empty()) {
        WarnBox("对不起，请正确设置媒体推荐投注！", this);
        return {};
    }
    if (!CheckRange(hits_->Low(), hits_->High(), true) || !CheckRange(tolerance_->Low(), tolerance_->High(), true))
        return {};
    return LineFor(S(cbxMTName_->currentText().trimmed()), tip);
}

// Lines that do not parse leave the editors as they were.
void TfrmFltSupMedia::ShowLine(const std::string& line) {
    const TParsed<TSupMediaLine> parsed = TSupMediaGrammar::Parse(line);
    if (!parsed) return;
    const TSupMediaLine& v = parsed.Value();
    cbxMTName_->setCurrentText(Q(v.Medium));
    fraChip_->SetText(v.Tip.Text);
    hits_->ShowValue(v.Hits);
    tolerance_->ShowValue(v.Tolerance);
    keep_->SetDeletes(v.Remove);
}

void TfrmFltSupMedia::RangeChanged(bool tolerance, bool upper) {
    // Acts only in batch-modify mode; in normal mode the boxes just edit the next composed line.
    if (!rdbModifyMod_->isChecked()) return;
    const std::vector<int> rows = SelectedLines();
    if (rows.empty()) return;
    std::vector<std::string> lines = Lines();
    // Both boxes are read, but only the bound named by `upper` is written. Picking 7 in the hits
    // max box sets each selected line's Hits.Max to 7 and leaves Min alone.
    const int value = (tolerance ? tolerance_ : hits_)->MinBox()->currentText().toInt();
    const int high = (tolerance ? tolerance_ : hits_)->MaxBox()->currentText().toInt();
    for (int r : rows) {
        std::string& line = lines[static_cast<std::size_t>(r)];
        TParsed<TSupMediaLine> parsed = TSupMediaGrammar::Parse(line);
        if (!parsed) continue;
        grammar::TBounds& range = tolerance ? parsed.Value().Tolerance : parsed.Value().Hits;
        (upper ? range.Max : range.Min) = upper ? high : value;
        line = TSupMediaGrammar::Format(parsed.Value());
    }
    SetLines(lines);
    for (int r : rows)
        ListView()->topLevelItem(r)->setSelected(true);
}

bool TfrmFltSupMedia::Validate() {
    std::string why;
    // CheckMediaLines returns the index of the first bad line with its reason, or a negative value
    // when every line passes.
    const int bad = CheckMediaLines(Lines(), why);
    if (bad < 0) {
        InfoBox("恭喜，您的超级媒体过滤条件设置有效（条件合法、无重复媒体）！", this);
        return true;
    }
    SelectLine(bad);
    WarnBox("超级媒体过滤条件设置错误！\r\n" + why, this);
    return false;
}

bool TfrmFltSupMedia::CodeStatistics() {
    if (Lines().empty()) {
        WarnBox("对不起，请先设置媒体推荐复式！", this);
        return false;
    }
    std::vector<std::string> tips;
    for (const std::string& line : Lines()) {
        const TParsed<TSupMediaLine> parsed = TSupMediaGrammar::Parse(line);
        // `tips` stays parallel to the lines; an unparsable line contributes an empty tip.
        tips.push_back(parsed ? parsed.Value().Tip.Text : std::string());
    }
    TfrmStat310 stat(this, tips);
    stat.setWindowTitle(QStringLiteral("媒体推荐复式号码统计"));
    if (stat.exec() != QDialog::Accepted) return false;
    std::vector<std::string> lines = Lines();
    const char* names[3] = {"媒体首选", "媒体次选", "媒体三选"};
    // Appends at most three proposals, named first, second and third choice in order, using the
    // current editor ranges.
    for (std::size_t k = 0; k < 3 && k < stat.Proposals().size(); ++k)
        lines.push_back(LineFor(names[k], stat.Proposals()[k]));
    SetLines(lines);
    return true;
}

bool TfrmFltSupMedia::ImportFromDatabase() {
    TdmLottery* dm = Bench().Db();
    // A missing database is treated the same as an empty result.
    const auto tips = dm ? TIssueRecords(*dm).Tips(CurrentIssue()) : std::vector<std::pair<std::string, std::string>>{};
    if (tips.empty()) {
        WarnBox("对不起，您的数据库中本期媒体推荐数据为空！", this);
        return false;
    }
    std::vector<std::string> lines;
    for (const auto& [name, tip] : tips)
        lines.push_back(LineFor(name, tip));
    // Replaces every existing line with one line per stored tip.
    SetLines(lines);
    return true;
}

void TfrmFltSupMedia::ImportDraws() {
    std::vector<std::pair<std::string, std::string>> drawn;
    // Without a database, `drawn` stays empty and the list is cleared.
    if (TdmLottery* dm = Bench().Db()) drawn = TLotIssue(*dm).GetDrawnResults(8, false);
    std::vector<std::string> lines;
    for (auto& [issue, result] : drawn) {
        // Each result is cut or padded with '#' to 8 characters before becoming a tip; the issue
        // serves as the medium name.
        result.resize(8, '#');
        lines.push_back(LineFor(issue, result));
    }
    SetLines(lines);
}

bool TfrmFltSupMedia::ImportFile(const std::string& fileName) {
    // Only a name whose last four characters, trimmed, equal ".jsm" exactly loads as settings
    // text. For example "a.jsm" loads as settings, while "a.JSM" or "a.txt" is read as a bet file,
    // one line per bet.
    const bool jsm = fileName.size() > 4 && TrimView(fileName.substr(fileName.size() - 4)) == ".jsm";
    if (jsm) {
        std::string text;
        if (TStatus st = LoadTextFile(fileName, text); !st) {
            WarnBox("打开文件失败！\r\n文件格式错误或文件已损坏！", this);
            return false;
        }
        LoadSettings(text);
    } else {
        const std::vector<std::string> bets = ReadBetFile(this, fileName);
        if (bets.empty()) return false;
        std::vector<std::string> lines;
        for (const std::string& bet : bets)
            lines.push_back(LineFor("投注结果", bet));
        SetLines(lines);
    }
    setWindowTitle(Q(Kind()) + QStringLiteral("(") + Q(fileName) + QStringLiteral(")"));
    return true;
}

bool TfrmFltSupMedia::SaveFile(const std::string& fileName) {
    // Writes the same text that ComposeSettings produces for the filter row.
    if (TStatus st = SaveTextFile(fileName, ComposeSettings()); !st) {
        WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
        return false;
    }
    setWindowTitle(Q(Kind()) + QStringLiteral("(") + Q(fileName) + QStringLiteral(")"));
    InfoBox("用户定义过滤条件已经保存!", this);
    return true;
}

int TfrmFltSupMedia::SaveToDatabase() {
    TdmLottery* dm = Bench().Db();
    // Without a database, nothing is saved and no message is shown.
    if (!dm) return 0;
    TIssueRecords records(*dm);
    int saved = 0;
    for (const std::string& line : Lines()) {
        const TParsed<TSupMediaLine> parsed = TSupMediaGrammar::Parse(line);
        // Counts only lines that parse and whose AddTip succeeds.
        if (parsed && records.AddTip(CurrentIssue(), parsed.Value().Medium, parsed.Value().Tip.Text)) ++saved;
    }
    InfoBox("媒体推荐数据保存完毕，本次共计保存成功：" + std::to_string(saved) + " 个媒体推荐数据！", this);
    return saved;
}

void TfrmFltSupMedia::SetStates(int how) {
    std::vector<std::string> lines = Lines();
    for (std::string& line : lines) {
        TParsed<TSupMediaLine> parsed = TSupMediaGrammar::Parse(line);
        if (!parsed) continue;
        const bool on = parsed.Value().On;
        // `how` as in the condition menu: 0 on, 1 off, anything else inverts.
        parsed.Value().On = how == 0 ? true : how == 1 ? false : !on;
        line = TSupMediaGrammar::Format(parsed.Value());
    }
    SetLines(lines);
}

void TfrmFltSupMedia::StepRanges(bool tolerance, bool upper, int delta) {
    const std::vector<int> rows = SelectedLines();
    if (rows.empty()) {
        WarnBox("对不起，请选择要修改的过滤条件！", this);
        return;
    }
    std::vector<std::string> lines = Lines();
    for (int r : rows)
        StepMediaRange(lines[static_cast<std::size_t>(r)], tolerance, upper, delta);
    SetLines(lines);
    for (int r : rows)
        ListView()->topLevelItem(r)->setSelected(true);
}

void TfrmFltSupMedia::SortBy(bool size) {
    // Each line read once: its key, then the lines in the order of their keys.
    std::vector<std::pair<std::pair<std::int64_t, std::string>, std::string>> keyed;
    for (const std::string& line : Lines()) {
        const TParsed<TSupMediaLine> parsed = TSupMediaGrammar::Parse(line);
        const TSupMediaLine& v = parsed.Value();
        keyed.push_back(
            {{size && parsed ? TAChipFunc::ChipCount(v.Tip.Masks) : 0, !size && parsed ? v.Medium : ""}, line});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (auto& [key, line] : keyed)
        lines.push_back(std::move(line));
    SetLines(lines);
}

void TfrmFltSupMedia::ApplyBands(const std::vector<TMediaBand>& bands, bool all) {
    std::vector<std::string> lines = Lines();
    std::vector<std::size_t> which;
    // With `all`, every line gets the bands; otherwise only the selected rows, in ascending order.
    if (all) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            which.push_back(i);
    } else {
        for (int r : SelectedLines())
            which.push_back(static_cast<std::size_t>(r));
    }
    // MediaBandRanges edits only the listed indexes and returns how many lines it changed.
    const int changed = MediaBandRanges(lines, which, bands);
    SetLines(lines);
    InfoBox("本次共应用设置了 " + std::to_string(changed) + " 个媒体！", this);
}

// ---- 批量媒体过滤 ----

void TfrmFltSupMedia::BuildBatchPage() {
    // Inserted as the second tab (index 1) of the base dialog's "pageFlt" tab widget.
    auto* tabs = findChild<QTabWidget*>(QStringLiteral("pageFlt"));
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("tabBatch"));
    auto* layout = new QVBoxLayout(page);
    lstFltFiles_ = new QListWidget(page);
    lstFltFiles_->setObjectName(QStringLiteral("lstFltFiles"));
    lstFltFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(new QLabel(QStringLiteral("超级媒体文件："), page));
    layout->addWidget(lstFltFiles_, 1);
    auto* fileButtons = new QHBoxLayout;
    QPushButton* add = NamedButton(page, QStringLiteral("添加文件"), QStringLiteral("btnAddFile"));
    QPushButton* remove = NamedButton(page, QStringLiteral("删除文件"), QStringLiteral("btnDeleteFile"));
    QPushButton* clear = NamedButton(page, QStringLiteral("清空文件"), QStringLiteral("btnClearFile"));
    QPushButton* save = NamedButton(page, QStringLiteral("保存条件"), QStringLiteral("btnSaveBatch"));
    QPushButton* load = NamedButton(page, QStringLiteral("导入条件"), QStringLiteral("btnLoadBatch"));
    for (QPushButton* b : {add, remove, clear, save, load})
        fileButtons->addWidget(b);
    fileButtons->addStretch(1);
    layout->addLayout(fileButtons);
    auto* run = new QHBoxLayout;
    chkPLMT_ = new QCheckBox(QStringLiteral("总容错："), page);
    chkPLMT_->setObjectName(QStringLiteral("chkPLMT"));
    edtPLMTMin_ = new QSpinBox(page);
    edtPLMTMin_->setObjectName(QStringLiteral("edtPLMTMin"));
    edtPLMTMax_ = new QSpinBox(page);
    edtPLMTMax_->setObjectName(QStringLiteral("edtPLMTMax"));
    for (QSpinBox* e : {edtPLMTMin_, edtPLMTMax_})
        e->setRange(0, 100000);
    QPushButton* filter = NamedButton(page, QStringLiteral("过 滤"), QStringLiteral("btnSupMTFlt"));
    QPushButton* check = NamedButton(page, QStringLiteral("批量校验"), QStringLiteral("btnBatValidate"));
    for (QWidget* w : std::initializer_list<QWidget*>{chkPLMT_, edtPLMTMin_, new QLabel(QStringLiteral("~"), page),
                                                      edtPLMTMax_, filter, check})
        run->addWidget(w);
    run->addStretch(1);
    layout->addLayout(run);
    tabs->insertTab(1, page, QStringLiteral(" 批量媒体过滤 "));
    const TMainRequests& requests = TMainRequests::Instance();
    // Filtering and validation both go through the main window's request signals, so their buttons
    // are disabled with an explanation when nothing listens.
    if (!requests.Listened(&TMainRequests::RunChain)) {
        filter->setEnabled(false);
        filter->setToolTip(QStringLiteral("批量媒体过滤在主窗口中打开本对话框时可用"));
    }
    if (!requests.Listened(&TMainRequests::ValidateMediaChain)) {
        check->setEnabled(false);
        check->setToolTip(QStringLiteral("批量校验在主窗口中打开本对话框时可用"));
    }
    connect(check, &QPushButton::clicked, this, &TfrmFltSupMedia::ValidateBatch);

    connect(add, &QPushButton::clicked, this, [this] {
        // The chosen names come back as text, split into lines; empty entries are skipped.
        for (const std::string& file : SplitLines(AskOpenFile("超级媒体文件(*.jsm)|*.jsm", DefaultChipDir(), true)))
            if (!file.empty()) lstFltFiles_->addItem(Q(file));
    });
    // Deleting the selected items removes them from the list widget.
    connect(remove, &QPushButton::clicked, this, [this] { qDeleteAll(lstFltFiles_->selectedItems()); });
    connect(clear, &QPushButton::clicked, lstFltFiles_, &QListWidget::clear);
    connect(save, &QPushButton::clicked, this, [this] {
        if (lstFltFiles_->count() == 0) {
            WarnBox("对不起，请先设置过滤条件！", this);
            return;
        }
        const std::string file = AskSaveFile("批量媒体过滤.flt", DefaultChipDir(), "flt", "过滤设置文件(*.flt)|*.flt");
        if (file.empty()) return;
        if (TStatus st = TFilterDialogModel::SaveFlt(file, "批量媒体过滤", Batch().Stored()); !st)
            WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
    });
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile("过滤设置文件(*.flt)|*.flt", DefaultChipDir());
        std::string stored;
        if (file.empty()) return;
        if (!TFilterDialogModel::LoadFlt(file, "批量媒体过滤", stored)) {
            WarnBox("对不起，打开文件失败！\r\n文件格式错误或文件已损坏！", this);
            return;
        }
        SetBatch(TMediaBatch::FromStored(stored));
    });
    connect(filter, &QPushButton::clicked, this, &TfrmFltSupMedia::RunBatch);
}

// A snapshot of the tab's widgets: the file list in order, plus the total-tolerance switch and
// bounds.
TMediaBatch TfrmFltSupMedia::Batch() const {
    TMediaBatch batch;
    for (int i = 0; i < lstFltFiles_->count(); ++i)
        batch.Files.push_back(S(lstFltFiles_->item(i)->text()));
    batch.TotalOn = chkPLMT_->isChecked();
    batch.TotalMin = edtPLMTMin_->value();
    batch.TotalMax = edtPLMTMax_->value();
    return batch;
}

void TfrmFltSupMedia::SetBatch(const TMediaBatch& batch) {
    lstFltFiles_->clear();
    for (const std::string& file : batch.Files)
        lstFltFiles_->addItem(Q(file));
    chkPLMT_->setChecked(batch.TotalOn);
    edtPLMTMin_->setValue(batch.TotalMin);
    edtPLMTMax_->setValue(batch.TotalMax);
}

// The chain is shared because it leaves through a signal. It is prepared first with answers that
// refuse every question, so any preparation message cancels the validation before the signal is
// sent.
void TfrmFltSupMedia::ValidateBatch() {
    if (lstFltFiles_->count() == 0) {
        WarnBox("对不起，请先设置过滤条件！", this);
        return;
    }
    if (!TMainRequests::Instance().Listened(&TMainRequests::ValidateMediaChain)) return;
    auto chain = std::make_shared<TFilterFactory>();
    Batch().BuildChain(*chain);
    chain->Data = FilterData();
    TFixedAnswers refuse(false, false); // a filter that cannot be prepared stops the validation
    if (!TWorkbench::Prepare(*chain, refuse).empty()) {
        WarnBox("对不起，过滤条件设置错误，批量校验取消！", this);
        return;
    }
    emit TMainRequests::Instance().ValidateMediaChain(chain);
}

// Unlike ValidateBatch, the chain is built and sent without a preparation pass here.
void TfrmFltSupMedia::RunBatch() {
    if (lstFltFiles_->count() == 0) {
        WarnBox("对不起，请先设置过滤条件！", this);
        return;
    }
    if (!TMainRequests::Instance().Listened(&TMainRequests::RunChain)) return;
    TFilterFactory chain;
    Batch().BuildChain(chain);
    emit TMainRequests::Instance().RunChain(chain);
}

} // namespace qdg::ui
