#pragma once

#include "Colour.h"
#include "Geometry.h"
#include "Picture.h"

// What a scene shows at one point: a colour and how much of it covers the ground there.
struct Paint {
    Colour colour;
    double alpha = 0;
};

// The average of a pixel's samples, with the colour weighted by coverage.
struct PixelSample {
    Colour weighted;
    double alpha = 0;
};

// Averages an 8 x 8 grid of samples inside pixel (x, y); `scene` takes a point in design units
// and `scale` is design units per pixel. Averaging is what gives drawn shapes their soft edges.
template <typename Scene> PixelSample samplePixel(const Scene& scene, int x, int y, double scale) {
    constexpr int kGrid = 8;
    PixelSample sum;
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            const Vec p{(x + (i + 0.5) / kGrid) * scale, (y + (j + 0.5) / kGrid) * scale};
            const Paint paint = scene(p);
            sum.weighted.r += paint.colour.r * paint.alpha;
            sum.weighted.g += paint.colour.g * paint.alpha;
            sum.weighted.b += paint.colour.b * paint.alpha;
            sum.alpha += paint.alpha;
        }
    }
    constexpr double n = kGrid * kGrid;
    return {{sum.weighted.r / n, sum.weighted.g / n, sum.weighted.b / n}, sum.alpha / n};
}

// Renders a scene whose design units are pixels, over black.
template <typename Scene> Picture renderOnBlack(const Scene& scene, int width, int height) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at(x, y) = toRgb(samplePixel(scene, x, y, 1.0).weighted);
        }
    }
    return picture;
}
