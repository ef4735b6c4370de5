// The root-window backend end to end, on two Xinerama monitors side by side.
#include "platform/ui/desktoppicture.h"
#include "tests/support/colours.h"
#include "tests/support/xserver.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

struct ToolRun {
    // Stays -1 when the program did not start, timed out or crashed, which sets those apart from
    // the 0 and 1 the helper returns.
    int exitCode = -1;
    QByteArray output;
};

ToolRun run(const QString& program, const QStringList& args, const QString& display) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The service chooses its backend from the session's environment. With these left in, the
    // helper could pick the desktop of whoever runs the tests instead of the bare X server.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY"}) {
        env.remove(QString::fromLatin1(name));
    }
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    // waitForFinished also returns false when the program could not be started. A program that
    // hangs is killed after 60 seconds and then waited for, so that it does not outlive the
    // QProcess.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), p.readAllStandardOutput()};
}

// Reads an X window dump (big-endian header, pixels in the dump's own byte order).
QImage parseXwd(const QByteArray& data) {
    // The fixed part of the header is 25 fields of four bytes, 100 in all; the fields read below
    // stay within it.
    if (data.size() < 100) {
        return {};
    }
    const auto field = [&](int i) {
        return qFromBigEndian<quint32>(data.constData() + 4 * i);
    };
    const quint32 headerSize = field(0);
    const quint32 width = field(4);
    const quint32 height = field(5);
    const quint32 byteOrder = field(7);
    const quint32 bitsPerPixel = field(11);
    const quint32 bytesPerLine = field(12);
    const quint32 redMask = field(14);
    const quint32 greenMask = field(15);
    const quint32 blueMask = field(16);
    const quint32 colours = field(19);
    // The pixels follow the header, whose size includes the window's name, and a colour table of
    // 12 bytes per entry. The sum is done in qsizetype so that large values do not wrap at 32
    // bits.
    const qsizetype offset = qsizetype(headerSize) + qsizetype(colours) * 12;
    // Other pixel sizes and truncated dumps give a null image, which the tests notice when they
    // check the size.
    if (bitsPerPixel != 32 || data.size() < offset + qsizetype(bytesPerLine) * height) {
        return {};
    }
    // Shifts the channel down to bit 0 and scales it to 0..255: pixel 0x123456 with mask 0xFF00
    // gives 0x34, which is 52, and 52 * 255 / 255 stays 52. The mask must not be zero, as there
    // would be no bit to shift to and a division by zero.
    const auto channel = [](quint32 pixel, quint32 mask) {
        return int((pixel & mask) >> std::countr_zero(mask)) * 255 /
               int(mask >> std::countr_zero(mask));
    };
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        // Rows are stepped by the dump's own line length, which may include padding beyond width *
        // 4 bytes.
        const char* row = data.constData() + offset + qsizetype(y) * bytesPerLine;
        for (quint32 x = 0; x < width; ++x) {
            // A byte order of 0 means least significant byte first. It describes the pixels alone;
            // the header is big-endian either way.
            const quint32 p = byteOrder == 0 ? qFromLittleEndian<quint32>(row + 4 * x)
                                             : qFromBigEndian<quint32>(row + 4 * x);
            image.setPixel(int(x), int(y),
                           qRgb(channel(p, redMask), channel(p, greenMask), channel(p, blueMask)));
        }
    }
    return image;
}

// The root window as the X server shows it.
QImage rootScreen(const QString& display) {
    // If xwd fails, its output is empty and the result is a null image, so callers check the size
    // before they look at pixels. Mapped windows on the root appear in the dump too.
    return parseXwd(run(QStringLiteral("xwd"),
                        {QStringLiteral("-root"), QStringLiteral("-silent"),
                         QStringLiteral("-display"), display},
                        display)
                        .output);
}

bool near(QColor a, QColor b) {
    // The slack is for JPEG, which does not return pure colours exactly, and for scaling. Tests
    // that need exact pixels use PNG files and compare directly.
    return testsupport::nearColour(a, b, 39);
}

// Global because an Xlib error handler is a plain function with no argument for the caller's own
// data.
int gErrors = 0;
// Xlib's default handler ends the process on a protocol error. This one only counts, so asking
// about a freed pixmap becomes an answer instead of an exit; Xlib ignores the return value.
int countError(Display*, XErrorEvent*) {
    ++gErrors;
    return 0;
}

