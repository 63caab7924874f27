#include "Tube.h"

#include "Colour.h"
#include "Geometry.h"

#include <algorithm>
#include <limits>

namespace {

// The tube is every point within kRadius of its centre line, which runs through the middle of
// the tile, so it covers pixels 3..12 across and meets every joined edge the same way.
constexpr double kRadius = 5.0;
// A pixel belongs to the tube when its centre lies this close to the centre line. Along the
// straight sides that is the same as kRadius (pixel centres sit at 4.5 and 5.5), but it makes
// the rounded ends and the outer arcs a little fuller.
constexpr double kReach = 5.25;
constexpr Vec kMiddle{8, 8};
// Radius of the centre line in a corner. The bend starts a pixel in from each joined edge, so the
// edge pixels are shaded exactly like a straight piece's and neighbouring tiles meet without a
// seam; the outer side becomes a wide arc and the inner side a small one.
constexpr double kBend = 7.0;

// Cylinder shading from the middle line (0) to the tube's side (1); the main colour sits halfway.
const Colour kLight{255, 241, 168};
const Colour kMain{0xF5, 0xBA, 0x05};
const Colour kDark{128, 62, 0};

const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};

Vec toward(Side side) {
    switch (side) {
    case Side::N:
        return {0, -1};
    case Side::O:
        return {1, 0};
    case Side::S:
        return {0, 1};
    case Side::W:
        return {-1, 0};
    }
    return {};
}

// The middle of the tile's edge on that side, pushed a pixel beyond it so the tube runs out of
// the tile there instead of ending.
Vec beyondEdge(Side side) {
    return kMiddle + 9.0 * toward(side);
}

Rgb shade(double distance) {
    const double t = std::min(distance / kRadius, 1.0);
    return toRgb(t < 0.5 ? mix(kLight, kMain, t * 2) : mix(kMain, kDark, t * 2 - 1));
}

// Fills every pixel whose centre lies inside the tube; `distance` maps a point to its distance
// from the centre line.
template <typename Distance> Picture fillTube(Distance distance) {
    Picture tile(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const double d = distance(Vec{x + 0.5, y + 0.5});
            if (d <= kReach) {
                tile.at(x, y) = shade(d);
            }
        }
    }
    return tile;
}

// A tube from the edge at `joined` to the middle of the tile, where it ends in a half disc
// 3 px short of the opposite edge.
Picture drawEnd(Side joined) {
    return fillTube([&](Vec p) { return distanceToSegment(p, beyondEdge(joined), kMiddle); });
}

// Distance to the quarter circle round `centre` that bends from direction -v to direction -u;
// points outside that quarter are left to the straight parts.
double distanceToBend(Vec p, Vec centre, Vec u, Vec v) {
    const Vec w = p - centre;
    if (dot(w, u) > 0 || dot(w, v) > 0) {
        return std::numeric_limits<double>::infinity();
    }
    return std::abs(length(w) - kBend);
}

Picture drawCorner(Side a, Side b) {
    const Vec u = toward(a);
    const Vec v = toward(b);
    const Vec centre = kMiddle + kBend * (u + v);
    const Vec startA = kMiddle + kBend * u;
    const Vec startB = kMiddle + kBend * v;
    return fillTube([&](Vec p) {
        return std::min({distanceToSegment(p, beyondEdge(a), startA),
                         distanceToBend(p, centre, u, v),
                         distanceToSegment(p, startB, beyondEdge(b))});
    });
}

// Two eyes, each a white diamond round a black pupil, with the pupils 3 px behind the front.
void drawEyes(Picture& tile, Side facing) {
    const Vec ahead = toward(facing);
    const Vec across{ahead.y, -ahead.x};
    for (double side : {-2.5, 2.5}) {
        const Vec pupil = Vec{7.5, 7.5} + 1.5 * ahead + side * across;
        const int px = int(pupil.x);
        const int py = int(pupil.y);
        tile.at(px, py) = kBlack;
        tile.at(px - 1, py) = kWhite;
        tile.at(px + 1, py) = kWhite;
        tile.at(px, py - 1) = kWhite;
        tile.at(px, py + 1) = kWhite;
    }
}

} // namespace

Side opposite(Side side) {
    switch (side) {
    case Side::N:
        return Side::S;
    case Side::O:
        return Side::W;
    case Side::S:
        return Side::N;
    case Side::W:
        return Side::O;
    }
    return side;
}

Picture drawHead(Side neck) {
    Picture tile = drawEnd(neck);
    drawEyes(tile, opposite(neck));
    return tile;
}

Picture drawTail(Side joined) {
    return drawEnd(joined);
}

Picture drawBody(Side a, Side b) {
    if (a == opposite(b)) {
        return fillTube([&](Vec p) { return distanceToSegment(p, beyondEdge(a), beyondEdge(b)); });
    }
    return drawCorner(a, b);
}
