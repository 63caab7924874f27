/*
 * Asks the compositor over Wayland which layout is active, and passes the compiled keymap and
 * group number to JudgedLayout. The first call to WaylandLayout opens a second keyboard on Qt's
 * connection and blocks for three round trips; callbacks then leave Keymap and Group in the
 * object. Later calls only dispatch the events already queued for that keyboard and judge what the
 * callbacks stored. Everything ends with the application's aboutToQuit signal, after which the
 * answer is nullopt.
 */
#include "desktop/WaylandKeyboard.h"

#include "desktop/KeyboardLayout.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

// Qt names its Wayland connection in public from 6.5 on; before, only its platform interface
// does.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0) && __has_include(<qpa/qplatformnativeinterface.h>)
#include <qpa/qplatformnativeinterface.h>
#define WAYLAND_THROUGH_PLATFORM_INTERFACE 1
#endif

namespace {

wl_display* QtDisplay() {
    // A prefix is compared because Qt's Wayland platforms have several names, such as "wayland"
    // and "wayland-egl".
    if (!qGuiApp || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0) && QT_CONFIG(wayland)
    const auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland ? wayland->display() : nullptr;
#elif defined(WAYLAND_THROUGH_PLATFORM_INTERFACE)
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                  : nullptr;
#else
    return nullptr;
#endif
}

// A keyboard of the game's own on Qt's connection, its events on a queue of their own, so
// that they are read whenever the layout is asked for and never get in Qt's way. The
// compositor sends it the keymap and, while a window of the game has the focus, the group.
class TKeyboard {
public:
    explicit TKeyboard(wl_display* display) : Display(display) {
        Queue = wl_display_create_queue(display);
        // The registry is requested through a wrapper already assigned to Queue, so none of its
        // events can land on Qt's default queue. The seat and the keyboard inherit the queue from
        // the proxy that creates them.
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), Queue);
        Registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(Registry, &RegistryListener, this);
        // The globals, then the seat's capabilities, then the keymap and the focus.
        for (int i = 0; i < 3; ++i)
            wl_display_roundtrip_queue(Display, Queue);
    }

    // Proxies go before the queue they are attached to, since libwayland wants a queue destroyed
    // only once nothing uses it.
    ~TKeyboard() {
        if (Keyboard)
            wl_keyboard_destroy(Keyboard);
        if (Seat)
            wl_seat_destroy(Seat);
        wl_registry_destroy(Registry);
        wl_event_queue_destroy(Queue);
        if (Keymap)
            xkb_keymap_unref(Keymap);
        xkb_context_unref(Context);
    }

    std::optional<TLayoutTraits> Layout() {
        // Dispatches without reading the socket or waiting: Qt's own reading of the shared
        // connection sorts incoming events into this queue too.
        wl_display_dispatch_queue_pending(Display, Queue);
        if (!Keymap)
            return std::nullopt;
        return JudgedLayout(Keymap, Group);
    }

private:
    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version) {
        auto* self = static_cast<TKeyboard*>(data);
        // Only the first seat announced is used; later ones are ignored.
        if (self->Seat || std::strcmp(interface, wl_seat_interface.name) != 0)
            return;
        // Binding above the announced version is a protocol error, and 4 is the version that adds
        // the repeat event, the last one KeyboardListener handles. A compositor offering 3 is
        // bound at 3, one offering 8 at 4.
        self->Seat = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 4u)));
        wl_seat_add_listener(self->Seat, &SeatListener, self);
    }

    // Can run again whenever keyboards come or go. Losing the keyboard drops the proxy but keeps
    // the last keymap and group, so Layout() goes on answering from them.
    static void OnCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
        auto* self = static_cast<TKeyboard*>(data);
        const bool keys = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
        if (keys && !self->Keyboard) {
            self->Keyboard = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(self->Keyboard, &KeyboardListener, self);
        } else if (!keys && self->Keyboard) {
            wl_keyboard_destroy(self->Keyboard);
            self->Keyboard = nullptr;
        }
    }

    // The descriptor belongs to the receiver, so it is closed whether or not the keymap is taken.
    static void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
        auto* self = static_cast<TKeyboard*>(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0)
            self->TakeKeymap(fd, size);
        close(fd);
    }

    static void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t,
                            uint32_t group) {
        static_cast<TKeyboard*>(data)->Group = group;
    }

    // A failed mapping keeps the previous keymap, but text that doesn't compile replaces it with
    // null, and Layout() then gives nullopt.
    void TakeKeymap(int fd, uint32_t size) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text == MAP_FAILED)
            return;
        const auto* chars = static_cast<const char*>(text);
        // The size counts the terminating NUL, which strnlen leaves out: 100 bytes with the NUL
        // last give 99 characters. Without a NUL it stops at the end of the mapping.
        xkb_keymap* keymap =
            Context
                ? xkb_keymap_new_from_buffer(Context, chars, strnlen(chars, size),
                                             XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                : nullptr;
        munmap(text, size);
        if (Keymap)
            xkb_keymap_unref(Keymap);
        Keymap = keymap;
        // The old group number may mean nothing in the new keymap, so the first group holds until
        // the next modifiers event.
        Group = 0;
    }

    static void IgnoreRemoval(void*, wl_registry*, uint32_t) {}
    static void IgnoreName(void*, wl_seat*, const char*) {}
    static void IgnoreEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
    static void IgnoreLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
    static void IgnoreKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void IgnoreRepeat(void*, wl_keyboard*, int32_t, int32_t) {}

    static constexpr wl_registry_listener RegistryListener{OnGlobal, IgnoreRemoval};
    static constexpr wl_seat_listener SeatListener{OnCapabilities, IgnoreName};
    // Entries follow the protocol's event order, and none may be null: libwayland aborts on an
    // event without a handler.
    static constexpr wl_keyboard_listener KeyboardListener{OnKeymap,  IgnoreEnter, IgnoreLeave,
                                                           IgnoreKey, OnModifiers, IgnoreRepeat};

    wl_display* Display;
    wl_event_queue* Queue = nullptr;
    wl_registry* Registry = nullptr;
    wl_seat* Seat = nullptr;
    wl_keyboard* Keyboard = nullptr;
    // Initialized before the constructor body, whose round trips may already deliver a keymap to
    // compile.
    xkb_context* Context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    xkb_keymap* Keymap = nullptr;
    xkb_layout_index_t Group = 0;
};

// Made on first need; gone before Qt closes the connection at the end of the event loop.
TKeyboard* GameKeyboard() {
    static TKeyboard* keyboard = nullptr;
    static bool tried = false;
    // The first call settles it for good: without a Wayland display then, or after quitting, no
    // later call tries again. So it must come after the QGuiApplication exists.
    if (!tried) {
        tried = true;
        if (wl_display* display = QtDisplay()) {
            keyboard = new TKeyboard(display);
            QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, [] {
                delete keyboard;
                keyboard = nullptr;
            });
        }
    }
    return keyboard;
}

} // namespace

std::optional<TLayoutTraits> WaylandLayout() {
    TKeyboard* keyboard = GameKeyboard();
    return keyboard ? keyboard->Layout() : std::nullopt;
}