// The pixmap the root window announces, and whether it is still alive.
struct RootPixmap {
    // Zero means that the root window announces no pixmap or that the display could not be opened.
    unsigned long id = 0;
    bool alive = false;
    QSize size;
};

// With a probe, alive and size describe that pixmap, while id is still the one announced now. That
// lets a test ask about an earlier pixmap after the property has moved on.
RootPixmap rootPixmap(const QString& displayName, const char* atomName, unsigned long probe = 0) {
    RootPixmap result;
    Display* dpy = XOpenDisplay(displayName.toLocal8Bit().constData());
    if (!dpy) {
        return result;
    }
    const Atom atom = XInternAtom(dpy, atomName, False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Asks for one 32-bit item of type PIXMAP. A property of another type or a missing one still
    // returns Success but with no items, hence the check on the count.
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), atom, 0, 1, False, XA_PIXMAP, &type,
                           &format, &items, &after, &data) == Success &&
        data && items == 1) {
        // Xlib hands out 32-bit properties as an array of long, which is 8 bytes each on 64-bit
        // Linux, so the value must be read as unsigned long and not as a 32-bit integer.
        result.id = *reinterpret_cast<unsigned long*>(data);
    }
    if (data) {
        XFree(data);
    }
    const unsigned long id = probe ? probe : result.id;
    if (id) {
        // Errors of earlier requests are drawn in before the counter is reset, so that they are
        // not blamed on the pixmap.
        XSync(dpy, False);
        gErrors = 0;
        auto* previous = XSetErrorHandler(countError);
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        const Status ok = XGetGeometry(dpy, id, &root, &x, &y, &w, &h, &border, &depth);
        // Any error still on its way arrives here, while the counting handler is in place; only
        // then is the previous one put back.
        XSync(dpy, False);
        XSetErrorHandler(previous);
        result.alive = ok && gErrors == 0;
        result.size = QSize(int(w), int(h));
    }
    XCloseDisplay(dpy);
    return result;
}

// The suffix chooses the format: .png keeps every pixel, .jpg does not, so the name a test picks
// decides how strictly it can compare.
QString writePicture(const QTemporaryDir& dir, const QString& name, const QImage& image) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

