/*
 * Checks two lookups: from a Mac key code to the X keysym of its key on the US layout, and whether
 * a key is held on the X server that DISPLAY names. The first two tests need no display. The
 * others set DISPLAY through a ScopedEnv; where keys must be held they start an Xvfb, press and
 * release keys on it with xdotool and ask again. The key state lives in that server, so DISPLAY
 * has to name it before the first question.
 */
#include "platform/ui/keyboard.h"
#include "tests/support/xserver.h"
#include "tests/support/xwindows.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <X11/keysym.h>
// Xlib's macros break Qt headers included after it.
#include "platform/ui/x11display.h"

namespace {

namespace kb = fw::Keyboard;

TEST(Keyboard, MacKeyCodesOfTheUsLayout) {
    const std::vector<std::pair<int, kb::Keysym>> cases{
        {0, XK_a},  {1, XK_s},      {8, XK_c},       {11, XK_b},      {12, XK_q},
        {13, XK_w}, {16, XK_y},     {17, XK_t},      {18, XK_1},      {22, XK_6},
        {23, XK_5}, {25, XK_9},     {29, XK_0},      {31, XK_o},      {45, XK_n},
        {46, XK_m}, {49, XK_space}, {36, XK_Return}, {53, XK_Escape}, {59, XK_Control_L}};
    for (const auto& [code, sym] : cases) {
        const auto found = kb::keysymForMacKeyCode(code);
        // The lookup gives an optional, so this stops the test before an empty one is read.
        ASSERT_TRUE(found) << code;
        EXPECT_EQ(*found, sym) << code;
    }
    EXPECT_FALSE(kb::keysymForMacKeyCode(10)); // no key of the US layout
    EXPECT_FALSE(kb::keysymForMacKeyCode(-1));
    EXPECT_FALSE(kb::keysymForMacKeyCode(500));
}

// Walks the codes 0 to 127 and counts a keysym before storing it, so a second code for the same
// key shows up. The two later loops rely on XK_a to XK_z and XK_0 to XK_9 being consecutive.
TEST(Keyboard, EveryLetterAndDigitHasOneCode) {
    std::vector<kb::Keysym> seen;
    for (int code = 0; code < 128; ++code) {
        if (const auto sym = kb::keysymForMacKeyCode(code)) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), *sym), 0) << code;
            seen.push_back(*sym);
        }
    }
    for (kb::Keysym s = XK_a; s <= XK_z; ++s) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), s), 1) << s;
    }
    for (kb::Keysym s = XK_0; s <= XK_9; ++s) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), s), 1) << s;
    }
}

TEST(Keyboard, NoKeyIsDownWithoutDisplay) {
    testsupport::ScopedEnv noDisplay("DISPLAY", std::nullopt);
    EXPECT_FALSE(kb::AsyncControlKey());
    EXPECT_FALSE(kb::AsyncOptionKey());
    EXPECT_FALSE(kb::AsyncKeyDown(13));
    // A DISPLAY that is set but cannot be opened has to give the same answer as none.
    testsupport::ScopedEnv unreachable("DISPLAY", ":nonexistent");
    EXPECT_FALSE(kb::AsyncControlKey());
}

using testsupport::xdotool;

TEST(Keyboard, KeysHeldOnTheXServer) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    const auto x = testsupport::XServer::startXvfb(&error);
    ASSERT_NE(x, nullptr) << error.toStdString();
    testsupport::ScopedEnv display("DISPLAY", x->display().toLocal8Bit());

    // Nothing is held yet, so a later true can only come from the xdotool call.
    EXPECT_FALSE(kb::AsyncControlKey());
    EXPECT_FALSE(kb::AsyncKeyDown(13));

    ASSERT_TRUE(xdotool(x->display(), {QStringLiteral("keydown"), QStringLiteral("ctrl"),
                                       QStringLiteral("alt"), QStringLiteral("w")}));
    EXPECT_TRUE(kb::AsyncControlKey());
    EXPECT_TRUE(kb::AsyncOptionKey());
    // 13 is W in the table of the first test.
    EXPECT_TRUE(kb::AsyncKeyDown(13));
    EXPECT_FALSE(kb::AsyncKeyDown(8));   // C is not held
    EXPECT_TRUE(kb::keysymDown({XK_W})); // either case names the key

    ASSERT_TRUE(xdotool(x->display(), {QStringLiteral("keyup"), QStringLiteral("ctrl"),
                                       QStringLiteral("alt"), QStringLiteral("w")}));
    EXPECT_FALSE(kb::AsyncControlKey());
    EXPECT_FALSE(kb::AsyncOptionKey());
    EXPECT_FALSE(kb::AsyncKeyDown(13));

    ASSERT_TRUE(xdotool(x->display(), {QStringLiteral("keydown"), QStringLiteral("shift"),
                                       QStringLiteral("super"), QStringLiteral("c")}));
    // C is found though shift is held with it, and neither shift nor super passes for control.
    EXPECT_TRUE(kb::AsyncKeyDown(8));
    EXPECT_FALSE(kb::AsyncControlKey());
    ASSERT_TRUE(xdotool(x->display(), {QStringLiteral("keyup"), QStringLiteral("shift"),
                                       QStringLiteral("super"), QStringLiteral("c")}));
    EXPECT_FALSE(kb::AsyncKeyDown(8));
}

// The hot-key poll asks twice a second for the program's life: it keeps one connection, and
// a server that goes away only makes the answer "no key".
TEST(Keyboard, OneConnectionServesEveryPoll) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    auto first = testsupport::XServer::startXvfb(&error);
    ASSERT_NE(first, nullptr) << error.toStdString();
    testsupport::ScopedEnv display("DISPLAY", first->display().toLocal8Bit());
    EXPECT_FALSE(kb::AsyncControlKey());
    Display* connection = fw::lastingX11Display();
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(kb::AsyncOptionKey());
    // The same pointer after another question shows that the connection was reused.
    EXPECT_EQ(fw::lastingX11Display(), connection);

    // The next server is started first, so it has a display name of its own.
    auto second = testsupport::XServer::startXvfb(&error);
    ASSERT_NE(second, nullptr) << error.toStdString();
    first.reset();
    // Xlib's default handling of a lost connection exits the process, so reaching the second
    // question is part of the check.
    EXPECT_FALSE(kb::AsyncControlKey());
    EXPECT_FALSE(kb::AsyncControlKey());

    testsupport::ScopedEnv other("DISPLAY", second->display().toLocal8Bit());
    ASSERT_TRUE(xdotool(second->display(), {QStringLiteral("keydown"), QStringLiteral("ctrl")}));
    // The lasting connection belonged to the first server; seeing this key takes a connection to
    // the second.
    EXPECT_TRUE(kb::AsyncControlKey());
    ASSERT_TRUE(xdotool(second->display(), {QStringLiteral("keyup"), QStringLiteral("ctrl")}));
}

} // namespace
