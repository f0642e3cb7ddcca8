#pragma once

#include "net/SecretStore.h"
#include "net/WebUser.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qdg::ui {

// The member signed in for this run of the program (never written anywhere).
TCurUserInfo& CurrentMember();
// The purchase service's base: the setting "payurl", else the data service's + "pay/".
std::string PayServiceUrl();

// A dialog with its own caption strip in the program's colours.
class TfrmSkinBase : public QDialog {
    Q_OBJECT
public:
    TfrmSkinBase(QWidget* parent, const QString& name, const QString& caption);
    QVBoxLayout* Body() const { return body_; }

private:
    QVBoxLayout* body_;
};

// "用户登录": member name and password, "自动保存密码" (the password goes to
// the desktop keyring; without one the box is off and says why), the soft
// keyboard and "免费注册".
class TfrmLogin : public TfrmSkinBase {
    Q_OBJECT
public:
    TfrmLogin(QWidget* parent, TSecretStore& store);

    // "登 录": true when signed in (the window then closes).
    bool Login();
    // "软 键 盘": the panel of 54 keys, laid out afresh each time it shows.
    void ToggleKeyboard();

    QLineEdit* UserEdit() const { return edtUser_; }
    QLineEdit* PasswordEdit() const { return edtPassword_; }
    QCheckBox* SaveBox() const { return chkSavePswd_; }
    QWidget* Keyboard() const { return keyboard_; }
    const std::vector<QPushButton*>& Keys() const { return keys_; }

    // Opens it; true when the user signed in.
    static bool ShowLogin(QWidget* parent, TSecretStore& store);

private:
    TSecretStore& store_;
    std::string remembered_; // the keyring's password while the field shows "********"
    QLineEdit* edtUser_;
    QLineEdit* edtPassword_;
    QCheckBox* chkSavePswd_;
    QWidget* keyboard_;
    std::vector<QPushButton*> keys_;
};

} // namespace qdg::ui
