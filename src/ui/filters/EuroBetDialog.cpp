/*
 * Builds the European-odds filter dialog and maps its controls to and from the filter's settings
 * line. The odds grid is filled from the database for the current issue, from the odds picker or
 * from a ".pl" file, and every change to it refreshes the three read-only ranked-outcome boxes
 * through ShowRanks. ComposeOwn hands the grid text, the odds-sum range and three rows of
 * hit-count ticks to TEuroBetGrammar::Format, LoadOwn parses them back, and CanAccept refuses
 * incomplete settings before checking that the composed line parses.
 */
#include "ui/filters/EuroBetDialog.h"

#include "core/ProgramContext.h"
#include "core/TextUtil.h"
#include "data/Fixtures.h"
#include "filters/Filter.h"
#include "filters/FilterKinds.h"
#include "filters/OddsGrammar.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/data/OddsEditors.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdg::ui {

TfrmFltEuroBet::TfrmFltEuroBet(QWidget* parent, const std::string& kind)
    : TfrmFltBase(parent, kind, HelpTopicOf(kind)) {
    setObjectName(QStringLiteral("frmFltEuroBet"));
    fraBet_ = new TfraBetEdit(this);
    fraBet_->setObjectName(QStringLiteral("fraBet"));
    // At least five of the grid's default row heights, plus 8, so several fixtures stay visible.
    fraBet_->setMinimumHeight(fraBet_->verticalHeader()->defaultSectionSize() * 5 + 8);
    FilterPage()->addWidget(fraBet_, 1);
    auto* ranks = new QGridLayout;
    const char* captions[3] = {"第一赔率注：", "第二赔率注：", "第三赔率注："};
    const char* names[3] = {"edtChip1st", "edtChip2nd", "edtChip3rd"};
    // The rank edits are read-only: only ShowRanks fills them, from the grid.
    for (int k = 0; k < 3; ++k) {
        edtChip_[static_cast<std::size_t>(k)] = new QLineEdit(this);
        edtChip_[static_cast<std::size_t>(k)]->setObjectName(Q(names[k]));
        edtChip_[static_cast<std::size_t>(k)]->setReadOnly(true);
        ranks->addWidget(new QLabel(Q(captions[k]), this), 0, 2 * k);
        ranks->addWidget(edtChip_[static_cast<std::size_t>(k)], 0, 2 * k + 1);
    }
    FilterPage()->addLayout(ranks);

    auto* box = new QGroupBox(QStringLiteral("过滤设置(&F)"), this);
    auto* grid = new QGridLayout(box);
    chkBetSum_ = new QCheckBox(QStringLiteral("赔率和："), box);
    chkBetSum_->setObjectName(QStringLiteral("chkBetSum"));
    edtMinVal_ = new QLineEdit(QStringLiteral("8.0"), box);
    edtMinVal_->setObjectName(QStringLiteral("edtMinVal"));
    edtMaxVal_ = new QLineEdit(QStringLiteral("18.0"), box);
    edtMaxVal_->setObjectName(QStringLiteral("edtMaxVal"));
    grid->addWidget(chkBetSum_, 0, 0);
    grid->addWidget(edtMinVal_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("~"), box), 0, 2);
    grid->addWidget(edtMaxVal_, 0, 3);
    const char* betCaptions[3] = {"第一赔率注命中场数：", "第二赔率注命中场数：", "第三赔率注命中场数："};
    for (int k = 0; k < 3; ++k) {
        auto& bet = chkBet_[static_cast<std::size_t>(k)];
        bet = new QCheckBox(Q(betCaptions[k]), box);
        bet->setObjectName(QStringLiteral("chkBet%1").arg(k + 1));
        grid->addWidget(bet, k + 1, 0);
        auto* counts = new QHBoxLayout;
        // Five boxes per rank row, for 0 to 4 hits; their order is the order of the Y/n characters
        // that ComposeOwn writes and LoadOwn reads.
        for (int h = 0; h <= 4; ++h) {
            auto* c = new QCheckBox(QString::number(h), box);
            c->setObjectName(QStringLiteral("chkHit%1_%2").arg(k + 1).arg(h));
            hits_[static_cast<std::size_t>(k)][static_cast<std::size_t>(h)] = c;
            counts->addWidget(c);
        }
        counts->addStretch(1);
        grid->addLayout(counts, k + 1, 1, 1, 3);
        connect(bet, &QCheckBox::toggled, this, &TfrmFltEuroBet::UpdateEnabled);
    }
    // Each condition tick enables or disables its own inputs through UpdateEnabled.
    connect(chkBetSum_, &QCheckBox::toggled, this, &TfrmFltEuroBet::UpdateEnabled);
    FilterPage()->addWidget(box);
    auto* note =
        new QLabel(QStringLiteral("注：对于主客队进球结果为“3:3”的场次，系统自动转换为任意胜平负（310）进行处理，"
                                  "即该场任意一个310结果符合过滤条件即可被保留。"),
                   this);
    note->setWordWrap(true);
    FilterPage()->addWidget(note);

    auto* files = new QHBoxLayout;
    QPushButton* pick = NamedButton(this, QStringLiteral("导入数据"), QStringLiteral("btnLoadData"));
    QPushButton* load = NamedButton(this, QStringLiteral("导入文件"), QStringLiteral("btnLoadFile"));
    QPushButton* save = NamedButton(this, QStringLiteral("保存文件"), QStringLiteral("btnSaveFile"));
    for (QPushButton* b : {pick, load, save})
        files->addWidget(b);
    files->addStretch(1);
    FilterPage()->addLayout(files);
    connect(pick, &QPushButton::clicked, this, [this] {
        const std::string text = PickOdds(this, TOddsKind::European, CurrentIssue());
        // An empty pick leaves the grid unchanged.
        if (text.empty()) return;
        fraBet_->SetText(text);
        ShowRanks();
    });
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile("赔率文件(*.pl)|*.pl", OddsFileDir());
        if (file.empty()) return;
        fraBet_->SetText(TEuroBet::ReadOddsFile(file, TOddsKind::European));
        ShowRanks();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const std::string file = AskSaveFile(CurrentIssue() + "赔率.pl", OddsFileDir(), "pl", "赔率文件(*.pl)|*.pl");
        if (file.empty()) return;
        // A failed write is reported with the status message; the grid is not touched either way.
        if (TStatus st = TEuroBet::WriteOddsFile(file, TOddsKind::European, fraBet_->GetText()); !st)
            WarnBox("对不起，保存赔率文件失败！\r\n" + st.Message(), this);
    });
    // Edits typed into the grid also refresh the rank boxes, not only the three loaders.
    connect(fraBet_, &QTableWidget::itemChanged, this, &TfrmFltEuroBet::ShowRanks);

    // The current issue's fixtures and odds.
    if (TdmLottery* dm = Bench().Db()) {
        // Without an open database the grid keeps what it was built with, and ShowRanks still runs
        // below.
        fraBet_->SetIssue(TLotFixtures(*dm).GetIssueTeams(CurrentIssue()));
        fraBet_->SetText(TLotFixtures(*dm).GetOdds(CurrentIssue(), TOddsKind::European));
    }
    ShowRanks();
    UpdateEnabled();
}

