/*
 * Reads and edits INI text held in memory, without touching the disk. Locate walks the text line
 * by line, LineAt cutting out a line and Classify saying what it is, and yields byte offsets:
 * where the value lies, or where a new key line would go. FindValue and ReadInteger turn the first
 * into a view or a number, and WriteInteger splices digits between untouched slices of the text.
 * Since reading and writing share that one walk, a write changes the same line a read would use.
 * No state is kept between calls.
 */
#include "toolkit/IniText.h"

#include <algorithm>
#include <initializer_list>

namespace ini {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr uint64_t MaxHexValue = 0xFFFFFFFFu;
constexpr int64_t MaxDecimalMagnitude = 2147483648; // of a negative value; one less for positive

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char ToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Both names already trimmed.
bool SameName(std::string_view a, std::string_view b) {
    // The four-iterator form compares lengths as well, so a name that is merely a prefix of the
    // other does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ToLower(x) == ToLower(y); });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

size_t HexPrefixLength(std::string_view s) {
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        return 2;
    if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X'))
        return 1;
    return 0;
}

std::optional<int32_t> ParseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Tested at each digit, so value is at most 0xFFFFFFFF before the next multiplication and
        // 64 bits cannot overflow, however many digits follow.
        if (value > MaxHexValue)
            return std::nullopt;
    }
    // The 32 bits are taken as signed: FFFFFFFF gives -1 and 80000000 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> ParseDecimal(std::string_view s) {
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    // The extra unit lets -2147483648 through while 2147483648 is refused; the magnitude is built
    // in 64 bits, which hold either.
    const int64_t limit = negative ? MaxDecimalMagnitude : MaxDecimalMagnitude - 1;
    int64_t magnitude = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// One line: its content is [begin, end), the line end (if any) runs from end to next.
struct Line {
    size_t begin;
    size_t end;
    size_t next;
};

Line LineAt(std::string_view text, size_t begin) {
    const size_t lf = text.find('\n', begin);
    const size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
    size_t end = lf == std::string_view::npos ? text.size() : lf;
    // Without the end > begin test an empty line would look at the byte before its own start.
    if (end > begin && text[end - 1] == '\r')
        --end;
    return {begin, end, next};
}

size_t ContentStart(std::string_view text) {
    return text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
}

enum class Kind { Other, Header, Key };

struct Span {
    size_t begin;
    size_t end;
};

// What a line is, with its trimmed section or key name and, for a key, its trimmed value.
struct Entry {
    Kind kind = Kind::Other;
    std::string_view name;
    Span value{};
};

// Returns offsets into the whole text, not a view, so that WriteInteger can cut around the value.
// An all-blank value gives an empty span at the line's end.
Span ValueSpan(std::string_view text, size_t begin, size_t end) {
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return {begin, end};
}

Entry Classify(std::string_view text, const Line& line) {
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    const std::string_view trimmed = Trim(content);
    if (trimmed.empty() || trimmed.front() == ';')
        return {};
    // Headers are tested before '=' is looked for, so "[a=b]" opens a section named a=b.
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']')
        return {Kind::Header, Trim(trimmed.substr(1, trimmed.size() - 2)), {}};
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return {};
    return {Kind::Key, Trim(content.substr(0, equals)),
            ValueSpan(text, line.begin + equals + 1, line.end)};
}

// Where key lives in section, and where a new key line for section would go.
struct Place {
    std::optional<Span> value;
    std::optional<size_t> insertAt;
};

// In "[A]\nx=1\n\n[B]\n", a missing key y of A gets insertAt 8, just after the x line and before
// the blank one, because blank and comment lines do not move it on.
Place Locate(std::string_view text, std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    Place place;
    bool inSection = false; // in any section of that name
    bool inFirst = false;   // in its first occurrence, where a missing key is added
    for (size_t pos = ContentStart(text); pos < text.size();) {
        const Line line = LineAt(text, pos);
        const Entry entry = Classify(text, line);
        if (entry.kind == Kind::Header) {
            inSection = SameName(entry.name, section);
            // insertAt is still empty only at the first matching header, so a repeated section is
            // searched but never receives the new line.
            inFirst = inSection && !place.insertAt;
            if (inFirst)
                place.insertAt = line.next;
        } else if (entry.kind == Kind::Key && inSection) {
            if (SameName(entry.name, key)) {
                place.value = entry.value;
                return place;
            }
            if (inFirst)
                place.insertAt = line.next;
        }
        pos = line.next;
    }
    return place;
}

std::string_view LineEndStyle(std::string_view text) {
    const size_t lf = text.find('\n');
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// What must follow head so that a new line can start after it. A lone CR at the end only ends the
// line while nothing follows, so it becomes CRLF.
std::string_view Terminator(std::string_view head, std::string_view lineEnd) {
    if (head.size() == ContentStart(head) || head.ends_with('\n'))
        return {};
    return head.ends_with('\r') ? "\n" : lineEnd;
}

std::string Concat(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    std::string result;
    result.reserve(size);
    for (const std::string_view part : parts)
        result.append(part);
    return result;
}

} // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    // A sign ahead of a prefix is not recognised: "-0x10" goes to ParseDecimal and fails at the x.
    if (const size_t prefix = HexPrefixLength(text))
        return ParseHex(text.substr(prefix));
    return ParseDecimal(text);
}

std::string_view ReadablePart(std::string_view head, size_t limit) {
    if (head.size() <= limit)
        return head;
    // With limit 8, the nine bytes "a=1\nb=234" come back as "a=1\n". A line whose LF is the byte
    // just past the limit is dropped too.
    const size_t lf = head.substr(0, limit).rfind('\n');
    return head.substr(0, lf == std::string_view::npos ? 0 : lf + 1);
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    const Place place = Locate(text, section, key);
    if (!place.value)
        return std::nullopt;
    // A view into the caller's text, valid only as long as that text is.
    return text.substr(place.value->begin, place.value->end - place.value->begin);
}

int32_t ReadInteger(std::string_view text, std::string_view section, std::string_view key,
                    int32_t def) {
    const std::optional<std::string_view> value = FindValue(text, section, key);
    return value ? ParseInteger(*value).value_or(def) : def;
}

std::string WriteInteger(std::string_view text, std::string_view section, std::string_view key,
                         int32_t value) {
    const std::string digits = std::to_string(value);
    const Place place = Locate(text, section, key);
    // Setting 12 in "x = 5 \r\n" gives "x = 12 \r\n".
    if (place.value)
        return Concat({text.substr(0, place.value->begin), digits, text.substr(place.value->end)});

    const std::string_view lineEnd = LineEndStyle(text);
    if (place.insertAt) {
        // insertAt can be the end of a text whose last line has no LF; Terminator then closes that
        // line before the key is added.
        const std::string_view head = text.substr(0, *place.insertAt);
        return Concat({head, Terminator(head, lineEnd), Trim(key), "=", digits, lineEnd,
                       text.substr(*place.insertAt)});
    }
    return Concat({text, Terminator(text, lineEnd), "[", Trim(section), "]", lineEnd, Trim(key),
                   "=", digits, lineEnd});
}

} // namespace ini
