// The value parse of the settings file: on any bytes it gives what a plain second reading of its
// rules gives, and every number reads back from each way the file may write it.

#include "Reference.h"
#include "toolkit/IniText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ref::Require(ini::ParseInteger(text) == ref::Parse(text), "parse agrees with the rules");

    if (size < 4)
        return 0;
    int32_t value;
    std::memcpy(&value, data, 4);
    const auto bits = static_cast<uint32_t>(value);
    char buffer[32];
    const auto reads = [&](const char* format, auto v) {
        std::snprintf(buffer, sizeof buffer, format, v);
        return ini::ParseInteger(buffer) == value;
    };
    ref::Require(reads("%d", value), "decimal reads back");
    ref::Require(reads(" \t%d", value), "leading blanks are skipped");
    ref::Require(value < 0 || reads("+%d", value), "a plus sign is allowed");
    ref::Require(reads("0x%X", bits) && reads("0X%x", bits) && reads("$%x", bits) &&
                     reads("x%08X", bits) && reads("X%x", bits),
                 "hexadecimal reads back as its 32-bit pattern");
    ref::Require(!reads("%d ", value) && !reads("%d0x", value), "nothing may follow");
    return 0;
}
