#pragma once
// What tests put in place of the program's surroundings, so that a round runs on exact
// milliseconds, a message box answers itself, the settings file lies in a folder of the test's
// and a key is read on a keyboard layout named by the test. Nothing of the game calls these.

#include <QString>
#include <cstdint>
#include <functional>

class TClock;
struct TMessage;

// The clock new timers run on; nullptr puts the system clock back.
void SetAppClock(TClock* clock);

// Messages go to the hook instead of a box on screen; an empty hook shows boxes again.
using TMessageHook = std::function<void(const TMessage&)>;
void SetMessageBoxHook(TMessageHook hook);

// The folder ProgramDir() names; an empty folder puts the real one back.
void SetProgramDir(const QString& dir);

// Takes the keymap of these xkb names ("us", "dvorak"; "ru,us", "") with that group active in
// place of the display server's, until called with a null layout. False if no keymap compiles.
bool UseLayoutByNames(const char* layout, const char* variant = "", uint32_t group = 0);

// The same for a keymap the test has compiled itself.
struct xkb_keymap;
void UseKeymap(xkb_keymap* keymap, uint32_t group);
