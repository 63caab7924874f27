// Reading the settings text: on any bytes, and any section and key names, the reader ends, finds
// the very value a plain second reading of its rules finds, and parses it as the value parse does.

#include "Reference.h"
#include "platform/IniText.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ref::Input in = ref::Split(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<ref::Line> lines = ref::Lines(in.Text);
    Check(in.Text, lines, in.Section, in.Key);
    for (const auto& [section, key] : GameNames)
        Check(in.Text, lines, section, key);
    return 0;
}
