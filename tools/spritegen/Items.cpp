#include "Items.h"

#include "Apple.h"
#include "Render.h"

#include <algorithm>

namespace {

const Colour kGlass{190, 218, 232};
const Colour kGlassShine{255, 244, 200};
const Colour kBeerTop{255, 214, 64};
const Colour kBeerBottom{222, 138, 8};
const Colour kBubble{255, 236, 150};
const Colour kFoam{252, 252, 246};
const Colour kFoamShade{214, 214, 200};

bool inBox(Vec p, double left, double top, double right, double bottom) {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

bool inFoam(Vec p) {
    return inBox(p, 2.2, 3.6, 11.3, 5.6) || length(p - Vec{3.9, 3.7}) <= 1.7 ||
           length(p - Vec{6.6, 3.0}) <= 1.9 || length(p - Vec{9.5, 3.4}) <= 1.8;
}

// The handle is the right half of a ring beside the glass.
bool inHandle(Vec p) {
    const double r = length(p - Vec{11.0, 9.4});
    return p.x >= 11.0 && r >= 1.6 && r <= 3.2;
}

Paint beerMug(Vec p) {
    if (inFoam(p)) {
        return {mix(kFoam, kFoamShade, std::clamp((p.y - 3.6) / 2.0, 0.0, 1.0)), 1};
    }
    if (inHandle(p)) {
        return {kGlass, 1};
    }
    if (!inBox(p, 2.5, 4.5, 11.0, 14.5)) {
        return {};
    }
    const bool wall = p.x < 3.5 || p.x > 10.0 || p.y > 13.3;
    if (wall) {
        return {kGlass, 1};
    }
    if (inBox(p, 4.2, 6.8, 4.9, 12.2)) {
        return {kGlassShine, 1};
    }
    for (Vec bubble : {Vec{7.6, 8.2}, Vec{8.9, 10.8}, Vec{6.4, 11.6}}) {
        if (length(p - bubble) <= 0.5) {
            return {kBubble, 1};
        }
    }
    return {mix(kBeerTop, kBeerBottom, (p.y - 5.6) / 7.7), 1};
}

const Colour kIceTop{222, 248, 255};
const Colour kIceFront{112, 198, 244};
const Colour kIceFrontDeep{58, 152, 222};
const Colour kIceSide{30, 118, 192};
const Colour kIceEdge{250, 254, 255};

// The front of the cube: bright rims at the top and left, a shaded rim at the bottom and right,
// and two glints across the upper left.
Paint iceFront(double fx, double fy, double size) {
    const double diagonal = fx + fy;
    const bool rim = fx < 0.8 || fy < 0.8;
    const bool glint = (std::abs(diagonal - 5.0) < 0.75 && fx > 1.4 && fy > 1.4) ||
                       (std::abs(diagonal - 7.6) < 0.6 && fx > 1.6 && fy > 4.4);
    if (rim || glint) {
        return {kIceEdge, 1};
    }
    if (fx > size - 1.0 || fy > size - 1.0) {
        return {kIceFrontDeep, 1};
    }
    return {mix(kIceFront, kIceFrontDeep, diagonal / (3 * size)), 1};
}

// An ice cube seen slightly from above and the right: a front square from kFront to kBack
// (below the top face), and the top and right faces kDepth deep.
constexpr double kFront = 1.5;
constexpr double kBack = 11.5;
constexpr double kDepth = 3.0;

Paint iceCube(Vec p) {
    const double fx = p.x - kFront;
    const double fy = p.y - (kFront + kDepth);
    const double size = kBack - kFront;
    if (fx >= 0 && fx <= size && fy >= 0 && fy <= size) {
        return iceFront(fx, fy, size);
    }
    // Above the front: the top face leans back by kDepth to the right.
    const double lift = kFront + kDepth - p.y;
    if (lift >= 0 && lift <= kDepth && fx >= lift && fx <= size + lift) {
        return {kIceTop, 1};
    }
    // Right of the front: the side face rises by kDepth as it goes back.
    const double back = p.x - kBack;
    if (back >= 0 && back <= kDepth && fy >= -back && fy <= size - back) {
        return {kIceSide, 1};
    }
    return {};
}

} // namespace

Picture drawDummy() {
    return Picture(16, 16);
}

Picture drawApfel() {
    return renderOnBlack([](Vec p) { return appleAt(p, 1.0); }, 16, 16);
}

Picture drawBier() {
    return renderOnBlack(beerMug, 16, 16);
}

Picture drawAyzblokk() {
    return renderOnBlack(iceCube, 16, 16);
}
