#pragma once
// Which of the desktop's display servers the game's window goes to, if any answers.

// What the program says, and then ends, when no display is found.
inline constexpr const char* NoDisplayMessage =
    "quenbarsnake: no X11 or Wayland display found. Start it inside a desktop session, or set "
    "DISPLAY or WAYLAND_DISPLAY to a display server that runs.";

// What the desktop offers, as far as it matters for the window's title bar and its density.
struct TDesktop {
    bool PlatformChosen;      // the player has named one for Qt (QT_QPA_PLATFORM)
    bool Wayland;             // a Wayland compositor answers
    bool CompositorDecorates; // it draws the title bars of its windows itself
    bool XDisplay;            // an X server is there too, such as XWayland
    bool Scaled;              // an output of the compositor has a scale other than 1
};

// The Qt platform list to ask for, or nullptr to leave Qt its own choice. Qt's own title bar on
// Wayland always offers to maximize, which this window must not; the title bar an X window
// manager draws honours the fixed size. So where the compositor leaves title bars to its windows
// and XWayland is there, the game goes through it, but for a scaled output: there the compositor
// shows an X window at half size, or enlarged and blurred (Mutter, Weston), while on Wayland Qt
// draws at the output's scale.
const char* PreferredPlatform(const TDesktop& desktop);

// Looks at the desktop and asks Qt for the preferred platform; false when the window has nowhere
// to go. It has somewhere when an X server or a Wayland compositor answers, or when the player
// has named a Qt platform (QT_QPA_PLATFORM), which Qt then answers for itself. Runs before the
// application, which would abort without a display.
bool ChooseDesktopPlatform();
