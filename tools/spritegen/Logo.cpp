/*
 * Paints the menu logo from a text map in which each character is one pixel, coloured through
 * logoColour.
 */
#include "Logo.h"

#include <array>
#include <string_view>

namespace {

// The logo's palette, one letter per colour; anything else is black.
Rgb logoColour(char c) {
    switch (c) {
    case 'd':
        return {186, 112, 4}; // snake, shaded side
    case 'y':
        return {0xF5, 0xBA, 0x05};
    case 'l':
        return {252, 222, 110}; // snake, lit middle
    case 'w':
        return {255, 255, 255};
    case 'r':
        return {218, 28, 36};
    case 'R':
        return {140, 10, 22};
    case 'h':
        return {252, 120, 110};
    case 'n':
        return {150, 84, 32};
    case 'g':
        return {80, 180, 56};
    default:
        return {};
    }
}

// Each row must have 12 characters to match the width of the picture, because indexing a
// string_view does not check the range. The dots have no case of their own and come out black.
constexpr std::array<std::string_view, 7> kLogo = {
    "..........g.", //
    "ddddd....ngg", //
    "yyw.yd..rnr.", //
    "llllly.hrrrr", //
    "yyyyyd.rrrrR", //
    "ddddd..rrrRR", //
    "........rRR.", //
};

} // namespace

Picture drawMenuekopf() {
    Picture logo(12, 7);
    for (int y = 0; y < logo.height; ++y) {
        for (int x = 0; x < logo.width; ++x) {
            logo.at(x, y) = logoColour(kLogo[std::size_t(y)][std::size_t(x)]);
        }
    }
    return logo;
}
