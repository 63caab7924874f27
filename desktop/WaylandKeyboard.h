#pragma once
// The keyboard layout a Wayland compositor has active.

#include <optional>

// Whether the keymap the compositor hands the game's keyboard types Latin letters in the group
// it reports active (TypesLatinLetters); nullopt when the window is not on Wayland, or before
// the compositor has sent a keymap.
std::optional<bool> WaylandLatinLayout();
