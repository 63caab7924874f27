// From the start of a process to the first frame of its window on screen, seen from outside as
// another X client would see it: the program is started, the map of its top-level window is
// awaited, then one pixel of the board's frame is read every millisecond until it is no longer
// the black of an unpainted window (the X server must run with a black root, Xvfb -br).
// Prints the process id, both times, and what the process that owns the window (the program
// itself, even when a tracer started it) has done by then: the threads it runs, the page faults
// it took, the times its threads waited and its peak resident memory. The program is left running;
// with --kill it is killed at once at its first frame, so that a tracer around it counts its work
// up to that frame.
//   startup_probe [--kill] PROGRAM [ARGS...]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using TSteady = std::chrono::steady_clock;
constexpr int FramePixel = 8;                     // the middle of the frame's top-left tile
constexpr auto GiveUp = std::chrono::seconds(60); // generous: a traced program is slow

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

// Whether any window shows on the root, such as one of the last program, which the server may
// still hold for a moment after its process ended: a window mapped over it would show its pixels.
bool WindowShows(Display* display) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool shows = false;
    for (unsigned int i = 0; i < count && !shows; ++i) {
        XWindowAttributes attributes;
        shows = XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable;
    }
    if (children)
        XFree(children);
    return shows;
}

bool AwaitEmptyScreen(Display* display) {
    const auto start = TSteady::now();
    while (WindowShows(display))
        if (TSteady::now() - start > GiveUp)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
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

// The process that owns the window, as it names itself; 0 when it does not.
pid_t WindowOwner(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    pid_t owner = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) == Success &&
        data && format == 32 && count == 1)
        owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return owner;
}

// The times the threads of a process gave up the processor to wait, for a reply, a lock, a file or
// a child, summed over the threads it runs now: each such wait ends only once the scheduler runs
// the thread again, which on a loaded machine takes a while.
unsigned long Waits(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return 0;
    unsigned long waits = 0;
    while (const dirent* task = readdir(dir)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream status(tasks + "/" + task->d_name + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                waits += std::strtoul(line.c_str() + 24, nullptr, 10);
    }
    closedir(dir);
    return waits;
}

// Prints the threads a process runs and the page faults it has taken, from /proc/PID/stat, the
// times its threads waited, and its peak resident memory so far, from /proc/PID/status.
void PrintWork(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(file), {}};
    const auto end = stat.rfind(')');
    if (end == std::string::npos)
        return;
    // The fields after the name, counted from 3 (the state) as proc(5) does.
    unsigned long minor = 0, major = 0, threads = 0;
    if (std::sscanf(stat.c_str() + end + 2,
                    "%*c %*d %*d %*d %*d %*d %*u %lu %*u %lu %*u %*u %*u %*d %*d %*d %*d %lu",
                    &minor, &major, &threads) == 3)
        std::printf(" owner %d threads %lu faults %lu waits %lu", pid, threads, minor + major,
                    Waits(pid));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            std::printf(" peak-kb %ld", std::strtol(line.c_str() + 6, nullptr, 10));
}

} // namespace

int main(int argc, char** argv) {
    const bool kill = argc > 1 && std::strcmp(argv[1], "--kill") == 0;
    const int first = kill ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--kill] PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    if (!AwaitEmptyScreen(display)) {
        std::fprintf(stderr, "another window stays on the screen\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const auto start = TSteady::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Its output goes elsewhere, so that whoever reads ours is not kept waiting for it.
        freopen("/dev/null", "w", stdout);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    const Window window = AwaitMap(display, start);
    const double mapped = MsSince(start);
    if (!window || !AwaitFrame(display, window, start)) {
        std::printf("pid %d: no frame within %lld s\n", pid,
                    static_cast<long long>(GiveUp.count()));
        return 1;
    }
    const double frame = MsSince(start);
    const pid_t owner = WindowOwner(display, window);
    const pid_t worker = owner > 0 ? owner : pid;
    if (kill)
        ::kill(worker, SIGSTOP);
    std::printf("pid %d window 0x%lx mapped %.1f ms first-frame %.1f ms", pid, window, mapped,
                frame);
    PrintWork(worker);
    std::printf("\n");
    if (kill)
        ::kill(worker, SIGKILL);
    XCloseDisplay(display);
    return 0;
}
