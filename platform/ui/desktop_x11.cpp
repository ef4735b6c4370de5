// The plain X11 backend: the root window's background pixmap, announced through the
// _XROOTPMAP_ID and ESETROOT_PMAP_ID atoms that compositors and terminals read.
#include "platform/ui/desktop_backends.h"
#include "platform/ui/screens_x11.h"

#include <QRegion>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/ui/x11display.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace fw {

namespace {

struct Channel {
    int shift = 0;
    int bits = 0;
};

Channel channelOf(unsigned long mask) {
    if (mask == 0) {
        return {};
    }
    return {std::countr_zero(mask), std::popcount(mask)};
}

unsigned long encode(int value, Channel c) {
    if (c.bits == 0) {
        return 0;
    }
    const unsigned long v = c.bits >= 8 ? static_cast<unsigned long>(value) << (c.bits - 8)
                                        : static_cast<unsigned long>(value) >> (8 - c.bits);
    return v << c.shift;
}

int decode(unsigned long pixel, Channel c) {
    if (c.bits == 0) {
        return 0;
    }
    const unsigned long v = (pixel >> c.shift) & ((1UL << c.bits) - 1);
    return c.bits >= 8 ? static_cast<int>(v >> (c.bits - 8))
                       : static_cast<int>(v * 255 / ((1UL << c.bits) - 1));
}

struct PixelFormat {
    int depth = 0;
    int bitsPerPixel = 0;
    Channel red, green, blue;
};

std::optional<PixelFormat> rootFormat(Display* dpy, int screen) {
    const Visual* visual = DefaultVisual(dpy, screen);
    if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
        return std::nullopt;
    }
    PixelFormat f;
    f.depth = DefaultDepth(dpy, screen);
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(dpy, &count);
    for (int i = 0; formats && i < count; ++i) {
        if (formats[i].depth == f.depth) {
            f.bitsPerPixel = formats[i].bits_per_pixel;
        }
    }
    if (formats) {
        XFree(formats);
    }
    if (f.bitsPerPixel != 16 && f.bitsPerPixel != 24 && f.bitsPerPixel != 32) {
        return std::nullopt;
    }
    f.red = channelOf(visual->red_mask);
    f.green = channelOf(visual->green_mask);
    f.blue = channelOf(visual->blue_mask);
    return f;
}

// Whether the server's pixels are the picture's own words: the common 24-bit visual in 32-bit
// pixels.
bool pictureWords(const QImage& image, const PixelFormat& f) {
    return f.bitsPerPixel == 32 && f.red.shift == 16 && f.red.bits == 8 && f.green.shift == 8 &&
           f.green.bits == 8 && f.blue.shift == 0 && f.blue.bits == 8 &&
           (image.format() == QImage::Format_RGB32 ||
            image.format() == QImage::Format_ARGB32_Premultiplied);
}

// Writes image's rows in the server's format for depth 15/16 (16 bits) and 24/32 (24 or 32
// bits), in this machine's byte order, into a buffer of bytesPerLine a row.
void encodeInto(char* data, int bytesPerLine, const QImage& image, const PixelFormat& f) {
    const int bytes = f.bitsPerPixel / 8;
    const int width = image.width();
    const bool sameWords = pictureWords(image, f);
    for (int y = 0; y < image.height(); ++y) {
        char* row = data + static_cast<size_t>(y) * bytesPerLine;
        if (sameWords) {
            const auto* src = reinterpret_cast<const quint32*>(image.constScanLine(y));
            auto* words = reinterpret_cast<quint32*>(row);
            for (int x = 0; x < width; ++x) {
                words[x] = src[x] & 0x00FFFFFFu;
            }
            continue;
        }
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned long p = encode(qRed(src[x]), f.red) | encode(qGreen(src[x]), f.green) |
                                    encode(qBlue(src[x]), f.blue);
            if (bytes == 4) {
                qToUnaligned(static_cast<quint32>(p), row + x * 4);
            } else if (bytes == 2) {
                qToUnaligned(static_cast<quint16>(p), row + x * 2);
            } else {
                const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
                for (int b = 0; b < 3; ++b) {
                    row[x * 3 + b] = char(p >> (8 * (little ? b : 2 - b)));
                }
            }
        }
    }
}

