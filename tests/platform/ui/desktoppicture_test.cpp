/*
 * Tests how desktop pictures are set: which backend a session gets, which tool arguments are
 * built, how an image is scaled and composed, and how requests turn into results. The early tests
 * call pure functions with literal inputs. The later ones write small images to a temporary folder
 * and run the GNOME and Xfce code against a fake tool runner, which records calls so that no real
 * desktop setting is touched. Desktops are numbered from 1 in requests, and results come back in
 * request order, whatever order the work was done in.
 */
#include "platform/ui/desktop_backends.h"
#include "platform/ui/desktoppicture.h"
#include "tests/support/colours.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fw::DesktopBackend;
using fw::DesktopPictureRequest;
using fw::ScreenInfo;

// Each row pairs a session with the backend it must get. The desktop or session name proposes a
// backend, the display and the tools on hand decide whether it can work, and plain X11 is the
// fallback where an X display exists.
TEST(DesktopPicture, BackendFitsTheSession) {
    struct Case {
        const char* what;
        fw::SessionEnvironment env;
        DesktopBackend expected;
    };
    const QString x = QStringLiteral(":0");
    const QString wl = QStringLiteral("wayland-0");
    const QString sock = QStringLiteral("/run/user/1000/sway-ipc.sock");
    // The rows fill the environment by position: desktop name, session name, X display, Wayland
    // display, gsettings present, xfconf-query present, sway socket, swaymsg present. The pairs
    // that differ in one flag show this, such as MATE with and without gsettings. Swapping two
    // neighbouring flags would still compile, so keep the order when adding a row.
    const std::vector<Case> cases{
        {"Plasma on X", {"KDE", "plasma", x, {}, true, false, {}, false}, DesktopBackend::Plasma},
        {"Plasma on Wayland",
         {"KDE", "plasmawayland", {}, wl, false, false, {}, false},
         DesktopBackend::Plasma},
        {"Plasma by session name",
         {{}, "plasma", x, {}, false, false, {}, false},
         DesktopBackend::Plasma},
        {"Plasma without display", {"KDE", {}, {}, {}, true, true, {}, true}, DesktopBackend::None},
        {"MATE", {"MATE", "mate", x, {}, true, false, {}, false}, DesktopBackend::Mate},
        {"MATE without gsettings",
         {"MATE", "mate", x, {}, false, false, {}, false},
         DesktopBackend::X11},
        {"Cinnamon",
         {"X-Cinnamon", "cinnamon", x, {}, true, false, {}, false},
         DesktopBackend::Cinnamon},
        {"sway by its socket", {{}, {}, {}, wl, false, false, sock, true}, DesktopBackend::Sway},
        {"sway by name, with XWayland",
         {"sway", {}, x, wl, true, true, {}, true},
         DesktopBackend::Sway},
        {"sway without swaymsg",
         {"sway", {}, x, wl, true, true, sock, false},
         DesktopBackend::None},
        {"another Wayland compositor",
         {"Hyprland", {}, x, wl, true, true, {}, true},
         DesktopBackend::None},
        {"GNOME keeps its backend",
         {"GNOME", {}, {}, wl, true, false, {}, true},
         DesktopBackend::Gnome},
        {"GNOME on X", {"GNOME", "gnome", x, {}, true, false, {}, false}, DesktopBackend::Gnome},
        {"Ubuntu's GNOME",
         {"ubuntu:GNOME", "ubuntu", x, {}, true, false, {}, false},
         DesktopBackend::Gnome},
        {"GNOME on Wayland",
         {"GNOME", "gnome", {}, wl, true, false, {}, false},
         DesktopBackend::Gnome},
        {"GNOME by session name",
         {{}, "gnome-xorg", x, {}, true, false, {}, false},
         DesktopBackend::Gnome},
        {"GNOME without gsettings",
         {"GNOME", {}, x, {}, false, false, {}, false},
         DesktopBackend::X11},
        {"XFCE", {"XFCE", "xfce", x, {}, true, true, {}, false}, DesktopBackend::Xfce},
        {"XFCE by session name", {{}, "xfce", x, {}, false, true, {}, false}, DesktopBackend::Xfce},
        {"XFCE without xfconf-query",
         {"XFCE", {}, x, {}, true, false, {}, false},
         DesktopBackend::X11},
        {"other window manager", {"i3", "i3", x, {}, true, true, {}, false}, DesktopBackend::X11},
        {"bare X server", {{}, {}, x, {}, true, true, {}, false}, DesktopBackend::X11},
        {"GNOME name inside another",
         {"NotGNOMEish", {}, x, {}, true, true, {}, false},
         DesktopBackend::X11},
        {"no display", {{}, {}, {}, {}, true, true, {}, false}, DesktopBackend::None},
        {"XFCE without display", {"XFCE", {}, {}, {}, true, true, {}, false}, DesktopBackend::None},
        {"GNOME without display",
         {"GNOME", {}, {}, {}, true, true, {}, false},
         DesktopBackend::None},
    };
    for (const Case& c : cases) {
        // The case name is printed on failure, since the enum values alone would not tell which
        // row broke.
        EXPECT_EQ(fw::chooseDesktopBackend(c.env), c.expected) << c.what;
    }
    // The last row is GNOME without a display, so the service must reach the same answer as the
    // free function. A row appended after it changes what this line checks.
    EXPECT_EQ(fw::DesktopPictureService(cases.back().env).backend(), DesktopBackend::None);
}

