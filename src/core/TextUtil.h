#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// Drops control characters and blanks at both ends.
std::string_view TrimView(std::string_view text);
inline std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

// The pieces between separators; an empty text gives no piece, a trailing
// separator an empty last piece.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// `text` starts with `lowerHead` (given in lower case), ASCII letters of `text` in either case.
bool StartsWithNoCase(std::string_view text, std::string_view lowerHead);
// ASCII letters in lower case, every other byte as it is.
std::string AsciiLower(std::string_view text);

// A whole (trimmed) decimal integer with an optional sign; false for anything else.
[[nodiscard]] bool TryParseInt(std::string_view text, std::int32_t& value);

// True when `name` is one of the "|"-separated items of `list` ("a|b|").
bool InBarList(std::string_view name, std::string_view list);

// Every `from` in `text` replaced by `to`, left to right.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// The one escape for text in a page or an SVG: &, <, >, " and ' as entities.
// Every text a generated page shows that came from data (names, issue
// numbers, results, conditions) goes through it.
std::string Xml(const std::string& text);

// The policy of every page the program writes: no script of any kind, no
// plug-in, no form, nothing loaded from elsewhere; pictures and styles of the
// page's own folder only.
inline constexpr const char* kPagePolicy =
    "default-src 'none'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; script-src 'none'; "
    "object-src 'none'; form-action 'none'; base-uri 'none'";
// The page with the policy as a meta element at the end of its head (or
// before everything when it has none).
std::string WithPagePolicy(std::string page);

} // namespace qdg
