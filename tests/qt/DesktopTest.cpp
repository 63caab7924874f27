// How the window meets the desktop: which display server it goes to, and a title bar that offers
// to maximize it all the same.

#include "desktop/Session.h"
#include "toolkit/Form.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Desktop, GoesThroughXWaylandOnlyWhereQtWouldDrawTheTitleBarAtScaleOne) {
    struct TCase {
        const char* What;
        TDesktop Desktop;
        const char* Platform; // nullptr: Qt's own choice
    };
    // The third row alone expects XWayland, and each other row flips exactly one of its five
    // flags, so every flag is shown to matter by itself. A new flag needs a row of its own.
    const TCase cases[] = {
        {"an X session", {false, false, false, true, false}, nullptr},
        {"a compositor that draws title bars", {false, true, true, true, false}, nullptr},
        {"one that leaves them to its windows, with XWayland",
         {false, true, false, true, false},
         "xcb;wayland"},
        {"the same on a scaled output", {false, true, false, true, true}, nullptr},
        {"the same without XWayland", {false, true, false, false, false}, nullptr},
        {"the player's own choice", {true, true, false, true, false}, nullptr},
    };
    for (const TCase& c : cases) {
        const char* platform = PreferredPlatform(c.Desktop);
        // A null pointer cannot become a std::string, so it is given a name first; strings also
        // compare by their text, not by address.
        EXPECT_EQ(std::string(platform ? platform : "Qt's choice"),
                  std::string(c.Platform ? c.Platform : "Qt's choice"))
            << c.What;
    }
}

TEST(Desktop, WindowStaysItsSizeWhenAskedToMaximize) {
    TForm form(QStringLiteral("fixed"), QSize(352, 272));
    form.show();
    form.setWindowState(Qt::WindowMaximized);
    // Runs the event loop for a moment, so that a late answer to the request arrives before the
    // checks.
    QTest::qWait(10);
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.size(), QSize(352, 272));
    // Refusing to maximize must not swallow other changes of state.
    form.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(form.isMinimized()) << "minimizing still works";
}

} // namespace
