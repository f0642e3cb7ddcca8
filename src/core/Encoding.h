#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// The one place where texts change encoding. Inside the program every text is
// UTF-8; every file format of the game is GB18030 (a superset of GB2312).

// GB18030 bytes to UTF-8. Bytes that are not valid GB18030 become U+FFFD, so a
// damaged file still loads with everything else intact.
std::string GbToUtf8(std::string_view gb);

// UTF-8 to GB18030. Invalid UTF-8 bytes become "?"; every valid character has
// a GB18030 form, so nothing else is lost.
std::string Utf8ToGb(std::string_view utf8);

// File bytes to UTF-8: a leading UTF-8 byte-order mark marks the file as UTF-8
// (written by some editors); anything else is read as GB18030.
std::string FileBytesToUtf8(std::string_view bytes);

// Lines of a text; "\r\n" and "\n" both end a line, and a final line break
// does not start another line.
std::vector<std::string> SplitLines(std::string_view text);

// True when the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// True when the bytes are well-formed GB18030: ASCII, two-byte (lead
// 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE) and four-byte sequences.
bool IsValidGb18030(std::string_view text);

// Text from outside (a server's reply) made safe to print or show: every
// control character (C0 but the line feed, DEL, C1) becomes "?", a CR LF a
// line feed, so that no escape sequence reaches a terminal.
std::string PrintableText(std::string_view utf8);
// The same filter for a stream of text: `utf8` appended to `out` with tabs
// kept (tab-separated output); returns how many bytes at the end were held
// back because the next chunk decides them (a CR, the first byte of a C1).
std::size_t AppendPrintable(std::string_view utf8, std::string& out, bool keepTabs);

// The text without a leading UTF-8 byte-order mark.
std::string_view StripBom(std::string_view text);

// Length in bytes of the UTF-8 sequence starting at text[pos] (1 for a stray byte).
std::size_t Utf8CharLength(std::string_view text, std::size_t pos);

} // namespace qdg
