// The purchase service client against a loopback purchase service that
// checks every signature from the test account's password, as the real one must.
#include "net/WebUser.h"

#include "core/TextUtil.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestPurchaseService.h"

#include <gtest/gtest.h>
#include <map>

namespace qdg {
namespace {

// Each test gets a fresh database in a temporary folder and a loopback server with the purchase
// service answering on it. Tests that need a session call SignedIn, which logs in with the account
// the service accepts.
class WebUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CheckOrder reads issue end times from FL_Issue, so the table needs its rows before any
        // order is checked.
        ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
        // 2025021 on sale until tomorrow, 2025020 closed.
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2025021', 46001), ('2025020', 45990)"));
    }
    // A failed login is recorded with EXPECT rather than ASSERT, so it returns a signed-out user
    // and the test goes on.
    TCurUserInfo SignedIn() {
        TCurUserInfo user;
        EXPECT_TRUE(web.Login("12345678", "secret", user));
        return user;
    }
    // Bets alternate "33333333" for even i and "01230123" for odd i. Each bet costs 2 per
    // multiple, so Order(3, 2) comes to 3 × 2 × 2 = 12.
    TOrder Order(int bets, int multiple = 1) {
        TOrder o;
        o.Issue = "2025021";
        o.Multiple = multiple;
        for (int i = 0; i < bets; ++i)
            o.Bets.push_back(i % 2 ? "01230123" : "33333333");
        return o;
    }

    test::TTempDir dir;
    TdmLottery dm;
    test::TTestHttpServer server;
    test::TPurchaseService service{server};
    THttpClient http;
    // The third argument is sent as sid at the head of each purchase body.
    TWebUser web{http, server.Base() + "pay", "10000000001"};
    // It falls between the end times written in SetUp, 45990 before it and 46001 after it, so only
    // 2025021 is still open.
    const double today = 46000;
};

TEST(WebUserRules, DigestNamesRepliesAndMoney) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Only a name of exactly eight digits gets a leading 1; seven or nine digits, or any letter,
    // leave it unchanged.
    EXPECT_EQ(ServiceUserName("12345678"), "112345678");
    for (const char* unchanged : {"1234567", "123456789", "abcdefgh", "1234567a"})
        EXPECT_EQ(ServiceUserName(unchanged), unchanged);

    struct TCase {
        const char* Reply;
        bool Valid;
        int Code;
        const char* Result;
        const char* Msg;
    };
    // Keys match regardless of case, spaces around them are trimmed, and the reply must start with
    // code=. A repeated key makes the reply invalid, a leading byte order mark is skipped, and a
    // control character such as ESC becomes '?'.
    const TCase replies[] = {
        {"code=0;result=12.50;msg=", true, 0, "12.50", ""},
        {" CODE=-6 ; result = ; msg = 余额不足 ", true, -6, "", "余额不足"},
        {"result=1;code=0", false, 0, "", ""}, // must start with code=
        {"code=x;result=1", false, 0, "", ""},
        {"code=", false, 0, "", ""},
        {"<html>", false, 0, "", ""},
        {"code=1;result=;msg=x;code=0", false, 0, "", ""}, // a key twice: either reading is open
        {"code=1;msg=x;CODE=0", false, 0, "", ""},         // the same key in another case
        {"code=1;result=;msg=暂停销售", true, 1, "", "暂停销售"},
        {"\xEF\xBB\xBF"
         "code=0;result=A1;msg=好\x1b[2J",
         true, 0, "A1", "好?[2J"},
        {"", false, 0, "", ""},
    };
    for (const TCase& c : replies) {
        TRetRecord r;
        EXPECT_EQ(ParseReply(c.Reply, r), c.Valid) << c.Reply;
        if (!c.Valid) continue;
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Result, c.Result);
        EXPECT_EQ(r.Msg, c.Msg);
    }
    std::int64_t v = 0;
    // Amounts are held in ten-thousandths, so 12.50 becomes 125000 and -3 becomes -30000.
    ASSERT_TRUE(ParseMoney("12.50", v));
    EXPECT_EQ(v, 125000);
    ASSERT_TRUE(ParseMoney("-3", v));
    EXPECT_EQ(v, -30000);
    // A point needs digits on both sides, five decimals are more than the scale holds, and
    // grouping and exponents are refused.
    for (const char* bad : {"", "12.", ".5", "1,000", "12.34567", "abc", "1e5"})
        EXPECT_FALSE(ParseMoney(bad, v)) << bad;
    EXPECT_EQ(FormatMoney(125000), "12.50");
    // Rounds to hundredths with halves going away from zero: 12.5050 gives 12.51, -12.5050 gives
    // -12.51 and 12.5049 gives 12.50.
    EXPECT_EQ(FormatMoney(125050), "12.51") << "hundredths, half up";
    EXPECT_EQ(FormatMoney(125049), "12.50");
    EXPECT_EQ(FormatMoney(-125050), "-12.51");
    EXPECT_EQ(FormatMoney(500), "0.05");

    // https is accepted for any host, while plain http is accepted only for loopback.
    EXPECT_TRUE(CheckPayUrl("https://pay.example.org/pay/"));
    EXPECT_TRUE(CheckPayUrl("http://127.0.0.1:8080/pay/"));
    EXPECT_FALSE(CheckPayUrl("http://pay.example.org/pay/"));
}

