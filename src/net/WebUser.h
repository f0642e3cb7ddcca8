#pragma once

#include "core/Status.h"
#include "data/DataModule.h"
#include "net/Http.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// The purchase service: member login, balance, buying on behalf ("代购") and
// joint purchase ("合买"), each request signed with the member's password.

// A reply: "code=0;result=...;msg=...".
struct TRetRecord {
    std::int32_t Code = 0;
    std::string Result;
    std::string Msg;
    bool Valid = false; // a reply was read: Code is the service's, not a default
};
// False when the reply does not start with "code=" (any case, after a
// byte-order mark), its code is no integer or a key comes twice.
bool ParseReply(std::string_view reply, TRetRecord& out);

// The MD5 digest of the bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

// The name as the service knows it: eight digits get a "1" in front.
std::string ServiceUserName(std::string_view typed);

// The member signed in (lives for the process; the password never leaves memory).
struct TCurUserInfo {
    std::int32_t UserID = 0;
    std::string LoginName;
    std::string UserName;
    std::string Password;
    std::string NickName;
    bool LoggedIn = false;
};

// This game at the service.
inline constexpr int kLotteryId = 18;
inline constexpr const char* kPlayType = "303";
inline constexpr const char* kPollType = "01";
// Single bets of one request at most.
inline constexpr std::size_t kMaxBetsPerRequest = 10000;

// One purchase as the user confirmed it.
struct TOrder {
    std::string Issue; // as the program shows it ("2025021")
    int Multiple = 1;
    std::vector<std::string> Bets; // single bets as text
    int Privacy = 0;               // 0-3
    // Joint purchase only.
    std::int64_t Share = 0;     // own share, currency units
    std::int64_t Guarantee = 0; // currency units
    int Rebate = 0;             // 0-10
    std::string Memo;

    // Single bets × multiple × 2.
    std::int64_t Amount() const { return static_cast<std::int64_t>(Bets.size()) * Multiple * 2; }
};

// The checks of a purchase before anything is sent, in the order the
// windows state them; the first failure's message. The issue must be stored
// and still on sale (`today`: a day number); for a joint purchase the share
// rules apply. The memo is cleaned (line breaks out, 200 characters at most).
TStatus CheckOrder(TdmLottery& dm, TOrder& order, bool joint, double today);

// The addresses below the service's base: login.jsp, balance.jsp, daigou.jsp,
// hemai.jsp, topup.jsp, agreement.jsp. Requests go only to https, or to
// plain http on this machine (a local test service).
TStatus CheckPayUrl(const std::string& base);

class TWebUser {
public:
    TWebUser(THttpClient& http, std::string base, std::string sid);

    const std::string& Base() const { return base_; }
    // "登 录": the member's reply read into `user`; refused with the service's
    // message (or "登录失败！").
    TStatus Login(const std::string& typedName, const std::string& password, TCurUserInfo& user);
    // The balance as the service states it (fixed point, × 10000).
    TStatus GetBalance(const TCurUserInfo& user, std::int64_t& balance);
    // The two purchases; a reply that was read is in `reply`. A request that
    // was sent but got no reply that can be read (none, cut, a web page, an
    // error status) is reported as of unknown outcome, with the order, and
    // never sent again.
    TStatus BuyAgent(const TCurUserInfo& user, const TOrder& order, TRetRecord& reply);
    TStatus BuyTogether(const TCurUserInfo& user, const TOrder& order, TRetRecord& reply);

private:
    TStatus Send(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                 const TOrder& order, TRetRecord& reply);

    THttpClient& http_;
    std::string base_;
    std::string sid_;
};

// Fixed point × 10000 of "12.50"; false for anything but a plain decimal number.
bool ParseMoney(std::string_view text, std::int64_t& value);
std::string FormatMoney(std::int64_t value); // "12.50"

} // namespace qdg
