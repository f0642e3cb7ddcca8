// The purchase windows against the loopback purchase service: the joint
// purchase's checks in their order, the balance and the top-up question, and
// one request per confirmation.
#include "ui/net/Purchase.h"

#include "UiTestSupport.h"
#include "data/Database.h"
#include "support/TestPurchaseService.h"
#include "ui/core/MessageBoxes.h"
#include "ui/net/Login.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

// Each test starts with a fresh fixture, a loopback server carrying the purchase service, and a
// member already signed in.
class PurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        fx.Context.DataUrl = server.Base();
        // Issue 2025021 gets an EndTime one day after today's day number, so its deadline lies
        // ahead.
        ASSERT_TRUE(fx.Data.Exec("INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2025021', ?)",
                                 {TDatabase::NowDayNumber() + 1}));
        // Signs in directly through TWebUser under "pay/", filling CurrentMember, so the windows
        // open signed in; TearDown clears it again.
        TWebUser web(http, server.Base() + "pay/", "10000000001");
        ASSERT_TRUE(web.Login("12345678", "secret", CurrentMember()));
    }
    void TearDown() override { CurrentMember() = TCurUserInfo{}; }
    // Order(n) holds n copies of one bet for 2025021; per the comments below, 3 bets make 6 units
    // and 5 make 10.
    TOrder Order(int bets) const {
        TOrder o;
        o.Issue = "2025021";
        for (int i = 0; i < bets; ++i)
            o.Bets.push_back("01230123");
        return o;
    }
    // Counts only requests to the two purchase endpoints, so a Confirm stopped by a check leaves
    // the count unchanged.
    std::size_t Purchases() const {
        std::size_t n = 0;
        for (const test::THttpRequest& r : server.Requests())
            n += r.Path == "/pay/daigou.jsp" || r.Path == "/pay/hemai.jsp";
        return n;
    }

    test::TUiFixture fx{true};
    test::TTestHttpServer server;
    test::TPurchaseService shop{server};
    THttpClient http;
    TScriptedAnswers answers;
};

TEST_F(PurchaseTest, OnBehalfShowsTheBalanceAndBuysOnce) {
    TfrmDoDaigou window(nullptr, Order(3)); // 6 units
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblBalance"))->text().toStdString(), "12.50");
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblAfter"))->text().toStdString(), "6.50");
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblMember"))->text().toStdString(), "[小王]");
    test::Shoot(&window, "daigou");
    EXPECT_FALSE(window.Confirm());
    EXPECT_EQ(answers.LastText(), "对不起，会员投注必须接受彩票代购合买协议！");
    window.AgreeBox()->setChecked(true);
    ASSERT_TRUE(window.Confirm()) << answers.LastText();
    EXPECT_EQ(answers.LastText(), "代购投注成功，感谢使用！\r\n方案编号：A7003") << "with the order number";
    EXPECT_EQ(Purchases(), 1u);
    // The service keeps the balance in ten-thousandths: 125000 is the 12.50 shown, and 60000 is
    // the 6 units spent.
    EXPECT_EQ(shop.Balance, 125000 - 60000);

    // Short of money: the top-up question, and nothing is sent.
    TfrmDoDaigou poor(nullptr, Order(5)); // 10 units against 6.50
    poor.AgreeBox()->setChecked(true);
    // Declining the top-up offer ends Confirm without any request.
    answers.Push(QMessageBox::No);
    EXPECT_FALSE(poor.Confirm());
    EXPECT_EQ(answers.LastText(), "对不起，您的帐户余额不足，无法完成本次投注！\r\n需要立即对您的帐户进行充值吗？");
    EXPECT_EQ(Purchases(), 1u);
}

TEST_F(PurchaseTest, JointPurchaseChecksInOrder) {
    // 10000000 is 1000.00, so the balance never stops these checks.
    shop.Balance = 10000000;
    TfrmDoHemai window(nullptr, Order(50)); // 100 units
    // Each step sets the agreement box, the share, a guarantee button reached through a
    // member-function pointer and the typed guarantee, then names the one message expected.
    struct TStep {
        bool Agree;
        const char* Share;
        QRadioButton* (TfrmDoHemai::*Guarantee)() const;
        const char* Typed;
        const char* Says;
    };
    // The checks come in order: agreement first, then a share of at least 1%, then share plus
    // guarantee within the total; 60 + 41 = 101 exceeds 100.
    const TStep steps[] = {
        {false, "50", &TfrmDoHemai::NoGuarantee, "0", "对不起，会员投注必须接受彩票代购合买协议！"},
        {true, "0", &TfrmDoHemai::NoGuarantee, "0", "对不起，合买发起人至少要认购合买方案总额的1%！"},
        {true, "60", &TfrmDoHemai::NormalGuarantee, "41", "对不起，您认购的金额加保底的金额超过了方案总金额！"},
    };
    for (const TStep& s : steps) {
        window.AgreeBox()->setChecked(s.Agree);
        window.ShareEdit()->setText(QString::fromUtf8(s.Share));
        (window.*s.Guarantee)()->setChecked(true);
        window.GuaranteeEdit()->setText(QString::fromUtf8(s.Typed));
        EXPECT_FALSE(window.Confirm());
        EXPECT_EQ(answers.LastText(), s.Says);
    }
    EXPECT_EQ(Purchases(), 0u);
    // One unit and the full guarantee make the amount: accepted.
    window.ShareEdit()->setText(QStringLiteral("1"));
    window.FullGuarantee()->setChecked(true);
    // With a share of one unit and the full guarantee, the pay label shows the whole 100 units.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblPay"))->text().toStdString(), "100.00");
    test::Shoot(&window, "hemai");
    ASSERT_TRUE(window.Confirm()) << answers.LastText();
    EXPECT_EQ(answers.LastText(), "发起合买投注成功，感谢使用！\r\n方案编号：A7050");
    EXPECT_EQ(Purchases(), 1u);
    // The form sent has buy=1 for the share and lock=99, the rest of the 100 units as guarantee.
    const std::map<std::string, std::string> form = test::Form(server.Requests().back().Body);
    EXPECT_EQ(form.at("buy"), "1");
    EXPECT_EQ(form.at("lock"), "99");
}

} // namespace
} // namespace qdg::ui
