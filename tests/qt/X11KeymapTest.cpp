// The layout on a real X server (the entry x11_keymap runs these on the xcb platform): a press
// asks the server nothing while the layout stays as it is, a new keymap is read once the server
// announces it, and another group is followed from the server's announcements alone.

#include "desktop/KeyboardLayout.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

// xcb's XKB header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace {

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// How many requests the call sent on Qt's connection: the sequence numbers of a request just
// after it and one just before, less one.
template <typename TCall> unsigned RequestsOf(TCall call) {
    xcb_connection_t* c = Connection();
    const unsigned before = xcb_get_input_focus(c).sequence;
    call();
    const unsigned after = xcb_get_input_focus(c).sequence;
    xcb_discard_reply(c, before);
    xcb_discard_reply(c, after);
    return after - before - 1;
}

std::string Describe(const std::optional<TLayoutTraits>& traits) {
    if (!traits)
        return "no layout";
    return std::string(traits->Latin ? "Latin" : "other letters") + ", lacking " +
           std::to_string(traits->Lacking);
}

// Runs the event loop, where the server's announcements arrive, until the layout reads as
// Latin or not; fails with what it read last after twenty seconds.
void WaitForLayout(bool latin, const char* why) {
    QElapsedTimer waited;
    waited.start();
    std::optional<TLayoutTraits> seen = ActiveLayout();
    while (!(seen && seen->Latin == latin) && waited.elapsed() < 20000) {
        QTest::qWait(10);
        seen = ActiveLayout();
    }
    ASSERT_TRUE(seen && seen->Latin == latin) << why << "; read last: " << Describe(seen);
}

void LockGroup(uint8_t group) {
    xcb_xkb_latch_lock_state(Connection(), XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, group, 0, 0, 0);
    xcb_flush(Connection());
}

} // namespace

TEST(X11Keymap, IsReadAgainOnlyWhenTheServerAnnouncesANewOne) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server: the entry x11_keymap gives it one";
    ASSERT_EQ(std::system("setxkbmap -layout us"), 0);
    WaitForLayout(true, "us");
    EXPECT_EQ(RequestsOf([] { ActiveLayout(); }), 0u) << "nothing changed on us";

    ASSERT_EQ(std::system("setxkbmap -layout ru,us"), 0);
    WaitForLayout(false, "ru,us in its Russian group");
    EXPECT_EQ(RequestsOf([] { ActiveLayout(); }), 0u) << "nothing changed on ru,us";

    LockGroup(1);
    WaitForLayout(true, "ru,us in its US group");
    EXPECT_EQ(RequestsOf([] { ActiveLayout(); }), 0u) << "nothing changed in the US group";
    LockGroup(0);
    WaitForLayout(false, "ru,us back in its Russian group");
}
