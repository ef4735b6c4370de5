/*
 * Picks the way to set desktop pictures from the session's environment, builds the matching
 * backend and runs requests through it. DesktopPictureService makes that choice once, at
 * construction, and passes each later call to the same backend object, so what prepare or reserve
 * leaves there is at hand for setPictures. A set of requests goes through setDesktopPictures: ask
 * for the monitors, check each request, let the backend carry out the winners, then spread the
 * outcomes over the requests. The image functions fit, compose and read pictures for backends that
 * draw the pixels themselves.
 */
#include "platform/ui/desktoppicture.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"
#include "platform/ui/desktop_backends.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace fw {

namespace {

// Compares whole entries of the colon-separated list without regard to case: "ubuntu:GNOME"
// matches "GNOME", while an entry such as "GNOME-Classic" alone does not.
bool sessionIs(const SessionEnvironment& env, const QStringList& names) {
    const QStringList desktops = env.currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        for (const QString& d : desktops) {
            if (d.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    // Without XDG_CURRENT_DESKTOP, older display managers name the session only.
    if (desktops.isEmpty()) {
        for (const QString& name : names) {
            // Here a part of the name is enough, so "xfce4" counts as "XFCE".
            if (env.desktopSession.contains(name, Qt::CaseInsensitive)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The switch has no default, so None and any value without a case of its own end at "none" below.
QString desktopBackendName(DesktopBackend backend) {
    switch (backend) {
    case DesktopBackend::Gnome:
        return QStringLiteral("GNOME");
    case DesktopBackend::Mate:
        return QStringLiteral("MATE");
    case DesktopBackend::Cinnamon:
        return QStringLiteral("Cinnamon");
    case DesktopBackend::Xfce:
        return QStringLiteral("XFCE");
    case DesktopBackend::Plasma:
        return QStringLiteral("KDE Plasma");
    case DesktopBackend::Sway:
        return QStringLiteral("sway");
    case DesktopBackend::X11:
        return QStringLiteral("X11");
    case DesktopBackend::None:
        break;
    }
    return QStringLiteral("none");
}

// An unset variable reads as an empty string, so the code that follows treats unset and empty
// alike. The result is a snapshot: later changes to the environment or the PATH do not reach it.
SessionEnvironment SessionEnvironment::current() {
    SessionEnvironment env;
    env.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    env.desktopSession = qEnvironmentVariable("DESKTOP_SESSION");
    env.display = qEnvironmentVariable("DISPLAY");
    env.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    env.hasGsettings = !QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty();
    env.hasXfconfQuery = !QStandardPaths::findExecutable(QStringLiteral("xfconf-query")).isEmpty();
    env.swaySock = qEnvironmentVariable("SWAYSOCK");
    env.hasSwaymsg = !QStandardPaths::findExecutable(QStringLiteral("swaymsg")).isEmpty();
    return env;
}

// The order of the tests matters, and a desktop whose tool is absent falls through to the later
// ones. GNOME without gsettings ends as X11 on a plain X session, but as None on Wayland even when
// DISPLAY is set as well.
DesktopBackend chooseDesktopBackend(const SessionEnvironment& env) {
    const bool x11 = !env.display.isEmpty();
    const bool wayland = !env.waylandDisplay.isEmpty();
    const bool anyDisplay = x11 || wayland;
    if (!anyDisplay) {
        return DesktopBackend::None;
    }
    if (sessionIs(env, {QStringLiteral("KDE"), QStringLiteral("plasma")})) {
        return DesktopBackend::Plasma;
    }
    if (env.hasGsettings) {
        // These desktops draw their background from GNOME's settings.
        if (sessionIs(env, {QStringLiteral("GNOME"), QStringLiteral("Unity"),
                            QStringLiteral("Budgie")})) {
            return DesktopBackend::Gnome;
        }
        if (sessionIs(env, {QStringLiteral("MATE")})) {
            return DesktopBackend::Mate;
        }
        if (sessionIs(env, {QStringLiteral("X-Cinnamon"), QStringLiteral("Cinnamon")})) {
            return DesktopBackend::Cinnamon;
        }
    }
    if (x11 && env.hasXfconfQuery && sessionIs(env, {QStringLiteral("XFCE")})) {
        return DesktopBackend::Xfce;
    }
    // The socket alone is enough, so a compositor that sets SWAYSOCK under another session name is
    // served too.
    if (wayland && env.hasSwaymsg &&
        (!env.swaySock.isEmpty() || sessionIs(env, {QStringLiteral("sway")}))) {
        return DesktopBackend::Sway;
    }
    return x11 && !wayland ? DesktopBackend::X11 : DesktopBackend::None;
}

namespace {

// Where no backend serves the session.
class NoDesktopBackend : public DesktopPictureBackend {
public:
    // The non-empty reason makes setDesktopPictures answer every request with it and return before
    // carryOut is reached.
    Monitors monitors() override {
        return {0, QStringLiteral("no way to set the desktop picture of this session")};
    }
    std::map<int, DesktopPictureResult> carryOut(const std::vector<DesktopPictureRequest>&,
                                                 const std::map<int, size_t>&) override {
        return {};
    }
};

} // namespace

std::unique_ptr<DesktopPictureBackend> makeDesktopPictureBackend(DesktopBackend kind,
                                                                 const SessionEnvironment& env) {
    const QString display = env.display;
    // Holds its own copy of the display name, as the backend outlives this function. The screens
    // are read when the survey is called, not when the backend is built.
    const MonitorSurvey survey = [display] {
        return screens(display);
    };
    switch (kind) {
    case DesktopBackend::Gnome:
        return makeGsettingsBackend(gnomeDesktop(), survey, runTool);
    case DesktopBackend::Mate:
        return makeGsettingsBackend(mateDesktop(), survey, runTool);
    case DesktopBackend::Cinnamon:
        return makeGsettingsBackend(cinnamonDesktop(), survey, runTool);
    case DesktopBackend::Xfce:
        return makeXfceBackend(survey, runTool);
    case DesktopBackend::Plasma:
        return makePlasmaBackend(
            survey, [](const QString& script) { return evaluatePlasmaScript(script); });
    case DesktopBackend::Sway:
        return makeSwayBackend(survey, runTool);
    case DesktopBackend::X11:
        return makeX11DesktopBackend(display);
    case DesktopBackend::None:
        break;
    }
    // None still yields an object, so the service can call its backend without testing for null.
    return std::make_unique<NoDesktopBackend>();
}

// Relies on the order in which the header declares the members: env_ takes over the argument,
// backend_ is chosen from env_, and steps_ is built from both. The parameter has been moved from
// by then, so the later initialisers must read env_.
DesktopPictureService::DesktopPictureService(SessionEnvironment env)
    : env_(std::move(env)), backend_(chooseDesktopBackend(env_)),
      steps_(makeDesktopPictureBackend(backend_, env_)) {}

// Defined here because the header only declares DesktopPictureBackend, and unique_ptr needs the
// complete type to delete it.
DesktopPictureService::~DesktopPictureService() = default;

std::vector<DesktopPictureResult>
DesktopPictureService::setPictures(const std::vector<DesktopPictureRequest>& requests) {
    return setDesktopPictures(*steps_, requests);
}

void DesktopPictureService::prepare(const std::vector<DesktopPictureRequest>& requests) {
    steps_->prepare(requests);
}

void DesktopPictureService::reserve() {
    steps_->reserve();
}

bool DesktopPictureService::missedPrepared() const {
    return steps_->missedPrepared();
}

// front() has an element to return because setDesktopPictures gives one result per request on
// every path.
DesktopPictureResult DesktopPictureService::setPicture(int desktop, const Path& file) {
    return setPictures({{desktop, file}}).front();
}

// Takes the larger of the two scales, so one side fits and the other sticks out evenly. A
// 1600x1200 image on a 1920x1080 target at 0,0 has scales 1.2 and 0.9; 1.2 gives 1920x1440, placed
// at y = (1080 - 1440) / 2 = -180.
QRect coverRect(const QSize& imageSize, const QRect& target) {
    if (imageSize.isEmpty() || target.isEmpty()) {
        return {};
    }
    const double scale = std::max(double(target.width()) / imageSize.width(),
                                  double(target.height()) / imageSize.height());
    // The lower bound keeps rounding from leaving a side shorter than the target, which would show
    // as an uncovered edge.
    const int w = std::max(target.width(), int(std::lround(imageSize.width() * scale)));
    const int h = std::max(target.height(), int(std::lround(imageSize.height() * scale)));
    return QRect(target.x() + (target.width() - w) / 2, target.y() + (target.height() - h) / 2, w,
                 h);
}

QImage composeDesktop(const QSize& size, const std::vector<DesktopTile>& tiles,
                      const QImage& base) {
    QImage result(size, QImage::Format_RGB32);
    // An empty size or a failed allocation gives a null image, which cannot be painted on; the
    // caller gets it back as it is.
    if (result.isNull()) {
        return result;
    }
    result.fill(Qt::black);
    QPainter painter(&result);
    if (!base.isNull()) {
        // The base is drawn unscaled from the top left corner, so whatever it does not reach stays
        // black.
        painter.drawImage(0, 0, base);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const DesktopTile& tile : tiles) {
        if (tile.image.isNull() || tile.geometry.isEmpty()) {
            continue;
        }
        const QRect target = coverRect(tile.image.size(), tile.geometry);
        painter.save();
        // Cuts off what coverRect lets stick out, which would otherwise spill onto neighbouring
        // monitors.
        painter.setClipRect(tile.geometry);
        // A picture that already has the right size is copied without resampling, which keeps it
        // sharp and saves the work.
        if (target.size() == tile.image.size()) {
            painter.drawImage(target.topLeft(), tile.image);
        } else {
            // The target already has the right proportions apart from rounding. Keeping the aspect
            // ratio again could return an image a pixel short of it.
            painter.drawImage(
                target.topLeft(),
                tile.image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        painter.restore();
    }
    return result;
}

namespace {

// Fills results with one entry per request and returns, for each desktop, the index of the request
// to carry out. An error text marks a rejected request, and finishRequests relies on that mark.
std::map<int, size_t> validateRequests(const std::vector<DesktopPictureRequest>& requests,
                                       int monitorCount,
                                       std::vector<DesktopPictureResult>& results) {
    results.assign(requests.size(), {});
    std::map<int, size_t> winners;
    for (size_t i = 0; i < requests.size(); ++i) {
        const DesktopPictureRequest& r = requests[i];
        if (r.desktop < 1 || r.desktop > monitorCount) {
            results[i].error = QStringLiteral("there is no desktop %1").arg(r.desktop);
            continue;
        }
        if (r.file.isEmpty() || !isRegularFile(r.file) || ::access(r.file.native(), R_OK) != 0) {
            results[i].error =
                QStringLiteral("picture file not found: \"%1\"").arg(displayPath(r.file));
            continue;
        }
        // Only requests that passed the checks get here, so a later one replaces an earlier one,
        // but a bad one does not. If request 0 is good and request 1 names a missing file for the
        // same desktop, request 0 still wins.
        winners[r.desktop] = i;
    }
    return winners;
}

// Copies each desktop's outcome to all its accepted requests, so one that was overridden reports
// what happened to the winner. A desktop absent from the map leaves its requests not done, with no
// error text.
void finishRequests(const std::vector<DesktopPictureRequest>& requests,
                    const std::map<int, DesktopPictureResult>& perDesktop,
                    std::vector<DesktopPictureResult>& results) {
    for (size_t i = 0; i < requests.size(); ++i) {
        if (!results[i].error.isEmpty()) {
            continue;
        }
        const auto it = perDesktop.find(requests[i].desktop);
        if (it != perDesktop.end()) {
            results[i] = it->second;
        }
    }
}

} // namespace

std::vector<DesktopPictureResult>
setDesktopPictures(DesktopPictureBackend& backend,
                   const std::vector<DesktopPictureRequest>& requests) {
    const DesktopPictureBackend::Monitors monitors = backend.monitors();
    if (!monitors.unavailable.isEmpty()) {
        return std::vector<DesktopPictureResult>(requests.size(), {false, monitors.unavailable});
    }
    std::vector<DesktopPictureResult> results;
    const std::map<int, size_t> winners = validateRequests(requests, monitors.count, results);
    // When no request passes the checks, the backend is not asked to carry out anything.
    if (!winners.empty()) {
        finishRequests(requests, backend.carryOut(requests, winners), results);
    }
    return results;
}

// Returns a null image if the file cannot be opened or decoded; composeDesktop skips a tile with
// such an image.
QImage readDesktopPicture(const Path& file) {
    QFile opened;
    if (!openRegularFile(file, opened)) {
        return {};
    }
    QImageReader reader(&opened);
    // Applies the orientation stored in the file, so the size that coverRect sees is that of the
    // upright picture.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace fw