// Whether the tiles cover the root exactly, each at its own size and without overlap, in a
// layout whose words drawing over black keeps: writing them in place then gives the words
// composing them would.
bool exactTiling(const std::vector<DesktopTile>& tiles, QSize rootSize) {
    const QRect root(QPoint(0, 0), rootSize);
    QRegion uncovered(root);
    qint64 area = 0;
    for (const DesktopTile& tile : tiles) {
        const QImage::Format format = tile.image.format();
        if (tile.image.size() != tile.geometry.size() || !root.contains(tile.geometry) ||
            (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)) {
            return false;
        }
        uncovered -= tile.geometry;
        area += qint64(tile.geometry.width()) * tile.geometry.height();
    }
    return uncovered.isEmpty() && area == qint64(rootSize.width()) * rootSize.height();
}

Pixmap pixmapProperty(Display* dpy, Window root, const char* name) {
    const Atom atom = XInternAtom(dpy, name, True);
    if (atom == None) {
        return None;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Pixmap result = None;
    if (XGetWindowProperty(dpy, root, atom, 0, 1, False, XA_PIXMAP, &type, &format, &items, &after,
                           &data) == Success &&
        type == XA_PIXMAP && format == 32 && items == 1 && data) {
        result = *reinterpret_cast<Pixmap*>(data);
    }
    if (data) {
        XFree(data);
    }
    return result;
}

// What the current background pixmap shows, so desktops not asked for keep their picture.
QImage currentBackground(Display* dpy, Pixmap pixmap, const QSize& size, const PixelFormat& f) {
    if (pixmap == None) {
        return {};
    }
    X11ErrorTrap trap(dpy);
    Window rootReturn = 0;
    int x = 0;
    int y = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (!XGetGeometry(dpy, pixmap, &rootReturn, &x, &y, &w, &h, &border, &depth) || trap.failed() ||
        int(w) != size.width() || int(h) != size.height() || int(depth) != f.depth) {
        return {};
    }
    XImage* xi = XGetImage(dpy, pixmap, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!xi || trap.failed()) {
        if (xi) {
            XDestroyImage(xi);
        }
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    for (int row = 0; row < size.height(); ++row) {
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < size.width(); ++col) {
            const unsigned long p = XGetPixel(xi, col, row);
            dst[col] = qRgb(decode(p, f.red), decode(p, f.green), decode(p, f.blue));
        }
    }
    XDestroyImage(xi);
    return image;
}

void setPixmapProperty(Display* dpy, Window root, const char* name, Pixmap pixmap) {
    const Atom atom = XInternAtom(dpy, name, False);
    XChangeProperty(dpy, root, atom, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
}

} // namespace

// A new root picture on the server, not shown yet: the connection that holds it (a pixmap
// lives while its connection does, until it is shown), the desktops asked for and how each
// fared. failure, when set, is every desktop's outcome.
struct PreparedX11Root {
    std::unique_ptr<X11Display> display;
    XScreenLayout layout;
    std::map<int, size_t> winners;
    std::map<int, DesktopPictureResult> perDesktop;
    Pixmap pixmap = None;
    QString failure;
};

namespace {

// Sends one picture to its place in the pixmap in the server's words; the failure, if any.
QString putTile(Display* dpy, Pixmap pixmap, GC gc, const DesktopTile& tile,
                const PixelFormat& format) {
    const QImage& image = tile.image;
    const int width = image.width();
    const int height = image.height();
    int bytesPerLine = ((width * format.bitsPerPixel + 31) / 32) * 4;
    std::unique_ptr<char[]> data;
    char* pixels = nullptr;
    if (format.depth == 24 && pictureWords(image, format)) {
        // A depth of 24 leaves the byte above the colours unused, so the picture's own words
        // go as they lie; Xlib only reads them.
        pixels = const_cast<char*>(reinterpret_cast<const char*>(image.constBits()));
        bytesPerLine = static_cast<int>(image.bytesPerLine());
    } else {
        // Every pixel is written below; only the padding at the ends of rows is cleared.
        data.reset(new (std::nothrow) char[static_cast<size_t>(bytesPerLine) * height]);
        if (!data) {
            return QStringLiteral("not enough memory for the desktop picture");
        }
        pixels = data.get();
        const int used = width * (format.bitsPerPixel / 8);
        for (int y = 0; used < bytesPerLine && y < height; ++y) {
            std::memset(pixels + static_cast<size_t>(y) * bytesPerLine + used, 0,
                        static_cast<size_t>(bytesPerLine - used));
        }
        encodeInto(pixels, bytesPerLine, image, format);
    }
    const int screen = DefaultScreen(dpy);
    XImage* xi = XCreateImage(dpy, DefaultVisual(dpy, screen), static_cast<unsigned>(format.depth),
                              ZPixmap, 0, pixels, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), 32, bytesPerLine);
    if (!xi) {
        return QStringLiteral("the desktop picture cannot be handed to the X server");
    }
    // The buffer is written in this machine's order; Xlib swaps when the server differs.
    xi->byte_order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst;
    XPutImage(dpy, pixmap, gc, xi, 0, 0, tile.geometry.x(), tile.geometry.y(),
              static_cast<unsigned>(width), static_cast<unsigned>(height));
    xi->data = nullptr; // not Xlib's to free
    XDestroyImage(xi);
    return {};
}

// Makes the root pixmap of the winners' pictures (read from their files where not held).
void uploadRoot(PreparedX11Root& p, const std::vector<DesktopPictureRequest>& requests) {
    Display* dpy = p.display->get();
    // A pixmap made ahead is only shown with the new pictures drawn in.
    struct Reserved {
        Display* dpy;
        Pixmap pixmap;
        ~Reserved() {
            if (pixmap != None) {
                XFreePixmap(dpy, pixmap);
            }
        }
    } reserved{dpy, std::exchange(p.pixmap, None)};
    const int screen = DefaultScreen(dpy);
    const Window root = RootWindow(dpy, screen);
    const auto format = rootFormat(dpy, screen);
    if (!format) {
        p.failure = QStringLiteral("the X server's visual is not a true-colour one");
        return;
    }

    std::vector<DesktopTile> tiles;
    for (const auto& [desktop, index] : p.winners) {
        QImage image = requests[index].picture;
        if (image.isNull()) {
            image = readDesktopPicture(requests[index].file);
        }
        if (image.isNull()) {
            p.perDesktop[desktop] = {false, QStringLiteral("picture cannot be read: \"%1\"")
                                                .arg(displayPath(requests[index].file))};
            continue;
        }
        p.perDesktop[desktop] = {true, {}};
        tiles.push_back(
            {p.layout.heads[static_cast<size_t>(desktop - 1)].geometry, std::move(image)});
    }
    if (tiles.empty()) {
        return;
    }

    const QSize rootSize = p.layout.rootSize;
    // Only where the new pictures leave part of the root uncovered is the old one read back.
    QRegion uncovered(QRect(QPoint(0, 0), rootSize));
    for (const DesktopTile& tile : tiles) {
        uncovered -= tile.geometry;
    }
    // Pictures that tile the root exactly (one over the whole root among them) go to their
    // places in the pixmap one by one: drawn one to one over black, a premultiplied pixel
    // keeps its colour words, so composing them first would give the same words.
    if (!exactTiling(tiles, rootSize)) {
        QImage composed = composeDesktop(
            rootSize, tiles,
            uncovered.isEmpty() ? QImage()
                                : currentBackground(dpy, pixmapProperty(dpy, root, "_XROOTPMAP_ID"),
                                                    rootSize, *format));
        if (composed.isNull()) {
            p.failure = QStringLiteral("not enough memory for the desktop picture");
            return;
        }
        tiles = {{QRect(QPoint(0, 0), rootSize), std::move(composed)}};
    }

    X11ErrorTrap trap(dpy);
    const Pixmap pixmap = reserved.pixmap != None
                              ? std::exchange(reserved.pixmap, None)
                              : XCreatePixmap(dpy, root, static_cast<unsigned>(rootSize.width()),
                                              static_cast<unsigned>(rootSize.height()),
                                              static_cast<unsigned>(format->depth));
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    QString failure;
    for (const DesktopTile& tile : tiles) {
        failure = putTile(dpy, pixmap, gc, tile, *format);
        if (!failure.isEmpty()) {
            break;
        }
    }
    XFreeGC(dpy, gc);
    if (trap.failed() && failure.isEmpty()) {
        failure = QStringLiteral("the X server refused the desktop picture");
    }
    if (!failure.isEmpty()) {
        XFreePixmap(dpy, pixmap);
        p.failure = failure;
        return;
    }
    p.pixmap = pixmap;
}

// Shows the prepared pixmap as the root's background and keeps it after the program ends; gives
// each desktop's outcome.
std::map<int, DesktopPictureResult> showRoot(PreparedX11Root& p) {
    if (!p.failure.isEmpty()) {
        for (const auto& [desktop, index] : p.winners) {
            p.perDesktop[desktop] = {false, p.failure};
        }
    }
    if (p.pixmap == None || !p.failure.isEmpty()) {
        return p.perDesktop;
    }
    Display* dpy = p.display->get();
    const Window root = RootWindow(dpy, DefaultScreen(dpy));
    const Pixmap oldRoot = pixmapProperty(dpy, root, "_XROOTPMAP_ID");
    const Pixmap oldRetained = pixmapProperty(dpy, root, "ESETROOT_PMAP_ID");
    X11ErrorTrap trap(dpy);
    setPixmapProperty(dpy, root, "_XROOTPMAP_ID", p.pixmap);
    setPixmapProperty(dpy, root, "ESETROOT_PMAP_ID", p.pixmap);
    XSetWindowBackgroundPixmap(dpy, root, p.pixmap);
    // The root shows its new background at once. A copy of the pixmap paints what clearing
    // the window to its background would (the background lies at the root's origin, and both
    // leave the windows on it alone), and servers that draw in memory copy faster than they
    // tile.
    XGCValues values;
    values.graphics_exposures = False;
    GC gc = XCreateGC(dpy, p.pixmap, GCGraphicsExposures, &values);
    XCopyArea(dpy, p.pixmap, root, gc, 0, 0, static_cast<unsigned>(p.layout.rootSize.width()),
              static_cast<unsigned>(p.layout.rootSize.height()), 0, 0);
    XFreeGC(dpy, gc);
    // The previous picture was kept alive by its setter's retained resources; as the
    // setroot tools agree, whoever replaces it frees them, but only when both atoms
    // still name it (otherwise another program owns the background now).
    if (oldRetained != None && oldRetained == oldRoot && oldRetained != p.pixmap) {
        XKillClient(dpy, oldRetained);
    }
    trap.failed(); // a previous picture that is gone already is no failure of this one
    // The pixmap must outlive this connection and this program.
    XSetCloseDownMode(dpy, RetainPermanent);
    XSync(dpy, False);
    p.pixmap = None;
    return p.perDesktop;
}

std::unique_ptr<X11Display> openDisplay(const QString& displayName) {
    auto display = std::make_unique<X11Display>(displayName);
    return *display ? std::move(display) : nullptr;
}

} // namespace

