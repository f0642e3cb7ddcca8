/*
 * Confirms a lottery order for a signed-in member, either bought on their behalf or started as a
 * joint purchase, and submits it to the payment service. Both windows share the TfrmDoBuyBase
 * layout, the balance read and Confirm. The joint window adds share, guarantee, rebate and memo
 * fields; ToPay and Prepare give the amount charged and fill the order before sending. BuyOnBehalf
 * and StartJointPurchase first make sure someone is signed in, then run the matching window
 * modally.
 */
#include "ui/net/Purchase.h"

#include "config/SettingsKeys.h"
#include "data/Database.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/net/Login.h"
#include "ui/net/NetTask.h"
#include "ui/net/OnlineUpdate.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace qdg::ui {

namespace {

// Whole units only: 12 becomes "12.00".
std::string Yuan(std::int64_t units) {
    return std::to_string(units) + ".00";
}

// "(12.50%)" of `part` in `whole`.
QString Percent(std::int64_t part, std::int64_t whole) {
    // A whole of zero or less shows "(0.00%)" rather than dividing by zero.
    return QStringLiteral("(%1%)").arg(whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0,
                                       0, 'f', 2);
}

} // namespace

// Builds the rows shared by both windows, then reads the balance, so the balance labels are filled
// before the window is shown.
TfrmDoBuyBase::TfrmDoBuyBase(QWidget* parent, const QString& name, const QString& caption, TOrder order, bool joint)
    : TfrmDialogShell(parent, name, caption, kHelpPurchase), order_(std::move(order)), joint_(joint) {
    auto* grid = new QGridLayout;
    int row = 0;
    // Each call fills the next grid row: label in column 0, value in column 1.
    const auto add = [&](const QString& label, QWidget* value) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(value, row++, 1);
    };
    auto* member = new QLabel(Q("[" + CurrentMember().NickName + "]"), this);
    member->setObjectName(QStringLiteral("lblMember"));
    add(QStringLiteral("会员："), member);
    add(QStringLiteral("投注期号："), new QLabel(Q(order_.Issue), this));
    add(QStringLiteral("方案注数："), new QLabel(QStringLiteral("共 %1 注").arg(order_.Bets.size()), this));
    add(QStringLiteral("投注倍数："), new QLabel(QString::number(order_.Multiple), this));
    auto* amount = new QLabel(Q(Yuan(order_.Amount())), this);
    amount->setObjectName(QStringLiteral("lblAmount"));
    add(QStringLiteral("方案金额："), amount);
    lblBalance_ = new QLabel(this);
    lblBalance_->setObjectName(QStringLiteral("lblBalance"));
    add(QStringLiteral("账户余额："), lblBalance_);
    lblAfter_ = new QLabel(this);
    lblAfter_->setObjectName(QStringLiteral("lblAfter"));
    add(QStringLiteral("投注后余额："), lblAfter_);
    cbxPrivacy_ = new QComboBox(this);
    cbxPrivacy_->setObjectName(QStringLiteral("cbxPrivacy"));
    // The privacy index becomes order_.Privacy; only the fourth entry differs between joint and
    // single orders.
    cbxPrivacy_->addItems({QStringLiteral("公开"), QStringLiteral("保密"), QStringLiteral("截止后公开"),
                           joint ? QStringLiteral("仅对跟单者公开") : QStringLiteral("隐身")});
    add(QStringLiteral("方案保密："), cbxPrivacy_);
    Body()->addLayout(grid);

    auto* agree = new QHBoxLayout;
    chkAgree_ = new QCheckBox(QStringLiteral("我接受"), this);
    chkAgree_->setObjectName(QStringLiteral("chkAgree"));
    auto* link = new QLabel(QStringLiteral("<a href=\"agreement\">《彩票代购合买协议》</a>"), this);
    connect(link, &QLabel::linkActivated, this, [this] { OpenDocument(PayServiceUrl() + "agreement.jsp", this); });
    agree->addWidget(chkAgree_);
    agree->addWidget(link);
    agree->addStretch(1);
    Body()->addLayout(agree);

    QPushButton* topUp = AddButton(QStringLiteral("立即充值"), QStringLiteral("btnTopUp"), true);
    btnConfirm_ = AddButton(QStringLiteral("确认投注"), QStringLiteral("btnConfirm"));
    QPushButton* cancel = AddButton(QStringLiteral("取消"), QStringLiteral("btnCancel"));
    connect(topUp, &QPushButton::clicked, this, [this] { OpenDocument(PayServiceUrl() + "topup.jsp", this); });
    connect(btnConfirm_, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The balance is fetched in the constructor, so opening the window makes a blocking request.
    ReadBalance();
}

