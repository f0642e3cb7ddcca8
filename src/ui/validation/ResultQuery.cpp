/*
 * Holds two result windows built on TfrmBaseFltCallback, which keeps the shared results stream and
 * a TfraCompound bet panel. TfrmFltCallback lists the bets the last filter run removed. The user
 * ticks them by hand or by the panel's pattern and can recall ticked bets into the results;
 * ResultsChanged then lets the owner reload. TfrmShotQuery checks the results against one draw.
 * Choosing an issue loads its prize amounts into levels_ and, once the issue is drawn, its result
 * into the bet field, which the panel mirrors; Query then fills hits_ and the tree. Both windows
 * block list signals during bulk changes and update their count or status once afterwards.
 */
#include "ui/validation/ResultQuery.h"

#include "core/TextFiles.h"
#include "filters/FilterDialogModel.h"

#include "bets/ChipStream.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/LotFunc.h"
#include "core/ProgramContext.h"
#include "core/SettingsBase.h"
#include "data/LotIssue.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/core/WindowGeometry.h"
#include "ui/filters/FilterFrames.h"
#include "workbench/Workbench.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace qdg::ui {

TfrmBaseFltCallback::TfrmBaseFltCallback(QWidget* parent, const QString& name, const QString& caption,
                                         TChipStream& results)
    : TfrmDialogShell(parent, name, caption, kHelpResultQuery), results_(results) {
    // The panel is created here without a layout; each window places it in its own rows.
    panel_ = new TfraCompound(this);
    panel_->setObjectName(QStringLiteral("fraChip"));
}

TfrmFltCallback::TfrmFltCallback(QWidget* parent, TChipStream& results, const std::string& removedFile)
    : TfrmBaseFltCallback(parent, QStringLiteral("frmFltCallback"), QStringLiteral("过滤回溯"), results) {
    lblCount_ = new QLabel(this);
    lblCount_->setObjectName(QStringLiteral("lblCount"));
    Body()->addWidget(lblCount_);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstFilterTZ"));
    // Left-to-right flow with wrapping shows the bets as a grid rather than one per line.
    list_->setFlow(QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setUniformItemSizes(true);
    list_->setMinimumHeight(list_->fontMetrics().height() * 12); // a dozen rows of bets, not six
    Body()->addWidget(list_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("号码选择："), this));
    row->addWidget(panel_, 1);
    Body()->addLayout(row);
    QPushButton* pick = AddButton(QStringLiteral("查询选择"), QStringLiteral("btnQuery"), true);
    QPushButton* clear = AddButton(QStringLiteral("清除选择"), QStringLiteral("btnClear"), true);
    QPushButton* recall = AddButton(QStringLiteral("回 收"), QStringLiteral("btnRecall"));
    QPushButton* sort = AddButton(QStringLiteral("排 序"), QStringLiteral("btnSort"));
    QPushButton* remove = AddButton(QStringLiteral("删 除"), QStringLiteral("btnDelete"));
    QPushButton* save = AddButton(QStringLiteral("保 存"), QStringLiteral("btnSave"));
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    connect(pick, &QPushButton::clicked, this, &TfrmFltCallback::TickCovered);
    // Each unticked entry fires itemChanged and recounts. The final Count also covers an empty
    // list, where no signal fires.
    connect(clear, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < list_->count(); ++i)
            list_->item(i)->setCheckState(Qt::Unchecked);
        Count();
    });
    connect(recall, &QPushButton::clicked, this, [this] {
        // Recall sets lastMessage_ on every path, so the box always has text to show.
        Recall();
        InfoBox(lastMessage_, this);
    });
    connect(sort, &QPushButton::clicked, this, &TfrmFltCallback::Sort);
    connect(remove, &QPushButton::clicked, this, &TfrmFltCallback::DeleteTicked);
    connect(save, &QPushButton::clicked, this, [this] {
        // Every entry still in the list is written, ticked or not, one bet per line; deleted
        // entries are gone.
        const std::string file = AskSaveFile("过滤结果", DefaultChipDir(), "txt", "文本文件(*.txt)|*.txt");
        if (file.empty()) return;
        std::string text;
        for (int i = 0; i < list_->count(); ++i)
            text += S(list_->item(i)->text()) + "\r\n";
        if (TStatus st = SaveTextFile(file, text); !st) WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Ticking one entry by hand updates the count through this signal. The bulk changes block it
    // and call Count once.
    connect(list_, &QListWidget::itemChanged, this, &TfrmFltCallback::Count);
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // Selecting a bet copies it into the panel, where "查询选择" can then use it as the pattern.
        if (item) panel_->SetText(S(item->text()));
    });

    // A missing file leaves the list empty without a message. An open or read failure is reported
    // by SucceededOrWarn, and the list is filled from whatever texts holds.
    if (TFileSystem::Real().Exists(removedFile)) {
        TBusyCursor busy;
        TChipStream removed(removedFile);
        std::vector<std::string> texts;
        TStatus st = removed.OpenStatus();
        // GetTexts runs only when the stream opened.
        if (st) st = removed.GetTexts(texts, false);
        SucceededOrWarn(st, kOpenFailed, this);
        // Without the blocker, setting each new item's check state would fire itemChanged and
        // recount once per bet.
        const QSignalBlocker block(list_);
        for (const std::string& t : texts) {
            auto* item = new QListWidgetItem(Q(t), list_);
            item->setCheckState(Qt::Unchecked);
        }
    }
    Count();
    FitFirstSize(this, 760, 600);
}

