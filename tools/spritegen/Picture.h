#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One 8-bit RGB pixel.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const Rgb&) const = default;
};

// An opaque RGB picture, top row first; new pictures are black.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Picture(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h)) {}

    Rgb& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const Rgb& at(int x, int y) const {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// Copies all of src into dst with src's top-left corner at (left, top).
void paste(Picture& dst, const Picture& src, int left, int top);
