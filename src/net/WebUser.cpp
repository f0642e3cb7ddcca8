/*
 * Talks to the purchase service. CheckPayUrl and CheckOrder vet the address and the order locally;
 * TWebUser then logs in, reads the balance or posts a purchase. Each request carries an MD5
 * signature built from the service user name, the request's values and the MD5 of the password.
 * Login must succeed first: it fills the TCurUserInfo whose UserName and Password every later call
 * signs with. Replies are "key=value" lists; ParseReply turns purchase and balance replies into a
 * TRetRecord, and Send tells a purchase that was never sent from one whose outcome is unknown.
 * Money is fixed point with four decimals.
 */
#include "net/WebUser.h"

#include "core/Encoding.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "net/DataService.h"
#include "net/Http.h"

#include <algorithm>
#include <map>
#include <openssl/evp.h>

namespace qdg {

namespace {

// Exactly eight characters, each one of 0, 1, 2 or 3; anything longer, shorter or with other
// characters is refused by CheckOrder, which trims before calling this.
bool IsSingleBet(const std::string& bet) {
    return bet.size() == 8 && bet.find_first_not_of("0123") == std::string::npos;
}

// The issue as the service numbers it: without its first two characters.
std::string ServiceIssue(const std::string& issue) {
    // For example "2025021" becomes "25021"; an issue of two characters or fewer is passed on
    // unchanged.
    return issue.size() > 2 ? issue.substr(2) : issue;
}

// Joins the trimmed bets with ";" and no trailing separator, so {"a", " b "} gives "a;b" and an
// empty list gives "". The same string goes into the signature and the betcode field.
std::string BetCodes(const std::vector<std::string>& bets) {
    std::string codes;
    for (const std::string& bet : bets) {
        if (!codes.empty()) codes += ';';
        codes += Trim(bet);
    }
    return codes;
}

// A value of a purchase reply: UTF-8, else GB18030, and printable.
std::string ReplyText(const std::string& value) {
    // Bytes that are not valid UTF-8 are converted from GB18030 before PrintableText runs, so a
    // reply in either encoding ends up as UTF-8.
    return PrintableText(IsValidUtf8(value) ? value : GbToUtf8(value));
}

// Summarises the order in the unknown-outcome message so the user can find it in the account:
// issue, bet count, multiple and Amount() in currency units.
std::string OrderText(const TOrder& order) {
    return "期号 " + order.Issue + "，" + std::to_string(order.Bets.size()) + " 注，" + std::to_string(order.Multiple) +
           " 倍，金额 " + std::to_string(order.Amount()) + " 元";
}

} // namespace

// Resets out first, so a false return leaves Valid false and Code 0. Keys are lower-cased into a
// second map so "CODE" and "code" are one entry; since ReplyEntries also compares keys without
// case, a reply holding both "code=0" and "Code=1" is refused instead of one value silently
// overwriting the other.
bool ParseReply(std::string_view reply, TRetRecord& out) {
    out = TRetRecord{};
    const std::string text = Trim(StripBom(reply));
    if (!StartsWithNoCase(text, "code=")) return false;
    bool duplicate = false;
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : ReplyEntries(text, &duplicate))
        entries[AsciiLower(key)] = value;
    // A key twice ("code=1;...;code=0") leaves the answer open to either reading.
    if (duplicate) return false;
    if (!TryParseInt(entries["code"], out.Code)) return false;
    out.Result = ReplyText(entries["result"]);
    out.Msg = ReplyText(entries["msg"]);
    out.Valid = true;
    return true;
}

// EVP_Digest writes size bytes (16 for MD5) and each byte becomes two hex digits, high nibble
// first: byte 0xA7 gives "a7", so the result is 32 characters.
std::string Md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// "12345678" becomes "112345678"; "1234567", "123456789" or "a2345678" pass unchanged. The result
// is both sent and signed.
std::string ServiceUserName(std::string_view typed) {
    const bool eightDigits = typed.size() == 8 && typed.find_first_not_of("0123456789") == std::string_view::npos;
    return eightDigits ? "1" + std::string(typed) : std::string(typed);
}

