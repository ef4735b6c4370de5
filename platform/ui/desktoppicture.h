#pragma once
// The desktop picture service: "desktop N shows file F", for N = 1 to the number of
// monitors (monitor N of the survey is desktop N), carried out by the backend that
// fits the session: GNOME, MATE and Cinnamon (gsettings), XFCE (xfconf-query), KDE Plasma
// (its shell's script call over D-Bus), sway and its kin (swaymsg), or any other X11 session
// (the root window's background pixmap).

#include "platform/core/path.h"
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

struct DesktopPictureRequest {
    DesktopPictureRequest() = default;
    DesktopPictureRequest(int desktopNumber, Path path, QImage held = {})
        : desktop(desktopNumber), file(std::move(path)), picture(std::move(held)) {}

    int desktop = 0; // 1 = the main monitor
    Path file;       // absolute path of a picture file
    // The file's picture when the caller holds it already; backends that draw the pixels
    // themselves take it instead of reading the file back. Null: the file is read.
    QImage picture;
};

struct DesktopPictureResult {
    bool done = false;
    QString error; // why not, when not done
};

enum class DesktopBackend { None, Gnome, Mate, Cinnamon, Xfce, Plasma, Sway, X11 };
QString desktopBackendName(DesktopBackend backend);

// What decides the backend: the session's environment and the tools present.
struct SessionEnvironment {
    QString currentDesktop; // XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME"
    QString desktopSession; // DESKTOP_SESSION
    QString display;        // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
    bool hasGsettings = false;
    bool hasXfconfQuery = false;
    QString swaySock; // SWAYSOCK, set by sway for its IPC
    bool hasSwaymsg = false;

    // Read now from the process environment and the PATH.
    static SessionEnvironment current();
};

// KDE with a display -> Plasma; GNOME (and the desktops built on its settings), MATE and
// Cinnamon with gsettings -> Gnome, Mate, Cinnamon; XFCE with xfconf-query and an X display ->
// Xfce; sway (or its socket) on Wayland with swaymsg -> Sway; any other X display that is not a
// Wayland session's -> X11 (on Wayland the root window is not what the user sees); else None.
DesktopBackend chooseDesktopBackend(const SessionEnvironment& env);

class DesktopPictureBackend;

class DesktopPictureService {
public:
    explicit DesktopPictureService(SessionEnvironment env = SessionEnvironment::current());
    ~DesktopPictureService();
    DesktopPictureService(const DesktopPictureService&) = delete;
    DesktopPictureService& operator=(const DesktopPictureService&) = delete;

    DesktopBackend backend() const { return backend_; }

    // Carries out the requests together (one composed picture where the backend needs
    // one); one result per request, in order. A later request for the same desktop wins.
    std::vector<DesktopPictureResult>
    setPictures(const std::vector<DesktopPictureRequest>& requests);
    DesktopPictureResult setPicture(int desktop, const Path& file);

    // Hands requests that all hold their pictures to the session ahead of setPictures, where
    // that shows nothing yet (plain X11: the new root pixmap is made), so the caller can do
    // other work before showing them; their files need not exist yet. setPictures with the
    // same requests then only shows the result; other requests, or none, drop it.
    void prepare(const std::vector<DesktopPictureRequest>& requests);
    // Readies the session for pictures still to come, where that takes the session time (plain
    // X11: the root pixmap is made), so that work lies beside the caller's; prepare and
    // setPictures use it.
    void reserve();
    // Whether the last setPictures drew its pictures in full although prepare had made some
    // ahead (for other requests, or ones that no longer check out): a miss costs the whole
    // drawing again, so a caller can tell it.
    bool missedPrepared() const;

private:
    SessionEnvironment env_;
    DesktopBackend backend_;
    std::unique_ptr<DesktopPictureBackend> steps_; // the backend's own way of each step
};

// --- Composition, shared by the backends that draw one picture over all monitors ---

// Where an image of `imageSize` goes so that it covers `target` with its proportions
// kept, centred (the parts outside are cut off). Empty for an empty image.
QRect coverRect(const QSize& imageSize, const QRect& target);

struct DesktopTile {
    QRect geometry; // in the composed picture's coordinates
    QImage image;   // drawn to cover the geometry; a null image leaves it as it was
};

// A picture of `size` that starts as `base` (black where it has none) with each
// tile drawn over it, clipped to its geometry.
QImage composeDesktop(const QSize& size, const std::vector<DesktopTile>& tiles,
                      const QImage& base = {});

} // namespace fw
