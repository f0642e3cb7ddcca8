/*
 * Converts text between GB18030 and UTF-8 through iconv, and checks, splits and filters byte
 * strings in either encoding. GbToUtf8 and Utf8ToGb return pure ASCII input unchanged. Other input
 * goes through Convert, which keeps converting past bad input by writing a replacement and
 * skipping ahead; for UTF-8 input the length of that skip comes from Utf8CharLength and
 * IsValidUtf8. FileBytesToUtf8 chooses the decoding by a leading byte-order mark. PrintableText is
 * AppendPrintable run over a whole text, with any byte held back at the end written as "?".
 */
#include "core/Encoding.h"

#include <cerrno>
#include <iconv.h>

namespace qdg {

namespace {

// Converts with iconv, substituting `replacement` (already in the target
// encoding) for every input sequence that cannot be converted.
std::string Convert(std::string_view in, const char* from, const char* to, std::string_view replacement,
                    bool inputIsUtf8) {
    std::string out;
    if (in.empty()) return out;
    iconv_t cd = iconv_open(to, from);
    // When no converter opens, the input comes back as it was, unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);

    // Room for half again the input plus a little, to save reallocations; output beyond it still
    // appends.
    out.reserve(in.size() * 3 / 2 + 16);
    char buf[4096];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    while (inLeft > 0) {
        char* outPtr = buf;
        std::size_t outLeft = sizeof buf;
        std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Whatever iconv produced before it stopped is kept, whether it stopped at the end, on a
        // full buffer or on bad input.
        out.append(buf, static_cast<std::size_t>(outPtr - buf));
        if (rc != static_cast<std::size_t>(-1)) continue;
        // E2BIG only means the 4096-byte buffer filled; the loop goes round with an empty buffer
        // from where the input stopped.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (truncated sequence at the end): replace one
        // character's worth of input and go on.
        out.append(replacement);
        std::size_t skip = 1;
        if (inputIsUtf8) {
            std::string_view rest(inPtr, inLeft);
            // UTF-8 input is skipped by a whole character when the bytes at the stop point form a
            // valid one, else by one byte; GB18030 input always skips one byte.
            skip = IsValidUtf8(rest.substr(0, Utf8CharLength(rest, 0))) ? Utf8CharLength(rest, 0) : 1;
        }
        inPtr += skip;
        inLeft -= skip;
    }
    // Flush any shift state (none for these encodings, but cheap to do right).
    char* outPtr = buf;
    std::size_t outLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buf, static_cast<std::size_t>(outPtr - buf));
    iconv_close(cd);
    return out;
}

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

} // namespace

std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
    auto c = static_cast<unsigned char>(text[pos]);
    std::size_t n = 1;
    // The length is read from the lead byte alone (0xF0-0xF7 gives 4, 0xE0-0xEF gives 3, 0xC0-0xDF
    // gives 2, ASCII and continuation bytes give 1); the trailing bytes are not checked.
    if (c >= 0xF0 && c < 0xF8)
        n = 4;
    else if (c >= 0xE0)
        n = 3;
    else if (c >= 0xC0)
        n = 2;
    // Bytes 0xF8-0xFF fell into the three-byte branch above; they lead no sequence and count as 1.
    if (c >= 0xF8) n = 1;
    // Clipped to the bytes left, so a cut sequence never reaches past the end: a lead 0xE4 as the
    // last byte gives 1.
    return pos + n <= text.size() ? n : text.size() - pos;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t n;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c < 0xE0) {
            n = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c < 0xF0) {
            n = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c < 0xF5) {
            n = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong three- and four-byte forms, surrogates and values past U+10FFFF are refused: ED
        // A0 80 decodes to 0xD800 and fails, and F4 90 80 80 decodes to 0x110000 and fails.
        if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += n;
    }
    return true;
}

std::string GbToUtf8(std::string_view gb) {
    // ASCII bytes mean the same in both encodings, so such text needs no iconv.
    if (IsAscii(gb)) return std::string(gb);
    return Convert(gb, "GB18030", "UTF-8", "\xEF\xBF\xBD", false);
}

std::string Utf8ToGb(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    return Convert(utf8, "UTF-8", "GB18030", "?", true);
}

bool IsValidGb18030(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto lead = [](unsigned char c) { return c >= 0x81 && c <= 0xFE; };
    const auto digit = [](unsigned char c) { return c >= 0x30 && c <= 0x39; };
    // Only the byte pattern is checked, not whether a four-byte code is assigned.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = at(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // A lead byte as the very last byte is a cut sequence and fails.
        if (!lead(c) || i + 1 >= text.size()) return false;
        const unsigned char d = at(i + 1);
        if ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xFE)) {
            i += 2;
            continue;
        }
        // A four-byte sequence alternates lead and digit: lead, 0x30-0x39, lead, 0x30-0x39.
        if (!digit(d) || i + 3 >= text.size() || !lead(at(i + 2)) || !digit(at(i + 3))) return false;
        i += 4;
    }
    return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
    // CR LF, LF and a CR alone each end a line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // A CR directly followed by LF is skipped as one break. The loop ends once start reaches
        // the end, so "a\nb\n" gives ["a","b"] with no empty last line, while "a\n\nb" keeps its
        // empty middle line.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

std::string FileBytesToUtf8(std::string_view bytes) {
    // The rest after the mark is returned as it stands, without a UTF-8 check.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    return GbToUtf8(bytes);
}

std::string PrintableText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    if (const std::size_t held = AppendPrintable(utf8, out, false); held > 0)
        out += '?'; // a CR or a cut sequence at the very end
    return out;
}

std::size_t AppendPrintable(std::string_view utf8, std::string& out, bool keepTabs) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A CR or a 0xC2 as the last byte is not written, because the next chunk decides whether
        // it is a CR LF or a C1 character; 1 is returned for that byte.
        if ((c == '\r' || c == 0xC2) && i + 1 == utf8.size()) return 1;
        // The CR of a CR LF is dropped, and the LF is written on the next pass.
        if (c == '\r' && utf8[i + 1] == '\n') continue;
        if (c == '\n' || (c == '\t' && keepTabs)) {
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += '?';
        } else if (c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            out += '?'; // U+0080-U+009F
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return 0;
}

std::string_view StripBom(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

} // namespace qdg