// Splits at the first dot and pads the fraction to four digits: "12.5" gives whole "12" and
// fraction "5000", so 12 × 10000 + 5000 = 125000. At most twelve integer digits keep the product
// well inside int64. Refused: more than four decimals, a second dot, a trailing dot ("12."), an
// empty integer part (".5") and any sign but a leading minus ("+5").
bool ParseMoney(std::string_view text, std::int64_t& value) {
    const std::string t = Trim(text);
    const std::size_t dot = t.find('.');
    const std::string whole = t.substr(0, dot);
    const std::string frac = dot == std::string::npos ? std::string() : t.substr(dot + 1);
    const bool negative = !whole.empty() && whole[0] == '-';
    const std::string digits = negative ? whole.substr(1) : whole;
    if (digits.empty() || digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos ||
        frac.size() > 4 || frac.find_first_not_of("0123456789") != std::string::npos ||
        (dot != std::string::npos && frac.empty()))
        return false;
    std::int64_t v = std::stoll(digits) * 10000;
    std::string f = frac;
    f.resize(4, '0');
    v += std::stoll(f);
    value = negative ? -v : v;
    return true;
}

// Rounds the magnitude to hundredths half up and then puts the sign back, so halves round away
// from zero: 125050 (12.5050) gives 1251 hundredths, "12.51", and -125050 gives "-12.51".
std::string FormatMoney(std::int64_t value) {
    const bool negative = value < 0;
    const std::int64_t v = negative ? -value : value;
    const std::int64_t cents = (v + 50) / 100; // to hundredths, half up
    std::string frac = std::to_string(cents % 100);
    // Two digits after the dot: 5 hundredths become "05".
    if (frac.size() < 2) frac.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(cents / 100) + "." + frac;
}

// Checks run in order and the first failure returns. The order is normalised in place along the
// way (bets and issue trimmed, memo cleaned), so after success the caller sends exactly what was
// checked.
TStatus CheckOrder(TdmLottery& dm, TOrder& order, bool joint, double today) {
    if (order.Bets.empty()) return TStatus::Format("当前投注结果为空，请先生成投注结果！");
    if (order.Bets.size() > kMaxBetsPerRequest)
        return TStatus::Format("对不起，一次最多投注 " + std::to_string(kMaxBetsPerRequest) + " 注，本方案有 " +
                               std::to_string(order.Bets.size()) + " 注，请分批投注！");
    // Each bet is trimmed in place before the test, so " 01230123 " passes and is stored trimmed;
    // a failing bet leaves the bets before it already trimmed.
    for (std::string& bet : order.Bets) {
        bet = Trim(bet);
        if (!IsSingleBet(bet)) return TStatus::Format("对不起，“" + bet + "”不是单式投注，不能提交！");
    }
    if (order.Multiple < 1 || order.Multiple > 99) return TStatus::Format("对不起，投注倍数应在 1～99 之间！");
    if (order.Privacy < 0 || order.Privacy > 3) return TStatus::Format("对不起，方案保密方式无效！");
    const std::string issue = Trim(order.Issue);
    // The trimmed issue is both looked up and stored, so surrounding spaces neither fail the
    // on-sale test nor reach the service.
    if (issue.empty() || !TLotIssue(dm).OnSale(issue, today))
        return TStatus::Format("对不起，第 " + issue + " 期不存在或已经截止销售，不能投注！");
    order.Issue = issue;
    // A plain purchase stops here: share, guarantee, rebate and memo are checked, and the memo
    // cleaned, only for a joint purchase.
    if (!joint) return TStatus();
    const std::int64_t amount = order.Amount();
    if (order.Share < 0 || order.Guarantee < 0) return TStatus::Format("对不起，认购金额和保底金额不能为负数！");
    // Each amount against its limit first, so that no sum below can overflow.
    if (order.Share > amount || order.Guarantee > amount)
        return TStatus::Format("对不起，您认购的金额加保底的金额超过了方案总金额！");
    // At least 1%: 100 bets at multiple 1 cost 200, so a share of 1 fails (100 < 200) while 2
    // passes (200 is not below 200).
    if (order.Share * 100 < amount) return TStatus::Format("对不起，合买发起人至少要认购合买方案总额的1%！");
    if (order.Share + order.Guarantee > amount)
        return TStatus::Format("对不起，您认购的金额加保底的金额超过了方案总金额！");
    if (order.Rebate < 0 || order.Rebate > 10) return TStatus::Format("对不起，提成比例应在 0～10 之间！");
    // One line of at most 200 characters: the memo travels in the address.
    std::string memo;
    for (const char c : order.Memo)
        if (c != '\r' && c != '\n') memo += c;
    memo = Trim(memo);
    std::size_t at = 0;
    // Counts characters, not bytes: Utf8CharLength gives each step, so the cut after 200
    // characters falls on a character boundary.
    for (int chars = 0; at < memo.size() && chars < 200; ++chars)
        at += Utf8CharLength(memo, at);
    order.Memo = memo.substr(0, at);
    return TStatus();
}