void TfrmDoBuyBase::ReadBalance() {
    THttpClient http(NetOptions());
    TWebUser web(http, PayServiceUrl(), ReadSettingText(keys::PaySid));
    TStatus st;
    {
        // The busy cursor lasts only for the request; it is gone again before any warning appears.
        TBusyCursor busy;
        st = web.GetBalance(CurrentMember(), balance_);
    }
    // On failure the user is warned, and the labels still show whatever `balance_` currently
    // holds.
    if (!st) WarnBox(st.Message(), this);
    ShowMoney();
}

// `balance_` is in ten-thousandths of the unit ToPay uses.
void TfrmDoBuyBase::ShowMoney() {
    // As the service states it; only the balance after is worked out here, for the user to see.
    lblBalance_->setText(Q(FormatMoney(balance_)));
    // For a balance of 500000 and ToPay() of 12, this shows 500000 − 120000 = 380000 formatted.
    lblAfter_->setText(Q(FormatMoney(balance_ - ToPay() * 10000)));
}

// Checks run in order: agreement, Prepare, the order check against the database, then the balance.
// Each failure returns false and leaves the window open.
bool TfrmDoBuyBase::Confirm() {
    if (!chkAgree_->isChecked()) {
        WarnBox("对不起，会员投注必须接受彩票代购合买协议！", this);
        return false;
    }
    // The combo index is sent as the privacy value.
    order_.Privacy = cbxPrivacy_->currentIndex();
    if (!Prepare()) return false;
    // Without an open database the order check is skipped.
    if (TdmLottery* dm = Bench().Db()) {
        if (TStatus st = CheckOrder(*dm, order_, joint_, TDatabase::NowDayNumber()); !st) {
            WarnBox(st.Message(), this);
            return false;
        }
    }
    // The same comparison ShowMoney displays, e.g. ToPay() 12 needs a balance of at least 120000.
    if (balance_ < ToPay() * 10000) {
        if (AskBox("对不起，您的帐户余额不足，无法完成本次投注！\r\n需要立即对您的帐户进行充值吗？",
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this) == QMessageBox::Yes) {
            OpenDocument(PayServiceUrl() + "topup.jsp", this);
            // After opening the top-up page the window closes, so the order has to be placed
            // again.
            reject();
        }
        return false;
    }
    // Once: the button stays off while the request runs.
    btnConfirm_->setEnabled(false);
    // A fresh client and user for the submit; the session key is read from settings again here.
    THttpClient http(NetOptions());
    TWebUser web(http, PayServiceUrl(), ReadSettingText(keys::PaySid));
    TRetRecord reply;
    const TStatus st = RunNetJob(this, QStringLiteral("正在提交投注，请稍候 ..."), http, [&](TProgress*) {
        return joint_ ? web.BuyTogether(CurrentMember(), order_, reply) : web.BuyAgent(CurrentMember(), order_, reply);
    });
    if (!st) {
        WarnBox(st.Message(), this);
        // An open outcome is never sent again from here; a refusal may be corrected and sent.
        if (st.Kind() != TErrorKind::OutcomeUnknown) btnConfirm_->setEnabled(true);
        return false;
    }
    InfoBox(std::string(joint_ ? "发起合买投注成功，感谢使用！" : "代购投注成功，感谢使用！") + "\r\n方案编号：" +
                reply.Result,
            this);
    accept();
    return true;
}

