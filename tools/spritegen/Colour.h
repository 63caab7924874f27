#pragma once

#include "Picture.h"

#include <algorithm>
#include <cmath>

// A colour with channels from 0 to 255, kept in floating point while it is mixed.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
};

inline Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline std::uint8_t toByte(double v) {
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

inline Rgb toRgb(Colour c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b)};
}