TStatus CheckPayUrl(const std::string& base) {
    // Plain http passes only when the address is also a loopback address; every other address gets
    // the refusal naming it.
    if (IsHttpsUrl(base) || (IsHttpUrl(base) && IsLoopbackUrl(base))) return TStatus();
    return TStatus::Format("对不起，购买服务的地址必须是 https 地址（" + base +
                           "）：登录和投注不能以明文在网络上传送。\r\n只有本机的测试服务可以使用 http。");
}

TWebUser::TWebUser(THttpClient& http, std::string base, std::string sid)
    : http_(http), base_(std::move(base)), sid_(std::move(sid)) {
    if (!base_.empty() && base_.back() != '/') base_ += '/';
}

// user is reset first, so every failure leaves it logged out. The password travels only inside
// sign = MD5(name + MD5(trimmed password)); redirects are refused, so the request is not followed
// to another address.
TStatus TWebUser::Login(const std::string& typedName, const std::string& password, TCurUserInfo& user) {
    user = TCurUserInfo{};
    if (Trim(typedName).empty()) return TStatus::Format("请输入您的用户名！");
    if (Trim(password).empty()) return TStatus::Format("请输入您的登录密码！");
    if (TStatus st = CheckPayUrl(base_); !st) return st;
    const std::string name = ServiceUserName(typedName);
    const std::string pass = Trim(password);
    std::string reply;
    const std::string url = base_ + "login.jsp?username=" + UrlEscape(name) + "&sign=" + Md5Hex(name + Md5Hex(pass));
    if (TStatus st = http_.GetText(url, reply, kTextLimit, nullptr, TRedirects::Refuse); !st) return st;
    bool duplicate = false;
    std::map<std::string, std::string> entries = ReplyEntries(reply, &duplicate);
    if (duplicate) return TStatus::Format("登录失败！服务器的答复格式错误。");
    std::string id = entries["UserID"];
    // "-1" becomes "0" first because "0-1" would not parse; the "0" prefix makes an empty UserID
    // read as 0, and any value that fails to parse also ends as 0, meaning not logged in.
    if (id == "-1") id = "0";
    std::int32_t userId = 0;
    if (!TryParseInt("0" + id, userId)) userId = 0;
    // The typed name is kept for display even when the login fails.
    user.LoginName = typedName;
    user.NickName = typedName;
    if (userId <= 0) {
        const std::string msg = ReplyText(entries["Msg"]);
        return TStatus::Format(msg.empty() ? std::string("登录失败！") : msg);
    }
    // Every later request is signed with the name the service gives here: without it nobody is signed in.
    const std::string serviceName = Trim(entries["user_name"]);
    if (serviceName.empty() || !IsValidUtf8(serviceName) || PrintableText(serviceName) != serviceName)
        return TStatus::Format("登录失败！服务器的答复中没有有效的用户名。");
    user.UserID = userId;
    user.LoggedIn = true;
    // The trimmed password is kept because every later request signs with it; GetBalance and both
    // purchases refuse to run while it or UserName is empty.
    user.Password = pass;
    user.UserName = serviceName;
    user.NickName = ReplyText(entries["nickname"]);
    return TStatus();
}

// balance is zeroed first, so a failure leaves 0. A failed post and an unreadable reply share one
// message; a nonzero code uses the service's message when there is one. The result must be a plain
// decimal number for ParseMoney.
TStatus TWebUser::GetBalance(const TCurUserInfo& user, std::int64_t& balance) {
    balance = 0;
    if (user.UserName.empty() || user.Password.empty()) return TStatus::Format("对不起，请先登录！");
    if (TStatus st = CheckPayUrl(base_); !st) return st;
    std::string body;
    const TStatus sent =
        http_.PostForm(base_ + "balance.jsp",
                       {{"username", user.UserName}, {"sign", Md5Hex(user.UserName + Md5Hex(user.Password))}}, body);
    TRetRecord reply;
    if (!sent || !ParseReply(body, reply)) return TStatus::Format("对不起，获取用户账户信息时出错.");
    if (reply.Code != 0)
        return TStatus::Format(reply.Msg.empty() ? std::string("对不起，获取用户账户信息时出错！") : reply.Msg);
    if (!ParseMoney(reply.Result, balance)) return TStatus::Format("对不起，获取用户账户信息时出错！");
    return TStatus();
}