// A default environment has no display, so no backend is chosen. Callers still get one result per
// request, with an error text, so they can index results by request without a special case.
TEST(DesktopPicture, NoBackendCarriesOutNothing) {
    fw::DesktopPictureService service(fw::SessionEnvironment{});
    const auto results =
        service.setPictures({{1, fw::Path::fromCarried(QStringLiteral("/tmp/a.jpg"))}, {2, {}}});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].done);
    EXPECT_FALSE(results[0].error.isEmpty());
    EXPECT_FALSE(service.setPicture(1, fw::Path::fromCarried(QStringLiteral("/tmp/a.jpg"))).done);
}

// The arguments are compared literally because the value passes through two encodings: the path
// becomes a file URL, and that URL is then quoted as GVariant text for gsettings.
TEST(DesktopPicture, GnomeArgumentsWordForWord) {
    // The file name holds a space and an apostrophe on purpose. The space becomes %20 in the URL,
    // while the apostrophe survives URL encoding and so needs a backslash inside the single-quoted
    // GVariant string.
    const auto single = fw::gnomeArguments(QStringLiteral("/home/ann/Skyloom/sky 1's.jpg"), false);
    const std::vector<QStringList> expected{
        {"set", "org.gnome.desktop.background", "picture-options", "'zoom'"},
        {"set", "org.gnome.desktop.background", "picture-uri",
         "'file:///home/ann/Skyloom/sky%201\\'s.jpg'"},
        {"set", "org.gnome.desktop.background", "picture-uri-dark",
         "'file:///home/ann/Skyloom/sky%201\\'s.jpg'"}};
    EXPECT_EQ(single, expected);
    // The second argument switches picture-options from zoom to spanned. The accented letter is
    // encoded as its two UTF-8 bytes, C3 and A9.
    const auto spanned = fw::gnomeArguments(QStringLiteral("/d/é.jpg"), true);
    ASSERT_EQ(spanned.size(), 3u);
    EXPECT_EQ(spanned[0],
              (QStringList{"set", "org.gnome.desktop.background", "picture-options", "'spanned'"}));
    EXPECT_EQ(spanned[1][3], QStringLiteral("'file:///d/%C3%A9.jpg'"));
    // Without the C++ escapes, the input a\b'c becomes 'a\\b\'c': the backslash is doubled, the
    // quote gets a backslash, and quotes are put around the whole.
    EXPECT_EQ(fw::gvariantString(QStringLiteral("a\\b'c")), QStringLiteral("'a\\\\b\\'c'"));
}

