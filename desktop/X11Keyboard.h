#pragma once
// The keyboard layout an X server has active.

#include "desktop/KeyboardLayout.h"

#include <optional>

// What the X server's keymap types in its active group (JudgedLayout), read from the server at
// each call; nullopt when the window is not on X11.
std::optional<TLayoutTraits> X11Layout();
