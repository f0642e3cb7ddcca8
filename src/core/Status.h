#pragma once

#include <string>
#include <utility>

namespace qdg {

// Result of an I/O or parsing step below the designed operations.
// Default-constructed means success; a failure carries a message for the user.
class TStatus {
public:
    TStatus() = default;
    static TStatus Error(std::string message) { return TStatus(std::move(message)); }

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Message() const { return message_; }

private:
    explicit TStatus(std::string message) : failed_(true), message_(std::move(message)) {}
    bool failed_ = false;
    std::string message_;
};

} // namespace qdg