TEST(DesktopPicture, XfceArgumentsFindTheMonitorByName) {
    // The list also holds monitor0, a workspace with no image-style and an unrelated property. The
    // lookup must pick by monitor name and take its workspaces from the last-image entries.
    const QStringList listed{"/backdrop/screen0/monitorHDMI-1/workspace0/color-style",
                             "/backdrop/screen0/monitorHDMI-1/workspace0/image-style",
                             "/backdrop/screen0/monitorHDMI-1/workspace0/last-image",
                             "/backdrop/screen0/monitorDP-2/workspace0/last-image",
                             "/backdrop/screen0/monitorDP-2/workspace1/last-image",
                             "/backdrop/screen0/monitor0/workspace0/last-image",
                             "/backdrop/single-workspace-mode"};
    // Both properties are already listed for HDMI-1, so they are set with -s alone; the -n and -t
    // needed to create a property are absent.
    const std::vector<QStringList> hdmi{
        {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "-s",
         "/p/a.jpg"},
        {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorHDMI-1/workspace0/image-style",
         "-s", "5"}};
    EXPECT_EQ(fw::xfceArguments(listed, 1, QStringLiteral("HDMI-1"), QStringLiteral("/p/a.jpg")),
              hdmi);
    // Every workspace of the monitor; properties not yet there are created with their type.
    const std::vector<QStringList> dp{
        {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorDP-2/workspace0/last-image", "-s",
         "/p/b.jpg"},
        {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorDP-2/workspace0/image-style", "-n",
         "-t", "int", "-s", "5"},
        {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorDP-2/workspace1/last-image", "-s",
         "/p/b.jpg"},
        {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorDP-2/workspace1/image-style", "-n",
         "-t", "int", "-s", "5"}};
    // Index 0 would match the listed monitor0, yet the arguments go to monitorDP-2: a name found
    // in the list wins over the index.
    EXPECT_EQ(fw::xfceArguments(listed, 0, QStringLiteral("DP-2"), QStringLiteral("/p/b.jpg")), dp);
}

// Index naming is the second choice, used when the connector name is unknown to the list or empty.
// The index counts from 0, unlike the desktop numbers in requests.
TEST(DesktopPicture, XfceArgumentsFallBackToTheMonitorIndex) {
    const QStringList listed{"/backdrop/screen0/monitor0/workspace0/last-image"};
    // Unknown name: index naming, found in the list.
    EXPECT_EQ(fw::xfceArguments(listed, 0, QStringLiteral("VGA-9"), QStringLiteral("/a.jpg")),
              (std::vector<QStringList>{
                  {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/last-image",
                   "-s", "/a.jpg"},
                  {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/image-style",
                   "-n", "-t", "int", "-s", "5"}}));
    // No name and nothing listed for it: created under index naming, workspace 0.
    EXPECT_EQ(fw::xfceArguments({}, 1, {}, QStringLiteral("/b.jpg")),
              (std::vector<QStringList>{
                  {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor1/workspace0/last-image",
                   "-n", "-t", "string", "-s", "/b.jpg"},
                  {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor1/workspace0/image-style",
                   "-n", "-t", "int", "-s", "5"}}));
}

