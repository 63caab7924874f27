/*
 * Tests the ini functions on texts in memory, without opening a file: parsing a number, finding a
 * value, writing one and cutting a text that is too long. Most tests are tables of cases, many of
 * them run through ExpectLookups() or ExpectWrites(), and Visible() makes the failing text
 * readable. The later tests go beyond tables: they write into the malformed and random texts of
 * NastyTexts() and read back, and they use texts built to an exact size to check the limit on what
 * is read.
 */
#include "toolkit/IniText.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

namespace {

constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// Shows control bytes in failure messages.
std::string Visible(std::string_view s) {
    std::string out;
    for (const char c : s) {
        // Where char is signed, a byte such as 0xEF would be negative and index outside Hex. As
        // unsigned char it gives the digits E and F.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            static constexpr char Hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        }
    }
    return out;
}

// Decimal numbers must fit int32_t, but hexadecimal ones are taken as 32-bit patterns:
// "0xFFFFFFFF" is -1 and "$80000000" is Min, while a ninth significant digit fails. Leading zeros
// do not count towards the length. A sign goes with decimal only, and blanks are accepted only in
// front, where a line feed is not one of them.
TEST(IniParseInteger, ReadsTheValueFormsOfTheSettingsFile) {
    struct Case {
        std::string_view text;
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        // decimal
        {"0", 0},
        {"7", 7},
        {"007", 7},
        {"+7", 7},
        {"-7", -7},
        {"-0", 0},
        {"2147483647", Max},
        {"-2147483648", Min},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"+2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"00000000000000000000042", 42},
        // leading blanks are skipped, trailing ones are the reader's business
        {" 7", 7},
        {"\t 7", 7},
        {"   -7", -7},
        {"7 ", std::nullopt},
        {"\n7", std::nullopt},
        // hexadecimal with each prefix
        {"0x1F", 31},
        {"0X1f", 31},
        {"$1F", 31},
        {"x1F", 31},
        {"X1f", 31},
        {" $1F", 31},
        {"0xFFFFFFFF", -1},
        {"0XFFFFFFFF", -1},
        {"$FFFFFFFF", -1},
        {"xffffffff", -1},
        {"XFFFFFFFF", -1},
        {"0x7FFFFFFF", Max},
        {"$80000000", Min},
        {"x0", 0},
        {"0x00000000001F", 31},
        {"0x100000000", std::nullopt},
        {"$FFFFFFFFF", std::nullopt},
        // malformed
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"- 7", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1F", std::nullopt},
        {"1e3", std::nullopt},
        {"7\0"sv, std::nullopt},
        {"-0x1F", std::nullopt},
        {"+0x1F", std::nullopt},
        {"+$1F", std::nullopt},
        {"-$1F", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"x", std::nullopt},
        {"X", std::nullopt},
        {"00x1F", std::nullopt},
        {"0x-1", std::nullopt},
        {"$ 1F", std::nullopt},
        {"0x1G", std::nullopt},
        {"0x1F ", std::nullopt},
        {"0b101", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + Visible(c.text) + "\"");
        EXPECT_EQ(ini::ParseInteger(c.text), c.expected);
    }
}

// One lookup and its result. nullopt means there is no such key; an empty view means the key is
// there with nothing after its "=".
struct Lookup {
    std::string_view text;
    std::string_view section;
    std::string_view key;
    std::optional<std::string_view> expected;
};

void ExpectLookups(const std::vector<Lookup>& lookups) {
    for (const Lookup& l : lookups) {
        // The trace names the case, as a failed EXPECT_EQ does not stop the loop.
        SCOPED_TRACE("[" + Visible(l.section) + "] " + Visible(l.key) + " in \"" + Visible(l.text) +
                     "\"");
        EXPECT_EQ(ini::FindValue(l.text, l.section, l.key), l.expected);
    }
}

// Blanks around names are ignored both in the text and in the request, and a value loses its outer
// blanks but keeps the inner ones. The first "=" ends the key, so "k=a=b" gives "a=b". Only ASCII
// letters match in either case. A header with anything after its "]", or with a bracket missing,
// opens no section.
TEST(IniFindValue, MatchesNamesIgnoringCaseAndBlanks) {
    ExpectLookups({
        {"[Einstellungen]\nSchwierigkeitsgrad=2\n", "Einstellungen", "Schwierigkeitsgrad", "2"},
        {"[einSTELLungen]\nschwierigkeitsGRAD=2\n", "Einstellungen", "Schwierigkeitsgrad", "2"},
        {"[Normal]\nk=1\n", " normal\t", "  K ", "1"},
        {"  [ Normal ]  \n  Anfangsgeschwindigkeit  =  150  \n", "Normal", "Anfangsgeschwindigkeit",
         "150"},
        {"\t[Normal]\t\n\tk\t=\t150\t\n", "Normal", "k", "150"},
        {"[Normal]\nk=1 2 3\n", "Normal", "k", "1 2 3"},
        {"[Normal]\nk=\n", "Normal", "k", ""},
        {"[Normal]\nk =   \n", "Normal", "k", ""},
        {"[Normal]\nk=a=b\n", "Normal", "k", "a=b"},
        {"[]\nk=1\n", "", "k", "1"},
        {"[Normal]\n=1\n", "Normal", "", "1"},
        // non-ASCII letters are compared as they are
        {"[\xC3\x84]\nk=1\n", "\xC3\xA4", "k", std::nullopt},
        {"[\xC3\x84]\nk=1\n", "\xC3\x84", "k", "1"},
        // near misses
        {"[Normal2]\nk=1\n", "Normal", "k", std::nullopt},
        {"[Normal]\nkk=1\nk2=1\n", "Normal", "k", std::nullopt},
        {"[Normal]x\nk=1\n", "Normal", "k", std::nullopt},
        {"[Normal\nk=1\n", "Normal", "k", std::nullopt},
        {"Normal]\nk=1\n", "Normal", "k", std::nullopt},
        {"[Normal]\nk 1\n", "Normal", "k", std::nullopt},
    });
}

// A line ends at a line feed, and a CR right before it belongs to the line end. A CR as the last
// byte of the text is dropped as well, so "k=5\r" gives "5". One byte order mark is skipped, and
// only at the very start: a second one, or one further down, becomes part of its line and spoils
// the header.
TEST(IniFindValue, AcceptsEachLineEndAndAByteOrderMark) {
    ExpectLookups({
        {"[S]\r\nk=5\r\nj=6\r\n", "S", "k", "5"},
        {"[S]\r\nk=5\r\nj=6\r\n", "S", "j", "6"},
        {"[S]\nk=5\r\nj=6", "S", "j", "6"},
        {"[S]\nk=5\r", "S", "k", "5"},
        {"[S]\r", "S", "", std::nullopt},
        // a lone CR inside the text does not end a line
        {"[S]\nk=5\rj=6\n", "S", "k", "5\rj=6"},
        {"[S]\nk=5\rj=6\n", "S", "j", std::nullopt},
        {"[S]\rk=5\n", "S", "k", std::nullopt},
        {"\xEF\xBB\xBF[S]\nk=5\n", "S", "k", "5"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=5\n", "S", "k", std::nullopt},
        {"[A]\n\xEF\xBB\xBF[S]\nk=5\n", "S", "k", std::nullopt},
        {"\xEF\xBB[S]\nk=5\n", "S", "k", std::nullopt},
    });
}

// A ";" makes a comment only as the first character of a line that is not a blank; later on it is
// part of the value. Sections of the same name are searched in turn as if they were one: with no k
// in the first [S], the 2 under [s] is found before the 3 under the last [S].
TEST(IniFindValue, SkipsCommentsAndTakesTheFirstKey) {
    ExpectLookups({
        {"[S]\n;k=1\n  ; k=2\nk=3\n", "S", "k", "3"},
        {"[S]\n;k=1\n", "S", ";k", std::nullopt},
        {";[S]\nk=1\n", "S", "k", std::nullopt},
        {"[S]\nk=1 ; not a comment\n", "S", "k", "1 ; not a comment"},
        {"[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"[S]\na=1\n[T]\nk=9\n[s]\nk=2\n[S]\nk=3\n", "S", "k", "2"},
        {"[S]\n[S]\nk=2\n", "S", "k", "2"},
        {"[A]\nk=1\n[B]\nk=2\n", "A", "k", "1"},
        {"[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
        {"[A]\nk=1\n[B]\n", "B", "k", std::nullopt},
    });
}

// Keys above the first header cannot be reached, not even by a lookup without a section name. That
// needs a "[]" line, and then only the keys below it count.
TEST(IniFindValue, KeysBeforeAnySectionBelongToNone) {
    ExpectLookups({
        {"k=1\n[S]\nk=2\n", "S", "k", "2"},
        {"k=1\n[S]\n", "S", "k", std::nullopt},
        {"k=1\n", "", "k", std::nullopt},
        {"\xEF\xBB\xBFk=1\n[]\nk=2\n", "", "k", "2"},
    });
}

// The sv suffix keeps the NUL bytes, where a plain literal would end at the first. NUL is neither
// a blank nor a line end: after a "]" it spoils the header, and after a value it stays in it.
// UTF-16 is not converted, so its header is not recognised. That literal is split before the "1"
// because "\01" would be a single escape.
TEST(IniFindValue, TreatsNulAndForeignEncodingsAsOrdinaryBytes) {
    ExpectLookups({
        {"[S]\0\nk=1\n"sv, "S", "k", std::nullopt},
        {"[S]\nk\0=1\n"sv, "S", "k", std::nullopt},
        {"[S]\nk\0=1\n"sv, "S", "k\0"sv, "1"},
        {"[S]\nk=1\0\n"sv, "S", "k", "1\0"sv},
        {"[S\0]\nk=1\n"sv, "S\0"sv, "k", "1"},
        // "[S]\r\nk=1\r\n" in UTF-16LE
        {"\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0"
         "1\0\r\0\n\0"sv,
         "S", "k", std::nullopt},
    });
}

// No case holds -99 as a value, so it can only be the default. "k=7 " gives 7 although
// ParseInteger rejects "7 ", because the value is trimmed before it is parsed.
TEST(IniReadInteger, ParsesTheTrimmedValueOrGivesTheDefault) {
    struct Case {
        std::string_view text;
        int32_t expected;
    };
    const Case cases[] = {
        {"[S]\nk=2\n", 2},   {"[S]\nk =  0x1F  \n", 31}, {"[S]\nk=$FFFFFFFF\r\n", -1},
        {"[S]\nk=7 \n", 7},  {"[S]\nk=12a\n", -99},      {"[S]\nk=\n", -99},
        {"[S]\nj=2\n", -99}, {"[T]\nk=2\n", -99},        {"k=2\n", -99},
        {"", -99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + Visible(c.text) + "\"");
        EXPECT_EQ(ini::ReadInteger(c.text, "S", "k", -99), c.expected);
    }
}

// The expected text is the whole result, so a change to any other byte fails too.
struct Write {
    std::string_view text;
    int32_t value;
    std::string_view expected;
};

// Writes key "k" of section "S".
void ExpectWrites(const std::vector<Write>& writes) {
    for (const Write& w : writes) {
        SCOPED_TRACE("text \"" + Visible(w.text) + "\"");
        EXPECT_EQ(Visible(ini::WriteInteger(w.text, "S", "k", w.value)), Visible(w.expected));
    }
}

// The key replaced is the one a lookup finds: the first k in any section named S, even if an
// earlier [S] lacks it. Only the value changes, and the blanks around it stay: "  K  =  7  "
// becomes "  K  =  5  ". The old value goes as a whole, including a "; x" behind it. Where it was
// only blanks, the number follows them.
TEST(IniWriteInteger, ReplacesOnlyTheValueOfTheKeyRead) {
    ExpectWrites({
        {"; Einstellungen\n[A]\nk=1\n\n[S]\nx=3\n  K  =  7  \ny=4\n", 5,
         "; Einstellungen\n[A]\nk=1\n\n[S]\nx=3\n  K  =  5  \ny=4\n"},
        {"[S]\nk=1\nk=2\n", Min, "[S]\nk=-2147483648\nk=2\n"},
        {"[S]\na=1\n[S]\nk=2\n[S]\nk=3\n", 5, "[S]\na=1\n[S]\nk=5\n[S]\nk=3\n"},
        {"[S]\nk=\n", 5, "[S]\nk=5\n"},
        {"[S]\nk=   \n", 5, "[S]\nk=   5\n"},
        {"[S]\nk=abc=def ; x\n", 5, "[S]\nk=5\n"},
        {"[S]\r\nk=1\r\n", 5, "[S]\r\nk=5\r\n"},
        {"[S]\nk=1\r\nj=2\n", 5, "[S]\nk=5\r\nj=2\n"},
        {"[S]\nk=1\r", 5, "[S]\nk=5\r"},
        {"[S]\nk=1", 5, "[S]\nk=5"},
        {"\xEF\xBB\xBF[S]\nk=1\n", 5, "\xEF\xBB\xBF[S]\nk=5\n"},
        {"[s]\nK=0\n", 2147483647, "[s]\nK=2147483647\n"},
    });
}

// The new line goes into the first section of that name, right after its last key, or after the
// header if it has none. Comments, blank lines and lines without "=" that follow stay below it. A
// last line without an end is completed first; if it already ends in CR, only the line feed is
// added, so "a=1\r" becomes "a=1\r\n".
TEST(IniWriteInteger, AddsAMissingKeyAfterTheSectionsLastKey) {
    ExpectWrites({
        {"[S]\na=1\nb=2\n\n[T]\nc=3\n", 5, "[S]\na=1\nb=2\nk=5\n\n[T]\nc=3\n"},
        {"[S]\na=1\n; b=2\nnot a key\n\n[T]\n", 5, "[S]\na=1\nk=5\n; b=2\nnot a key\n\n[T]\n"},
        {"[S]\n\n[T]\nk=1\n", 5, "[S]\nk=5\n\n[T]\nk=1\n"},
        {"[T]\nk=1\n[S]\n", 5, "[T]\nk=1\n[S]\nk=5\n"},
        {"[S]\na=1\n[T]\n[S]\nb=2\n", 5, "[S]\na=1\nk=5\n[T]\n[S]\nb=2\n"},
        {"[S]", 5, "[S]\nk=5\n"},
        {"[S]\na=1", 5, "[S]\na=1\nk=5\n"},
        {"[S]\r\na=1\r\n", 5, "[S]\r\na=1\r\nk=5\r\n"},
        {"[S]\r\na=1", 5, "[S]\r\na=1\r\nk=5\r\n"},
        {"[S]\na=1\r", 5, "[S]\na=1\r\nk=5\n"},
        {"[S]\r\na=1\r", 5, "[S]\r\na=1\r\nk=5\r\n"},
    });
}

// The new section goes to the end, after the last line has been completed if need be. An empty
// text or a lone byte order mark gets no line end in front. In "x\r" the CR is no line end yet, so
// the added lines end in a plain line feed.
TEST(IniWriteInteger, AppendsAMissingSection) {
    ExpectWrites({
        {"", 5, "[S]\nk=5\n"},
        {"[T]\nk=1\n", 5, "[T]\nk=1\n[S]\nk=5\n"},
        {"[T]\nk=1", 5, "[T]\nk=1\n[S]\nk=5\n"},
        {"[T]\r\nk=1", 5, "[T]\r\nk=1\r\n[S]\r\nk=5\r\n"},
        {"k=1\n", 5, "k=1\n[S]\nk=5\n"},
        {"x\r", 5, "x\r\n[S]\nk=5\n"},
        {"[T]\r\nx\r", 5, "[T]\r\nx\r\n[S]\r\nk=5\r\n"},
        {"\n", 5, "\n[S]\nk=5\n"},
        {"\xEF\xBB\xBF", 5, "\xEF\xBB\xBF[S]\nk=5\n"},
        {"\xEF\xBB\xBF; x\r\n", 5, "\xEF\xBB\xBF; x\r\n[S]\r\nk=5\r\n"},
    });
}

// Only the added lines follow the first line end; lines already there keep theirs, even where the
// text mixes both kinds.
TEST(IniWriteInteger, TakesTheLineEndStyleFromTheFirstLineEnd) {
    ExpectWrites({
        {"[T]\r\nk=1\n", 5, "[T]\r\nk=1\n[S]\r\nk=5\r\n"},
        {"[T]\nk=1\r\n", 5, "[T]\nk=1\r\n[S]\nk=5\n"},
    });
}

TEST(IniWriteInteger, WritesNamesTrimmed) {
    EXPECT_EQ(ini::WriteInteger("", " S\t", "  k ", 5), "[S]\nk=5\n");
    // The header is already there, so only the key is added, without its blanks.
    EXPECT_EQ(ini::WriteInteger("[S]\n", "S", " k ", 5), "[S]\nk=5\n");
}

// Texts made to confuse the reader; every write into them must read back.
std::vector<std::string> NastyTexts() {
    constexpr std::string_view Fixed[] = {
        ""sv,
        "\n"sv,
        "\r"sv,
        "\r\n"sv,
        "\r\r\r"sv,
        "\n\n\n"sv,
        "="sv,
        "["sv,
        "]"sv,
        "[]"sv,
        "[[S]]"sv,
        "[S"sv,
        "S]"sv,
        "[S]]"sv,
        "[S]x"sv,
        "x[S]"sv,
        ";[S]\nk=1"sv,
        "[S]\r"sv,
        "[S]\r\r"sv,
        "\r[S]"sv,
        "[S]\rk=1\r"sv,
        "[S]\r\rk=1"sv,
        "[S]\n\r\nk=1\r\r\n"sv,
        "[S]\0\nk=1"sv,
        "\0[S]\nk=1\n"sv,
        "[S]\nk"sv,
        "[S]\n=k"sv,
        "[S]\n[k=1]"sv,
        "[S]\nk=1=2"sv,
        "[S]\n;k=1"sv,
        "[S]\na=1\n[S]\nk=2"sv,
        "[S]\n[S]\n[S]"sv,
        "[s]\n[ S ]\nK=1"sv,
        "[S]\n[T]\nk=1\n[S]\nk=2"sv,
        "[S]\n[S\n k=1"sv,
        "[S] ; comment\nk=1"sv,
        "[S]=1\nk=2"sv,
        "k=1\n[S]=x"sv,
        "[S]\nk=1]"sv,
        "[S]\nk=[T]"sv,
        "[T]\nk=1\n[S]\n[T]\nk=2"sv,
        "\xEF\xBB\xBF"sv,
        "\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=1"sv,
        "\xEF\xBB[S]\nk=1"sv,
        "\xEF\xBB\xBF\r"sv,
        "\xEF\xBB\xBF[S]\r"sv,
        "\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0"
        "1\0\r\0\n\0"sv,
    };
    std::vector<std::string> texts(std::begin(Fixed), std::end(Fixed));
    // Random mixes of the bytes that matter to the reader, always from the same seed.
    constexpr std::string_view Alphabet = "[]=;\r\n\t SsKk1\0\xEF\xBB\xBF"sv;
    // The standard fixes the numbers this generator gives for a seed. The remainders below are
    // used instead of a standard distribution, whose results differ between libraries, so a
    // failing text comes back on every run.
    std::mt19937 random(1337);
    for (int i = 0; i < 500; ++i) {
        // Lengths run from 0 to 39. The blanks are only filler, as each is overwritten with a byte
        // of Alphabet, NUL included.
        std::string text(random() % 40, ' ');
        for (char& c : text)
            c = Alphabet[random() % Alphabet.size()];
        texts.push_back(text);
    }
    return texts;
}

// Three things must hold for each text, however malformed: the value written is read back, writing
// it again changes nothing, and every other lookup gives what it gave before.
TEST(IniWriteInteger, ReadsBackAndLeavesOtherValuesAlone) {
    const int32_t values[] = {0, -1, 5, Min, Max};
    const std::string_view sections[] = {"S", "T", ""};
    const std::string_view keys[] = {"k", "K", "a", "1", ""};
    for (const std::string& text : NastyTexts()) {
        for (const int32_t value : values) {
            SCOPED_TRACE("value " + std::to_string(value) + " in \"" + Visible(text) + "\"");
            const std::string written = ini::WriteInteger(text, "S", "k", value);
            // The default always differs from the value, 1 for 0 and 0 for the rest, so a key that
            // was not found cannot pass. Asking for "s" and "K" checks that case is ignored here
            // too.
            EXPECT_EQ(ini::ReadInteger(written, "s", "K", value == 0 ? 1 : 0), value);
            // A second write must find the key the first one left, not add another.
            EXPECT_EQ(ini::WriteInteger(written, "S", "k", value), written);
            for (const std::string_view section : sections) {
                for (const std::string_view key : keys) {
                    // Both spellings name the key just written, the only one whose value may
                    // change.
                    if (section == "S" && (key == "k" || key == "K"))
                        continue;
                    EXPECT_EQ(ini::FindValue(written, section, key),
                              ini::FindValue(text, section, key))
                        << "[" << section << "] " << key;
                }
            }
        }
    }
}

// A text of up to 8 bytes is returned whole, even if its last line has no end. A longer one is cut
// after the last line feed within the first 8 bytes, so no value is read in part. If there is no
// line feed among them, nothing is left.
TEST(IniReadablePart, ReadsWhatFitsWholeAndCutsALongerTextAtALineEnd) {
    struct Case {
        std::string_view head;
        std::string_view expected;
    };
    // With a limit of 8 bytes.
    const Case cases[] = {
        {"", ""},
        {"[S]\nk=1\n", "[S]\nk=1\n"},
        {"[S]\nk=15", "[S]\nk=15"},
        // one byte more, and the last line is cut: its value must not read as 15
        {"[S]\nk=150", "[S]\n"},
        {"[S]\nk=1\nj", "[S]\nk=1\n"},
        // a line end just past the limit does not count
        {"[S]\nk=12\n", "[S]\n"},
        {"[S]\r\nk=1\r\n", "[S]\r\n"},
        {"[S]\r\nk\r\n=", "[S]\r\nk\r\n"},
        {"[S]k=123456", ""},
        {"\n[S]k=123456", "\n"},
        {"\0\0\0\0\0\0\0\0\0\0"sv, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("head \"" + Visible(c.head) + "\"");
        const std::string_view part = ini::ReadablePart(c.head, 8);
        EXPECT_EQ(Visible(part), Visible(c.expected));
        // Holds for an empty result as well: it must still point at the start of the head.
        EXPECT_EQ(part.data(), c.head.data()) << "a view of the head itself";
    }
}

// A text of exactly `size` bytes: a key first, comment lines, then "[N]\nlast=1500" at the end.
std::string EndingWithKey(size_t size) {
    const std::string_view last = "[N]\nlast=1500";
    std::string text = "[S]\nk=2\n";
    // Each round adds a line of at most 80 bytes, its last byte turned into the line end. With
    // room for 100 bytes it adds 80, then 20; with room for 1 it adds a bare line feed. The size
    // must be at least 21, the length of the two fixed parts, or the text comes out longer than
    // asked.
    while (text.size() + last.size() < size) {
        const size_t room = size - text.size() - last.size();
        text += ";" + std::string(std::min<size_t>(room, 80) - 1, 'x');
        text.back() = '\n';
    }
    return text + std::string(last);
}

TEST(IniReadablePart, ReadsTheFirstMebibyteOfAFile) {
    constexpr size_t MiB = 1024 * 1024;
    const std::string fits = EndingWithKey(MiB);
    ASSERT_EQ(fits.size(), MiB);
    // Exactly at the limit the text is read whole, so the last key counts although no line end
    // follows it.
    EXPECT_EQ(ini::ReadInteger(ini::ReadablePart(fits), "N", "last", -1), 1500);

    // The same key cut by the limit after "last=15".
    const std::string cut = EndingWithKey(MiB + 2) + "\n[T]\nj=3\n";
    // The limit falls two bytes before the end of "last=1500". The cut goes back to the line end
    // before it, so the key is missing instead of reading as 15. Keys further up are still read,
    // and the section behind the limit is not.
    const std::string_view part = ini::ReadablePart(cut);
    EXPECT_EQ(ini::ReadInteger(part, "S", "k", -1), 2);
    EXPECT_EQ(ini::ReadInteger(part, "N", "last", -1), -1);
    EXPECT_EQ(ini::ReadInteger(part, "T", "j", -1), -1);
    EXPECT_EQ(ini::ReadInteger(cut, "N", "last", -1), 1500) << "the whole text holds the key";

    // One byte too many: the added line feed lies just past the limit, so the line before it is
    // dropped although all of its digits would fit.
    const std::string lineEndPastTheLimit = fits + "\n";
    EXPECT_EQ(ini::ReadInteger(ini::ReadablePart(lineEndPastTheLimit), "N", "last", -1), -1);
}

TEST(IniText, CopesWithHugeLinesAndFiles) {
    // The same 3 MiB of "[" serve as a malformed header line and as a value. The value must come
    // back whole, and writing must replace all of it.
    const std::string longLine(3 * 1024 * 1024, '[');
    const std::string withLongLine = longLine + "\n[S]\nk=" + longLine + "\n";
    EXPECT_EQ(ini::FindValue(withLongLine, "S", "k"), longLine);
    EXPECT_EQ(ini::ReadInteger(ini::WriteInteger(withLongLine, "S", "k", 3), "S", "k", -1), 3);

    std::string manySections;
    for (int i = 0; i < 200000; ++i)
        manySections += "[Abschnitt" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    // Makes sure the text is really large, over five million bytes, before the last of its
    // sections is looked up.
    ASSERT_GT(manySections.size(), 5u * 1000 * 1000);
    EXPECT_EQ(ini::ReadInteger(manySections, "Abschnitt199999", "k", -1), 199999);
    // None of the sections is named S, so the whole text is searched before the new one is added,
    // and the old bytes must stay in front of it unchanged.
    const std::string appended = ini::WriteInteger(manySections, "S", "k", 7);
    EXPECT_EQ(appended, manySections + "[S]\nk=7\n");

    // Without a line feed this is a single line of NUL bytes. The write has to end it first, or
    // the new header would not start a line and the value could not be read back.
    const std::string nulBytes(3 * 1024 * 1024, '\0');
    EXPECT_EQ(ini::ReadInteger(ini::WriteInteger(nulBytes, "S", "k", 9), "S", "k", -1), 9);
}

} // namespace
