/*
 * Builds the sign-in dialog on a captioned dialog shell and keeps the signed-in member for the
 * run. The dialog fills in the name from the settings. When the keyring is available and saving is
 * ticked, it loads the password into remembered_ and shows only a mask; any edit drops the
 * remembered value. A soft keyboard of 54 buttons types into the password field and reshuffles its
 * blank keys each time it opens. Login sends the name and password through a network job, then
 * stores the member, writes the settings and saves or erases the keyring entry.
 */
#include "ui/net/Login.h"

#include "config/SettingsKeys.h"
#include "core/TextUtil.h"
#include "ui/core/DialogShell.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/net/NetTask.h"
#include "ui/net/OnlineUpdate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

constexpr const char* kMask = "********";
constexpr const char* kKeyChars = "1234567890-=\\[];,./abcdefghijklmnopqrstuvwxyz";
constexpr int kKeyCount = 54;
constexpr int kKeyColumns = 9;

} // namespace

TCurUserInfo& CurrentMember() {
    TUiServices& services = UiServices();
    // The member is created on first use and held by the UI services, so every caller gets the
    // same object.
    if (!services.Member) services.Member = std::make_shared<TCurUserInfo>();
    return *services.Member;
}

std::string PayServiceUrl() {
    const std::string pay = ReadSettingText(keys::PayUrl);
    return pay.empty() ? DataServiceUrl() + "pay/" : pay;
}

TfrmSkinBase::TfrmSkinBase(QWidget* parent, const QString& name, const QString& caption) : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    // The outer layout has no side or top margins, so the caption strip spans the full width; the
    // body gets its own margins.
    outer->setContentsMargins(0, 0, 0, 8);
    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("lblSkinCaption"));
    title->setStyleSheet(QStringLiteral("background: #2f5d8a; color: white; font-weight: bold; padding: 8px 12px;"));
    outer->addWidget(title);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(12, 4, 12, 0);
    outer->addLayout(body_, 1);
}

