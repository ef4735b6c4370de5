/*
 * Surveys the monitors afresh on each call, taking the layout from the X server when a display can
 * be reached and from Qt otherwise. Qt's screens are collected in both cases, because an X head
 * carries only a number and a rectangle and borrows its available area and name from a Qt screen.
 * Both paths then drop empty rectangles and end with at least one entry, so index 0 is valid for
 * Screen.
 */
#include "platform/ui/screens.h"

#include "platform/ui/screens_x11.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace fw {

namespace {

// Qt's screens in device pixels, which are what the X server counts.
std::vector<ScreenInfo> qtScreens(int* primaryIndex) {
    std::vector<ScreenInfo> result;
    *primaryIndex = 0;
    // Without a GUI application there are no screens to ask for; the caller gets an empty list and
    // index 0.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return result;
    }
    const QList<QScreen*> list = QGuiApplication::screens();
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* s : list) {
        // A logical size of 1280 x 720 at ratio 1.5 becomes 1920 x 1080, which can then equal an X
        // head's size.
        const qreal ratio = s->devicePixelRatio();
        const auto toDevice = [ratio](const QRect& r) {
            return QRect((QPointF(r.topLeft()) * ratio).toPoint(), r.size() * ratio);
        };
        if (s == primary) {
            *primaryIndex = static_cast<int>(result.size());
        }
        result.push_back(
            {toDevice(s->geometry()), toDevice(s->availableGeometry()), s->depth(), s->name()});
    }
    return result;
}

} // namespace

std::vector<XHead> orderedHeads(std::vector<XHead> heads) {
    std::stable_sort(heads.begin(), heads.end(),
                     [](const XHead& a, const XHead& b) { return a.number < b.number; });
    return heads;
}

std::vector<ScreenInfo> matchQtScreens(const std::vector<XHead>& heads, int depth,
                                       const std::vector<ScreenInfo>& qt) {
    std::vector<ScreenInfo> result;
    result.reserve(heads.size());
    for (const XHead& head : heads) {
        ScreenInfo info{head.geometry, head.geometry, depth, {}};
        // The whole rectangle must be equal, so a one-pixel difference leaves the head unmatched.
        // Heads that mirror each other both take the first Qt screen that fits.
        const auto match = std::find_if(
            qt.begin(), qt.end(), [&](const ScreenInfo& s) { return s.geometry == head.geometry; });
        if (match != qt.end()) {
            info.available = match->available.intersected(head.geometry);
            info.name = match->name;
        }
        result.push_back(info);
    }
    return result;
}

std::vector<ScreenInfo> primaryFirst(std::vector<ScreenInfo> list, int primaryIndex) {
    if (primaryIndex > 0 && primaryIndex < static_cast<int>(list.size())) {
        // With index 2, [A, B, C] becomes [C, A, B]. Index 0 or one outside the list changes
        // nothing.
        std::rotate(list.begin(), list.begin() + primaryIndex, list.begin() + primaryIndex + 1);
    }
    return list;
}

std::vector<ScreenInfo> screens(const QString& displayName) {
    int primaryIndex = 0;
    std::vector<ScreenInfo> qt = qtScreens(&primaryIndex);
    std::vector<ScreenInfo> result;
    if (const auto x = queryXScreens(displayName)) {
        result = matchQtScreens(x->heads, x->depth, qt);
    } else {
        result = primaryFirst(std::move(qt), primaryIndex);
    }
    // Runs after the reordering, since primaryIndex counts the unfiltered list, and before the
    // empty check, so that a list of only empty rectangles still gets the fallback.
    result.erase(std::remove_if(result.begin(), result.end(),
                                [](const ScreenInfo& s) { return s.geometry.isEmpty(); }),
                 result.end());
    if (result.empty()) {
        const QRect fallback(0, 0, 1024, 768);
        result.push_back({fallback, fallback, 24, {}});
    }
    return result;
}

ScreenPtr Screen(int index) {
    std::vector<ScreenInfo> list = screens();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return nullptr;
    }
    // The caller shares a copy of this survey's entry; it does not follow later monitor changes.
    return std::make_shared<const ScreenInfo>(list[static_cast<size_t>(index)]);
}

} // namespace fw
