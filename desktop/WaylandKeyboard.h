#pragma once
// The keyboard layout a Wayland compositor has active.

#include "desktop/KeyboardLayout.h"

#include <optional>

// What the keymap the compositor hands the game's keyboard types in the group it reports active
// (JudgedLayout); nullopt when the window is not on Wayland, or before the compositor has sent a
// keymap.
std::optional<TLayoutTraits> WaylandLayout();