// reply is reset first and again after an unreadable reply, so the caller sees Valid only for a
// reply ParseReply accepted. Code 0 is success; any other code is a plain failure carrying the
// service's message.
TStatus TWebUser::Send(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                       const TOrder& order, TRetRecord& reply) {
    reply = TRetRecord{};
    std::string body;
    THttpReply facts;
    const TStatus sent = http_.PostForm(url, fields, body, kTextLimit, &facts);
    if (sent && ParseReply(body, reply)) {
        if (reply.Code != 0)
            return TStatus::Format(reply.Msg.empty() ? std::string("投注失败，请检查网络连接是否正常！") : reply.Msg);
        return TStatus();
    }
    reply = TRetRecord{};
    // Sent and no answer that can be read (none, cut, too slow, a web page, an
    // error status, a redirect): the service may have booked it all the same.
    if (facts.RequestSent) {
        // When the post itself succeeded the body was what failed, so a generic reason is given
        // instead of the post's message.
        const std::string why = sent ? std::string("服务器的答复无法识别。") : sent.Message();
        return TStatus::OutcomeUnknown(
            "投注结果未知：请求已经发出，但没有收到可以识别的服务器答复。\r\n请登录您的账户查看这笔投注是否成功，"
            "确认之前不要重复投注！\r\n" +
            OrderText(order) + "\r\n\r\n" + why);
    }
    return TStatus::Error("投注失败，请检查网络连接是否正常！\r\n" + sent.Message());
}

// The signature covers name, service issue, multiple, amount and codes in that order, then MD5 of
// the password. The same strings are sent as fields, so a change to one value must be made in both
// places.
TStatus TWebUser::BuyAgent(const TCurUserInfo& user, const TOrder& order, TRetRecord& reply) {
    if (user.UserName.empty() || user.Password.empty()) return TStatus::Format("对不起，请先登录！");
    if (TStatus st = CheckPayUrl(base_); !st) return st;
    const std::string issue = ServiceIssue(order.Issue), codes = BetCodes(order.Bets);
    // Amount() in currency units: 3 bets at multiple 5 give 3 × 5 × 2 = "30".
    const std::string multiple = std::to_string(order.Multiple), amount = std::to_string(order.Amount());
    const std::string sign = Md5Hex(user.UserName + issue + multiple + amount + codes + Md5Hex(user.Password));
    return Send(base_ + "daigou.jsp?username=" + UrlEscape(user.UserName),
                {{"sid", sid_},
                 {"sign", sign},
                 {"issue", issue},
                 {"chipmul", multiple},
                 {"chipmoney", amount},
                 {"privacy", std::to_string(order.Privacy)},
                 {"playType", kPlayType},
                 {"pollType", kPollType},
                 {"betcode", codes}},
                order, reply);
}

// As BuyAgent, with share, guarantee and rebate signed after the codes and sent as buy, lock and
// rebate. The memo goes URL-escaped in the query string and is not part of the signature.
TStatus TWebUser::BuyTogether(const TCurUserInfo& user, const TOrder& order, TRetRecord& reply) {
    if (user.UserName.empty() || user.Password.empty()) return TStatus::Format("对不起，请先登录！");
    if (TStatus st = CheckPayUrl(base_); !st) return st;
    const std::string issue = ServiceIssue(order.Issue), codes = BetCodes(order.Bets);
    const std::string multiple = std::to_string(order.Multiple), amount = std::to_string(order.Amount());
    const std::string share = std::to_string(order.Share), guarantee = std::to_string(order.Guarantee),
                      rebate = std::to_string(order.Rebate);
    const std::string sign =
        Md5Hex(user.UserName + issue + multiple + amount + codes + share + guarantee + rebate + Md5Hex(user.Password));
    return Send(base_ + "hemai.jsp?username=" + UrlEscape(user.UserName) + "&memo=" + UrlEscape(order.Memo),
                {{"sid", sid_},
                 {"sign", sign},
                 {"lotid", std::to_string(kLotteryId)},
                 {"issue", issue},
                 {"chipmul", multiple},
                 {"chipmoney", amount},
                 {"privacy", std::to_string(order.Privacy)},
                 {"buy", share},
                 {"lock", guarantee},
                 {"rebate", rebate},
                 {"playType", kPlayType},
                 {"pollType", kPollType},
                 {"betcode", codes}},
                order, reply);
}

} // namespace qdg