// The image is scaled by the larger of the two side ratios, so it fills the target, and the excess
// is split evenly between both sides. The result may therefore reach outside the target, and
// drawing has to clip it.
TEST(DesktopPicture, CoverKeepsProportionsAndCentres) {
    struct Case {
        QSize image;
        QRect target;
        QRect expected;
    };
    // Wide row: the ratios are 1280/640 = 2 and 1024/256 = 4, so 4 gives 2560 x 1024, and the 1280
    // spare columns move x left by 640. Tall row: the ratios are 4 and 1.5, giving 400 x 800, and
    // the 500 spare rows move y to -250. An empty image or target gives a null rectangle, which
    // avoids a division by zero.
    const std::vector<Case> cases{
        {{1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},           // same size
        {{960, 540}, {100, 0, 1920, 1080}, {100, 0, 1920, 1080}},         // same shape, smaller
        {{640, 256}, {1920, 0, 1280, 1024}, {1920 - 640, 0, 2560, 1024}}, // wide: sides cut
        {{100, 200}, {0, 0, 400, 300}, {0, -250, 400, 800}}, // tall: top and bottom cut
        {{0, 10}, {0, 0, 10, 10}, {}},
        {{10, 10}, {0, 0, 0, 10}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::coverRect(c.image, c.target), c.expected)
            << c.image.width() << "x" << c.image.height();
    }
}

TEST(DesktopPicture, ComposeDrawsEachTileInsideItsGeometryOverTheBase) {
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Two colours make a horizontal shift visible; a plain tile would look the same wherever it
    // was centred.
    QImage wide(40, 10, QImage::Format_RGB32); // left half blue, right half green
    wide.fill(Qt::green);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            wide.setPixelColor(x, y, Qt::blue);
        }
    }
    QImage base(40, 20, QImage::Format_RGB32);
    base.fill(Qt::white);
    // The base covers just the upper 10 of 20 rows, so the area below it can be told apart. The
    // third tile has a null image and lies over the red one: it must draw nothing there.
    const QImage out = fw::composeDesktop(
        QSize(40, 20),
        {{QRect(0, 0, 20, 20), red}, {QRect(20, 0, 20, 20), wide}, {QRect(0, 0, 5, 5), {}}},
        base.copy(0, 0, 40, 10));
    ASSERT_EQ(out.size(), QSize(40, 20));
    EXPECT_EQ(out.pixelColor(2, 2), QColor(Qt::red));
    // The scaled wide picture would start at x = -10 and put blue here if it were not clipped, so
    // this corner also guards the neighbouring tile.
    EXPECT_EQ(out.pixelColor(19, 19), QColor(Qt::red));
    // The wide tile is scaled to 80 x 20 and centred: its middle shows, clipped to the tile.
    EXPECT_EQ(out.pixelColor(22, 10), QColor(Qt::blue));
    // Doubling and the offset of -10 put the colour border at x = 30. Output x = 22 comes from
    // source column 16, which is blue, and x = 37 from column 23, which is green.
    EXPECT_EQ(out.pixelColor(37, 10), QColor(Qt::green));
    const QImage only =
        fw::composeDesktop(QSize(40, 20), {{QRect(0, 0, 20, 20), red}}, base.copy(0, 0, 40, 10));
    EXPECT_EQ(only.pixelColor(30, 5), QColor(Qt::white));  // from the base
    EXPECT_EQ(only.pixelColor(30, 15), QColor(Qt::black)); // below the base
}

// Records the calls and answers as a tool would.
struct FakeTools {
    // Each entry is the program name followed by its arguments, so the first argument is at index
    // 1.
    std::vector<QStringList> calls;
    QByteArray listing;
    int failOn = -1; // index of the call that fails
    // The returned function captures this object by pointer, so the FakeTools must outlive each
    // use of its runner.
    fw::ToolRunner runner() {
        return [this](const QString& program, const QStringList& args) {
            calls.push_back(QStringList{program} + args);
            fw::ToolResult r{true, 0, {}};
            // The call is recorded before this check, so its index is the size minus one. The
            // index counts from the last clear of calls, which is why tests clear the list before
            // setting failOn.
            if (static_cast<int>(calls.size()) - 1 == failOn) {
                r.exitCode = 1;
            }
            // Any call with -l counts as a request for the listing; other calls get empty output.
            if (args.contains(QStringLiteral("-l"))) {
                r.output = listing;
            }
            return r;
        };
    }
};

// The suffix of the name picks the file format, as Qt does when save gets no explicit one. A
// failed save is reported but does not stop the test.
QString writePicture(const QTemporaryDir& dir, const char* name, QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

// JPEG is lossy, so pixels read back from a saved picture are compared with a tolerance instead of
// for equality.
bool near(QColor a, QColor b) {
    return testsupport::nearColour(a, b, 39);
}

// Side by side these span 3200 x 1080. The second monitor is 1024 high, which leaves 56 rows under
// it that belong to no monitor. The names match those in the Xfce listing.
const std::vector<ScreenInfo> kTwoMonitors{
    {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 24, QStringLiteral("HDMI-1")},
    {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), 24, QStringLiteral("DP-2")}};