std::shared_ptr<PreparedX11Root> reserveX11Root(const QString& displayName) {
    auto p = std::make_shared<PreparedX11Root>();
    p->display = openDisplay(displayName);
    if (!p->display) {
        return nullptr;
    }
    Display* dpy = p->display->get();
    p->layout = queryXScreens(dpy);
    const int screen = DefaultScreen(dpy);
    const auto format = rootFormat(dpy, screen);
    const QSize size = p->layout.rootSize;
    if (!format || size.isEmpty()) {
        return p;
    }
    Pixmap pixmap = None;
    GC gc = nullptr;
    {
        X11ErrorTrap trap(dpy);
        pixmap = XCreatePixmap(dpy, RootWindow(dpy, screen), static_cast<unsigned>(size.width()),
                               static_cast<unsigned>(size.height()),
                               static_cast<unsigned>(format->depth));
        XGCValues values;
        values.foreground = 0;
        gc = XCreateGC(dpy, pixmap, GCForeground, &values);
        if (trap.failed()) {
            XFreeGC(dpy, gc);
            XFreePixmap(dpy, pixmap);
            return p;
        }
    }
    // Filled now, the pixmap's memory is made by the server while the caller goes on, rather
    // than when the pictures arrive: only flushed, nothing here waits for the server. A fill
    // of a pixmap and GC that exist cannot fail.
    XFillRectangle(dpy, pixmap, gc, 0, 0, static_cast<unsigned>(size.width()),
                   static_cast<unsigned>(size.height()));
    XFreeGC(dpy, gc);
    XFlush(dpy);
    p->pixmap = pixmap;
    return p;
}