TEST_F(WebUserTest, LoginAndBalanceAreSigned) {
    TCurUserInfo user;
    // An empty name and a password of only spaces fail locally with their prompts, while a wrong
    // password comes back as the service's own message.
    EXPECT_EQ(web.Login("", "secret", user).Message(), "请输入您的用户名！");
    EXPECT_EQ(web.Login("12345678", " ", user).Message(), "请输入您的登录密码！");
    EXPECT_EQ(web.Login("12345678", "wrong", user).Message(), "密码错误");
    EXPECT_FALSE(user.LoggedIn);
    user = SignedIn();
    EXPECT_TRUE(user.LoggedIn);
    EXPECT_EQ(user.UserID, 7);
    EXPECT_EQ(user.UserName, "112345678") << "the eight-digit name was sent with a 1 in front";
    EXPECT_EQ(user.NickName, "小王");
    std::int64_t balance = 0;
    ASSERT_TRUE(web.GetBalance(user, balance));
    EXPECT_EQ(balance, 125000);
    // Only the password differs, so the refusal shows that the balance request is signed with a
    // digest of the password, which the service recomputes.
    TCurUserInfo forged = user;
    forged.Password = "guess";
    EXPECT_EQ(web.GetBalance(forged, balance).Message(), "签名错误");
    // A login reply without the service's name for the member signs nobody in.
    server.Set("/pay/login.jsp", {200, "UserID=7;nickname=x"});
    TCurUserInfo nameless;
    EXPECT_FALSE(web.Login("12345678", "secret", nameless));
    EXPECT_FALSE(nameless.LoggedIn);
    // Nor does one that names the member twice.
    server.Set("/pay/login.jsp", {200, "UserID=7;user_name=112345678;nickname=x;UserID=8"});
    TCurUserInfo twice;
    EXPECT_FALSE(web.Login("12345678", "secret", twice));
    EXPECT_FALSE(twice.LoggedIn);
    // The password itself never travels, only its digest inside the signature.
    for (const test::THttpRequest& r : server.Requests())
        EXPECT_EQ((r.Query + r.Body).find("secret"), std::string::npos) << r.Path;
}

