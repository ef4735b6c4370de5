// The XFCE backend: the xfce4-desktop channel through xfconf-query.
#include "platform/core/bytetext.h"
#include "platform/ui/desktop_backends.h"

#include <QRegularExpression>
#include <QSet>

namespace fw {

namespace {

// Both the listing in makeXfceBackend and the writes built by setArguments name this channel. They
// must stay the same, since the listing decides whether a write has to create its property.
const QString kChannel = QStringLiteral("xfce4-desktop");
const QString kZoomed = QStringLiteral("5");

// Builds the xfconf-query call that writes one property. A property absent from the listing also
// gets -n and -t, because xfconf-query refuses to set an unknown property unless told to create
// it, and creating needs a type. A new image-style thus ends in "-n -t int -s 5", a listed one in
// "-s 5".
QStringList setArguments(const QSet<QString>& existing, const QString& property,
                         const QString& type, const QString& value) {
    QStringList args{QStringLiteral("-c"), kChannel, QStringLiteral("-p"), property};
    if (!existing.contains(property)) {
        args << QStringLiteral("-n") << QStringLiteral("-t") << type;
    }
    args << QStringLiteral("-s") << value;
    return args;
}

} // namespace

// Works out the writes for one monitor without running anything: two calls for each screen and
// workspace found, last-image before image-style. The index counts from 0.
std::vector<QStringList> xfceArguments(const QStringList& properties, int index,
                                       const QString& name, const QString& file) {
    // Compiled once and anchored at both ends, so longer property paths do not match.
    // "/backdrop/screen0/monitorHDMI-1/workspace2/last-image" gives "0", "HDMI-1" and "2".
    static const QRegularExpression lastImage(
        QStringLiteral("^/backdrop/screen(\\d+)/monitor([^/]+)/workspace(\\d+)/last-image$"));
    QSet<QString> existing;
    struct Place {
        QString screen, monitor, workspace;
    };
    std::vector<Place> places;
    for (const QString& line : properties) {
        const QString property = line.trimmed();
        // Every line is kept, not just the last-image ones, since the image-style properties are
        // looked up here later too.
        existing.insert(property);
        const auto m = lastImage.match(property);
        if (m.hasMatch()) {
            places.push_back({m.captured(1), m.captured(2), m.captured(3)});
        }
    }
    // The connector name is used only if the listing already has a last-image under it; otherwise
    // the monitor goes by its number, as in "monitor0".
    const bool byName =
        !name.isEmpty() && std::any_of(places.begin(), places.end(),
                                       [&](const Place& p) { return p.monitor == name; });
    const QString monitor = byName ? name : QString::number(index);

    std::vector<Place> mine;
    std::copy_if(places.begin(), places.end(), std::back_inserter(mine),
                 [&](const Place& p) { return p.monitor == monitor; });
    // Reached only for a monitor that goes by number, as a matched name has at least one place.
    // Index 1 then writes under "/backdrop/screen0/monitor1/workspace0/", and setArguments adds
    // the creating flags where needed.
    if (mine.empty()) {
        mine.push_back({QStringLiteral("0"), monitor, QStringLiteral("0")});
    }
    std::vector<QStringList> calls;
    for (const Place& p : mine) {
        // The three values go into one arg call, so a percent sign in a monitor name is not taken
        // for a place marker.
        const QString base = QStringLiteral("/backdrop/screen%1/monitor%2/workspace%3/")
                                 .arg(p.screen, p.monitor, p.workspace);
        calls.push_back(setArguments(existing, base + QStringLiteral("last-image"),
                                     QStringLiteral("string"), file));
        calls.push_back(setArguments(existing, base + QStringLiteral("image-style"),
                                     QStringLiteral("int"), kZoomed));
    }
    return calls;
}

std::unique_ptr<DesktopPictureBackend> makeXfceBackend(MonitorSurvey survey, ToolRunner run) {
    return std::make_unique<SurveyedDesktopBackend>(
        std::move(survey),
        [run = std::move(run)](const std::vector<DesktopPictureRequest>& requests,
                               const std::map<int, size_t>& winners,
                               const std::vector<ScreenInfo>& monitors) {
            const QString tool = QStringLiteral("xfconf-query");
            // Listed once per carry-out and shared by all desktops. If the tool fails, the list is
            // empty, so each monitor goes by number and each property is written as a new one.
            const ToolResult listing =
                run(tool, {QStringLiteral("-c"), kChannel, QStringLiteral("-l")});
            const QStringList properties =
                listing.started && listing.exitCode == 0
                    ? QString::fromUtf8(listing.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                    : QStringList();

            std::map<int, DesktopPictureResult> perDesktop;
            for (const auto& [desktop, index] : winners) {
                // Desktops count from 1 and the vector from 0, so the key must lie between 1 and
                // monitors.size().
                const ScreenInfo& monitor = monitors[static_cast<size_t>(desktop - 1)];
                DesktopPictureResult outcome{true, {}};
                // xfconf sends the value over D-Bus as a string, which holds UTF-8 only.
                if (carriesForeignBytes(requests[index].file.carried())) {
                    // Fails this desktop alone; the loop goes on with the others.
                    perDesktop[desktop] = {
                        false, QStringLiteral("xfconf holds only UTF-8 paths, not \"%1\"")
                                   .arg(displayPath(requests[index].file))};
                    continue;
                }
                for (const QStringList& args : xfceArguments(properties, desktop - 1, monitor.name,
                                                             requests[index].file.carried())) {
                    const ToolResult r = run(tool, args);
                    // The first failing call ends the work for this desktop, and its arguments go
                    // into the error. Calls that already ran are not undone.
                    if (!r.started || r.exitCode != 0) {
                        outcome = {false, QStringLiteral("xfconf-query %1 failed")
                                              .arg(args.join(QLatin1Char(' ')))};
                        break;
                    }
                }
                perDesktop[desktop] = outcome;
            }
            return perDesktop;
        });
}

// Uses the given monitors instead of a live survey. The backend is a temporary that lives until
// setDesktopPictures has returned.
std::vector<DesktopPictureResult>
setXfceDesktops(const std::vector<DesktopPictureRequest>& requests,
                const std::vector<ScreenInfo>& monitors, const ToolRunner& run) {
    return setDesktopPictures(*makeXfceBackend([monitors] { return monitors; }, run), requests);
}

} // namespace fw
