#pragma once
// Which key an action sees for a key press, whatever the keyboard layout.

#include <QKeyEvent>

// The key of a key press as the actions match it. A key that types a Latin letter acts by its
// label, so W, A, S and D act where a Latin layout puts them. A key that types anything else,
// as the letter keys of a Cyrillic, Greek or Hebrew layout do, acts by its position instead: as
// the letter in the same place of a US layout, if there is one there. Keys that type nothing,
// such as the arrows, Enter and Escape, keep their own key.
int ActionKey(const QKeyEvent& event);