TEST_F(WebUserTest, PurchasesAreCheckedSignedAndSentOnce) {
    const TCurUserInfo user = SignedIn();
    TOrder order = Order(3, 2); // 12 units
    ASSERT_TRUE(CheckOrder(dm, order, false, today));
    TRetRecord reply;
    ASSERT_TRUE(web.BuyAgent(user, order, reply)) << reply.Msg;
    EXPECT_EQ(reply.Result, "A7003");
    // 12 units are 120000 in ten-thousandths, taken from the starting 125000.
    EXPECT_EQ(service.Balance, 125000 - 120000);
    const test::THttpRequest sent = server.Requests().back();
    EXPECT_EQ(sent.Path, "/pay/daigou.jsp");
    // The signature is the MD5 of user name, issue, multiple, amount, the bets joined by ';' and
    // the password digest run together: 112345678, 25021, 2, 12, the bets, Md5Hex("secret"). The
    // issue is sent without its first two digits.
    EXPECT_EQ(sent.Body.substr(0, sent.Body.find("&betcode")),
              "sid=10000000001&sign=" +
                  Md5Hex("11234567825021212" + std::string("33333333;01230123;33333333") + Md5Hex("secret")) +
                  "&issue=25021&chipmul=2&chipmoney=12&privacy=0&playType=303&pollType=01");

    // The service's refusals come back as its message, whatever the sign of
    // the code: only 0 is a purchase.
    server.SetHandler([](const test::THttpRequest&) { return test::THttpReply{200, "code=1;result=;msg=暂停销售"}; });
    // The balance cannot move while this handler answers, because the service never sees the
    // request.
    const std::int64_t kept = service.Balance;
    const TStatus paused = web.BuyAgent(user, Order(1), reply);
    EXPECT_FALSE(paused);
    EXPECT_EQ(paused.Message(), "暂停销售");
    EXPECT_NE(paused.Kind(), TErrorKind::OutcomeUnknown);
    EXPECT_EQ(service.Balance, kept);
    // Puts the purchase service back behind the server.
    server.SetHandler([this](const test::THttpRequest& r) { return service.Answer(r); });
    TOrder small = Order(1);
    // One bet at multiple 1 costs 2, or 20000, but only 5000 is left after the first purchase.
    EXPECT_EQ(web.BuyAgent(user, small, reply).Message(), "余额不足");
    service.OpenIssue = "25099";
    // The service sells only its OpenIssue, so an order for 25021 is refused as closed.
    EXPECT_EQ(web.BuyAgent(user, Order(1), reply).Message(), "该期已截止");
    service.OpenIssue = "25021";
    service.Balance = 1000000;

    TOrder joint = Order(10); // 20 units
    joint.Share = 5;
    joint.Guarantee = 15; // 5 + full guarantee = the amount: passes
    joint.Memo = "  一起来\r\n合买  ";
    ASSERT_TRUE(CheckOrder(dm, joint, true, today));
    // CheckOrder trims the memo and removes CR and LF before it is sent.
    EXPECT_EQ(joint.Memo, "一起来合买");
    ASSERT_TRUE(web.BuyTogether(user, joint, reply)) << reply.Msg;
    // The memo travels in the query string.
    EXPECT_EQ(test::Form(server.Requests().back().Query).at("memo"), "一起来合买");

    // A request sent without a whole answer (here cut off after five bytes) is reported as unknown, with the
    // order, and is not repeated.
    server.SetHandler([](const test::THttpRequest&) {
        // The status and the first bytes arrive but the reply is never whole, so it cannot be
        // known whether the purchase went through.
        test::THttpReply cut{200, "code=0;result=A1;msg=ok"};
        cut.CutAfter = 5;
        return cut;
    });
    TWebUser& hurried = web;
    const std::size_t before = server.Requests().size();
    const TStatus unknown = hurried.BuyAgent(user, Order(2), reply);
    EXPECT_NE(unknown.Message().find("投注结果未知"), std::string::npos) << unknown.Message();
    EXPECT_EQ(unknown.Kind(), TErrorKind::OutcomeUnknown) << "the window keeps it from being sent again";
    // The message repeats the order: issue 2025021, 2 bets, multiple 1, amount 4.
    EXPECT_NE(unknown.Message().find("期号 2025021，2 注，1 倍，金额 4 元"), std::string::npos);
    // Exactly one request was made, so nothing is retried after the cut.
    EXPECT_EQ(server.Requests().size(), before + 1) << "sent once";

    // Nothing sent (nobody listens): a failure, not an open outcome.
    const int port = server.Port();
    // The connection fails before any request goes out.
    TWebUser nowhere(http, "http://127.0.0.1:" + std::to_string(port == 65535 ? 1 : port + 1) + "/pay", "10000000001");
    const TStatus failed = nowhere.BuyAgent(user, Order(2), reply);
    EXPECT_EQ(failed.Message().rfind("投注失败", 0), 0u) << failed.Message();
    // A connection that never opened leaves no doubt about the outcome, so the kind is not
    // OutcomeUnknown.
    EXPECT_NE(failed.Kind(), TErrorKind::OutcomeUnknown);
}