// A backend that only records what it is handed and answers each desktop with the outcome
// set for it: the service alone checks the requests and gives them their outcomes.
struct FakeBackend : fw::DesktopPictureBackend {
    // Two monitors and no error text; a test replaces this with zero monitors and a reason to
    // stand for a session that takes no picture.
    Monitors given{2, {}};
    std::map<int, fw::DesktopPictureResult> answer;
    // Gains one entry per carryOut call, so its size also tells whether the backend was reached at
    // all.
    std::vector<std::map<int, size_t>> handed;
    Monitors monitors() override { return given; }
    std::map<int, fw::DesktopPictureResult>
    carryOut(const std::vector<DesktopPictureRequest>& requests,
             const std::map<int, size_t>& winners) override {
        // Winners map a desktop number to an index into the full request list, not to a position
        // among the accepted requests. By the time a backend sees them, their files must exist.
        for (const auto& [desktop, index] : winners) {
            EXPECT_EQ(requests[index].desktop, desktop);
            EXPECT_TRUE(QFileInfo(requests[index].file.carried()).isFile());
        }
        handed.push_back(winners);
        return answer;
    }
};

TEST(DesktopPicture, ABackendIsHandedOnlyTheWinnersOfTheChecksAndFinishedOnce) {
    QTemporaryDir dir;
    const fw::Path red = fw::Path::fromCarried(writePicture(dir, "red.jpg", Qt::red, {8, 8}));
    const fw::Path blue = fw::Path::fromCarried(writePicture(dir, "blue.jpg", Qt::blue, {8, 8}));
    const fw::Path missing = fw::Path::fromCarried(dir.filePath(QStringLiteral("none.jpg")));
    FakeBackend backend;
    backend.answer = {{1, {true, {}}}, {2, {false, QStringLiteral("refused")}}};
    // With two monitors, desktops 3 and 0 are rejected. For desktop 1 the later valid request,
    // index 5, beats index 2. For desktop 2 the last request has no file, so it fails its check
    // and index 3 keeps the desktop instead of being overridden.
    const auto results = fw::setDesktopPictures(
        backend, {{3, red}, {1, missing}, {1, red}, {2, blue}, {0, red}, {1, blue}, {2, {}}});
    ASSERT_EQ(backend.handed.size(), 1u);
    EXPECT_EQ(backend.handed[0], (std::map<int, size_t>{{1, 5}, {2, 3}}));
    ASSERT_EQ(results.size(), 7u);
    EXPECT_EQ(results[0].error, QStringLiteral("there is no desktop 3"));
    EXPECT_EQ(results[1].error,
              QStringLiteral("picture file not found: \"%1\"").arg(fw::displayPath(missing)));
    EXPECT_EQ(results[4].error, QStringLiteral("there is no desktop 0"));
    EXPECT_TRUE(results[6].error.startsWith(QStringLiteral("picture file not found")));
    // An overridden request shares the outcome of the one that won its desktop.
    for (const size_t i : {size_t(2), size_t(5)}) {
        EXPECT_TRUE(results[i].done) << i;
    }
    EXPECT_FALSE(results[3].done);
    EXPECT_EQ(results[3].error, QStringLiteral("refused"));

    // Nothing that passes the checks, or a session that takes no picture: the backend is
    // handed nothing.
    EXPECT_FALSE(fw::setDesktopPictures(backend, {{1, missing}})[0].done);
    // The session's own error takes precedence over the checks on single requests: desktop 5 does
    // not exist and has no file, yet it reports the same reason as the valid request.
    backend.given = {0, QStringLiteral("no session")};
    const auto none = fw::setDesktopPictures(backend, {{1, red}, {5, {}}});
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].error, QStringLiteral("no session"));
    EXPECT_EQ(none[1].error, QStringLiteral("no session"));
    // Still one entry from the first call, so neither of the last two calls reached carryOut.
    EXPECT_EQ(backend.handed.size(), 1u);
}