// An Xvfb of one 640 x 480 screen.
std::unique_ptr<testsupport::XServer> startScreen640(QString* error) {
    return testsupport::XServer::startXvfb(
        error, {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")});
}

QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(DesktopX11, EachMonitorShowsItsPictureAfterTheSetterHasGone) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    const auto x = testsupport::TwoMonitorDisplay::start(&error);
    ASSERT_NE(x, nullptr) << error.toStdString();
    const QString d = x->display();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString red = writePicture(dir, QStringLiteral("red.jpg"), filled({1920, 1080}, Qt::red));
    const QString blue =
        writePicture(dir, QStringLiteral("blue.jpg"), filled({1280, 1024}, Qt::blue));

    // run() returns only when the helper has ended, so whatever is checked from here on has
    // survived the process that set it. Exit code 0 means every request was done.
    const ToolRun set = run(QStringLiteral(DESKTOP_SET_HELPER),
                            {QStringLiteral("1"), red, QStringLiteral("2"), blue}, d);
    ASSERT_EQ(set.exitCode, 0) << set.output.toStdString();
    EXPECT_TRUE(set.output.startsWith("X11\n")) << set.output.toStdString();

    const RootPixmap first = rootPixmap(d, "_XROOTPMAP_ID");
    ASSERT_NE(first.id, 0u);
    EXPECT_TRUE(first.alive) << "the pixmap must outlive the process that made it";
    // 1920 + 1280 = 3200 wide, and as tall as the taller monitor, 1080.
    EXPECT_EQ(first.size, QSize(3200, 1080));
    // Both properties must name the same pixmap, since programs that draw on the root's picture
    // may look at either.
    EXPECT_EQ(rootPixmap(d, "ESETROOT_PMAP_ID").id, first.id);

    const ToolRun dump =
        run(QStringLiteral("xwd"),
            {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-display"), d}, d);
    ASSERT_EQ(dump.exitCode, 0);
    const QImage screen = parseXwd(dump.output);
    ASSERT_EQ(screen.size(), QSize(3200, 1080));
    for (const QPoint p : {QPoint(5, 5), QPoint(960, 540), QPoint(1915, 1075)}) {
        EXPECT_TRUE(near(screen.pixelColor(p), Qt::red)) << p.x() << "," << p.y();
    }
    // These points stay just inside monitor 2, which spans x 1920 to 3199 and y 0 to 1023. Below
    // it the root goes on to y 1079, where no monitor shows anything.
    for (const QPoint p : {QPoint(1925, 5), QPoint(2560, 512), QPoint(3195, 1019)}) {
        EXPECT_TRUE(near(screen.pixelColor(p), Qt::blue)) << p.x() << "," << p.y();
    }

    // A picture of another shape on monitor 2 alone: scaled to cover, centred. Its outer
    // quarters (red) fall outside; monitor 1 keeps its picture.
    QImage pattern(640, 256, QImage::Format_RGB32);
    pattern.fill(Qt::red);
    for (int y = 0; y < 256; ++y) {
        // The monitor is 1280 x 1024, so covering it takes the larger of 1280 / 640 = 2 and 1024 /
        // 256 = 4. The picture becomes 2560 x 1024 and loses 640 on each side, which is 160
        // columns of the original. Columns 160 to 479 stay, and the change from blue to white at
        // 320 lands at root x 1920 + (320 - 160) * 4 = 2560.
        for (int px = 160; px < 480; ++px) {
            pattern.setPixelColor(px, y, px < 320 ? QColor(Qt::blue) : QColor(Qt::white));
        }
    }
    const QString wide = writePicture(dir, QStringLiteral("wide.png"), pattern);
    // This process knows nothing of the red picture; monitor 1 can only keep it if the new root
    // takes it over from the pixmap the first process left behind.
    const ToolRun again = run(QStringLiteral(DESKTOP_SET_HELPER), {QStringLiteral("2"), wide}, d);
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    const QImage after = rootScreen(d);
    ASSERT_EQ(after.size(), QSize(3200, 1080));
    EXPECT_TRUE(near(after.pixelColor(960, 540), Qt::red)) << "monitor 1 keeps its picture";
    // Samples up to x 2555 and from 2565 on leave five pixels or so around the seam at 2560, where
    // smooth scaling may blend the two colours. Red at the outer samples would mean the picture
    // was squeezed to fit instead of cropped.
    for (const QPoint p : {QPoint(1922, 2), QPoint(2200, 512), QPoint(2555, 1020)}) {
        EXPECT_TRUE(near(after.pixelColor(p), Qt::blue)) << p.x() << "," << p.y();
    }
    for (const QPoint p : {QPoint(2565, 2), QPoint(2900, 512), QPoint(3197, 1020)}) {
        EXPECT_TRUE(near(after.pixelColor(p), Qt::white)) << p.x() << "," << p.y();
    }

    const RootPixmap second = rootPixmap(d, "_XROOTPMAP_ID");
    EXPECT_NE(second.id, first.id);
    EXPECT_TRUE(second.alive);
    // Each setting leaves a pixmap behind on the server, so without freeing the replaced one the
    // server's memory would grow with every change of picture.
    EXPECT_FALSE(rootPixmap(d, "_XROOTPMAP_ID", first.id).alive)
        << "the replaced picture's pixmap is freed";
}

// A picture the caller holds is shown as it is, without the file being read back; a
// request that covers the whole root needs nothing of the previous picture.
TEST(DesktopX11, AHeldPictureIsShownInsteadOfReadingTheFile) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    const auto x = startScreen640(&error);
    ASSERT_NE(x, nullptr) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = writePicture(dir, QStringLiteral("file.jpg"), filled({640, 480}, Qt::red));
    // Green with seven blue lines, one pixel wide, at x 3, 94, 185 and so on to 549. Any scaling
    // or shift would smear or move them, and as the file on disk is plain red, red on the screen
    // would mean it had been read.
    QImage held = filled({640, 480}, Qt::green);
    for (int y = 0; y < 480; ++y) {
        for (int px = 0; px < 7; ++px) {
            held.setPixelColor(px * 91 + 3, y, QColor(10, 20, 250));
        }
    }
    const QString heldFile = writePicture(dir, QStringLiteral("held.png"), held);
    const ToolRun set = run(QStringLiteral(DESKTOP_SET_HELPER),
                            {QStringLiteral("1"), file + "|" + heldFile}, x->display());
    ASSERT_EQ(set.exitCode, 0) << set.output.toStdString();
    const QImage screen = rootScreen(x->display());
    ASSERT_EQ(screen.size(), QSize(640, 480));
    // Exact pixels: a lossless picture, drawn one to one.
    for (const QPoint p : {QPoint(0, 0), QPoint(3, 10), QPoint(94, 200), QPoint(639, 479)}) {
        // The top byte is masked off, because the alpha of the two images has no meaning here. Of
        // the sampled points, x 3 and x 94 lie on lines and the other two on green.
        EXPECT_EQ(screen.pixel(p) & 0xFFFFFFu, held.pixel(p) & 0xFFFFFFu) << p.x() << "," << p.y();
    }
}

// Setting the picture repaints the root around the windows on it and leaves them as they are;
// where a window goes away later, the root shows the new picture there too.
TEST(DesktopX11, TheRootIsRepaintedAroundItsWindows) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    const auto x = startScreen640(&error);
    ASSERT_NE(x, nullptr) << error.toStdString();
    Display* dpy = XOpenDisplay(x->display().toLocal8Bit().constData());
    ASSERT_NE(dpy, nullptr);
    const int screen = DefaultScreen(dpy);
    // Covers x 100 to 299 and y 100 to 249 without a border, filled with white by the server, so
    // nothing has to be drawn into it.
    const Window window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 100, 100, 200, 150, 0,
                                              BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    XMapWindow(dpy, window);
    // Makes sure the server has mapped the window before the helper, on a connection of its own,
    // paints the root.
    XSync(dpy, False);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = writePicture(dir, QStringLiteral("red.png"), filled({640, 480}, Qt::red));
    const ToolRun set =
        run(QStringLiteral(DESKTOP_SET_HELPER), {QStringLiteral("1"), file}, x->display());
    ASSERT_EQ(set.exitCode, 0) << set.output.toStdString();
    QImage shown = rootScreen(x->display());
    ASSERT_EQ(shown.size(), QSize(640, 480));
    EXPECT_EQ(shown.pixelColor(150, 150), QColor(Qt::white));
    // Two of these points touch the window from outside: x 99 is the column left of it, and
    // 300,250 is one step past its lower right corner. The file is a PNG at the screen's size, so
    // the colours must match exactly.
    for (const QPoint p : {QPoint(0, 0), QPoint(99, 150), QPoint(300, 250), QPoint(639, 479)}) {
        EXPECT_EQ(shown.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
    }
    // With the window gone the server fills the uncovered area from the root's background, so this
    // shows that the background itself was set and the picture not merely drawn once around the
    // window.
    XUnmapWindow(dpy, window);
    XSync(dpy, False);
    shown = rootScreen(x->display());
    EXPECT_EQ(shown.pixelColor(150, 150), QColor(Qt::red));
    XCloseDisplay(dpy);
}

// Pictures that tile the root exactly, each at its monitor's size, are written in place
// rather than composed first: every pixel lands at its monitor as it is.
TEST(DesktopX11, PicturesThatTileTheRootArePlacedPixelForPixel) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    const auto x = testsupport::TwoMonitorDisplay::start(&error, {320, 200}, {320, 200});
    ASSERT_NE(x, nullptr) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Noise from a simple generator, so that a shift by one pixel or any smoothing changes the
    // result. The arithmetic is meant to wrap at 32 bits. Seed 1 gives 1664525 + 1013904223 =
    // 1015568748, and shifting off the low 8 bits makes the first pixel 0xFF3C8859. Different
    // seeds keep the two monitors' pictures apart.
    const auto pattern = [](int seed) {
        QImage image(320, 200, QImage::Format_RGB32);
        quint32 state = quint32(seed);
        for (int y = 0; y < 200; ++y) {
            for (int px = 0; px < 320; ++px) {
                state = state * 1664525u + 1013904223u;
                image.setPixel(px, y, 0xFF000000u | (state >> 8));
            }
        }
        return image;
    };
    const QImage left = pattern(1);
    const QImage right = pattern(2);
    const QString file = writePicture(dir, QStringLiteral("file.jpg"), filled({320, 200}, Qt::red));
    const QString leftFile = writePicture(dir, QStringLiteral("left.png"), left);
    const QString rightFile = writePicture(dir, QStringLiteral("right.png"), right);
    // Monitor 2 comes first, so pictures placed in the order of the requests would end up swapped.
    // Both name the same red file, which must not show because the held pictures take its place.
    const ToolRun set = run(
        QStringLiteral(DESKTOP_SET_HELPER),
        {QStringLiteral("2"), file + "|" + rightFile, QStringLiteral("1"), file + "|" + leftFile},
        x->display());
    ASSERT_EQ(set.exitCode, 0) << set.output.toStdString();
    const QImage screen = rootScreen(x->display());
    ASSERT_EQ(screen.size(), QSize(640, 200));
    EXPECT_EQ(screen.copy(0, 0, 320, 200), left);
    EXPECT_EQ(screen.copy(320, 0, 320, 200), right);
}

// Prepared while their files are still being written, the pictures show nothing until they
// are set; set with the same requests they show, and other requests drop what was prepared.
TEST(DesktopX11, PreparedPicturesShowOnlyWhenSet) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    const auto x = testsupport::TwoMonitorDisplay::start(&error, {320, 200}, {320, 200});
    ASSERT_NE(x, nullptr) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage left = filled({320, 200}, Qt::red);
    const QImage right = filled({320, 200}, Qt::blue);
    // The files do not exist yet; each request carries its picture in memory, which is all that
    // prepare can draw from at this point.
    const std::vector<fw::DesktopPictureRequest> requests{
        {2, fw::Path::fromCarried(dir.filePath(QStringLiteral("right.jpg"))), right},
        {1, fw::Path::fromCarried(dir.filePath(QStringLiteral("left.jpg"))), left}};
    // Only the display is filled in, so no desktop or Wayland session can claim the service and
    // the root-window backend is chosen, whatever the test's own environment says.
    fw::SessionEnvironment session;
    session.display = x->display();
    fw::DesktopPictureService service(session);
    ASSERT_EQ(service.backend(), fw::DesktopBackend::X11);
    service.prepare(requests);
    // An id of 0 means the root still announces no pixmap, so other programs cannot have noticed
    // the preparation.
    EXPECT_EQ(rootPixmap(x->display(), "_XROOTPMAP_ID").id, 0u) << "nothing shows yet";

    writePicture(dir, QStringLiteral("right.jpg"), right);
    writePicture(dir, QStringLiteral("left.jpg"), left);
    // The same requests as those prepared, in the same order, so that the prepared root can be put
    // up as it stands.
    for (const auto& r : service.setPictures(requests)) {
        EXPECT_TRUE(r.done) << r.error.toStdString();
    }
    EXPECT_FALSE(service.missedPrepared()) << "the prepared root is the one shown";
    const auto root = [&] {
        return rootScreen(x->display());
    };
    const QImage shown = root();
    ASSERT_EQ(shown.size(), QSize(640, 200));
    EXPECT_EQ(shown.copy(0, 0, 320, 200), left);
    EXPECT_EQ(shown.copy(320, 0, 320, 200), right);
    EXPECT_TRUE(rootPixmap(x->display(), "_XROOTPMAP_ID").alive);

    // Prepared for both, then set for monitor 1 alone with another picture: that is what shows.
    service.prepare(requests);
    const QImage green = filled({320, 200}, Qt::green);
    const QString greenFile = writePicture(dir, QStringLiteral("green.png"), green);
    // These requests differ from the prepared ones, so what was drawn for both monitors must not
    // be used. Monitor 2 gets no request and is taken from the root showing now.
    ASSERT_TRUE(service.setPictures({{1, fw::Path::fromCarried(greenFile), green}}).front().done);
    EXPECT_TRUE(service.missedPrepared()) << "drawn again, and said so";
    const QImage after = root();
    ASSERT_EQ(after.size(), QSize(640, 200));
    EXPECT_EQ(after.copy(0, 0, 320, 200), green);
    EXPECT_EQ(after.copy(320, 0, 320, 200), right) << "monitor 2 keeps its picture";
}

