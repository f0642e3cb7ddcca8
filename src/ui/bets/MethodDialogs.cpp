/*
 * Editors for four betting-method settings, each opened through a static entry point that fills
 * the dialog from a settings text, runs it modally and hands a new text back only when the user
 * confirms. Both group dialogs go through EditLines, which turns the panel's ";"-joined form into
 * one line per row and joins the composed rows back. Each dialog's ShowLine and ComposeLine read
 * and build a single "flags:min-max" row, with SplitBounds parsing the range part. The media
 * back-fill dialog keeps a list of tips and rebuilds its bet, bars and count through Recount after
 * every change to the list or the threshold slider.
 */
#include "ui/bets/MethodDialogs.h"

#include "bets/ChipStream.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/ProgramContext.h"
#include "core/SettingsBase.h"
#include "core/TextUtil.h"
#include "data/Media.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/CodeBarChart.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/entry/CheckFrames.h"
#include "ui/entry/CodeGrid.h"
#include "ui/filters/FilterFrames.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// A settings text with ";" between lines, as the panel keeps it, and back.
std::string Joined(std::string text) {
    // Blank lines are dropped and each kept line is trimmed, so " a \n\n b " becomes "a;b".
    std::string out;
    for (const std::string& line : SplitLines(text))
        if (!TrimView(line).empty()) out += (out.empty() ? "" : ";") + Trim(line);
    return out;
}

// `text` is left unchanged when the dialog reports Cancelled, which is tested instead of the exec
// result. Otherwise `text` is replaced by the composed rows, joined again by ";". TDialog must
// offer LoadSettings, ComposeSettings and Cancelled.
template <class TDialog> bool EditLines(QWidget* parent, std::string& text) {
    TDialog dialog(parent);
    std::string lines = text;
    // LoadSettings takes one row per line, so "YYnnYYnn:1-3;nnYYnnYY:0-2" is loaded as two lines.
    for (char& c : lines)
        if (c == ';') c = '\n';
    dialog.LoadSettings(lines);
    dialog.exec();
    if (dialog.Cancelled()) return false;
    text = Joined(dialog.ComposeSettings());
    return true;
}

// Hides the tolerance controls of the shared filter layout by object name; any name the dialog
// lacks is skipped.
void HideTolerance(QWidget* dialog) {
    for (const char* name : {"chkCanErr", "edtCanErr1", "edtCanErr2", "Label6"})
        if (auto* w = dialog->findChild<QWidget*>(QString::fromUtf8(name))) w->hide();
}

// "a-b" after the line's ":" (at most 100 characters, the upper bound at most 10).
void SplitBounds(const std::string& line, std::string& low, std::string& high) {
    // For "YYnnYYnn:1-3" the range is "1-3", giving low "1" and high "3". Without a dash, low
    // takes the whole range and high stays empty.
    const std::string range = line.substr(line.find(':') + 1, 100);
    const std::size_t dash = range.find('-');
    low = Trim(range.substr(0, dash));
    high = dash == std::string::npos ? std::string() : Trim(range.substr(dash + 1, 10));
}

} // namespace

// ---- 分组胆拖 ----

TfrmFZDTSet::TfrmFZDTSet(QWidget* parent) : TfrmFzFltBase(parent, "分组胆拖设置", kHelpMethodDialogs) {
    // Only the position groups and the bounds apply here, so the keep/delete choice and the
    // tolerance controls are taken away.
    setObjectName(QStringLiteral("frmFZDTSet"));
    ShowKeepDelete(false);
    HideTolerance(this);
    Bounds()->Caption()->setText(QStringLiteral("≤首选任中≤"));
    // The bound boxes start with all eight positions; ShowLine later narrows them to the positions
    // its group ticks.
    Bounds()->Fill(0, 8, 2, 6);
}

std::string TfrmFZDTSet::ComposeLine() {
    return Group() + ":" + S(MinBox()->currentText()) + "-" + S(MaxBox()->currentText());
}

