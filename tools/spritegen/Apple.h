#pragma once

#include "Render.h"

// The red apple with its stem and leaf on a 16 x 16 design square, for the item tile and the
// program icon. `pixel` is the size of one output pixel in design units, so thin parts can be
// kept at least a pixel wide when the apple is drawn small.
Paint appleAt(Vec p, double pixel);
