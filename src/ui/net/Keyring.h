#pragma once

#include "net/SecretStore.h"

namespace qdg::ui {

// The desktop keyring (Secret Service or KWallet) through QtKeychain, under
// the service name "qdg-purchase". Each call waits for its job.
class TKeychainStore final : public TSecretStore {
public:
    bool Available(std::string& why) override;
    TStatus Save(const std::string& user, const std::string& secret) override;
    TStatus Load(const std::string& user, std::string& secret) override;
    TStatus Erase(const std::string& user) override;

private:
    int checked_ = -1; // -1 not yet, 0 no, 1 yes
    std::string why_;
};

// The program's keyring store (one for the process).
TSecretStore& DesktopKeyring();

} // namespace qdg::ui