// The rank texts are shown only while the odds text looks complete: it must not begin with '#' or
// contain "##", the same marks that Incomplete treats as missing odds; otherwise all three boxes
// are cleared.
void TfrmFltEuroBet::ShowRanks() {
    const std::array<std::string, 3> ranks = TEuroBet::RankBet310Text(fraBet_->GetText());
    const bool complete = fraBet_->GetText().find("##") == std::string::npos && fraBet_->GetText().front() != '#';
    for (std::size_t k = 0; k < 3; ++k)
        edtChip_[k]->setText(complete ? Q(ranks[k]) : QString());
}

// Called on every condition toggle and once at the end of construction, so the sum edits follow
// chkBetSum_ and each row of five hit boxes follows its own rank tick from the start.
void TfrmFltEuroBet::UpdateEnabled() {
    edtMinVal_->setEnabled(chkBetSum_->isChecked());
    edtMaxVal_->setEnabled(chkBetSum_->isChecked());
    for (std::size_t k = 0; k < 3; ++k)
        for (QCheckBox* c : hits_[k])
            c->setEnabled(chkBet_[k]->isChecked());
}

// Checks run in order: the odds are present and complete, both sum bounds are non-blank when the
// sum is ticked, and at least one of the four conditions is ticked; the first failure's message is
// returned.
std::string TfrmFltEuroBet::Incomplete() const {
    const std::string odds = fraBet_->GetText();
    if (odds.empty() || odds.front() == '#' || odds.find("##") != std::string::npos)
        return "对不起，请输入完整的胜负赔率数据！";
    if (chkBetSum_->isChecked() && (edtMinVal_->text().trimmed().isEmpty() || edtMaxVal_->text().trimmed().isEmpty()))
        return "对不起，请正确设置赔率和范围！";
    bool any = chkBetSum_->isChecked();
    for (const QCheckBox* bet : chkBet_)
        any = any || bet->isChecked();
    return any ? std::string() : "对不起，请至少选择一个过滤条件！";
}