void TfrmFZDTSet::ShowLine(const std::string& line) {
    // A row without ":" has no group and is ignored, leaving the form as it was.
    if (line.find(':') == std::string::npos) return;
    ShowGroup(line.substr(0, line.find(':')));
    // The bound boxes reach the number of positions ticked.
    const std::string group = Group();
    const int n = static_cast<int>(std::count(group.begin(), group.end(), 'Y'));
    // The current choices are clipped to n before refilling, and an unset box (index -1) is kept
    // at 0. This keeps Fill from getting a choice outside 0..n.
    const int low = std::min(MinBox()->currentIndex(), n), high = std::min(MaxBox()->currentIndex(), n);
    Bounds()->Fill(0, n, std::max(low, 0), std::max(high, 0));
    std::string a, b;
    SplitBounds(line, a, b);
    std::int32_t lo = 0, hi = 0;
    // Indices equal values because the boxes start at 0. A bound that is not a number or exceeds n
    // clears its box, so "YYnnYYnn:1-5" gives n = 4, minimum 1 and an empty maximum.
    MinBox()->setCurrentIndex(TryParseInt(a, lo) && lo <= n ? lo : -1);
    MaxBox()->setCurrentIndex(TryParseInt(b, hi) && hi <= n ? hi : -1);
}

bool TfrmFZDTSet::Edit(QWidget* parent, std::string& text) {
    return EditLines<TfrmFZDTSet>(parent, text);
}

// ---- 分组叠加 ----

TfrmFZDJSet::TfrmFZDJSet(QWidget* parent) : TfrmFzFltBase(parent, "分组叠加设置", kHelpMethodDialogs) {
    setObjectName(QStringLiteral("frmFZDJSet"));
    // Overlays pick choices rather than positions, so the check frame and the host/visit buttons
    // are hidden or disabled along with keep/delete and tolerance.
    ShowKeepDelete(false);
    HideTolerance(this);
    if (auto* frame = findChild<TfraLotCodeCheck*>(QStringLiteral("fraCheck"))) frame->hide();
    for (const char* name : {"btnHost", "btnVisit"})
        if (auto* b = findChild<QPushButton*>(QString::fromUtf8(name))) b->setEnabled(false);
    Bounds()->Caption()->setText(QStringLiteral("≤分组猜中≤"));
    Bounds()->Fill(0, 8, 2, 6);
    auto* grid = new QGridLayout;
    const char* heads[4] = {"首", "次", "三", "末"};
    for (int k = 0; k < 4; ++k) {
        auto* head = NamedButton(this, Q(heads[k]), QStringLiteral("btnChoice%1").arg(k + 1));
        grid->addWidget(head, 0, k + 1);
        // Each column head toggles one choice, first to last, across all eight positions.
        connect(head, &QPushButton::clicked, this, [this, k] { ToggleColumn(k); });
    }
    for (int p = 0; p < 8; ++p) {
        grid->addWidget(new QLabel(PositionName(p + 1), this), p + 1, 0);
        for (int k = 0; k < 4; ++k) {
            auto* box = new QCheckBox(this);
            box->setObjectName(QStringLiteral("chkTeam%1%2").arg(p + 1).arg(k + 1));
            // Boxes are stored position-major at p * 4 + k, the same order that Choice reads and
            // ComposeLine writes.
            boxes_[static_cast<std::size_t>(p * 4 + k)] = box;
            grid->addWidget(box, p + 1, k + 1, Qt::AlignCenter);
        }
    }
    GroupEditor()->addLayout(grid);
}

void TfrmFZDJSet::ToggleColumn(int choice) {
    // The first position decides: if its box is ticked the whole column is cleared, otherwise the
    // whole column is ticked.
    const bool on = !Choice(0, choice)->isChecked();
    for (int p = 0; p < 8; ++p)
        Choice(p, choice)->setChecked(on);
}

