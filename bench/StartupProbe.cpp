// From the start of a process to the first frame of its window on screen, seen from outside as
// another X client would see it: the program is started, the map of its top-level window is
// awaited, then one pixel of the board's frame is read every millisecond until it is no longer
// the black of an unpainted window (the X server must run with a black root, Xvfb -br).
// Prints the process id and both times; the program is left running.
//   startup_probe PROGRAM [ARGS...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

using TSteady = std::chrono::steady_clock;
constexpr int FramePixel = 8; // the middle of the frame's top-left tile
constexpr auto GiveUp = std::chrono::seconds(10);

double MsSince(TSteady::time_point start) {
    return std::chrono::duration<double, std::milli>(TSteady::now() - start).count();
}

// A window that went away between two reads is not an error worth dying for.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

Window AwaitMap(Display* display, TSteady::time_point start) {
    while (TSteady::now() - start < GiveUp) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return event.xmap.window;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return 0;
}

bool Painted(Display* display, Window window) {
    XImage* image = XGetImage(display, window, FramePixel, FramePixel, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const bool painted = XGetPixel(image, 0, 0) != 0;
    XDestroyImage(image);
    return painted;
}

bool AwaitFrame(Display* display, Window window, TSteady::time_point start) {
    while (TSteady::now() - start < GiveUp) {
        if (Painted(display, window))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const auto start = TSteady::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Its output goes elsewhere, so that whoever reads ours is not kept waiting for it.
        freopen("/dev/null", "w", stdout);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    const Window window = AwaitMap(display, start);
    const double mapped = MsSince(start);
    if (!window || !AwaitFrame(display, window, start)) {
        std::printf("pid %d: no frame within %lld s\n", pid,
                    static_cast<long long>(GiveUp.count()));
        return 1;
    }
    std::printf("pid %d window 0x%lx mapped %.1f ms first-frame %.1f ms\n", pid, window, mapped,
                MsSince(start));
    XCloseDisplay(display);
    return 0;
}
