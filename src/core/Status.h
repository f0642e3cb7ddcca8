#pragma once

#include <string>
#include <utility>

namespace qdg {

// What kind of failure a status reports, for callers that act on it.
// OutcomeUnknown: a request was sent and no answer says what came of it; it
// must not be sent again before the user has looked.
// Disabled: the step is switched off by the settings; nothing failed.
// Database: the database as a whole cannot take a write (another program holds
// it, it is read-only, full or damaged); no later file would fare better.
enum class TErrorKind { None, NotFound, Io, Format, Cancelled, OutcomeUnknown, Disabled, Database };

// Result of an I/O or parsing step below the designed operations.
// Default-constructed means success; a failure carries its kind and a
// message for the user. It must be looked at: dropping one hides a failure.
class [[nodiscard]] TStatus {
public:
    TStatus() = default;
    static TStatus Error(std::string message, TErrorKind kind = TErrorKind::Io) {
        return TStatus(kind, std::move(message));
    }
    static TStatus NotFound(std::string message) { return Error(std::move(message), TErrorKind::NotFound); }
    static TStatus Format(std::string message) { return Error(std::move(message), TErrorKind::Format); }
    static TStatus Cancelled(std::string message) { return Error(std::move(message), TErrorKind::Cancelled); }
    static TStatus Disabled(std::string message) { return Error(std::move(message), TErrorKind::Disabled); }
    static TStatus OutcomeUnknown(std::string message) { return Error(std::move(message), TErrorKind::OutcomeUnknown); }

    bool Ok() const { return kind_ == TErrorKind::None; }
    explicit operator bool() const { return Ok(); }
    TErrorKind Kind() const { return kind_; }
    bool IsNotFound() const { return kind_ == TErrorKind::NotFound; }
    const std::string& Message() const { return message_; }

private:
    TStatus(TErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}
    TErrorKind kind_ = TErrorKind::None;
    std::string message_;
};

} // namespace qdg