namespace {

// The display, layout and pixmap of a reserved or prepared root, for a new picture over the
// whole root; a fresh connection where there is none.
PreparedX11Root takeOrOpen(const std::shared_ptr<PreparedX11Root>& given,
                           const QString& displayName) {
    PreparedX11Root p;
    if (given && given->display) {
        p.display = std::move(given->display);
        p.layout = given->layout;
        p.pixmap = std::exchange(given->pixmap, None);
        return p;
    }
    p.display = openDisplay(displayName);
    if (p.display) {
        p.layout = queryXScreens(p.display->get());
    }
    return p;
}

} // namespace

std::shared_ptr<PreparedX11Root>
prepareX11Desktops(const std::vector<DesktopPictureRequest>& requests, const QString& displayName,
                   const std::shared_ptr<PreparedX11Root>& reserved) {
    auto p = std::make_shared<PreparedX11Root>(takeOrOpen(reserved, displayName));
    if (!p->display) {
        return nullptr;
    }
    // The files are being written meanwhile: only the desktops are checked now, and each must
    // come with its picture.
    const int heads = static_cast<int>(p->layout.heads.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].picture.isNull()) {
            return nullptr;
        }
        if (requests[i].desktop >= 1 && requests[i].desktop <= heads) {
            p->winners[requests[i].desktop] = i;
        }
    }
    if (p->winners.empty()) {
        return nullptr;
    }
    uploadRoot(*p, requests);
    return p->pixmap != None ? p : nullptr;
}

