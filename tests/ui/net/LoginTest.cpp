// The login window against the loopback purchase service: empty fields, the
// soft keyboard, the remembered login through a fake keyring, and no password
// or digest in any file of the data folder.
#include "ui/net/Login.h"

#include "UiTestSupport.h"
#include "config/SettingsKeys.h"
#include "core/Encoding.h"
#include "support/TestPurchaseService.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/UiServices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace qdg::ui {
namespace {

class TFakeKeyring final : public TSecretStore {
public:
    bool Present = true;
    std::map<std::string, std::string> Secrets;
    bool Available(std::string& why) override {
        why = Present ? "" : "没有可用的密钥环服务";
        return Present;
    }
    TStatus Save(const std::string& user, const std::string& secret) override {
        Secrets[user] = secret;
        return TStatus();
    }
    TStatus Load(const std::string& user, std::string& secret) override {
        auto it = Secrets.find(user);
        if (it == Secrets.end()) return TStatus::NotFound("none");
        secret = it->second;
        return TStatus();
    }
    TStatus Erase(const std::string& user) override {
        Secrets.erase(user);
        return TStatus();
    }
};

TEST(LoginTest, SignsInRemembersThroughTheKeyringOnlyAndKeepsFilesClean) {
    test::TUiFixture fx(false);
    test::TTestHttpServer server;
    test::TPurchaseService shop(server);
    fx.Context.DataUrl = server.Base(); // the purchase service below it, under "pay/"
    TScriptedAnswers answers;
    TFakeKeyring keyring;
    CurrentMember() = TCurUserInfo{};

    {
        TfrmLogin login(nullptr, keyring);
        EXPECT_FALSE(login.Login());
        EXPECT_EQ(answers.LastText(), "请输入您的用户名！");
        login.UserEdit()->setText(QStringLiteral("12345678"));
        EXPECT_FALSE(login.Login());
        EXPECT_EQ(answers.LastText(), "请输入您的登录密码！");
        login.PasswordEdit()->setText(QStringLiteral("wrong"));
        EXPECT_FALSE(login.Login());
        EXPECT_EQ(answers.LastText(), "密码错误");
        EXPECT_FALSE(CurrentMember().LoggedIn);

        // The soft keyboard: 54 keys holding the 46 characters once each, typing into the password.
        ASSERT_EQ(login.Keys().size(), 54u);
        login.ToggleKeyboard();
        EXPECT_TRUE(login.Keyboard()->isVisibleTo(&login));
        std::string laid;
        for (QPushButton* key : login.Keys())
            laid += key->text().toStdString();
        std::sort(laid.begin(), laid.end());
        std::string expected = "1234567890-=\\[];,./abcdefghijklmnopqrstuvwxyz";
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(laid, expected);
        login.PasswordEdit()->clear();
        for (const char c : std::string("secret"))
            for (QPushButton* key : login.Keys())
                if (key->text() == QString(QLatin1Char(c))) key->click();
        EXPECT_EQ(login.PasswordEdit()->text().toStdString(), "secret");
        test::Click(&login, "btnKeyBack");
        EXPECT_EQ(login.PasswordEdit()->text().toStdString(), "secre");
        test::Click(&login, "btnKeyClear");
        EXPECT_TRUE(login.PasswordEdit()->text().isEmpty());
        for (const char c : std::string("secret"))
            for (QPushButton* key : login.Keys())
                if (key->text() == QString(QLatin1Char(c))) key->click();
        test::Shoot(&login, "login");

        login.SaveBox()->setChecked(true);
        ASSERT_TRUE(login.Login()) << answers.LastText();
        EXPECT_EQ(CurrentMember().UserName, "112345678");
        EXPECT_EQ(keyring.Secrets.at("12345678"), "secret");
    }

    // The next opening shows the mask and signs in with the remembered password.
    {
        TfrmLogin again(nullptr, keyring);
        EXPECT_EQ(again.UserEdit()->text().toStdString(), "12345678");
        EXPECT_EQ(again.PasswordEdit()->text().toStdString(), "********");
        CurrentMember() = TCurUserInfo{};
        ASSERT_TRUE(again.Login()) << answers.LastText();
        EXPECT_TRUE(CurrentMember().LoggedIn);
    }
    // Unticked: the keyring forgets it.
    {
        TfrmLogin again(nullptr, keyring);
        again.SaveBox()->setChecked(false);
        ASSERT_TRUE(again.Login());
        EXPECT_TRUE(keyring.Secrets.empty());
    }
    // Without a keyring the box is off and says why; signing in then leaves the keyring alone, without a word.
    keyring.Present = false;
    keyring.Secrets["12345678"] = "untouched";
    {
        TfrmLogin none(nullptr, keyring);
        EXPECT_FALSE(none.SaveBox()->isEnabled());
        EXPECT_FALSE(none.SaveBox()->toolTip().isEmpty());
        none.PasswordEdit()->setText(QStringLiteral("secret"));
        const std::size_t said = answers.Texts().size();
        ASSERT_TRUE(none.Login());
        EXPECT_EQ(answers.Texts().size(), said);
        EXPECT_EQ(keyring.Secrets.at("12345678"), "untouched");
        keyring.Secrets.clear();
    }
    // No file the program wrote holds the password or its digest.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fx.Dir.Path())) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = test::ReadBytes(entry.path().string());
        EXPECT_EQ(bytes.find("secret"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(Md5Hex("secret")), std::string::npos) << entry.path();
    }
    CurrentMember() = TCurUserInfo{};
}

} // namespace
} // namespace qdg::ui
