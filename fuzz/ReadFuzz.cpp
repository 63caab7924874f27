// Reading the settings text: on any bytes, and any section and key names, the reader ends, finds
// the very value a plain second reading of its rules finds, and parses it as the value parse does.
// The part of a file that is read, under a limit the input picks, is the whole text when it fits,
// else the text up to its last line end within the limit; a key there reads as in the whole text
// or, when its line runs past the cut, is absent.

#include "Reference.h"
#include "toolkit/IniText.h"

namespace {

// The names the game reads, besides the ones the input brings.
constexpr std::pair<std::string_view, std::string_view> GameNames[] = {
    {"Einstellungen", "Schwierigkeitsgrad"}, {"Einfach", "Anfangsgeschwindigkeit"},
    {"Normal", "BierVerkuerzung"},           {"Schwer", "BierHaeufigkeit"},
    {"Einfach", "BierBeschleunigung"},       {"Normal", "AyzblokkVerlangsamung"},
    {"Schwer", "AyzblokkHaeufigkeit"},       {"Einfach", "ApfelVerlaengerung"},
    {"Normal", "ApfelHaeufigkeit"},          {"Schwer", "ApfelBeschleunigung"}};

void Check(std::string_view text, const std::vector<ref::Line>& lines, std::string_view section,
           std::string_view key) {
    const std::optional<std::string_view> found = ini::FindValue(text, section, key);
    const auto expected = ref::Find(lines, section, key);
    ref::Require(found.has_value() == expected.has_value(), "a value is found where one is");
    if (found) {
        // A view into the text itself, at the place of the first matching key line.
        const size_t at = static_cast<size_t>(found->data() - text.data());
        ref::Require(found->empty() ||
                         (found->data() >= text.data() && at + found->size() <= text.size()),
                     "the value lies inside the text");
        ref::Require(found->empty()
                         ? expected->first == expected->second
                         : at == expected->first && at + found->size() == expected->second,
                     "the value is the first matching key line's");
    }
    for (const int32_t def : {-1, 0x5EED}) {
        const int32_t want = found ? ini::ParseInteger(*found).value_or(def) : def;
        ref::Require(ini::ReadInteger(text, section, key, def) == want,
                     "an integer is the parsed value or the default");
    }
}

size_t Offset(std::string_view text, std::string_view value) {
    return static_cast<size_t>(value.data() - text.data());
}

void CheckPart(std::string_view text, std::string_view part, size_t limit) {
    ref::Require(part.data() == text.data() && part.size() <= text.size(), "the part is a prefix");
    if (text.size() <= limit) {
        ref::Require(part.size() == text.size(), "a text that fits is read whole");
        return;
    }
    ref::Require(part.size() <= limit, "the part lies within the limit");
    ref::Require(part.empty() || part.back() == '\n', "the part ends with a line end");
    ref::Require(text.substr(part.size(), limit - part.size()).find('\n') == std::string_view::npos,
                 "the part ends at the last line end within the limit");
}

void CheckKeyInPart(std::string_view text, std::string_view part, std::string_view section,
                    std::string_view key) {
    const std::optional<std::string_view> whole = ini::FindValue(text, section, key);
    const std::optional<std::string_view> found = ini::FindValue(part, section, key);
    // A part cut short ends with a line end, so a value inside it has its whole line there.
    const bool inside = whole && Offset(text, *whole) + whole->size() <= part.size();
    ref::Require(found.has_value() == inside, "a key is found in the part where its line lies");
    ref::Require(!found || (Offset(text, *found) == Offset(text, *whole) && *found == *whole),
                 "a key in the part reads as in the whole text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ref::Input in = ref::Split(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<ref::Line> lines = ref::Lines(in.Text);
    Check(in.Text, lines, in.Section, in.Key);
    for (const auto& [section, key] : GameNames)
        Check(in.Text, lines, section, key);

    // A limit from the input's last byte, around the text's length so that either case comes.
    const size_t limit = size == 0 ? 0 : data[size - 1] % (in.Text.size() + 2);
    const std::string_view part = ini::ReadablePart(in.Text, limit);
    CheckPart(in.Text, part, limit);
    CheckKeyInPart(in.Text, part, in.Section, in.Key);
    for (const auto& [section, key] : GameNames)
        CheckKeyInPart(in.Text, part, section, key);
    return 0;
}