std::string TfrmFZDJSet::ComposeLine() {
    std::string flags;
    // Writes 32 flags, four per position in choice order, then the range. Position 1 ticked for
    // choices 1 and 2 only begins "YYnn".
    for (QCheckBox* box : boxes_)
        flags += box->isChecked() ? 'Y' : 'n';
    return flags + ":" + S(MinBox()->currentText()) + "-" + S(MaxBox()->currentText());
}

void TfrmFZDJSet::ShowLine(const std::string& line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return;
    // A box is ticked only for a 'Y' before the ":", so a shorter flag part leaves the remaining
    // boxes clear.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setChecked(i < colon && line[i] == 'Y');
    std::string a, b;
    SplitBounds(line, a, b);
    // Bounds are matched by text; a value not in the list gives index -1 and leaves the box empty.
    MinBox()->setCurrentIndex(MinBox()->findText(Q(a)));
    MaxBox()->setCurrentIndex(MaxBox()->findText(Q(b)));
}

bool TfrmFZDJSet::Edit(QWidget* parent, std::string& text) {
    return EditLines<TfrmFZDJSet>(parent, text);
}

// ---- 冷号注水 ----

TfrmCoolImmit::TfrmCoolImmit(QWidget* parent) : TfrmChipEditBase(parent) {
    setObjectName(QStringLiteral("frmCoolImmit"));
    setWindowTitle(QStringLiteral("冷号注水"));
    SetHelpTopic(kHelpMethodDialogs);
    auto* row = new QHBoxLayout;
    // The count range offers 0 to 8 cold codes.
    bounds_ = new TBoundRow(this, QStringLiteral("≤冷号个数≤"), 0, 8);
    bounds_->Select(0, 2);
    auto* all = new QPushButton(QStringLiteral("号码全选"), this);
    all->setObjectName(QStringLiteral("btnSelectAll"));
    auto* none = new QPushButton(QStringLiteral("号码全清"), this);
    none->setObjectName(QStringLiteral("btnClearAll"));
    row->addWidget(bounds_);
    row->addStretch(1);
    row->addWidget(all);
    row->addWidget(none);
    body_->addLayout(row);
    // These buttons act on the code grid only; the bounds keep their choices.
    connect(all, &QPushButton::clicked, this, [this] { Grid()->SelectAllCodes(); });
    connect(none, &QPushButton::clicked, this, [this] { Grid()->ClearAllCodes(); });
}

std::string TfrmCoolImmit::GetColdText() const {
    return GetChipText() + ":" + S(bounds_->MinBox()->currentText()) + "-" + S(bounds_->MaxBox()->currentText());
}

void TfrmCoolImmit::SetColdText(const std::string& raw) {
    const std::string text = Trim(raw);
    const std::size_t colon = text.find(':');
    // A compound bet takes at least 8 characters before its ":".
    if (colon == std::string::npos || colon < 7) return;
    // Only the part before the ":" goes to the grid; SplitBounds reads the rest.
    SetChipText(text.substr(0, colon));
    std::string a, b;
    SplitBounds(text, a, b);
    bounds_->MinBox()->setCurrentText(Q(a));
    bounds_->MaxBox()->setCurrentText(Q(b));
}

bool TfrmCoolImmit::Edit(QWidget* parent, std::string& text) {
    TfrmCoolImmit dialog(parent);
    dialog.MarkCodes(CurrentBetText(), false);
    dialog.SetColdText(text);
    dialog.exec();
    // Cancelled is checked rather than the exec result, and `text` is untouched on cancel.
    if (dialog.Cancelled()) return false;
    text = dialog.GetColdText();
    return true;
}

// ---- 媒体回填 ----

