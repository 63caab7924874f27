// Writing one value into the settings text, on any bytes: the key reads back as the value
// written; the text is exactly the old one with that value replaced or one line (and perhaps its
// section's header) put in where the rules say; every other key reads as before; and writing the
// same again changes nothing.

#include "Reference.h"
#include "toolkit/IniText.h"

namespace {

// What the writer promises a read-back for: names that stay one line each, and a key that does
// not turn its line into a comment or split at its own '='.
bool Writable(std::string_view section, std::string_view key) {
    return section.find('\n') == std::string_view::npos &&
           key.find_first_of("\n=") == std::string_view::npos && !ref::Trim(key).starts_with(';');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    int32_t value;
    std::memcpy(&value, data, 4);
    const ref::Input in =
        ref::Split(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4));

    const std::string out = ini::WriteInteger(in.Text, in.Section, in.Key, value);
    ref::Require(out == ref::Write(in.Text, in.Section, in.Key, value),
                 "only the value, or one new line where it belongs, differs");
    if (!Writable(in.Section, in.Key))
        return 0;

    ref::Require(ini::ReadInteger(out, in.Section, in.Key, value ^ 1) == value,
                 "the key reads back as written");
    ref::Require(ini::WriteInteger(out, in.Section, in.Key, value) == out,
                 "writing the same value again changes nothing");

    // Every other key of the text reads as it did (the first few dozen: each is a search).
    std::string_view section;
    int looked = 0;
    for (const ref::Line& line : ref::Lines(in.Text)) {
        if (++looked > 64)
            break;
        if (line.Kind == ref::Line::Header)
            section = line.Name;
        if (line.Kind != ref::Line::Key ||
            (ref::Same(section, in.Section) && ref::Same(line.Name, in.Key)))
            continue;
        ref::Require(ini::FindValue(out, section, line.Name) ==
                         ini::FindValue(in.Text, section, line.Name),
                     "other keys are left as they were");
    }
    return 0;
}
