#pragma once

#include "Picture.h"

// The 12 x 7 menu logo: a small golden snake head looking at a red apple.
Picture drawMenuekopf();