TfrmMTTZ::TfrmMTTZ(QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmMTTZ"), QStringLiteral("媒体回填"), kHelpMethodDialogs) {
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("媒体投注："), this));
    lstChip_ = new QListWidget(this);
    lstChip_->setObjectName(QStringLiteral("lstChip"));
    // Extended selection lets the delete button remove several tips at once.
    lstChip_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(lstChip_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* file = NamedButton(this, QStringLiteral("导入文件"), QStringLiteral("btnLoadFile"));
    QPushButton* fromData = NamedButton(this, QStringLiteral("导入数据"), QStringLiteral("btnLoadData"));
    QPushButton* remove = NamedButton(this, QStringLiteral("删除"), QStringLiteral("btnDelete"));
    QPushButton* clear = NamedButton(this, QStringLiteral("清空"), QStringLiteral("btnClear"));
    for (QPushButton* b : {file, fromData, remove, clear})
        buttons->addWidget(b);
    left->addLayout(buttons);
    row->addLayout(left, 1);
    // The share of each code per position, as bars 235 units wide at 100 %.
    auto* bars = new QGridLayout;
    for (int c = 0; c < 4; ++c) {
        // One legend label per code 0 to 3, in the same colour its bars use.
        auto* legend = new QLabel(QStringLiteral("%1").arg(c), this);
        legend->setStyleSheet(QStringLiteral("background:%1; color:white; padding:0 6px;").arg(Q(kCodeColors[c])));
        legend->setFixedHeight(legend->sizeHint().height());
        bars->addWidget(legend, 0, c + 1);
    }
    bars->addWidget(new QLabel(QStringLiteral("图例"), this), 0, 0);
    for (int p = 0; p < 8; ++p) {
        bars->addWidget(new QLabel(PositionName(p + 1), this), p + 1, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        for (int c = 0; c < 4; ++c) {
            auto* bar = new QLabel(this);
            bar->setStyleSheet(QStringLiteral("background:%1;").arg(Q(kCodeColors[c])));
            bar->setFixedHeight(10);
            // No width is set here; Recount sizes every bar from its share.
            bars_[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)] = bar;
            line->addWidget(bar);
        }
        // The stretch after the four bars keeps them at their fixed widths instead of letting them
        // share the row.
        line->addStretch(1);
        bars->addLayout(line, p + 1, 1, 1, 4);
    }
    bars->setColumnMinimumWidth(1, 60);
    bars->setRowStretch(9, 1); // spare height below the bars, not in them
    row->addLayout(bars, 1);
    Body()->addLayout(row, 1);
    auto* pick = new QHBoxLayout;
    pick->addWidget(new QLabel(QStringLiteral("概率选择："), this));
    tkbPL_ = new QSlider(Qt::Horizontal, this);
    tkbPL_->setObjectName(QStringLiteral("tkbPL"));
    tkbPL_->setRange(0, 100);
    pick->addWidget(tkbPL_, 1);
    lblSelectPL_ = new QLabel(this);
    lblSelectPL_->setObjectName(QStringLiteral("lblSelectPL"));
    pick->addWidget(lblSelectPL_);
    edtResult_ = new QLineEdit(QStringLiteral("00000000"), this);
    edtResult_->setObjectName(QStringLiteral("edtResult"));
    edtResult_->setReadOnly(true);
    // Room for the widest result, a choice of two codes at every position.
    edtResult_->setMinimumWidth(edtResult_->fontMetrics().horizontalAdvance(QStringLiteral("(01)").repeated(8)) + 12);
    pick->addWidget(edtResult_);
    lblChipCount_ = new QLabel(this);
    lblChipCount_->setObjectName(QStringLiteral("lblChipCount"));
    pick->addWidget(lblChipCount_);
    Body()->addLayout(pick);
    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOK"));
    QPushButton* cancel = AddButton(QStringLiteral("取 消"), QStringLiteral("btnCancel"));
    AddHelpButton();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tkbPL_, &QSlider::valueChanged, this, &TfrmMTTZ::Recount);
    connect(remove, &QPushButton::clicked, this, [this] {
        // qDeleteAll deletes the selected items, which also removes them from the list, and then
        // the bet is rebuilt.
        qDeleteAll(lstChip_->selectedItems());
        Recount();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        lstChip_->clear();
        Recount();
    });
    connect(file, &QPushButton::clicked, this, [this] {
        const std::string name = AskOpenFile(
            "超级媒体文件(*.jsm)|*.jsm|投注结果文件(*.txt)|*.txt|投注结果文件(*.zsf)|*.zsf", DefaultChipDir());
        if (name.empty()) return;
        TBusyCursor busy;
        // The file is read into an in-memory chip stream, and its texts are taken only when the
        // load succeeded. A failure at either step is reported by SucceededOrWarn and adds
        // nothing.
        TChipStream scratch(TBlockFile::InMemory());
        std::vector<std::string> texts;
        TStatus st = scratch.LoadFromFile(name);
        if (st) st = scratch.GetTexts(texts, false);
        if (SucceededOrWarn(st, kOpenFailed, this)) AddTips(texts);
    });
    connect(fromData, &QPushButton::clicked, this, [this] {
        const std::string tips = PickMediaTips(this);
        if (!tips.empty()) AddTips(SplitLines(tips));
    });
    const TSettingsBase* ini = Bench().Context() ? Bench().Context()->IniFile.get() : nullptr;
    // Without a program context the threshold starts at 100 %; otherwise it uses the value the
    // destructor saved.
    tkbPL_->setValue(ini ? ini->ReadInteger("frmMTTZ", "Range", 100) : 100);
    // The current issue's tips are preloaded only when both the database and the context exist.
    if (Bench().Db() && Bench().Context()) AddTips(TMediaFunc(*Bench().Db()).GetIssueTips(Bench().Context()->CurIssue));
    // Recount runs even when no tips were loaded, so the bars, labels and result match the
    // slider's starting value.
    Recount();
    resize(720, 420);
}