// Order on behalf of the member: the base window alone, with no extra fields.
TfrmDoDaigou::TfrmDoDaigou(QWidget* parent, TOrder order)
    : TfrmDoBuyBase(parent, QStringLiteral("frmDoDaigou"), QStringLiteral("代购-确认投注"), std::move(order), false) {}

// Joint purchase: adds share, guarantee, rebate and memo above the base window's agreement row,
// and keeps the amount to pay up to date.
TfrmDoHemai::TfrmDoHemai(QWidget* parent, TOrder order)
    : TfrmDoBuyBase(parent, QStringLiteral("frmDoHemai"), QStringLiteral("合买-确认投注"), std::move(order), true) {
    auto* grid = new QGridLayout;
    const std::int64_t amount = order_.Amount();
    grid->addWidget(
        new QLabel(QStringLiteral("共 %1 注，%2 倍，%3.00 元").arg(order_.Bets.size()).arg(order_.Multiple).arg(amount),
                   this),
        0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("我要认购："), this), 1, 0);
    edtShare_ = new QLineEdit(QStringLiteral("1"), this);
    edtShare_->setObjectName(QStringLiteral("edtShare"));
    // At most 9 digits, so the value parses well within int64. An empty field parses as 0.
    edtShare_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    grid->addWidget(edtShare_, 1, 1);
    lblShare_ = new QLabel(this);
    grid->addWidget(lblShare_, 1, 2);
    rdbNormal_ = new QRadioButton(QStringLiteral("普通保底"), this);
    rdbNormal_->setObjectName(QStringLiteral("rdbNormal"));
    edtGuarantee_ = new QLineEdit(QStringLiteral("0"), this);
    edtGuarantee_->setObjectName(QStringLiteral("edtGuarantee"));
    edtGuarantee_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    lblGuarantee_ = new QLabel(this);
    grid->addWidget(rdbNormal_, 2, 0);
    grid->addWidget(edtGuarantee_, 2, 1);
    grid->addWidget(lblGuarantee_, 2, 2);
    rdbFull_ = new QRadioButton(QStringLiteral("全额保底"), this);
    rdbFull_->setObjectName(QStringLiteral("rdbFull"));
    lblFull_ = new QLabel(this);
    grid->addWidget(rdbFull_, 3, 0);
    grid->addWidget(lblFull_, 3, 1, 1, 2);
    rdbNone_ = new QRadioButton(QStringLiteral("不保底"), this);
    rdbNone_->setObjectName(QStringLiteral("rdbNone"));
    rdbNone_->setChecked(true);
    grid->addWidget(rdbNone_, 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("本次应付："), this), 5, 0);
    lblPay_ = new QLabel(this);
    lblPay_->setObjectName(QStringLiteral("lblPay"));
    grid->addWidget(lblPay_, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("提成比例："), this), 6, 0);
    cbxRebate_ = new QComboBox(this);
    cbxRebate_->setObjectName(QStringLiteral("cbxRebate"));
    // Eleven entries, 0% to 10%, so the selected index equals the percentage.
    for (int r = 0; r <= 10; ++r)
        cbxRebate_->addItem(QStringLiteral("%1%").arg(r));
    grid->addWidget(cbxRebate_, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("方案宣言："), this), 7, 0);
    edtMemo_ = new QLineEdit(QStringLiteral("欢迎大家跟单，一起中大奖！"), this);
    edtMemo_->setObjectName(QStringLiteral("edtMemo"));
    edtMemo_->setMaxLength(200);
    grid->addWidget(edtMemo_, 7, 1, 1, 2);
    // Inserted at position 1 rather than appended, after the base window's grid.
    Body()->insertLayout(1, grid);
    // Any edit or guarantee choice recomputes the percentages, the amount to pay and the balance
    // after.
    for (QLineEdit* e : {edtShare_, edtGuarantee_})
        connect(e, &QLineEdit::textChanged, this, &TfrmDoHemai::Recalculate);
    for (QRadioButton* r : {rdbNormal_, rdbFull_, rdbNone_})
        connect(r, &QRadioButton::toggled, this, &TfrmDoHemai::Recalculate);
    Recalculate();
}

