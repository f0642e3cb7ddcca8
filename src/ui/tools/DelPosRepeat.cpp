/*
 * Implements the positional de-duplication dialog over the current results. Generate checks that 2
 * to 7 positions are marked, then reads every result text and lists the combinations found at
 * those positions, or all combinations in the other mode. The user can reorder that list by hand,
 * by number or by odds. Execute passes the listed combinations, the positions and the keep count
 * to TResultTools::DelPosRepeat, writes the kept results back and enables Restore. The list widget
 * is the only store of the combinations: every reorder reads it through Combos and rebuilds it
 * through Fill. The chosen positions and mode are saved on Generate and reloaded when the dialog
 * opens.
 */
#include "ui/tools/DelPosRepeat.h"

#include "bets/ChipStream.h"
#include "bets/ResultTools.h"
#include "core/AChipFunc.h"
#include "core/ProgramContext.h"
#include "core/SettingsBase.h"
#include "core/TextUtil.h"
#include "data/Fixtures.h"
#include "data/Odds.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/CodeBarChart.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/entry/CheckFrames.h"
#include "workbench/Workbench.h"

#include "ui/tools/ToolWidgets.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <random>

namespace qdg::ui {

using namespace tools;

// ---- 定位去重复结果 ----

TfrmDelPosRepeatBase::TfrmDelPosRepeatBase(QWidget* parent, TChipStream& results)
    : TfrmDialogShell(parent, QStringLiteral("frmDelPosRepeat"), QStringLiteral("定位去重复结果"), kHelpResultTools),
      results_(results) {
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    fraCheck_ = new TfraLotCodeCheck(this);
    fraCheck_->setObjectName(QStringLiteral("fraCheck"));
    fraCheck_->SetHead(QStringLiteral("[定位场次]"));
    fraCheck_->InitFrame(CurrentIssue());
    left->addWidget(fraCheck_);
    auto* kind = new QHBoxLayout;
    rdbAll_ = Radio(this, "全部组合", "rdbAll", kind);
    rdbPresent_ = Radio(this, "仅当前结果已有组合", "rdbPresent", kind);
    // The default mode uses only combinations already present in the results. A saved setting read
    // at the end of the constructor may switch it to all combinations.
    rdbPresent_->setChecked(true);
    left->addLayout(kind);
    auto* keep = new QHBoxLayout;
    keep->addWidget(new QLabel(QStringLiteral("每种定位组合保留注数："), this));
    edtReCount_ = new QLineEdit(QStringLiteral("3"), this);
    edtReCount_->setObjectName(QStringLiteral("edtReCount"));
    edtReCount_->setMaxLength(4);
    // The validator allows up to four digits and also allows empty text; Execute refuses empty or
    // zero text.
    edtReCount_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    keep->addWidget(edtReCount_);
    keep->addStretch(1);
    left->addLayout(keep);
    left->addStretch(1);
    row->addLayout(left);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lvwNoSel"));
    list_->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("组合号码")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    row->addWidget(list_, 1);
    auto* order = new QVBoxLayout;
    // The move tags are 0 top, 1 up, 2 down, 3 bottom and 4 reverse, and MoveSelected reads the
    // same numbers.
    const std::pair<const char*, int> moves[] = {{"置顶", 0}, {"上移", 1}, {"下移", 2}, {"置底", 3}, {"反序", 4}};
    for (const auto& [caption, how] : moves) {
        QPushButton* b = NamedButton(this, Q(caption), QStringLiteral("btnMove%1").arg(how));
        order->addWidget(b);
        // The tag is copied into h so that each button's handler keeps its own value.
        connect(b, &QPushButton::clicked, this, [this, h = how] { MoveSelected(h); });
    }
    auto* sortButton = NamedButton(this, QStringLiteral("排序"), QStringLiteral("btnSort"));
    auto* sortMenu = new QMenu(sortButton);
    QAction* up = sortMenu->addAction(QStringLiteral("按号码由小到大"));
    QAction* down = sortMenu->addAction(QStringLiteral("按号码由大到小"));
    // Tags 3..10: win/draw/loss odds (3-6) or goal-count odds (7-10), sum or
    // product, ascending for odd tags.
    const std::pair<const char*, int> oddsSorts[] = {{"按胜负赔率和(由小到大)", 3},   {"按胜负赔率和(由大到小)", 4},
                                                     {"按胜负赔率积(由小到大)", 5},   {"按胜负赔率积(由大到小)", 6},
                                                     {"按进球数赔率和(由小到大)", 7}, {"按进球数赔率和(由大到小)", 8},
                                                     {"按进球数赔率积(由小到大)", 9}, {"按进球数赔率积(由大到小)", 10}};
    for (const auto& [caption, tag] : oddsSorts)
        connect(sortMenu->addAction(Q(caption)), &QAction::triggered, this, [this, t = tag] { SortByOdds(t); });
    sortMenu->setToolTipsVisible(true);
    sortButton->setMenu(sortMenu);
    order->addWidget(sortButton);
    order->addStretch(1);
    row->addLayout(order);
    Body()->addLayout(row, 1);
    connect(up, &QAction::triggered, this, [this] {
        // Sorting on column 1 orders the combinations as text. Fill then renumbers column 0 from
        // 1, so the serial numbers follow the new order.
        list_->sortItems(1, Qt::AscendingOrder);
        Fill(Combos());
    });
    connect(down, &QAction::triggered, this, [this] {
        list_->sortItems(1, Qt::DescendingOrder);
        Fill(Combos());
    });

    QPushButton* generate = AddButton(QStringLiteral("生成"), QStringLiteral("btnGenerate"), true);
    QPushButton* execute = AddButton(QStringLiteral("执行(&O)"), QStringLiteral("btnExecute"), true);
    btnRestore_ = AddButton(QStringLiteral("恢复结果"), QStringLiteral("btnRestore"), true);
    btnRestore_->setEnabled(false);
    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    connect(generate, &QPushButton::clicked, this, &TfrmDelPosRepeatBase::Generate);
    connect(execute, &QPushButton::clicked, this, &TfrmDelPosRepeatBase::Execute);
    connect(btnRestore_, &QPushButton::clicked, this, [this] {
        // Restore is a callback set from outside, and an unset or failing callback gives the same
        // warning. Either way the button is disabled again, so it can be used only once after each
        // Execute.
        if (!Restore || !Restore()) WarnBox("备份文件错误，投注结果恢复失败！", this);
        btnRestore_->setEnabled(false);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Ini may return null, and then the frame and mode keep their defaults. The default pattern
    // has four 'Y' marks, which Generate accepts.
    if (TSettingsBase* ini = Ini()) {
        fraCheck_->SetChecks(ini->ReadString("SYSTEM", "PosReCheck", "YYYYnnnn"));
        if (ini->ReadBool("SYSTEM", "PosReAll", false)) rdbAll_->setChecked(true);
    }
    resize(720, 460);
}

bool TfrmDelPosRepeatBase::SortByOdds(int tag) {
    std::vector<std::string> combos = Combos();
    if (combos.empty()) {
        InfoBox("未选场次组合结果为空，请先生成！", this);
        return false;
    }
    // Tags 3 to 6 use the win/draw/loss odds, and tags 7 to 10 use the goal-count odds.
    const bool euro = tag <= 6;
    const TOddsKind kind = euro ? TOddsKind::European : TOddsKind::GoalCount;
    const std::string issue = CurrentIssue();
    std::string text = Bench().Db() ? TLotFixtures(*Bench().Db()).GetOdds(issue, kind) : std::string();
    if (text.empty()) {
        // With empty odds the user is offered the editor. Declining, having no database, a failed
        // edit, or odds that are still empty after editing all end the sort with false and leave
        // the list untouched.
        if (AskBox(euro ? "本期胜负赔率数据为空，要立即进行赔率数据编辑吗？"
                        : "本期进球数赔率数据为空，要立即进行赔率数据编辑吗？",
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes ||
            !Bench().Db() || !EditIssueOdds(this, issue, kind))
            return false;
        text = TLotFixtures(*Bench().Db()).GetOdds(issue, kind);
        if (text.empty()) return false;
    }
    // Tags 3, 4, 7 and 8 add the odds, and tags 5, 6, 9 and 10 multiply them.
    const bool sum = tag == 3 || tag == 4 || tag == 7 || tag == 8;
    std::function<TOdds(const std::string&)> key;
    if (euro) {
        const TBet310Odds odds = TEuroBet::ParseBet310(text);
        // Only the matches whose two places the combination fixes take part.
        key = [odds, sum](const std::string& combo) {
            // A sum starts from 0 and a product starts from 10000, with MulFixed combining the
            // values. Each match m reads characters 2m and 2m+1, so a combination must have at
            // least 8 characters.
            TOdds value = sum ? 0 : 10000;
            for (std::size_t m = 0; m < 4; ++m) {
                const char h = combo[2 * m], a = combo[2 * m + 1];
                if (h < '0' || h > '3' || a < '0' || a > '3') continue;
                const char outcome =
                    TEuroBet::Outcome(static_cast<std::uint8_t>(h - '0'), static_cast<std::uint8_t>(a - '0'));
                // Outcome '3' takes column 0 of that match's odds, '1' takes column 1, and any
                // other outcome takes column 2.
                const TOdds o = odds[m][outcome == '3' ? 0 : outcome == '1' ? 1 : 2];
                value = sum ? value + o : TEuroBet::MulFixed(value, o);
            }
            return value;
        };
    } else {
        TGoalOdds odds{};
        // Goal odds that fail to parse end the sort with false and leave the list as it was.
        if (!TEuroBet::ParseBetJqs(text, odds)) return false;
        key = [odds, sum](const std::string& combo) {
            return sum ? TEuroBet::GoalOddsSum(odds, combo) : TEuroBet::GoalOddsProduct(odds, combo);
        };
    }
    TBusyCursor busy;
    // Each combination is paired with its key divided by 10000 with rounding; for example, 24999
    // gives 2 and 25000 gives 3. Keys closer together than that scale therefore tie.
    std::vector<std::pair<TOdds, std::string>> keyed;
    keyed.reserve(combos.size());
    for (const std::string& c : combos)
        keyed.emplace_back((key(c) + 5000) / 10000, c); // rounded to a whole number
    const bool ascending = tag % 2 == 1;
    // stable_sort keeps the current list order among tied keys, so an earlier ordering acts as the
    // tie-breaker. Odd tags sort ascending and even tags descending.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& x, const auto& y) {
        return ascending ? x.first < y.first : x.first > y.first;
    });
    for (std::size_t i = 0; i < combos.size(); ++i)
        combos[i] = keyed[i].second;
    Fill(combos);
    return true;
}

void TfrmDelPosRepeatBase::Fill(const std::vector<std::string>& combos) {
    // Clears every row and rebuilds the list, numbering from 1. The selection is lost here, which
    // is why MoveSelected sets it again afterwards.
    list_->clear();
    QList<QTreeWidgetItem*> rows;
    for (std::size_t i = 0; i < combos.size(); ++i)
        rows.append(new QTreeWidgetItem({QString::number(i + 1), Q(combos[i])}));
    list_->addTopLevelItems(rows);
}

// Reads column 1 of every row in display order, which is the order Execute and the sorts work on.
std::vector<std::string> TfrmDelPosRepeatBase::Combos() const {
    std::vector<std::string> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        out.push_back(S(list_->topLevelItem(i)->text(1)));
    return out;
}

void TfrmDelPosRepeatBase::MoveSelected(int how) {
    std::vector<std::string> combos = Combos();
    if (combos.empty()) {
        InfoBox("未选场次组合结果为空，请先生成！", this);
        return;
    }
    // Reverse ignores the selection, so it works even with no row selected.
    if (how == 4) {
        std::reverse(combos.begin(), combos.end());
        Fill(combos);
        return;
    }
    std::vector<char> selected(combos.size());
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        selected[static_cast<std::size_t>(i)] = list_->topLevelItem(i)->isSelected();
    std::vector<std::string> picked, rest;
    for (std::size_t i = 0; i < combos.size(); ++i)
        (selected[i] ? picked : rest).push_back(combos[i]);
    // With no row selected, every move other than reverse does nothing.
    if (picked.empty()) return;
    // Top puts the selected rows first and Bottom puts them last, and each group keeps its order;
    // for example, A B C D with B and D selected becomes B D A C on Top.
    if (how == 0 || how == 3) {
        std::vector<std::string> out = how == 0 ? picked : rest;
        out.insert(out.end(), (how == 0 ? rest : picked).begin(), (how == 0 ? rest : picked).end());
        Fill(out);
        return;
    }
    // One step up or down, each selected row past its unselected neighbour.
    if (how == 1) {
        // The selection mark moves with each swap, so a selected block travels as one unit. For
        // example, A B C with B and C selected becomes B C A, and a selected row already at the
        // top stays there.
        for (std::size_t i = 1; i < combos.size(); ++i)
            if (selected[i] && !selected[i - 1]) {
                std::swap(combos[i], combos[i - 1]);
                std::swap(selected[i], selected[i - 1]);
            }
    } else {
        // The scan starts at size-2 so that i+1 stays in range, and with a single row the loop
        // does not run.
        for (std::size_t i = combos.size() - 1; i-- > 0;)
            if (selected[i] && !selected[i + 1]) {
                std::swap(combos[i], combos[i + 1]);
                std::swap(selected[i], selected[i + 1]);
            }
    }
    Fill(combos);
    // The moved rows are selected again, so repeated clicks keep moving the same block.
    for (std::size_t i = 0; i < selected.size(); ++i)
        list_->topLevelItem(static_cast<int>(i))->setSelected(selected[i]);
}

bool TfrmDelPosRepeatBase::Generate() {
    const std::string pattern = fraCheck_->GetChecks();
    // Counts the 'Y' marks, and only 2 to 7 fixed positions are accepted.
    const int fixed = static_cast<int>(std::count(pattern.begin(), pattern.end(), 'Y'));
    if (fixed < 2 || fixed > 7) {
        WarnBox("对不起，定位场次数必须为 2～7 场！", this);
        return false;
    }
    {
        // The choices are saved only after the count check has passed.
        TSettingsWriter ini(this);
        ini.Text("SYSTEM", "PosReCheck", pattern);
        ini.Bool("SYSTEM", "PosReAll", rdbAll_->isChecked());
    }
    TBusyCursor busy;
    std::vector<std::string> texts;
    // A failed read warns and leaves the earlier list in place.
    if (!SucceededOrWarn(results_.GetTexts(texts, false), kOpenFailed, this)) return false;
    Fill(TResultTools::Combinations(pattern, rdbAll_->isChecked(), texts));
    return true;
}

bool TfrmDelPosRepeatBase::Execute() {
    std::int32_t keep = 0;
    // Empty text, non-numeric text, or a value below 1 is refused with the warning; for example,
    // both "0" and "" are refused.
    if (!TryParseInt(Trim(S(edtReCount_->text())), keep) || keep < 1) {
        WarnBox("对不起，定位重复结果保留注数不能小于1注！", this);
        return false;
    }
    const std::vector<std::string> combos = Combos();
    if (combos.empty()) {
        InfoBox("未选场次组合结果为空，请先生成！", this);
        return false;
    }
    std::vector<std::string> texts;
    std::vector<std::string> kept;
    TStatus written;
    // The total is taken before the rewrite so the final message can show the old and new counts.
    const std::int64_t before = results_.ChipTotal();
    {
        TBusyCursor busy;
        if (!SucceededOrWarn(results_.GetTexts(texts, false), kOpenFailed, this)) return false;
        kept = TResultTools::DelPosRepeat(texts, combos, fraCheck_->GetChecks(), keep, rdbAll_->isChecked());
        TArrBinChipF chips;
        for (const std::string& t : kept)
            chips.push_back(TAChipFunc::TextToChip(t));
        // The kept texts are converted to chips and written back with their count. The status is
        // checked only after the busy cursor has ended.
        written = results_.WriteAll(chips, static_cast<std::int64_t>(chips.size()));
    }
    // ResultsChanged is optional and runs whether or not the write succeeded, so anything
    // listening refreshes in both cases.
    if (ResultsChanged) ResultsChanged();
    if (!SucceededOrWarn(written, "对不起，投注结果保存失败！", this)) return false;
    // Restore is enabled only after a successful write.
    btnRestore_->setEnabled(true);
    InfoBox("执行完毕，原注数为：" + std::to_string(before) + " 注，处理后为：" + std::to_string(kept.size()) + " 注。",
            this);
    return true;
}

} // namespace qdg::ui