// A root made ahead of its pictures shows only once they are drawn into it: set or prepared
// afterwards, the pictures show; when none of them can be read, the desktop keeps what it
// showed rather than the empty root.
TEST(DesktopX11, ARootMadeAheadShowsOnlyThePicturesDrawnIntoIt) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    const auto x = testsupport::TwoMonitorDisplay::start(&error, {320, 200}, {320, 200});
    ASSERT_NE(x, nullptr) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage left = filled({320, 200}, Qt::red);
    const QImage right = filled({320, 200}, Qt::blue);
    const QString leftFile = writePicture(dir, QStringLiteral("left.png"), left);
    const QString rightFile = writePicture(dir, QStringLiteral("right.png"), right);
    fw::SessionEnvironment session;
    session.display = x->display();
    // Takes a new dump at each call and returns the halves for monitor 1 and monitor 2. A failed
    // dump gives null images, which do not equal the expected pictures.
    const auto shown = [&] {
        const QImage root = rootScreen(x->display());
        return std::pair{root.copy(0, 0, 320, 200), root.copy(320, 0, 320, 200)};
    };

    {
        // Each block has its own service, gone before the screen is looked at. So the pictures
        // have to stay without it, and only what the X server holds passes from one block to the
        // next.
        fw::DesktopPictureService service(session);
        service.reserve();
        EXPECT_EQ(rootPixmap(x->display(), "_XROOTPMAP_ID").id, 0u) << "nothing shows yet";
        for (const auto& r : service.setPictures(
                 {{2, fw::Path::fromCarried(rightFile)}, {1, fw::Path::fromCarried(leftFile)}})) {
            EXPECT_TRUE(r.done) << r.error.toStdString();
        }
        EXPECT_FALSE(service.missedPrepared()) << "a reserved root is no prepared one";
    }
    EXPECT_EQ(shown(), std::pair(left, right));

    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    {
        fw::DesktopPictureService service(session);
        service.reserve();
        // The reserved root exists by now but has no picture in it. Putting it up regardless would
        // replace both monitors' pictures with an empty root, which the check after this block
        // would see.
        EXPECT_FALSE(service.setPictures({{1, fw::Path::fromCarried(broken)}}).front().done);
    }
    EXPECT_EQ(shown(), std::pair(left, right))
        << "an unreadable picture leaves the desktop as it was";

    const QImage green = filled({320, 200}, Qt::green);
    const QString greenFile = writePicture(dir, QStringLiteral("green.png"), green);
    {
        fw::DesktopPictureService service(session);
        service.reserve();
        // All three steps together: the root is reserved, drawn into, then shown. Only monitor 1
        // is asked for, so monitor 2's half has to come from the root set in the first block.
        service.prepare({{1, fw::Path::fromCarried(greenFile), green}});
        ASSERT_TRUE(
            service.setPictures({{1, fw::Path::fromCarried(greenFile), green}}).front().done);
        EXPECT_FALSE(service.missedPrepared());
    }
    EXPECT_EQ(shown(), std::pair(green, right));
    EXPECT_TRUE(rootPixmap(x->display(), "_XROOTPMAP_ID").alive);
}

