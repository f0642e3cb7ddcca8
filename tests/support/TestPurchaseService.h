/*
 * Scripts the purchase service for tests by installing a handler on a TTestHttpServer that answers
 * a login, a balance query and two purchase paths, all checked against the one member. Every sign
 * field is an Md5Hex digest of certain request fields followed by Md5Hex of the password, so a
 * client that signs wrongly gets the service's error reply. A purchase is checked in a fixed
 * order: the signature, the fixed parameters, the open issue, the stake, the joint share and then
 * the balance. Only a purchase that passes every check lowers Balance. Form decodes both the query
 * and the body.
 */
#pragma once

// A loopback purchase service for the tests: one member, signatures checked
// from the member's password as the real service must.
#include "net/WebUser.h"
#include "support/TestHttpServer.h"

#include <algorithm>
#include <map>
#include <string>

namespace qdg::test {

// "a=b&c=%E4" into its fields.
inline std::map<std::string, std::string> Form(const std::string& text) {
    // Splits the text on '&', then each pair on its first '='. A '+' becomes a space, and a '%'
    // followed by two characters becomes the byte of that hex pair; a '%' nearer the end of the
    // pair is kept as typed. A later field with the same name overwrites an earlier one.
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        std::string value;
        for (std::size_t i = eq + 1; i < pair.size(); ++i) {
            if (pair[i] == '%' && i + 2 < pair.size()) {
                value += static_cast<char>(std::stoi(pair.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                value += pair[i] == '+' ? ' ' : pair[i];
            }
        }
        out[pair.substr(0, eq)] = value;
        start = end + 1;
    }
    return out;
}

// One member: 12345678 (the service knows 112345678), password "secret", 12.50 on the account.
class TPurchaseService {
public:
    // The handler holds this pointer, so the service must outlive every request the server
    // answers.
    explicit TPurchaseService(TTestHttpServer& server) {
        server.SetHandler([this](const THttpRequest& r) { return Answer(r); });
    }
    std::int64_t Balance = 125000; // × 10000
    std::string OpenIssue = "25021";

    // The service's answer to a request (a test that put another handler in between hands back to it).
    THttpReply Answer(const THttpRequest& r) {
        const std::map<std::string, std::string> query = Form(r.Query), form = Form(r.Body);
        const auto field = [&](const char* k) {
            auto it = form.find(k);
            return it == form.end() ? std::string() : it->second;
        };
        // The password itself is never sent: every sign field ends with this digest instead.
        const std::string key = Md5Hex(kPassword);
        const auto reply = [](int code, const std::string& result, const std::string& msg) {
            return THttpReply{200, "code=" + std::to_string(code) + ";result=" + result + ";msg=" + msg};
        };
        if (r.Path == "/pay/login.jsp") {
            const std::string name = query.count("username") ? query.at("username") : "";
            if (name != kUser) return THttpReply{200, "UserID=-1;Msg=用户不存在"};
            // A login is checked whatever its method, and its sign covers only the name.
            if (query.at("sign") != Md5Hex(name + key)) return THttpReply{200, "UserID=-1;Msg=密码错误"};
            return THttpReply{200, "UserID=7;user_name=" + std::string(kUser) + ";nickname=小王"};
        }
        if (r.Method != "POST") return THttpReply{404, "no"};
        // Every other path takes the member from the query first and falls back to the form.
        const std::string user = query.count("username") ? query.at("username") : field("username");
        if (user != kUser) return reply(-1, "", "用户不存在");
        if (r.Path == "/pay/balance.jsp") {
            if (field("sign") != Md5Hex(user + key)) return reply(-2, "", "签名错误");
            return reply(0, FormatMoney(Balance), "");
        }
        const bool joint = r.Path == "/pay/hemai.jsp";
        if (!joint && r.Path != "/pay/daigou.jsp") return THttpReply{404, "no"};
        // The field order is fixed: user, issue, chipmul, chipmoney and betcode, then buy, lock
        // and rebate for a joint purchase.
        std::string signed_ = user + field("issue") + field("chipmul") + field("chipmoney") + field("betcode");
        if (joint) signed_ += field("buy") + field("lock") + field("rebate");
        if (field("sign") != Md5Hex(signed_ + key)) return reply(-2, "", "签名错误");
        if (field("sid") != "10000000001" || field("playType") != "303" || field("pollType") != "01")
            return reply(-9, "", "参数错误");
        if (field("issue") != OpenIssue) return reply(-3, "", "该期已截止");
        const std::string codes = field("betcode");
        // The bets are the ';'-separated codes. For example, "a;b;c" with chipmul 2 makes 3 × 2 ×
        // 2 = 12, so chipmoney must read exactly "12".
        const long bets = codes.empty() ? 0 : std::count(codes.begin(), codes.end(), ';') + 1;
        const long amount = bets * std::stol(field("chipmul")) * 2;
        if (std::to_string(amount) != field("chipmoney")) return reply(-4, "", "金额不符");
        const long pay = joint ? std::stol(field("buy")) + std::stol(field("lock")) : amount;
        // A joint purchase pays buy plus lock and must buy at least 1% of the amount. With an
        // amount of 12, a buy of 0 is refused (0 < 12) and a buy of 1 passes (100 ≥ 12).
        if (joint && std::stol(field("buy")) * 100 < amount) return reply(-5, "", "认购不足1%");
        // Paying 12 takes 120000 of the starting 125000 and leaves 5000. The reply's id is 7000
        // plus the bet count, such as A7003.
        if (pay * 10000 > Balance) return reply(-6, "", "余额不足");
        Balance -= pay * 10000;
        return reply(0, "A" + std::to_string(7000 + bets), "投注成功");
    }

private:
    static constexpr const char* kUser = "112345678";
    static constexpr const char* kPassword = "secret";
};

} // namespace qdg::test
