// Locks a group of the X server's keymap, as a layout switcher does, and prints the locked group,
// which the server reports after it has handled the lock.
//   xkb-group [GROUP]    with GROUP 0 for the first; without it only prints
#include <X11/XKBlib.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    if (argc > 1)
        XkbLockGroup(display, XkbUseCoreKbd, std::atoi(argv[1]));
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return 1;
    std::printf("%d\n", state.locked_group);
    XCloseDisplay(display);
    return 0;
}
