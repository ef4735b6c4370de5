#pragma once
// The monitors: their geometry, the area left to windows and their depth.
// Monitor n of the system is screens()[n - 1], so the first entry is the main monitor.

#include <QRect>
#include <QString>
#include <memory>
#include <vector>

namespace fw {

class ScreenInfo {
public:
    QRect geometry;  // desktop coordinates, y grows downward
    QRect available; // the part left to windows (without task bars and menu bars)
    int depth = 24;
    QString name; // the output's name when the windowing system gives one, e.g. "HDMI-1"

    int Left() const { return geometry.x(); }
    int Top() const { return geometry.y(); }
    int Width() const { return geometry.width(); }
    int Height() const { return geometry.height(); }
    int AvailableLeft() const { return available.x(); }
    int AvailableTop() const { return available.y(); }
    int AvailableWidth() const { return available.width(); }
    int AvailableHeight() const { return available.height(); }
    int Depth() const { return depth; }
};
using ScreenPtr = std::shared_ptr<const ScreenInfo>;

// Surveys the monitors now. On X11 (a reachable display, $DISPLAY read at the call
// unless a name is given) they are the X server's Xinerama heads, head 0 first, with
// their real positions; otherwise Qt's screens, the primary first. Never empty: with
// nothing to ask, one 1024 x 768 monitor at (0, 0) stands in.
std::vector<ScreenInfo> screens(const QString& displayName = {});

// The framework's screen list: monitor index + 1 (nullptr beyond the list, as the framework
// gave nil).
ScreenPtr Screen(int index);

// --- The rules of the survey, on plain values ---

// Heads as the X server numbers them; the list comes back ordered by number.
struct XHead {
    int number = 0;
    QRect geometry;
};
std::vector<XHead> orderedHeads(std::vector<XHead> heads);

// Gives each head the available area and name of the Qt screen with the same geometry;
// a head no Qt screen matches is all available.
std::vector<ScreenInfo> matchQtScreens(const std::vector<XHead>& heads, int depth,
                                       const std::vector<ScreenInfo>& qtScreens);

// Qt's screens with the primary one moved to the front, the others in their order.
std::vector<ScreenInfo> primaryFirst(std::vector<ScreenInfo> qtScreens, int primaryIndex);

} // namespace fw
