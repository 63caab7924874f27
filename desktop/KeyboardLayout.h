#pragma once
// What the keyboard layout the player types on now types: Latin letters or others, and which of
// the letters of the actions, W, A, S and D.

#include <cstdint>
#include <optional>
#include <string_view>
#include <xkbcommon/xkbcommon.h>

// The letters of the actions, in lower case.
inline constexpr std::string_view ActionLetters = "wasd";

// The place of this letter, of either case, in ActionLetters, or -1 for any other character.
int ActionLetterIndex(char32_t c);

// The letter of a US layout at the key with this scan code (an X key code), or 0.
char UsLetter(uint32_t scanCode);

// What one group of a keymap types without modifiers, as far as the actions care.
struct TLayoutTraits {
    // Most letter keys of a US keyboard type Latin letters: so on Dvorak, Colemak or AZERTY,
    // but not on Russian, Greek or Hebrew.
    bool Latin = false;
    // The action letters that no key types, a bit each, in the order of ActionLetters.
    uint8_t Lacking = 0;

    // Whether no key types this letter (one of ActionLetters).
    bool Lacks(char letter) const;
};

// Judges this group of the keymap.
TLayoutTraits JudgeLayout(xkb_keymap* keymap, xkb_layout_index_t group);

// JudgeLayout, kept for the last keymap and group it was asked for and reused while they stay the
// same, as a compositor's keymap does.
TLayoutTraits JudgedLayout(xkb_keymap* keymap, xkb_layout_index_t group);

// The traits of the active group of the keyboard's keymap, as the display server tells, X11 or
// Wayland; nullopt where neither tells, as on the offscreen platform.
std::optional<TLayoutTraits> ActiveLayout();

// Test seam: ActiveLayout() judges the keymap of these xkb names ("us", "dvorak"; "ru,us", "")
// with that group active in place of the display server's, until called with a null layout.
// False if no keymap compiles.
bool UseLayoutByNames(const char* layout, const char* variant = "", xkb_layout_index_t group = 0);

// Test seam: the same for a keymap the test has compiled itself.
void UseKeymap(xkb_keymap* keymap, xkb_layout_index_t group);