TfrmMTTZ::~TfrmMTTZ() {
    // Saves the slider under the same section and key the constructor reads.
    TSettingsWriter(this).Int("frmMTTZ", "Range", tkbPL_->value());
}

void TfrmMTTZ::AddTips(const std::vector<std::string>& tips) {
    // Tips are trimmed and blank ones skipped; a single Recount follows the whole batch.
    for (const std::string& t : tips)
        if (!TrimView(t).empty()) lstChip_->addItem(Q(Trim(t)));
    Recount();
}

void TfrmMTTZ::SetThreshold(int percent) {
    tkbPL_->setValue(percent);
}

std::string TfrmMTTZ::Result() const {
    return S(edtResult_->text());
}

void TfrmMTTZ::Recount() {
    // The list is read afresh on each call, so additions and deletions need no other bookkeeping.
    std::vector<std::string> tips;
    for (int i = 0; i < lstChip_->count(); ++i)
        tips.push_back(S(lstChip_->item(i)->text()));
    std::array<std::array<int, 4>, 8> shares{};
    // BackFill builds the bet from the tips at the slider's threshold and fills in each code's
    // share per position, in percent.
    const std::string bet = TMediaFunc::BackFill(tips, tkbPL_->value(), &shares);
    for (std::size_t p = 0; p < 8; ++p)
        for (std::size_t c = 0; c < 4; ++c) {
            // Width is share × 235 / 100, rounded to nearest: 40 % gives 94 units, and 100 % gives
            // the full 235.
            bars_[p][c]->setFixedWidth(static_cast<int>(std::nearbyint(shares[p][c] * 235.0 / 100)));
            bars_[p][c]->setToolTip(QStringLiteral("%1 %").arg(shares[p][c]));
        }
    lblSelectPL_->setText(QStringLiteral("%1 %").arg(tkbPL_->value()));
    edtResult_->setText(Q(bet));
    lblChipCount_->setText(QStringLiteral("%1 注").arg(TAChipFunc::TextChipCount(bet)));
}

std::string TfrmMTTZ::MediaBackFill(QWidget* parent) {
    TfrmMTTZ dialog(parent);
    // The result is read while the dialog still exists; any exit other than OK returns empty.
    return dialog.exec() == QDialog::Accepted ? dialog.Result() : std::string();
}

} // namespace qdg::ui