void TfrmFltCallback::Count() {
    int ticked = 0;
    for (int i = 0; i < list_->count(); ++i)
        ticked += list_->item(i)->checkState() == Qt::Checked;
    lblCount_->setText(
        QStringLiteral("下面的注在本次过滤中被滤除（总计 %1 注， 你选择了 %2 注）").arg(list_->count()).arg(ticked));
}

void TfrmFltCallback::TickCovered() {
    // The panel's text is converted to a chip once, and each entry is tested against it. Covered
    // entries are ticked; entries already ticked stay ticked, and none are unticked.
    const TBinChip panel = TAChipFunc::TextToChip(panel_->Text());
    const QSignalBlocker block(list_);
    for (int i = 0; i < list_->count(); ++i)
        if (TLotFunc::ChipCovered(TAChipFunc::TextToChip(S(list_->item(i)->text())), panel))
            list_->item(i)->setCheckState(Qt::Checked);
    Count();
}

int TfrmFltCallback::Recall() {
    int recalled = 0;
    TStatus failed;
    const QSignalBlocker block(list_);
    // From the last entry up, so that removing entries keeps the rest in place.
    for (int i = list_->count() - 1; i >= 0; --i) {
        if (list_->item(i)->checkState() != Qt::Checked) continue;
        // Bets go back into results_ one at a time. An entry leaves the list only after its
        // AddChip succeeded.
        if (TStatus st = results_.AddChip(TAChipFunc::TextToChip(S(list_->item(i)->text()))); !st) {
            // What is back stays back; the rest stays in the list to try again.
            failed = st;
            break;
        }
        delete list_->takeItem(i);
        ++recalled;
    }
    // This branch runs when a failure was recorded. The message carries its text, and the owner
    // still reloads if some bets went back before the failure.
    if (!failed) {
        Count();
        lastMessage_ = "对不起，投注结果保存失败！\r\n" + failed.Message();
        if (recalled > 0 && ResultsChanged) ResultsChanged();
        return recalled;
    }
    Count();
    // Nothing was ticked, so nothing was recalled.
    if (recalled == 0) {
        lastMessage_ = "对不起，请先选择您要回收的投注！";
        return 0;
    }
    // With three ticked bets all added, this reads "本次总计回收投注数：3注".
    lastMessage_ = "本次总计回收投注数：" + std::to_string(recalled) + "注";
    if (ResultsChanged) ResultsChanged();
    return recalled;
}

// Ticked entries leave only this list; results_ and the removed-bet file are not touched here.
void TfrmFltCallback::DeleteTicked() {
    const QSignalBlocker block(list_);
    for (int i = list_->count() - 1; i >= 0; --i)
        if (list_->item(i)->checkState() == Qt::Checked) delete list_->takeItem(i);
    Count();
}

void TfrmFltCallback::Sort() {
    // Sorts ascending by item text; the tick states move with their items.
    list_->sortItems();
}