namespace {

// The same desktops, files and held pictures (the pixels, not copies of them), in order.
bool sameRequests(const std::vector<DesktopPictureRequest>& a,
                  const std::vector<DesktopPictureRequest>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DesktopPictureRequest& x, const DesktopPictureRequest& y) {
                          return x.desktop == y.desktop && x.file == y.file &&
                                 x.picture.cacheKey() == y.picture.cacheKey();
                      });
}

// Keeps the root made ahead (reserved, or prepared for requests) until the next setting.
class X11DesktopBackend : public DesktopPictureBackend {
public:
    explicit X11DesktopBackend(QString displayName) : display_(std::move(displayName)) {}

    Monitors monitors() override {
        // What was made ahead serves this setting (only its connection and pixmap, where it was
        // made for other pictures); without it the display is opened now.
        held_ = std::move(root_);
        root_ = nullptr;
        heldRequests_ = std::exchange(preparedRequests_, {});
        missed_ = !heldRequests_.empty();
        if (!held_ || !held_->display) {
            held_ = std::make_shared<PreparedX11Root>(takeOrOpen(nullptr, display_));
        }
        if (!held_->display) {
            held_ = nullptr;
            return {0, QStringLiteral("no X display to set a picture on")};
        }
        return {static_cast<int>(held_->layout.heads.size()), {}};
    }

    std::map<int, DesktopPictureResult> carryOut(const std::vector<DesktopPictureRequest>& requests,
                                                 const std::map<int, size_t>& winners) override {
        const std::shared_ptr<PreparedX11Root> held = std::exchange(held_, nullptr);
        if (!heldRequests_.empty() && held->pixmap != None && winners == held->winners &&
            sameRequests(requests, heldRequests_)) {
            missed_ = false;
            return showRoot(*held);
        }
        // Whatever was made ahead is drawn over in full.
        PreparedX11Root p = takeOrOpen(held, display_);
        p.winners = winners;
        uploadRoot(p, requests);
        return showRoot(p);
    }

    void prepare(const std::vector<DesktopPictureRequest>& requests) override {
        // What was made ahead, for these or other pictures, is drawn over.
        held_ = nullptr;
        const std::shared_ptr<PreparedX11Root> reserved = std::move(root_);
        preparedRequests_.clear();
        root_ = prepareX11Desktops(requests, display_, reserved);
        if (root_) {
            preparedRequests_ = requests;
        }
    }

    void reserve() override {
        held_ = nullptr;
        if (!root_) {
            preparedRequests_.clear();
            root_ = reserveX11Root(display_);
        }
    }

    bool missedPrepared() const override { return missed_; }

private:
    QString display_;
    std::vector<DesktopPictureRequest> preparedRequests_;
    std::shared_ptr<PreparedX11Root> root_;
    // The root of the setting under way, between monitors and carryOut, with the requests it
    // was prepared for (none: only reserved, or opened now).
    std::shared_ptr<PreparedX11Root> held_;
    std::vector<DesktopPictureRequest> heldRequests_;
    bool missed_ = false;
};

} // namespace

std::unique_ptr<DesktopPictureBackend> makeX11DesktopBackend(const QString& displayName) {
    return std::make_unique<X11DesktopBackend>(displayName);
}

} // namespace fw
