#pragma once
// The keyboard layout an X server has active.

#include "desktop/KeyboardLayout.h"

#include <optional>

// What the X server's keymap types in its active group (JudgeLayout); nullopt when the window is
// not on X11. The keymap is read from the server once, and again only after the server announces
// a new one; the group as the server announces it.
std::optional<TLayoutTraits> X11Layout();