// GNOME has one background setting for the whole desktop, so several monitors are served by
// composing one picture and setting it as spanned.
TEST(DesktopPicture, GnomeSpansOneComposedPictureOverSeveralMonitors) {
    QTemporaryDir dir;
    const QString red = writePicture(dir, "skyloom1.jpg", Qt::red, {1920, 1080});
    const QString blue = writePicture(dir, "skyloom2.png", Qt::blue, {640, 512});
    FakeTools tools;
    // The second round starts with the first round's composed file in the folder, which checks
    // that old ones are cleared away and the setting names the file that remains.
    for (int round = 0; round < 2; ++round) {
        tools.calls.clear();
        // Desktop 2 is asked for before desktop 1, so the results must follow the requests and not
        // the monitors. The invalid desktop 3 must not hold up the other two.
        const auto results = fw::setGnomeDesktops({{2, fw::Path::fromCarried(blue)},
                                                   {1, fw::Path::fromCarried(red)},
                                                   {3, fw::Path::fromCarried(red)}},
                                                  kTwoMonitors, tools.runner());
        ASSERT_EQ(results.size(), 3u);
        EXPECT_TRUE(results[0].done) << results[0].error.toStdString();
        EXPECT_TRUE(results[1].done);
        EXPECT_FALSE(results[2].done); // there is no desktop 3
        ASSERT_EQ(tools.calls.size(), 3u);
        EXPECT_EQ(tools.calls[0].last(), QStringLiteral("'spanned'"));
        const QString uri = tools.calls[1].last();
        // The composed picture is written beside the source pictures, hence the search in the same
        // temporary folder.
        const QStringList composed =
            QDir(dir.path()).entryList({QStringLiteral("desktop-spanned-*.jpg")}, QDir::Files);
        ASSERT_EQ(composed.size(), 1u) << "earlier composed pictures are removed";
        // The path is compared unencoded, which holds as long as the temporary folder's name has
        // no character that URL encoding or quoting would change.
        EXPECT_EQ(uri, QStringLiteral("'file://") + dir.filePath(composed[0]) + QLatin1Char('\''));
        const QImage picture(dir.filePath(composed[0]));
        ASSERT_EQ(picture.size(), QSize(3200, 1080));
        EXPECT_TRUE(near(picture.pixelColor(960, 540), Qt::red));
        // The 640 x 512 picture is doubled to fill 1280 x 1024 exactly, so this point lies inside
        // monitor 2, while row 1060 below falls past its last row, 1023.
        EXPECT_TRUE(near(picture.pixelColor(2500, 500), Qt::blue));
        EXPECT_TRUE(near(picture.pixelColor(2500, 1060), Qt::black)); // below monitor 2
    }
}