std::string TfrmFltEuroBet::ComposeOwn() const {
    // Incomplete settings compose to an empty string, so no partial condition is stored.
    if (!Incomplete().empty()) return {};
    TEuroBetSettings v;
    v.Odds = fraBet_->GetText();
    v.SumOn = chkBetSum_->isChecked();
    v.SumMin.Text = S(edtMinVal_->text().trimmed());
    v.SumMax.Text = S(edtMaxVal_->text().trimmed());
    for (std::size_t k = 0; k < 3; ++k) {
        v.RankOn[k] = chkBet_[k]->isChecked();
        // Each rank row appends one character per box, 'Y' when ticked and 'n' when not; ticking 1
        // and 3 hits gives "nYnYn".
        for (const QCheckBox* c : hits_[k])
            v.RankHits[k] += c->isChecked() ? 'Y' : 'n';
    }
    return TEuroBetGrammar::Format(v);
}

void TfrmFltEuroBet::LoadOwn(const std::string& text) {
    // The stored text is split into setting lines and only the first is parsed; an empty result
    // leaves every control as it is.
    const std::vector<std::string> lines = TFilter::SplitSettings(TFilter::StoredToLines(text));
    if (lines.empty()) return;
    const TParsed<TEuroBetSettings> parsed = TEuroBetGrammar::Parse(lines.front());
    if (!parsed) {
        // Said at once: "确 定" would otherwise replace them with what the controls hold.
        WarnBox(parsed.Error(), this);
        return;
    }
    const TEuroBetSettings& v = parsed.Value();
    // Empty odds keep the grid's current content, such as the issue's odds loaded at construction.
    if (!v.Odds.empty()) fraBet_->SetText(v.Odds);
    chkBetSum_->setChecked(v.SumOn);
    // The bound edits are only overwritten when the sum condition is on, so an off condition
    // leaves the edits' values in place.
    if (v.SumOn) {
        edtMinVal_->setText(Q(v.SumMin.Text));
        edtMaxVal_->setText(Q(v.SumMax.Text));
    }
    for (std::size_t k = 0; k < 3; ++k) {
        chkBet_[k]->setChecked(v.RankOn[k]);
        for (std::size_t h = 0; h < hits_[k].size(); ++h)
            hits_[k][h]->setChecked(h < v.RankHits[k].size() && v.RankHits[k][h] == 'Y');
    }
    ShowRanks();
}

// Warns with the first reason found and returns false; Incomplete is checked first, so its
// messages come before any grammar error.
bool TfrmFltEuroBet::CanAccept() {
    std::string why = Incomplete();
    // Complete settings still go through the filter's grammar (a range out of order, a number that is none).
    if (why.empty()) why = TEuroBetGrammar::Parse(ComposeOwn()).Error();
    if (why.empty()) return true;
    WarnBox(why, this);
    return false;
}

} // namespace qdg::ui
