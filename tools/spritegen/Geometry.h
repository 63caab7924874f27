#pragma once

#include <algorithm>
#include <cmath>

// A point or direction in picture coordinates: x to the right, y downwards, one unit per pixel.
// Pixel (i, j) covers the square from (i, j) to (i + 1, j + 1).
struct Vec {
    double x = 0;
    double y = 0;
};

inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(double k, Vec a) {
    return {k * a.x, k * a.y};
}
inline double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
inline double length(Vec a) {
    return std::sqrt(dot(a, a));
}

// Distance from p to the segment from a to b.
inline double distanceToSegment(Vec p, Vec a, Vec b) {
    const Vec ab = b - a;
    const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    return length(p - (a + t * ab));
}

// True inside the ellipse with the given centre, unit main axis and the two half-axes.
inline bool inEllipse(Vec p, Vec centre, Vec axis, double along, double across) {
    const Vec d = p - centre;
    const double u = dot(d, axis) / along;
    const double v = (d.x * axis.y - d.y * axis.x) / across;
    return u * u + v * v <= 1.0;
}
