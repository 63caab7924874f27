#pragma once
// Whether the keyboard layout the player types on now is a Latin one.

#include <cstdint>
#include <optional>
#include <xkbcommon/xkbcommon.h>

// The letter of a US layout at the key with this scan code (an X key code), or 0.
char UsLetter(uint32_t scanCode);

// True when most letter keys of a US keyboard type Latin letters in this group of the keymap,
// without Shift: so on Dvorak, Colemak or AZERTY, but not on Russian, Greek or Hebrew.
bool TypesLatinLetters(xkb_keymap* keymap, xkb_layout_index_t group);

// Whether the active group of the keyboard's keymap types Latin letters, as the display server
// tells, X11 or Wayland; nullopt where neither tells, as on the offscreen platform.
std::optional<bool> LatinLayoutActive();
