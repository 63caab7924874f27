#pragma once

// The text of the settings file: finding and setting integer values by section and key. Plain
// bytes in, plain bytes out; any input is accepted and scanned once from start to end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ini {

// How much of the settings file is ever read. A real one is about a kilobyte; a file far larger
// is broken, and reading it whole would hold up every start and every round.
inline constexpr size_t ReadLimit = size_t{1} << 20;

// The part of a file's first bytes that is read, given those bytes (up to one past the limit, so
// that a longer file shows). What fits within the limit is read whole. From a longer file only
// the lines that end within the limit are read: a line cut short by it would give a value cut
// short, so it counts as absent, as does all that follows.
std::string_view ReadablePart(std::string_view head, size_t limit = ReadLimit);

// A value as the settings file holds it: leading spaces and tabs skipped, then either an optional
// sign and decimal digits within the signed 32-bit range, or, without a sign, one of the prefixes
// "0x", "0X", "$", "x", "X" and hexadecimal digits whose value fits in 32 bits, that bit pattern
// taken as signed. Nothing may follow. Anything else gives nullopt.
std::optional<int32_t> ParseInteger(std::string_view text);

// The value of key in section, blanks around it trimmed, or nullopt.
//
// Lines end with LF or CRLF, the last one also with a lone CR; a UTF-8 byte-order mark at the very
// start is skipped. A line "[name]" (blanks around allowed) opens a section, a line whose first
// non-blank character is ';' is a comment, any other line holding '=' is "key=value" split at the
// first '='. Names match ignoring ASCII letter case and blanks around them. Lines before the first
// section belong to none. The first matching key line in file order wins, also when the section
// appears more than once.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// The parsed value of key in section, or def when it is missing or not a number.
int32_t ReadInteger(std::string_view text, std::string_view section, std::string_view key,
                    int32_t def);

// The text with key in section set to value in decimal; every other byte is kept.
//
// The line FindValue would read has its value replaced, blanks around it and the line end kept.
// Without one, "key=value" goes after the last key line (or the header) of the section's first
// occurrence; without the section, "[section]" and the key line are appended at the end. A last
// line left unterminated gets a line end first. New line ends are CRLF if the text's first line
// end is CRLF, else LF. Names are written trimmed.
//
// The result reads back as value for any text, provided section holds no LF, and key holds no LF
// or '=' and does not start with ';'.
std::string WriteInteger(std::string_view text, std::string_view section, std::string_view key,
                         int32_t value);

} // namespace ini
