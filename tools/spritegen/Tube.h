#pragma once

#include "Picture.h"

// The four sides of a tile: up, right, down, left.
enum class Side { N, O, S, W };

Side opposite(Side side);

// The golden snake's pieces; the other skins are made from these by exchanging channels.
// A head whose neck joins at `neck` and that faces the opposite side.
Picture drawHead(Side neck);
// A tail end joined to the body at `joined`; its rounded tip points the other way.
Picture drawTail(Side joined);
// A body piece joining sides a and b (a != b): straight or a corner.
Picture drawBody(Side a, Side b);