std::int64_t TfrmDoHemai::Share() const {
    return edtShare_->text().toLongLong();
}

// Full guarantee covers what the share leaves open: amount 20 and share 5 give 15, so ToPay() is
// 20. A share of 25 gives 0.
std::int64_t TfrmDoHemai::Guarantee() const {
    // Normal guarantee uses the typed amount; none gives 0.
    if (rdbFull_->isChecked()) return std::max<std::int64_t>(order_.Amount() - Share(), 0);
    return rdbNormal_->isChecked() ? edtGuarantee_->text().toLongLong() : 0;
}

std::int64_t TfrmDoHemai::ToPay() const {
    return Share() + Guarantee();
}

// The guarantee label shows the typed amount's percentage even when "普通保底" is not selected.
void TfrmDoHemai::Recalculate() {
    const std::int64_t amount = order_.Amount();
    lblShare_->setText(Percent(Share(), amount));
    lblGuarantee_->setText(Percent(edtGuarantee_->text().toLongLong(), amount));
    // The same figure Guarantee() uses for full guarantee, shown here whatever choice is selected.
    const std::int64_t full = std::max<std::int64_t>(amount - Share(), 0);
    lblFull_->setText(QStringLiteral("金额￥%1元%2").arg(full).arg(Percent(full, amount)));
    lblPay_->setText(Q(Yuan(ToPay())));
    ShowMoney();
}

// Copies the joint fields into the order just before Confirm sends it; it returns true in every
// case.
bool TfrmDoHemai::Prepare() {
    order_.Share = Share();
    order_.Guarantee = Guarantee();
    // The index is the percentage, see the rebate list.
    order_.Rebate = cbxRebate_->currentIndex();
    order_.Memo = S(edtMemo_->text());
    return true;
}

namespace {

// Signs in first when nobody is: with the member the program was started for
// (kept for this run only), else through the login window; false when the user gave up.
bool SignedIn(QWidget* parent, TSecretStore& keyring) {
    // Someone already signed in is used as is, without asking.
    if (CurrentMember().LoggedIn) return true;
    const TUiServices& services = UiServices();
    // Preset credentials are tried only when both name and password are set.
    if (!services.MemberName.empty() && !services.MemberPassword.empty()) {
        THttpClient http(NetOptions());
        TWebUser web(http, PayServiceUrl(), ReadSettingText(keys::PaySid));
        TCurUserInfo user;
        const TStatus st = RunNetJob(parent, QStringLiteral("正在登录，请稍候 ..."), http, [&](TProgress*) {
            return web.Login(services.MemberName, services.MemberPassword, user);
        });
        // A failed preset login is not reported; the login window follows instead.
        if (st) {
            CurrentMember() = user;
            return true;
        }
    }
    return TfrmLogin::ShowLogin(parent, keyring);
}

} // namespace

// True only when the window was accepted, which in this code only a successful Confirm does.
bool BuyOnBehalf(QWidget* parent, TSecretStore& keyring, TOrder order) {
    if (!SignedIn(parent, keyring)) return false;
    TfrmDoDaigou window(parent, std::move(order));
    return window.exec() == QDialog::Accepted;
}

// Same flow as BuyOnBehalf, with the joint-purchase window.
bool StartJointPurchase(QWidget* parent, TSecretStore& keyring, TOrder order) {
    if (!SignedIn(parent, keyring)) return false;
    TfrmDoHemai window(parent, std::move(order));
    return window.exec() == QDialog::Accepted;
}

} // namespace qdg::ui
