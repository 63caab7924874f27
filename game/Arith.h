#pragma once
// Counters from the settings file may be any 32-bit value. They wrap as 32-bit two's-complement
// numbers always did, without the undefined behaviour of signed overflow.

#include <algorithm>
#include <cstdint>

constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The tick interval moves with the items but never reaches 0 (no ticks: the round would stand
// still) and never wraps round into an interval of weeks.
constexpr uint32_t MinTickInterval = 1;
constexpr uint32_t MaxTickInterval = UINT32_MAX;

constexpr uint32_t ShiftInterval(uint32_t interval, int64_t delta) {
    const int64_t shifted = static_cast<int64_t>(interval) + delta;
    return static_cast<uint32_t>(std::clamp<int64_t>(shifted, MinTickInterval, MaxTickInterval));
}
