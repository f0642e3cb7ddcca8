/*
 * Byte-level string helpers for trimming, ASCII case folding, splitting, integer parsing, entity
 * escaping and adding the page policy to generated HTML. Only ASCII bytes are ever changed or
 * treated as blanks; UTF-8 bytes above 0x7F pass through untouched, so multibyte text keeps its
 * length and offsets. WithPagePolicy relies on that: it searches a lowered copy and inserts into
 * the original at the same positions.
 */
#include "core/TextUtil.h"

#include <charconv>

namespace qdg {

std::string_view TrimView(std::string_view text) {
    std::size_t b = 0, e = text.size();
    // Every byte up to 0x20 counts as blank. The unsigned cast keeps UTF-8 bytes (0x80 and up)
    // from reading as negative chars and being trimmed.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view lowerHead) {
    // Only the head of `text` is lowered, so `lowerHead` must already be in lower case: "SELECT a"
    // matches "select", but not "SELECT".
    return text.size() >= lowerHead.size() && AsciiLower(text.substr(0, lowerHead.size())) == lowerHead;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would find a match at every position. The whole text is therefore
    // returned as one piece, and an empty text gives none.
    if (text.empty() || separator.empty()) {
        if (!text.empty()) pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        // When there is no further separator, npos is passed as the length, meaning "to the end".
        // "a||b" with "|" thus gives "a", "", "b".
        pieces.emplace_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    return pieces;
}

bool TryParseInt(std::string_view text, std::int32_t& value) {
    text = TrimView(text);
    // std::from_chars takes a leading '-' but not '+', so '+' is dropped here. A lone "+" stays
    // and fails below.
    if (text.size() > 1 && text[0] == '+') text.remove_prefix(1);
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // An out-of-range value such as "2147483648" sets ec, and any trailing byte leaves `end`
    // short, so "12x" is refused. `value` is untouched on failure.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

bool InBarList(std::string_view name, std::string_view list) {
    // The match is exact and case-sensitive. A trailing bar adds an empty item, so an empty `name`
    // matches "a|b|".
    for (const std::string& item : SplitText(list, "|"))
        if (item == name) return true;
    return false;
}

std::string Xml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '\'')
            out += "&#39;";
        else
            out += c;
    }
    return out;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
    // again: "aa" with "a"→"aa" gives "aaaa".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string WithPagePolicy(std::string page) {
    // Built on the first call only and reused by every later call.
    static const std::string kPolicy =
        "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(kPagePolicy) + "\">";
    // Any mention of the policy name anywhere leaves the page as it is, so a page passed through
    // twice gets only one meta element.
    if (page.find("Content-Security-Policy") != std::string::npos) return page;
    // At the end of the head, where a browser reads it before any content;
    // else at the head's start, else before everything.
    const std::string lower = AsciiLower(page.substr(0, std::min<std::size_t>(page.size(), 8192)));
    if (const std::size_t end = lower.find("</head>"); end != std::string::npos) return page.insert(end, kPolicy);
    std::size_t at = lower.find("<head");
    // The '>' closing the opening head tag, whatever attributes it has; the policy goes just after
    // it.
    if (at != std::string::npos) at = lower.find('>', at);
    if (at != std::string::npos) return page.insert(at + 1, kPolicy);
    return kPolicy + page;
}

} // namespace qdg