TEST(DesktopX11, BadRequestsAreReportedOneByOne) {
    if (!testsupport::xvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    }
    QString error;
    const auto x = testsupport::XServer::startXvfb(&error);
    ASSERT_NE(x, nullptr) << error.toStdString();
    QTemporaryDir dir;
    const QString good = writePicture(dir, QStringLiteral("g.png"), filled({64, 64}, Qt::green));
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();

    // One request for a monitor that is not there, one for a file that is no picture and one for a
    // file that does not exist. They go in a single run, to show that a failure does not keep the
    // later ones from being answered.
    const ToolRun r = run(QStringLiteral(DESKTOP_SET_HELPER),
                          {QStringLiteral("2"), good, QStringLiteral("1"), broken,
                           QStringLiteral("1"), dir.filePath(QStringLiteral("missing.jpg"))},
                          x->display());
    // Exactly 1: the helper ran to its end and reported failures, while a crash or a timeout would
    // have given -1.
    EXPECT_EQ(r.exitCode, 1);
    const QList<QByteArray> lines = r.output.split('\n');
    // The backend's name and one line per request, in request order. The ASSERT keeps the indexes
    // below in range if the helper stopped early.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "X11");
    EXPECT_TRUE(lines[1].startsWith("failed")) << "Xvfb alone has one monitor";
    EXPECT_TRUE(lines[2].startsWith("failed")) << "not a picture";
    EXPECT_TRUE(lines[3].startsWith("failed")) << "no such file";
    EXPECT_EQ(rootPixmap(x->display(), "_XROOTPMAP_ID").id, 0u) << "nothing was set";

    // The same picture that failed for monitor 2 works for monitor 1, so the monitor number was at
    // fault and not the file, and the failed run left the display usable.
    const ToolRun ok =
        run(QStringLiteral(DESKTOP_SET_HELPER), {QStringLiteral("1"), good}, x->display());
    EXPECT_EQ(ok.exitCode, 0) << ok.output.toStdString();
    EXPECT_TRUE(rootPixmap(x->display(), "_XROOTPMAP_ID").alive);
}

} // namespace
