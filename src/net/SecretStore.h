#pragma once

#include "core/Status.h"

#include <string>

namespace qdg {

// Where a remembered password is kept: the desktop's keyring, never a file
// of the program. Without a keyring nothing is remembered.
class TSecretStore {
public:
    virtual ~TSecretStore() = default;
    // False when no keyring service answers; `why` then says so.
    virtual bool Available(std::string& why) = 0;
    virtual TStatus Save(const std::string& user, const std::string& secret) = 0;
    // NotFound when nothing is stored for the user.
    virtual TStatus Load(const std::string& user, std::string& secret) = 0;
    virtual TStatus Erase(const std::string& user) = 0;
};

} // namespace qdg