TfrmShotQuery::TfrmShotQuery(QWidget* parent, TChipStream& results)
    : TfrmBaseShotQuery(parent, QStringLiteral("frmShotQuery"), QStringLiteral("中奖查询"), results),
      levels_(THitQuery::Levels(0, 0, 0)) {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("历史开奖结果："), this));
    cbxIssue_ = new QComboBox(this);
    cbxIssue_->setObjectName(QStringLiteral("cbxIssue"));
    top->addWidget(cbxIssue_);
    edtAChip_ = new QLineEdit(QStringLiteral("33333333"), this);
    edtAChip_->setObjectName(QStringLiteral("edtAChip"));
    edtAChip_->setMaxLength(8);
    edtAChip_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-3*#]{0,8}")), this));
    top->addWidget(edtAChip_);
    lblHisBonus_ = new QLabel(QStringLiteral("一等奖："), this);
    lblHisBonus_->setObjectName(QStringLiteral("lblHisBonus"));
    top->addWidget(lblHisBonus_);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("查询范围："), this));
    cbxFW1_ = new QComboBox(this);
    cbxFW1_->setObjectName(QStringLiteral("cbxFW1"));
    cbxFW2_ = new QComboBox(this);
    cbxFW2_->setObjectName(QStringLiteral("cbxFW2"));
    for (const TWinMod& m : levels_) {
        cbxFW1_->addItem(Q(m.HitsText));
        cbxFW2_->addItem(Q(m.HitsText));
    }
    // These texts select an item only if they match one of the HitsText entries; otherwise the box
    // keeps its first item.
    cbxFW1_->setCurrentText(QStringLiteral("6"));
    cbxFW2_->setCurrentText(QStringLiteral("8"));
    top->addWidget(cbxFW1_);
    top->addWidget(new QLabel(QStringLiteral("≤命中≤"), this));
    top->addWidget(cbxFW2_);
    Body()->addLayout(top);
    Body()->addWidget(panel_);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lvwQuery"));
    list_->setHeaderLabels({QStringLiteral("注号"), QStringLiteral("查奖投注"), QStringLiteral("投注结果"),
                            QStringLiteral("中奖等级"), QStringLiteral("奖金")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    Body()->addWidget(list_, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setWordWrap(true);
    Body()->addWidget(status_);

    QPushButton* query = AddButton(QStringLiteral("中奖查询"), QStringLiteral("btnQuery"), true);
    QPushButton* save = AddButton(QStringLiteral("保存"), QStringLiteral("btnSave"), true);
    auto* menu = new QMenu(save);
    QAction* exportHits = menu->addAction(QStringLiteral("导出查询结果"));
    QAction* exportBets = menu->addAction(QStringLiteral("导出投注结果"));
    save->setMenu(menu);
    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    connect(query, &QPushButton::clicked, this, &TfrmShotQuery::Query);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    const std::string issue = Bench().Context() ? Bench().Context()->CurIssue : std::string();
    // The issue is captured once here, so the suggested file names use the context's issue even
    // after another issue is chosen in the box.
    const auto exportTo = [this, issue](bool asBets) {
        if (hits_.empty()) {
            WarnBox("对不起，查询结果集为空，无法保存！", this);
            return;
        }
        const std::string file =
            asBets ? AskSaveFile(issue + "中奖查询投注结果.txt", DefaultChipDir(), "txt", "投注结果文件(*.txt)|*.txt")
                   : AskSaveFile(issue + "中奖查询结果", DefaultChipDir(), "txt",
                                 "文本文件(*.txt)|*.txt|逗号分隔值文件(*.csv)|*.csv");
        if (file.empty()) return;
        std::string text;
        if (asBets) {
            for (const TBonus& h : hits_)
                text += TAChipFunc::ChipToText(h.Bet) + "\r\n";
        } else {
            // The hit list is written by THitQuery::Csv whichever of the .txt or .csv filters is
            // chosen.
            text = THitQuery::Csv(hits_, levels_);
        }
        if (TStatus st = SaveTextFile(file, text); !st) {
            WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
            return;
        }
        InfoBox("恭喜，中奖查询结果文件保存成功！\r\n" + file, this);
    };
    connect(exportHits, &QAction::triggered, this, [exportTo] { exportTo(false); });
    connect(exportBets, &QAction::triggered, this, [exportTo] { exportTo(true); });
    connect(edtAChip_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The comparison avoids setting the panel to the text it already shows.
        if (S(text) != panel_->Text()) panel_->SetText(S(text));
    });
    connect(cbxIssue_, &QComboBox::currentTextChanged, this, [this](const QString& text) { LoadIssue(S(text)); });

    if (Bench().Db()) {
        // Signals are blocked while filling, so LoadIssue runs just once, below, for the issue
        // finally selected.
        const QSignalBlocker block(cbxIssue_);
        for (const std::string& i : SplitLines(TLotIssue(*Bench().Db()).GetIssueList(true)))
            cbxIssue_->addItem(Q(i));
        // If the context's issue is not in the list, the first added issue stays selected.
        cbxIssue_->setCurrentText(Q(issue));
    }
    LoadIssue(S(cbxIssue_->currentText()));
    if (TSettingsBase* ini = Bench().Context() ? Bench().Context()->IniFile.get() : nullptr) {
        const std::string last = ini->ReadString("frmShotQuery", "LastChip", "");
        if (!last.empty() && last != S(edtAChip_->text())) {
            TLotIssueInfo info;
            if (Bench().Db()) TLotIssue(*Bench().Db()).GetIssueInfo(S(cbxIssue_->currentText()), info);
            // A result of 7 characters or fewer counts as not yet drawn, and the last bet is
            // restored without asking. Otherwise the user is asked, and the default answer No
            // keeps the drawn result.
            if (info.Result.size() <= 7 ||
                AskBox("您上次录入的查询号码跟当前期开奖号码不相同，要继续导入吗？\r\n\r\n[是] "
                       "继续导入您上次录入的查询号码\r\n"
                       "[否] 导入当前期开奖号码（第" +
                           issue + "期）",
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) == QMessageBox::Yes)
                edtAChip_->setText(Q(last));
        }
    }
    list_->setMinimumHeight(list_->fontMetrics().height() * 12); // not three rows
    FitFirstSize(this, 820, 680);
}

TfrmShotQuery::~TfrmShotQuery() {
    // The bet field is saved when the window is destroyed, so the next window can offer it back.
    TSettingsWriter(this).Text("frmShotQuery", "LastChip", S(edtAChip_->text()));
}

void TfrmShotQuery::LoadIssue(const std::string& issue) {
    TLotIssueInfo info;
    if (Bench().Db() && !issue.empty()) TLotIssue(*Bench().Db()).GetIssueInfo(issue, info);
    // An issue without info yields zero prizes, as at construction.
    levels_ = THitQuery::Levels(info.Bonus1, info.Bonus2, info.Bonus3);
    lblHisBonus_->setText(QStringLiteral("一等奖：%1 元").arg(info.Bonus1));
    // A drawn result replaces the bet field, whose textChanged handler then updates the panel. An
    // undrawn issue leaves the field as typed and asks for a number in the status line.
    if (info.Result.size() > 7)
        edtAChip_->setText(Q(Trim(info.Result)));
    else if (!issue.empty())
        status_->setText(Q("第" + issue + "期尚未开奖，请输入要查询的号码。"));
}

QString TfrmShotQuery::StatusText() const {
    return status_->text();
}

bool TfrmShotQuery::Query() {
    if (results_.ChipTotal() <= 0) {
        InfoBox("对不起，请先进行投注操作！", this);
        return false;
    }
    // A range such as 8 to 6 is refused, not swapped.
    if (cbxFW1_->currentText().toInt() > cbxFW2_->currentText().toInt()) {
        WarnBox(kRangeInverted, this);
        return false;
    }
    const std::string bet = S(edtAChip_->text());
    // ValidQuery checks the raw field text, so a short entry is refused rather than padded as in
    // the validation window.
    if (!THitQuery::ValidQuery(bet)) {
        WarnBox("对不起，查询号码必须是 8 场的号码（每场 0～3 或 *），请重新输入！", this);
        return false;
    }
    {
        TBusyCursor busy;
        // The old rows go before the query, so a failed query leaves the tree empty and hits_
        // cleared.
        list_->clear();
        if (TStatus st = THitQuery::Query(results_, TAChipFunc::TextToChip(bet), cbxFW1_->currentText().toInt(),
                                          cbxFW2_->currentText().toInt(), levels_, hits_);
            !st) {
            hits_.clear();
            WarnBox(OpenFailedText(st.Message()), this);
            return false;
        }
        // A few thousand rows at most in practice; each is one line of the view.
        QList<QTreeWidgetItem*> rows;
        for (const TBonus& h : hits_) {
            // Each hit's Level indexes levels_, the same vector that gives the prize name and
            // amount.
            const TWinMod& m = levels_[static_cast<std::size_t>(h.Level)];
            auto* row =
                new QTreeWidgetItem({QString::number(h.Record), Q(TAChipFunc::ChipToText(h.Bet)),
                                     Q(TAChipFunc::ChipToText(h.Source)), Q(m.Name), QString::number(m.Amount)});
            if (m.Amount == 0) row->setForeground(4, Qt::gray);
            rows.append(row);
        }
        // Adding all rows in one call avoids one view update per hit.
        list_->addTopLevelItems(rows);
    }
    // The summary is built from levels_ after the query and shown both in the status line and in a
    // box.
    summary_ = THitQuery::Summary(levels_);
    status_->setText(Q(summary_));
    InfoBox(summary_, this);
    return true;
}

} // namespace qdg::ui