TfrmLogin::TfrmLogin(QWidget* parent, TSecretStore& store)
    : TfrmSkinBase(parent, QStringLiteral("frmLogin"), QStringLiteral("用户登录")), store_(store) {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("用户名："), this), 0, 0);
    edtUser_ = new QLineEdit(this);
    edtUser_->setObjectName(QStringLiteral("edtUserName"));
    grid->addWidget(edtUser_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("密  码："), this), 1, 0);
    edtPassword_ = new QLineEdit(this);
    edtPassword_->setObjectName(QStringLiteral("edtPassword"));
    edtPassword_->setEchoMode(QLineEdit::Password);
    grid->addWidget(edtPassword_, 1, 1);
    chkSavePswd_ = new QCheckBox(QStringLiteral("自动保存密码"), this);
    chkSavePswd_->setObjectName(QStringLiteral("chkSavePswd"));
    grid->addWidget(chkSavePswd_, 2, 1);
    Body()->addLayout(grid);

    keyboard_ = new QWidget(this);
    keyboard_->setObjectName(QStringLiteral("pnlKeyboard"));
    auto* keys = new QGridLayout(keyboard_);
    keys->setSpacing(2);
    for (int i = 0; i < kKeyCount; ++i) {
        auto* key = new QPushButton(keyboard_);
        key->setObjectName(QStringLiteral("btnKey%1").arg(i));
        key->setFixedSize(30, 26);
        // Keys take no focus, so clicking one leaves keyboard focus where it was.
        key->setFocusPolicy(Qt::NoFocus);
        // With 9 columns, key i goes to row i / 9 and column i % 9: key 10 sits at row 1, column
        // 1, and the 54 keys fill rows 0 to 5.
        keys->addWidget(key, i / kKeyColumns, i % kKeyColumns);
        connect(key, &QPushButton::clicked, this, [this, key] {
            // Blank keys have empty text and do nothing.
            if (key->text().isEmpty()) return;
            if (!remembered_.empty()) { // typing replaces the remembered password
                remembered_.clear();
                edtPassword_->clear();
            }
            // A character is always appended at the end, whatever the cursor position, and the
            // cursor is then moved to the end.
            edtPassword_->setText(edtPassword_->text() + key->text());
            edtPassword_->setCursorPosition(static_cast<int>(edtPassword_->text().size()));
        });
        keys_.push_back(key);
    }
    // Mistakes are mended on the keyboard too: one character back, or all of it.
    const auto editKey = [&](const QString& caption, const QString& name, int column, auto action) {
        auto* key = new QPushButton(caption, keyboard_);
        key->setObjectName(name);
        key->setFixedHeight(26);
        key->setFocusPolicy(Qt::NoFocus);
        // Both edit keys sit on row 54 / 9 = 6, below the character keys, and each spans 9 / 2 = 4
        // columns: back covers columns 0 to 3, clear covers 4 to 7.
        keys->addWidget(key, kKeyCount / kKeyColumns, column, 1, kKeyColumns / 2);
        connect(key, &QPushButton::clicked, this, [this, action] {
            // The mask of a remembered password is never edited: it goes whole.
            if (!remembered_.empty()) {
                remembered_.clear();
                edtPassword_->clear();
                return;
            }
            action(edtPassword_);
        });
    };
    editKey(QStringLiteral("退格"), QStringLiteral("btnKeyBack"), 0, [](QLineEdit* e) { e->backspace(); });
    editKey(QStringLiteral("清除"), QStringLiteral("btnKeyClear"), kKeyColumns / 2, [](QLineEdit* e) { e->clear(); });
    keyboard_->hide();
    Body()->addWidget(keyboard_);

    auto* buttons = new QHBoxLayout;
    QPushButton* soft = NamedButton(this, QStringLiteral("软 键 盘"), QStringLiteral("btnKeyboard"));
    auto* reg = new QLabel(QStringLiteral("<a href=\"reg\">免费注册</a>"), this);
    reg->setObjectName(QStringLiteral("lblRegister"));
    QPushButton* login = NamedButton(this, QStringLiteral("登 录"), QStringLiteral("btnLogin"));
    QPushButton* cancel = NamedButton(this, QStringLiteral("取 消"), QStringLiteral("btnCancel"));
    login->setDefault(true);
    buttons->addWidget(soft);
    buttons->addWidget(reg);
    buttons->addStretch(1);
    buttons->addWidget(login);
    buttons->addWidget(cancel);
    Body()->addLayout(buttons);
    connect(soft, &QPushButton::clicked, this, &TfrmLogin::ToggleKeyboard);
    connect(login, &QPushButton::clicked, this, [this] { Login(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(reg, &QLabel::linkActivated, this,
            [this] { OpenDocument(DataServiceUrl() + "api/Soft2Web.jsp?softid=999&act=RegUser", this); });
    // textEdited fires only on typing, not on setText, so the soft keys above clear remembered_
    // themselves. After any typed change the field's own text is the password.
    connect(edtPassword_, &QLineEdit::textEdited, this, [this] { remembered_.clear(); });

    // The remembered login: the name from the settings, the password from the keyring.
    edtUser_->setText(Q(ReadSettingText(keys::LastUser)));
    std::string why;
    // Without a keyring the box is unticked and disabled, with the store's reason as its tooltip.
    // Login then leaves the keyring untouched.
    if (!store_.Available(why)) {
        chkSavePswd_->setChecked(false);
        chkSavePswd_->setEnabled(false);
        chkSavePswd_->setToolTip(Q(why));
    } else {
        chkSavePswd_->setChecked(ReadSettingInt(keys::RecPswd) != 0);
        std::string secret;
        // A password is loaded only when saving was on last time, a name is known and the keyring
        // returns a non-empty entry for it. A missing entry or a failed load just leaves the field
        // empty.
        if (chkSavePswd_->isChecked() && !edtUser_->text().isEmpty() && store_.Load(S(edtUser_->text()), secret) &&
            !secret.empty()) {
            remembered_ = secret;
            edtPassword_->setText(QString::fromLatin1(kMask));
        }
    }
    (edtUser_->text().isEmpty() ? edtUser_ : edtPassword_)->setFocus();
}

void TfrmLogin::ToggleKeyboard() {
    if (keyboard_->isVisible()) {
        keyboard_->hide();
        // Hiding the panel shrinks the dialog back to fit.
        adjustSize();
        return;
    }
    // Blanks at random places until there is a character or blank for every key.
    QString chars = QString::fromLatin1(kKeyChars);
    // The 45 characters of kKeyChars are padded with 9 blanks at random indices (bounded(size + 1)
    // allows the end too). The characters keep their order, but they shift between keys each time
    // the keyboard opens.
    while (chars.size() < kKeyCount)
        chars.insert(static_cast<int>(QRandomGenerator::global()->bounded(chars.size() + 1)), QLatin1Char(' '));
    for (int i = 0; i < kKeyCount; ++i)
        keys_[static_cast<std::size_t>(i)]->setText(chars[i] == QLatin1Char(' ') ? QString() : QString(chars[i]));
    keyboard_->show();
    adjustSize();
}

bool TfrmLogin::Login() {
    const std::string name = S(edtUser_->text());
    // Only the empty check uses the trimmed name; the name is sent and stored as typed.
    if (Trim(name).empty()) {
        WarnBox("请输入您的用户名！", this);
        edtUser_->setFocus();
        return false;
    }
    // The remembered password is used only while the field still shows exactly the mask; otherwise
    // the field's text, trimmed, is the password.
    const std::string password = !remembered_.empty() && edtPassword_->text() == QString::fromLatin1(kMask)
                                     ? remembered_
                                     : S(edtPassword_->text().trimmed());
    if (password.empty()) {
        WarnBox("请输入您的登录密码！", this);
        edtPassword_->setFocus();
        return false;
    }
    THttpClient http(NetOptions());
    TWebUser web(http, PayServiceUrl(), ReadSettingText(keys::PaySid));
    TCurUserInfo user;
    const TStatus st = RunNetJob(this, QStringLiteral("正在登录，请稍候 ..."), http,
                                 [&](TProgress*) { return web.Login(name, password, user); });
    // A cancelled job returns without a message and leaves the dialog open.
    if (st.Kind() == TErrorKind::Cancelled) return false;
    if (!st) {
        WarnBox(st.Message(), this);
        return false;
    }
    // The member is replaced only after a successful login.
    CurrentMember() = user;
    // A disabled box (no keyring) counts as not remembering, so RecPswd is written as 0.
    const bool remember = chkSavePswd_->isEnabled() && chkSavePswd_->isChecked();
    WriteSettingInt(keys::RecPswd, remember ? 1 : 0);
    WriteSettingText(keys::LastUser, name);
    // The keyring holds the password only while the box is ticked (and is left alone when there is none).
    if (chkSavePswd_->isEnabled()) {
        // A failed save or erase is shown, but the login still completes and the dialog is
        // accepted.
        const TStatus kept = remember ? store_.Save(name, password) : store_.Erase(name);
        if (!kept) WarnBox(kept.Message(), this);
    }
    accept();
    return true;
}

bool TfrmLogin::ShowLogin(QWidget* parent, TSecretStore& store) {
    TfrmLogin window(parent, store);
    // Acceptance alone is not enough: the current member must also report LoggedIn.
    return window.exec() == QDialog::Accepted && CurrentMember().LoggedIn;
}

} // namespace qdg::ui