// A picture the caller holds goes into the composed picture without its file being read.
TEST(DesktopPicture, GnomeComposesAHeldPictureInsteadOfReadingItsFile) {
    QTemporaryDir dir;
    const QString red = writePicture(dir, "skyloom1.jpg", Qt::red, {1920, 1080});
    const QString blue = writePicture(dir, "skyloom2.jpg", Qt::blue, {1280, 1024});
    // The held image is green while the file on disk is blue, so the colour found on monitor 2
    // tells which of them was used.
    QImage green(1280, 1024, QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    FakeTools tools;
    const auto results =
        fw::setGnomeDesktops({{1, fw::Path::fromCarried(red)},
                              DesktopPictureRequest(2, fw::Path::fromCarried(blue), green)},
                             kTwoMonitors, tools.runner());
    ASSERT_TRUE(results[0].done && results[1].done) << results[1].error.toStdString();
    const QStringList composed =
        QDir(dir.path()).entryList({QStringLiteral("desktop-spanned-*.jpg")}, QDir::Files);
    ASSERT_EQ(composed.size(), 1u);
    const QImage picture(dir.filePath(composed[0]));
    ASSERT_EQ(picture.size(), QSize(3200, 1080));
    EXPECT_TRUE(near(picture.pixelColor(960, 540), Qt::red));
    EXPECT_TRUE(near(picture.pixelColor(2500, 500), Qt::green));
}

// With a single monitor nothing is composed: the setting points at the caller's own file with
// zoom.
TEST(DesktopPicture, GnomeOneMonitorSetsTheFileItselfAndReportsFailure) {
    QTemporaryDir dir;
    const QString red = writePicture(dir, "skyloom1.jpg", Qt::red, {64, 48});
    FakeTools tools;
    const std::vector<ScreenInfo> one{kTwoMonitors[0]};
    auto results = fw::setGnomeDesktops({{1, fw::Path::fromCarried(red)}}, one, tools.runner());
    ASSERT_TRUE(results[0].done);
    ASSERT_EQ(tools.calls.size(), 3u);
    EXPECT_EQ(tools.calls[0], (QStringList{"gsettings", "set", "org.gnome.desktop.background",
                                           "picture-options", "'zoom'"}));
    EXPECT_EQ(tools.calls[2].last(), QStringLiteral("'file://") + red + QLatin1Char('\''));

    tools.calls.clear();
    // Calls run in the order picture-options, picture-uri, picture-uri-dark, so index 2 is the
    // dark variant. Its failure is tolerated, while a failure at index 1 makes the request fail.
    tools.failOn = 2; // picture-uri-dark is optional
    EXPECT_TRUE(
        fw::setGnomeDesktops({{1, fw::Path::fromCarried(red)}}, one, tools.runner())[0].done);
    tools.calls.clear();
    tools.failOn = 1; // picture-uri is not
    results = fw::setGnomeDesktops({{1, fw::Path::fromCarried(red)}}, one, tools.runner());
    EXPECT_FALSE(results[0].done);
    EXPECT_FALSE(results[0].error.isEmpty());
    tools.calls.clear();
    results = fw::setGnomeDesktops(
        {{1, fw::Path::fromCarried(dir.filePath(QStringLiteral("missing.jpg")))}}, one,
        tools.runner());
    EXPECT_FALSE(results[0].done);
    // The file check comes before any tool runs, so a missing picture leaves the current
    // background settings untouched.
    EXPECT_TRUE(tools.calls.empty());
}

TEST(DesktopPicture, XfceSetsEachMonitorFromTheListing) {
    QTemporaryDir dir;
    const QString a = writePicture(dir, "a.jpg", Qt::red, {8, 8});
    const QString b = writePicture(dir, "b.jpg", Qt::blue, {8, 8});
    FakeTools tools;
    // DP-2 comes first here although it is the second monitor, so matching by position in the
    // listing would swap the pictures.
    tools.listing = "/backdrop/screen0/monitorDP-2/workspace0/last-image\n"
                    "/backdrop/screen0/monitorDP-2/workspace0/image-style\n"
                    "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n";
    const auto results = fw::setXfceDesktops({{1, fw::Path::fromCarried(a)},
                                              {2, fw::Path::fromCarried(b)},
                                              {0, fw::Path::fromCarried(a)}},
                                             kTwoMonitors, tools.runner());
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].done);
    EXPECT_TRUE(results[1].done);
    EXPECT_FALSE(results[2].done);
    // One listing call, then a picture and a style call for each of the two monitors. The request
    // for desktop 0 adds none.
    ASSERT_EQ(tools.calls.size(), 5u);
    EXPECT_EQ(tools.calls[0], (QStringList{"xfconf-query", "-c", "xfce4-desktop", "-l"}));
    EXPECT_EQ(tools.calls[1],
              (QStringList{"xfconf-query", "-c", "xfce4-desktop", "-p",
                           "/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "-s", a}));
    EXPECT_EQ(tools.calls[3],
              (QStringList{"xfconf-query", "-c", "xfce4-desktop", "-p",
                           "/backdrop/screen0/monitorDP-2/workspace0/last-image", "-s", b}));

    tools.calls.clear();
    // Index 0 is the listing, which still succeeds; index 1 is the last-image call for HDMI-1.
    // Monitors are set one by one in Xfce, so a failure stays with its own request.
    tools.failOn = 1; // monitor 1's picture is refused, monitor 2 still gets its own
    const auto partly =
        fw::setXfceDesktops({{1, fw::Path::fromCarried(a)}, {2, fw::Path::fromCarried(b)}},
                            kTwoMonitors, tools.runner());
    EXPECT_FALSE(partly[0].done);
    EXPECT_TRUE(partly[1].done);
}

} // namespace
