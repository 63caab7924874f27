#pragma once
// What the fuzz targets hold the settings text to: a second, deliberately plain reading of the
// rules written down in toolkit/IniText.h (a list of lines, then a search), and the way a fuzz
// input is cut into names and text.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ref {

inline void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

inline bool Blank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && Blank(s[b]))
        ++b;
    while (e > b && Blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

inline std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

inline bool Same(std::string_view a, std::string_view b) {
    return Lower(Trim(a)) == Lower(Trim(b));
}

// ---- Values -----------------------------------------------------------------------------------

inline bool AllOf(std::string_view s, const char* set) {
    return !s.empty() && s.find_first_not_of(set) == std::string_view::npos;
}

inline std::string_view NoLeadingZeros(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

inline std::optional<int32_t> Parse(std::string_view s) {
    while (!s.empty() && Blank(s.front()))
        s.remove_prefix(1);
    std::string_view hex;
    bool isHex = true;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        hex = s.substr(2);
    else if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X'))
        hex = s.substr(1);
    else
        isHex = false;
    if (isHex) {
        if (!AllOf(hex, "0123456789abcdefABCDEF"))
            return std::nullopt;
        hex = NoLeadingZeros(hex);
        if (hex.size() > 8)
            return std::nullopt;
        uint64_t v = 0;
        std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (!AllOf(s, "0123456789"))
        return std::nullopt;
    s = NoLeadingZeros(s);
    if (s.size() > 10)
        return std::nullopt;
    int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

// ---- Lines ------------------------------------------------------------------------------------

constexpr std::string_view Bom = "\xEF\xBB\xBF";

struct Line {
    size_t Begin = 0, End = 0, Next = 0; // content [Begin, End), the line end up to Next
    enum { Other, Header, Key } Kind = Other;
    std::string_view Name;               // trimmed section or key name
    size_t ValueBegin = 0, ValueEnd = 0; // trimmed value of a key line
};

inline std::vector<Line> Lines(std::string_view text) {
    std::vector<Line> lines;
    size_t pos = text.substr(0, 3) == Bom ? 3 : 0;
    while (pos < text.size()) {
        Line l;
        l.Begin = pos;
        const size_t lf = text.find('\n', pos);
        l.End = lf == std::string_view::npos ? text.size() : lf;
        l.Next = lf == std::string_view::npos ? text.size() : lf + 1;
        if (l.End > l.Begin && text[l.End - 1] == '\r')
            --l.End; // CRLF, or a lone CR ending the last line
        const std::string_view content = text.substr(l.Begin, l.End - l.Begin);
        const std::string_view t = Trim(content);
        const size_t eq = content.find('=');
        if (t.empty() || t[0] == ';') {
            // blank or comment
        } else if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            l.Kind = Line::Header;
            l.Name = Trim(t.substr(1, t.size() - 2));
        } else if (eq != std::string_view::npos) {
            l.Kind = Line::Key;
            l.Name = Trim(content.substr(0, eq));
            l.ValueBegin = l.Begin + eq + 1;
            l.ValueEnd = l.End;
            while (l.ValueBegin < l.ValueEnd && Blank(text[l.ValueBegin]))
                ++l.ValueBegin;
            while (l.ValueEnd > l.ValueBegin && Blank(text[l.ValueEnd - 1]))
                --l.ValueEnd;
        }
        lines.push_back(l);
        pos = l.Next;
    }
    return lines;
}

// Where the value of key in section lies: the first such key line in the file.
inline std::optional<std::pair<size_t, size_t>>
Find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    bool in = false;
    for (const Line& l : lines) {
        if (l.Kind == Line::Header)
            in = Same(l.Name, section);
        else if (l.Kind == Line::Key && in && Same(l.Name, key))
            return std::make_pair(l.ValueBegin, l.ValueEnd);
    }
    return std::nullopt;
}

// Where a new key line for section goes: after the last key line, or else the header, of the
// section's first occurrence.
inline std::optional<size_t> InsertPoint(std::string_view text, std::string_view section) {
    std::optional<size_t> at;
    bool inFirst = false;
    for (const Line& l : Lines(text)) {
        if (l.Kind == Line::Header) {
            inFirst = !at && Same(l.Name, section);
            if (inFirst)
                at = l.Next;
            else if (at)
                break;
        } else if (l.Kind == Line::Key && inFirst) {
            at = l.Next;
        }
    }
    return at;
}

inline std::string Write(std::string_view text, std::string_view section, std::string_view key,
                         int32_t value) {
    const std::string digits = std::to_string(value);
    if (const auto span = Find(Lines(text), section, key))
        return std::string(text.substr(0, span->first)) + digits +
               std::string(text.substr(span->second));
    const size_t lf = text.find('\n');
    const std::string eol =
        lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
    const auto ended = [&](std::string_view head) -> std::string {
        if (head.empty() || head == Bom || head.back() == '\n')
            return "";
        return head.back() == '\r' ? "\n" : eol;
    };
    const std::string line = std::string(Trim(key)) + "=" + digits + eol;
    if (const auto at = InsertPoint(text, section)) {
        const std::string_view head = text.substr(0, *at);
        return std::string(head) + ended(head) + line + std::string(text.substr(*at));
    }
    return std::string(text) + ended(text) + "[" + std::string(Trim(section)) + "]" + eol + line;
}

// ---- Inputs -----------------------------------------------------------------------------------

// A fuzz input: section NUL key NUL text. With fewer NULs the names are a level's and its start
// interval, and everything is text.
struct Input {
    std::string_view Section = "Einfach";
    std::string_view Key = "Anfangsgeschwindigkeit";
    std::string_view Text;
};

inline Input Split(std::string_view data) {
    Input in;
    const size_t a = data.find('\0');
    const size_t b = a == std::string_view::npos ? a : data.find('\0', a + 1);
    if (b == std::string_view::npos) {
        in.Text = data;
        return in;
    }
    in.Section = data.substr(0, a);
    in.Key = data.substr(a + 1, b - a - 1);
    in.Text = data.substr(b + 1);
    return in;
}

} // namespace ref