TEST_F(WebUserTest, OrdersAreCheckedBeforeAnythingIsSent) {
    // Change breaks one rule of a valid ten-bet order, Joint selects the joint-purchase rules, and
    // Says is a substring the refusal must contain.
    struct TCase {
        std::function<void(TOrder&)> Change;
        bool Joint;
        const char* Says;
    };
    // The cases are empty bets, one bet over kMaxBetsPerRequest, a bet with a bracketed group,
    // multiples 0 and 100, a closed and an unknown issue, a share of 0, share plus guarantee of 21
    // against a total of 20, and a rebate of 11.
    const TCase cases[] = {
        {[](TOrder& o) { o.Bets.clear(); }, false, "当前投注结果为空"},
        {[](TOrder& o) { o.Bets.assign(kMaxBetsPerRequest + 1, "01230123"); }, false, "一次最多投注 10000 注"},
        {[](TOrder& o) { o.Bets[0] = "0(12)230123"; }, false, "不是单式投注"},
        {[](TOrder& o) { o.Multiple = 0; }, false, "1～99"},
        {[](TOrder& o) { o.Multiple = 100; }, false, "1～99"},
        {[](TOrder& o) { o.Issue = "2025020"; }, false, "已经截止销售"},
        {[](TOrder& o) { o.Issue = "2099001"; }, false, "不存在"},
        {[](TOrder& o) { o.Share = 0; }, true, "至少要认购合买方案总额的1%"},
        {[](TOrder& o) {
             o.Share = 10;
             o.Guarantee = 11;
         },
         true, "超过了方案总金额"},
        {[](TOrder& o) {
             o.Share = 10;
             o.Rebate = 11;
         },
         true, "提成比例"},
    };
    for (const TCase& c : cases) {
        TOrder o = Order(10);
        c.Change(o);
        const TStatus st = CheckOrder(dm, o, c.Joint, today);
        EXPECT_NE(st.Message().find(c.Says), std::string::npos) << c.Says << ": " << st.Message();
    }
    TOrder most = Order(0);
    most.Bets.assign(kMaxBetsPerRequest, "01230123");
    EXPECT_TRUE(CheckOrder(dm, most, false, today)) << "exactly the most bets of one request";
    TOrder memo = Order(100);
    memo.Share = 2;
    memo.Memo = std::string(300, 'x');
    ASSERT_TRUE(CheckOrder(dm, memo, true, today));
    // A 300-character memo is cut to 200 rather than refused.
    EXPECT_EQ(memo.Memo.size(), 200u);
    // Checking orders sends nothing, and SetUp made no requests.
    EXPECT_TRUE(server.Requests().empty());

    // Plain http to another machine is refused before anything is sent.
    TWebUser open(http, "http://pay.example.org/pay", "10000000001");
    TCurUserInfo user;
    // Login on a plain-http address that is not loopback fails with a message naming https.
    EXPECT_NE(open.Login("12345678", "secret", user).Message().find("https"), std::string::npos);
}

} // namespace
} // namespace qdg
