#pragma once

#include "core/Grammar.h"

#include <string>
#include <string_view>

namespace qdg {

// What the kind table knows of a kind's line grammar without its value type.
struct TLineGrammar {
    // Empty when `line` parses; otherwise the refusal message.
    std::string (*Check)(std::string_view line);
    // Format(Parse(line)); empty when the line does not parse.
    std::string (*Normal)(std::string_view line);
};

// The table entry of a grammar type G with static Parse(std::string_view)
// and Format(const Value&).
template <class G>
inline constexpr TLineGrammar kGrammarOf = {
    [](std::string_view line) {
        auto p = G::Parse(line);
        return p ? std::string() : p.Error();
    },
    [](std::string_view line) {
        auto p = G::Parse(line);
        return p ? G::Format(p.Value()) : std::string();
    },
};

} // namespace qdg
