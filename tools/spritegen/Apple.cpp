#include "Apple.h"

#include <algorithm>

namespace {

const Colour kShine{255, 232, 228};
const Colour kRedLight{250, 92, 86};
const Colour kRed{218, 28, 36};
const Colour kRedDark{136, 8, 22};
const Colour kStem{168, 98, 38};
const Colour kStemDark{96, 50, 18};
const Colour kLeaf{98, 194, 62};
const Colour kLeafDark{34, 118, 40};

// Light falls from the upper left, so the red brightens toward this spot.
constexpr Vec kLightSpot{5.6, 7.6};
constexpr Vec kShineSpot{4.9, 7.2};
constexpr Vec kStemBase{8.1, 5.7};
constexpr Vec kStemTop{8.9, 1.7};

// Joins two distance fields with a rounded fillet of about size k instead of a crease.
double smoothUnion(double a, double b, double k) {
    const double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return b + (a - b) * h - k * h * (1 - h);
}

double circle(Vec p, Vec centre, double radius) {
    return length(p - centre) - radius;
}

// Signed distance to the apple's outline: two full lobes on top, two smaller ones below, so
// there is a dip at the stem and a faint one at the bottom.
double bodyDistance(Vec p) {
    const double top = smoothUnion(circle(p, {5.9, 8.7}, 4.5), circle(p, {10.1, 8.7}, 4.5), 0.8);
    const double bottom =
        smoothUnion(circle(p, {6.7, 11.2}, 3.3), circle(p, {9.3, 11.2}, 3.3), 0.8);
    return smoothUnion(top, bottom, 2.0);
}

Colour bodyColour(Vec p, double edge) {
    const double d = length(p - kLightSpot);
    Colour c = d < 2.5 ? mix(kRedLight, kRed, d / 2.5)
                       : mix(kRed, kRedDark, std::min((d - 2.5) / 6.0, 1.0));
    // A darker hollow where the stem goes in, and a slightly darker rim all round.
    c = mix(c, kRedDark, 0.5 * std::clamp(1.0 - length(p - kStemBase) / 1.6, 0.0, 1.0));
    c = mix(c, kRedDark, 0.3 * std::clamp(1.0 + edge / 0.9, 0.0, 1.0));
    const double shine = length(p - kShineSpot) / 1.1;
    return shine < 1 ? mix(kShine, c, shine * shine) : c;
}

Paint stemAt(Vec p, double pixel) {
    const double halfWidth = std::max(0.6, 0.55 * pixel);
    if (distanceToSegment(p, kStemBase, kStemTop) > halfWidth) {
        return {};
    }
    const Vec axis = kStemTop - kStemBase;
    const double across =
        (axis.y * (p.x - kStemBase.x) - axis.x * (p.y - kStemBase.y)) / length(axis) / halfWidth;
    return {mix(kStem, kStemDark, std::clamp(0.5 - across * 0.6, 0.0, 1.0)), 1};
}

Paint leafAt(Vec p, double pixel) {
    const Vec centre{11.0, 3.5};
    const Vec axis{0.8, -0.6};
    if (!inEllipse(p, centre, axis, 2.8, 1.25)) {
        return {};
    }
    const Vec d = p - centre;
    const double across = d.x * axis.y - d.y * axis.x;
    Colour c = mix(kLeaf, kLeafDark, std::clamp(0.5 - across / 2.5, 0.0, 1.0));
    // The middle rib shows once the leaf is a few pixels across.
    if (pixel < 0.5) {
        const double rib = std::abs(across) / std::max(0.22, 0.6 * pixel);
        c = mix(kLeafDark, c, std::clamp(rib, 0.0, 1.0));
    }
    return {c, 1};
}

} // namespace

Paint appleAt(Vec p, double pixel) {
    if (const Paint leaf = leafAt(p, pixel); leaf.alpha > 0) {
        return leaf;
    }
    if (const Paint stem = stemAt(p, pixel); stem.alpha > 0) {
        return stem;
    }
    if (const double edge = bodyDistance(p); edge <= 0) {
        return {bodyColour(p, edge), 1};
    }
    return {};
}
