#pragma once
// Every test seam, gathered for the tests: what they put in place of the program's surroundings,
// so that a round runs on exact milliseconds, a message box answers itself, the settings file
// lies in a folder of the test's and a key is read on a keyboard layout named by the test. Each
// is declared beside what it replaces, under a comment that starts with "Test seam:", as are the
// few members that are public only for tests. The game itself puts nothing in place.

#include "desktop/KeyboardLayout.h" // UseLayoutByNames, UseKeymap
#include "toolkit/Application.h"    // SetProgramDir
#include "toolkit/Clock.h"          // SetAppClock
#include "toolkit/MessageBox.h"     // SetMessageBoxHook
