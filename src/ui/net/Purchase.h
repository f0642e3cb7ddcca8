#pragma once

#include "net/SecretStore.h"
#include "net/WebUser.h"
#include "ui/core/DialogShell.h"

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qdg::ui {

// What both purchase windows share: the member, the order's summary, the
// balance as the service states it, the privacy choice, the agreement tick,
// "确认投注" (sent once: the button is off while the request runs and after
// an answer that leaves the outcome open), "立即充值" and "取消".
class TfrmDoBuyBase : public TfrmDialogShell {
    Q_OBJECT
public:
    const TOrder& Order() const { return order_; }
    std::int64_t Balance() const { return balance_; }
    QCheckBox* AgreeBox() const { return chkAgree_; }
    QComboBox* PrivacyBox() const { return cbxPrivacy_; }
    QPushButton* ConfirmButton() const { return btnConfirm_; }
    // "确认投注": true when the service took the purchase (the window closes).
    bool Confirm();

protected:
    TfrmDoBuyBase(QWidget* parent, const QString& name, const QString& caption, TOrder order, bool joint);
    // The window's own checks and order fields, after the tick; false after a message.
    virtual bool Prepare() { return true; }
    // What the purchase takes from the account.
    virtual std::int64_t ToPay() const { return order_.Amount(); }
    void ShowMoney();
    QLabel* lblAfter_;
    TOrder order_;

private:
    void ReadBalance();
    bool joint_;
    std::int64_t balance_ = 0;
    QLabel* lblBalance_;
    QComboBox* cbxPrivacy_;
    QCheckBox* chkAgree_;
    QPushButton* btnConfirm_;
};

// "代购-确认投注".
class TfrmDoDaigou : public TfrmDoBuyBase {
    Q_OBJECT
public:
    TfrmDoDaigou(QWidget* parent, TOrder order);
};

// "合买-确认投注": own share, guarantee, rebate and memo.
class TfrmDoHemai : public TfrmDoBuyBase {
    Q_OBJECT
public:
    TfrmDoHemai(QWidget* parent, TOrder order);
    QLineEdit* ShareEdit() const { return edtShare_; }
    QLineEdit* GuaranteeEdit() const { return edtGuarantee_; }
    QRadioButton* NormalGuarantee() const { return rdbNormal_; }
    QRadioButton* FullGuarantee() const { return rdbFull_; }
    QRadioButton* NoGuarantee() const { return rdbNone_; }
    QComboBox* RebateBox() const { return cbxRebate_; }
    QLineEdit* MemoEdit() const { return edtMemo_; }

protected:
    bool Prepare() override;
    std::int64_t ToPay() const override;

private:
    void Recalculate();
    std::int64_t Share() const;
    std::int64_t Guarantee() const;
    QLineEdit* edtShare_;
    QLineEdit* edtGuarantee_;
    QRadioButton* rdbNormal_;
    QRadioButton* rdbFull_;
    QRadioButton* rdbNone_;
    QLabel* lblShare_;
    QLabel* lblGuarantee_;
    QLabel* lblFull_;
    QLabel* lblPay_;
    QComboBox* cbxRebate_;
    QLineEdit* edtMemo_;
};

// "我要代购" and "发起合买" of the main window: sign in when nobody is, then the
// window; false when nothing was bought.
bool BuyOnBehalf(QWidget* parent, TSecretStore& keyring, TOrder order);
bool StartJointPurchase(QWidget* parent, TSecretStore& keyring, TOrder order);

} // namespace qdg::ui
