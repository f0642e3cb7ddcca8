// The HTTP client against the loopback test service: what a reply must be
// to be taken, and that nothing is left behind when it is not.
#include "net/Http.h"

#include "config/ExtIniFile.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace qdg {
namespace {

// Each accepted reply must come back byte for byte, and each refusal must carry its cause in the
// message and leave the output string empty.
TEST(HttpTest, RepliesAreTakenWholeOrRefusedWithTheirCause) {
    // The server answers each path with the reply registered by Set: status, body, optional
    // content type and headers, and the cut or chunk settings.
    test::TTestHttpServer server;
    const std::string big(5000, 'x');
    server.Set("/ok", {200, "hello"});
    server.Set("/error", {500, "boom"});
    server.Set("/forbidden", {403, "no"});
    server.Set("/gone", {404, "no"});
    server.Set("/moved", {302, "", "text/plain", {{"Location", "/ok"}}});
    // A redirect to itself never ends, so the client has to stop and report too many redirects.
    server.Set("/loop", {302, "", "text/plain", {{"Location", "/loop"}}});
    server.Set("/big", {200, big});
    // The reply promises 1000 bytes, but CutAfter ends the connection after 400, so the body falls
    // short of its announced length.
    test::THttpReply cut{200, std::string(1000, 'y')};
    cut.CutAfter = 400;
    server.Set("/cut", cut);
    // An https address is never followed down to http.
    server.Set("/ftp", {302, "", "text/plain", {{"Location", "ftp://127.0.0.1/x"}}});

    THttpClient http;
    std::string body;
    ASSERT_TRUE(http.GetText(server.Base() + "ok", body));
    EXPECT_EQ(body, "hello");
    // A relative Location such as "/ok" is resolved against the address that was requested.
    ASSERT_TRUE(http.GetText(server.Base() + "moved", body));
    EXPECT_EQ(body, "hello") << "redirects are followed";
    // The cap is inclusive: 5000 bytes under a 5000 cap pass, while the 4999 and 4096 cases below
    // are refused as too large.
    ASSERT_TRUE(http.GetText(server.Base() + "big", body, big.size())) << "a reply of exactly the cap";
    EXPECT_EQ(body, big);

    struct TCase {
        const char* Path;
        std::uint64_t Limit;
        const char* Says;
    };
    // Limit stays kTextLimit except where the size cap itself is the cause.
    const TCase refused[] = {
        {"error", kTextLimit, "HTTP 500"}, {"forbidden", kTextLimit, "HTTP 403"},
        {"gone", kTextLimit, "HTTP 404"},  {"loop", kTextLimit, "转向次数过多"},
        {"big", 4096, "数据过大"},         {"big", 4999, "数据过大"},
        {"cut", kTextLimit, "数据不完整"}, {"ftp", kTextLimit, "不允许的地址"},
    };
    for (const TCase& c : refused) {
        const TStatus st = http.GetText(server.Base() + c.Path, body, c.Limit);
        EXPECT_FALSE(st) << c.Path;
        EXPECT_NE(st.Message().find(c.Says), std::string::npos) << c.Path << ": " << st.Message();
        // body still holds the 5000 bytes from the last success when the loop starts, so this
        // checks that each refusal clears the output rather than leaving it alone.
        EXPECT_TRUE(body.empty()) << c.Path;
    }

    // A port where nothing listens: the connection-failure message.
    const int port = server.Port();
    // Uses the port after the server's own, wrapping 65535 to 1 so the number stays a valid port.
    std::string closed = "http://127.0.0.1:" + std::to_string(port == 65535 ? 1 : port + 1) + "/";
    const TStatus none = http.GetText(closed, body);
    EXPECT_FALSE(none);
    // rfind with position 0 matches only at the start, so the message must begin with
    // kConnectFailed.
    EXPECT_EQ(none.Message().rfind(kConnectFailed, 0), 0u) << none.Message();
    // The cause in the user's words with the address tried; libcurl's own
    // line only after the details marker.
    const std::string& said = none.Message();
    // The marker splits the message, and the checks below keep libcurl's English wording out of
    // the part before it.
    const std::size_t details = said.find(kDetailsMarker);
    ASSERT_NE(details, std::string::npos) << said;
    EXPECT_NE(said.find("无法连接到服务器 127.0.0.1:"), std::string::npos) << said;
    EXPECT_NE(said.find("连接被拒绝"), std::string::npos) << said;
    EXPECT_EQ(said.substr(0, details).find("Couldn't"), std::string::npos) << said;
    EXPECT_EQ(said.substr(0, details).find("Failed"), std::string::npos) << said;
    // Scheme, user info, path and query are dropped, and the host keeps its port.
    EXPECT_EQ(AddressHost("https://user:pw@example.org:8443/a/b?c"), "example.org:8443");
    // The scheme is checked, so a file: address is refused.
    EXPECT_FALSE(http.GetText("file:///etc/passwd", body)) << "only http and https";
}

// A target file is replaced only by a whole transfer; a cut or cancelled one leaves the earlier
// content, or no file, in place.
TEST(HttpTest, FilesAppearOnlyWhenWholeAndTransfersCanBeCancelled) {
    test::TTempDir dir;
    test::TTestHttpServer server;
    server.Set("/data.sql", {200, "INSERT\n"});
    test::THttpReply cut{200, std::string(1000, 'y')};
    cut.CutAfter = 10;
    server.Set("/cut.sql", cut);
    // 64 bytes sent one per chunk, 50 ms apart, take over three seconds, leaving room to cancel
    // after the third byte.
    test::THttpReply slow{200, std::string(64, 'z')};
    slow.ChunkSize = 1;
    slow.ChunkDelayMs = 50;
    server.Set("/slow", slow);

    THttpClient http;
    const std::string file = dir.File("data.sql");
    ASSERT_TRUE(http.GetFile(server.Base() + "data.sql", file));
    EXPECT_EQ(test::ReadBytes(file), "INSERT\n");
    // A cut transfer leaves the earlier file as it was and no scratch file.
    EXPECT_FALSE(http.GetFile(server.Base() + "cut.sql", file));
    EXPECT_EQ(test::ReadBytes(file), "INSERT\n");
    // The scratch file is named after the target with ".part~" appended.
    EXPECT_FALSE(std::filesystem::exists(file + ".part~"));

    // The progress's cancel flag stops a slow transfer at its next step.
    struct TCancelAfterBytes : TSilentProgress {
        // Passes the position to the base first, then raises the cancel flag once three bytes have
        // arrived.
        void SetPos(std::int64_t pos, bool hide) override {
            TSilentProgress::SetPos(pos, hide);
            if (pos >= 3) Cancel();
        }
    } progress;
    const TStatus st = http.GetFile(server.Base() + "slow", dir.File("slow"), kTextLimit, &progress);
    // Cancellation has its own kind rather than a plain failure, and the target file is never
    // created.
    EXPECT_EQ(st.Kind(), TErrorKind::Cancelled) << st.Message();
    EXPECT_FALSE(std::filesystem::exists(dir.File("slow")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("slow.part~")));
}

// A service that stops sending is given up after the stall time, with the connection message.
TEST(HttpTest, AStalledTransferTimesOut) {
    test::TTestHttpServer server;
    test::THttpReply stalled{200, "ab"};
    stalled.ChunkSize = 1;
    // With two seconds between the two bytes and StallSeconds at 1, the client gives up before the
    // second byte arrives.
    stalled.ChunkDelayMs = 2000;
    server.Set("/stalled", stalled);
    TNetOptions quick;
    quick.StallSeconds = 1;
    std::string body;
    const TStatus st = THttpClient(quick).GetText(server.Base() + "stalled", body);
    EXPECT_FALSE(st);
    // A stall is reported with the same message start as a failed connection.
    EXPECT_EQ(st.Message().rfind(kConnectFailed, 0), 0u) << st.Message();
}

TEST(HttpTest, ProxyChoiceOfTheSettings) {
    test::TTempDir dir;
    struct TCase {
        const char* UseProxy;
        const char* UseSys;
        const char* Host;
        const char* Port;
        TNetOptions::TProxy Proxy;
        bool Usable;
        const char* Text;
    };
    // A set rdbUseProxy wins over rdbUseSysProxy. A port such as 70000, an empty host or a host
    // with a space makes a manual proxy unusable. Only a usable Manual proxy yields text, in the
    // form "host:port".
    const TCase cases[] = {
        {"1", "1", "proxy.lan", "3128", TNetOptions::TProxy::Manual, true, "proxy.lan:3128"},
        {"1", "0", "proxy.lan", "70000", TNetOptions::TProxy::Manual, false, ""},
        {"1", "0", "", "3128", TNetOptions::TProxy::Manual, false, ""},
        {"1", "0", "a b", "3128", TNetOptions::TProxy::Manual, false, ""},
        {"0", "1", "proxy.lan", "3128", TNetOptions::TProxy::System, true, ""},
        {"0", "0", "proxy.lan", "3128", TNetOptions::TProxy::None, true, ""},
        {"", "", "", "", TNetOptions::TProxy::System, true, ""}, // the defaults: the system's
    };
    for (const TCase& c : cases) {
        // The same ini file is reopened on each pass, so the section is erased first to keep one
        // case's keys out of the next.
        TExtIniFile ini(dir.File("qdg.ini"));
        ASSERT_TRUE(ini.EraseSection("SYSTEM"));
        // An empty string in the table means the key is left absent rather than written empty,
        // which is how the last case reaches the defaults.
        if (*c.UseProxy) {
            ASSERT_TRUE(ini.WriteString("SYSTEM", "rdbUseProxy", c.UseProxy));
        }
        if (*c.UseSys) {
            ASSERT_TRUE(ini.WriteString("SYSTEM", "rdbUseSysProxy", c.UseSys));
        }
        ASSERT_TRUE(ini.WriteString("SYSTEM", "edtProxyIP", c.Host));
        ASSERT_TRUE(ini.WriteString("SYSTEM", "edtProxyPort", c.Port));
        const TNetOptions o = TNetOptions::FromSettings(ini);
        std::string text;
        EXPECT_EQ(o.Proxy, c.Proxy) << c.UseProxy << c.UseSys;
        // ProxyText returns whether the proxy can be used and fills text only for a usable manual
        // one.
        EXPECT_EQ(o.ProxyText(text), c.Usable) << c.Host << ":" << c.Port;
        EXPECT_EQ(text, c.Text);
    }
    // An unusable manual proxy is said before anything is sent.
    TNetOptions bad;
    bad.Proxy = TNetOptions::TProxy::Manual;
    std::string body;
    const TStatus st = THttpClient(bad).GetText("http://127.0.0.1:9/", body);
    EXPECT_NE(st.Message().find("代理服务器的地址或端口设置有误"), std::string::npos) << st.Message();
}

TEST(HttpTest, LoopbackAddresses) {
    for (const char* url : {"http://127.0.0.1:8080/pay/", "https://localhost/x", "http://[::1]:80/"})
        EXPECT_TRUE(IsLoopbackUrl(url)) << url;
    for (const char* url : {"http://127.0.0.1.evil.example/", "http://user@127.0.0.1@evil/", "ftp://127.0.0.1/",
                            "https://data.qxnet.example/"})
        EXPECT_FALSE(IsLoopbackUrl(url)) << url;
}

} // namespace
} // namespace qdg
