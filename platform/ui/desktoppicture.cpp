#include "platform/ui/desktoppicture.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"
#include "platform/ui/desktop_backends.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace fw {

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

} // namespace

namespace {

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
            if (env.desktopSession.contains(name, Qt::CaseInsensitive)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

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
    if (wayland && env.hasSwaymsg &&
        (!env.swaySock.isEmpty() || sessionIs(env, {QStringLiteral("sway")}))) {
        return DesktopBackend::Sway;
    }
    return x11 && !wayland ? DesktopBackend::X11 : DesktopBackend::None;
}

DesktopPictureService::DesktopPictureService(SessionEnvironment env)
    : env_(std::move(env)), backend_(chooseDesktopBackend(env_)) {}

std::vector<DesktopPictureResult>
DesktopPictureService::setPictures(const std::vector<DesktopPictureRequest>& requests) {
    switch (backend_) {
    case DesktopBackend::Gnome:
        return setGnomeDesktops(requests, screens(env_.display), runTool);
    case DesktopBackend::Mate:
        return setGsettingsDesktops(mateDesktop(), requests, screens(env_.display), runTool);
    case DesktopBackend::Cinnamon:
        return setGsettingsDesktops(cinnamonDesktop(), requests, screens(env_.display), runTool);
    case DesktopBackend::Xfce:
        return setXfceDesktops(requests, screens(env_.display), runTool);
    case DesktopBackend::Plasma:
        return setPlasmaDesktops(requests, screens(env_.display), [](const QString& script) {
            return evaluatePlasmaScript(script);
        });
    case DesktopBackend::Sway:
        return setSwayDesktops(requests, screens(env_.display), runTool);
    case DesktopBackend::X11: {
        const std::shared_ptr<PreparedX11Root> prepared = std::move(preparedRoot_);
        preparedRoot_ = nullptr;
        const bool same = prepared && sameRequests(requests, preparedRequests_);
        preparedRequests_.clear();
        // Made for other pictures, only its connection and pixmap are of use.
        return setX11Desktops(requests, env_.display, same ? prepared : nullptr, prepared);
    }
    case DesktopBackend::None:
        break;
    }
    return std::vector<DesktopPictureResult>(
        requests.size(),
        {false, QStringLiteral("no way to set the desktop picture of this session")});
}

void DesktopPictureService::prepare(const std::vector<DesktopPictureRequest>& requests) {
    // What was made ahead, for these or other pictures, is drawn over.
    const std::shared_ptr<PreparedX11Root> reserved = std::move(preparedRoot_);
    preparedRequests_.clear();
    if (backend_ == DesktopBackend::X11) {
        preparedRoot_ = prepareX11Desktops(requests, env_.display, reserved);
        if (preparedRoot_) {
            preparedRequests_ = requests;
        }
    }
}

void DesktopPictureService::reserve() {
    if (backend_ == DesktopBackend::X11 && !preparedRoot_) {
        preparedRequests_.clear();
        preparedRoot_ = reserveX11Root(env_.display);
    }
}

DesktopPictureResult DesktopPictureService::setPicture(int desktop, const Path& file) {
    return setPictures({{desktop, file}}).front();
}

QRect coverRect(const QSize& imageSize, const QRect& target) {
    if (imageSize.isEmpty() || target.isEmpty()) {
        return {};
    }
    const double scale = std::max(double(target.width()) / imageSize.width(),
                                  double(target.height()) / imageSize.height());
    const int w = std::max(target.width(), int(std::lround(imageSize.width() * scale)));
    const int h = std::max(target.height(), int(std::lround(imageSize.height() * scale)));
    return QRect(target.x() + (target.width() - w) / 2, target.y() + (target.height() - h) / 2, w,
                 h);
}

QImage composeDesktop(const QSize& size, const std::vector<DesktopTile>& tiles,
                      const QImage& base) {
    QImage result(size, QImage::Format_RGB32);
    if (result.isNull()) {
        return result;
    }
    result.fill(Qt::black);
    QPainter painter(&result);
    if (!base.isNull()) {
        painter.drawImage(0, 0, base);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const DesktopTile& tile : tiles) {
        if (tile.image.isNull() || tile.geometry.isEmpty()) {
            continue;
        }
        const QRect target = coverRect(tile.image.size(), tile.geometry);
        painter.save();
        painter.setClipRect(tile.geometry);
        if (target.size() == tile.image.size()) {
            painter.drawImage(target.topLeft(), tile.image);
        } else {
            painter.drawImage(
                target.topLeft(),
                tile.image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        painter.restore();
    }
    return result;
}

ToolResult runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(10000)) {
        return result;
    }
    result.started = true;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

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
        winners[r.desktop] = i;
    }
    return winners;
}

QImage readDesktopPicture(const QString& file) {
    QFile opened;
    if (!openRegularFile(Path::fromCarried(file), opened)) {
        return {};
    }
    QImageReader reader(&opened);
    reader.setAutoTransform(true);
    return reader.read();
}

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

} // namespace fw
