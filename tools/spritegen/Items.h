#pragma once

#include "Picture.h"

// The 16 x 16 item tiles, all on black.
Picture drawDummy();
Picture drawApfel();
Picture drawBier();
Picture drawAyzblokk();
