#pragma once
// Which key an action sees for a key press, whatever the keyboard layout.

#include <QKeyEvent>

// The key of a key press as the actions match it. On a layout that types Latin letters, every
// key acts by its label, so W, A, S and D act where the layout puts them. On a layout that types
// other letters, as Cyrillic, Greek and Hebrew ones do, a key that types no Latin letter acts by
// its position instead: as the letter in the same place of a US layout, if there is one there.
// Where no key of the layout types one of W, A, S and D, the key in that letter's place on a US
// layout acts as it, whatever it types, unless that is another of the four or it is one of the
// editing and cursor keys. Which kind the active layout is, and which of the four it lacks, the
// display server tells (ActiveLayout). Keys that type nothing, such as the arrows, Enter and
// Escape, keep their own key.
int ActionKey(const QKeyEvent& event);
