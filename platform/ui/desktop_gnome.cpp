// The desktops whose background is a gsettings schema: GNOME, MATE and Cinnamon.
#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "platform/core/path.h"
#include "platform/ui/desktop_backends.h"

#include <QBuffer>
#include <QDateTime>

namespace fw {

namespace {

// Both names new pictures and marks old ones for removal in composedPath, so a changed prefix
// would leave the earlier files behind.
const QString kComposedPrefix = QStringLiteral("desktop-spanned-");

// The files this process last put on each desktop, so that a request for some
// desktops keeps the others' pictures in the composed one.
std::map<int, Path>& lastFiles() {
    // Keyed by desktop number, counted from 1, and empty when the process starts: a desktop not
    // set since then has no file to put into the composed picture.
    static std::map<int, Path> files;
    return files;
}

// GNOME reloads the background only when the address changes, so every composed
// picture gets a new name, in the folder of the file it is made beside; the earlier ones go.
Path composedPath(const Path& beside) {
    const FolderItemPtr item = FolderItem::fromPath(beside);
    const FolderItemPtr folder = item ? item->Parent() : nullptr;
    // The empty path is the failure sign: saveComposed refuses it, and the backend then fails the
    // requested desktops.
    if (!folder) {
        return {};
    }
    for (const QString& old : folder->Entries()) {
        if (old.startsWith(kComposedPrefix) && old.endsWith(QLatin1String(".jpg")) &&
            isRegularFile(folder->Child(old)->path())) {
            removeFile(folder->Child(old)->path());
        }
    }
    // Goes down to milliseconds so that two settings within the same second still get different
    // names and GNOME sees a new address.
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return folder->Child(kComposedPrefix + stamp + QStringLiteral(".jpg"))->path();
}

// Written whole, by the path's bytes.
bool saveComposed(const QImage& image, const Path& path) {
    // The JPEG is encoded in memory first, so a picture that cannot be encoded never touches the
    // disk. Only an IOException from the write becomes false; other exceptions reach the caller.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (path.isEmpty() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", 90)) {
        return false;
    }
    try {
        writeWholeFile(path, bytes);
        return true;
    } catch (const IOException&) {
        return false;
    }
}

} // namespace

QString gvariantString(const QString& text) {
    QString body = text;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
    // before a quote would itself be doubled and the quote would end the literal.
    body.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    body.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + body + QLatin1Char('\'');
}

const GsettingsDesktop& gnomeDesktop() {
    static const GsettingsDesktop d{QStringLiteral("org.gnome.desktop.background"),
                                    QStringLiteral("picture-uri"),
                                    QStringLiteral("picture-uri-dark"), true};
    return d;
}

const GsettingsDesktop& mateDesktop() {
    // The key takes a plain path, so uri is false: the file goes in unconverted, and the backend
    // refuses a path that is not UTF-8. Without a dark key there are two calls, not three.
    static const GsettingsDesktop d{
        QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"), {}, false};
    return d;
}

const GsettingsDesktop& cinnamonDesktop() {
    static const GsettingsDesktop d{
        QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-uri"), {}, true};
    return d;
}

std::vector<QStringList> gsettingsArguments(const GsettingsDesktop& desktop, const QString& file,
                                            bool spanned) {
    const QString value = gvariantString(desktop.uri ? fileUrlText(Path::fromCarried(file)) : file);
    const QString options =
        gvariantString(spanned ? QStringLiteral("spanned") : QStringLiteral("zoom"));
    const QString set = QStringLiteral("set");
    // The order matters to makeGsettingsBackend, which stops at a failure of the first two calls
    // and lets the third, the dark key, fail.
    std::vector<QStringList> calls{
        {set, desktop.schema, QStringLiteral("picture-options"), options},
        {set, desktop.schema, desktop.pictureKey, value}};
    if (!desktop.darkPictureKey.isEmpty()) {
        calls.push_back({set, desktop.schema, desktop.darkPictureKey, value});
    }
    return calls;
}

std::vector<QStringList> gnomeArguments(const QString& file, bool spanned) {
    return gsettingsArguments(gnomeDesktop(), file, spanned);
}

std::vector<DesktopPictureResult>
setGnomeDesktops(const std::vector<DesktopPictureRequest>& requests,
                 const std::vector<ScreenInfo>& monitors, const ToolRunner& run) {
    return setGsettingsDesktops(gnomeDesktop(), requests, monitors, run);
}

std::unique_ptr<DesktopPictureBackend> makeGsettingsBackend(const GsettingsDesktop& kind,
                                                            MonitorSurvey survey, ToolRunner run) {
    return std::make_unique<SurveyedDesktopBackend>(
        std::move(survey),
        [kind, run = std::move(run)](const std::vector<DesktopPictureRequest>& requests,
                                     const std::map<int, size_t>& winners,
                                     const std::vector<ScreenInfo>& monitors) {
            std::map<int, DesktopPictureResult> perDesktop;
            // Each requested desktop starts as done; the steps below only turn outcomes into
            // failures.
            for (const auto& [desktop, index] : winners) {
                perDesktop[desktop] = {true, {}};
            }

            // Needs at least one winner, which setDesktopPictures ensures. The map is sorted, so
            // this is the lowest desktop's file: the background itself on one monitor, otherwise
            // the file whose folder takes the composed picture.
            Path file = requests[winners.begin()->second].file;
            const bool spanned = monitors.size() > 1;
            // A plain path key is a GVariant string, which holds UTF-8 only: a path of other bytes
            // would name another file (a URI key carries any bytes percent-encoded).
            const Path named = spanned ? composedPath(file) : file;
            // Tests the path that will be written to the key, so with several monitors it is the
            // composed picture's folder that counts.
            if (!kind.uri && carriesForeignBytes(named.carried())) {
                const QString error = QStringLiteral("%1 %2 holds only UTF-8 paths, not \"%3\"")
                                          .arg(kind.schema, kind.pictureKey, displayPath(named));
                for (auto& [desktop, r] : perDesktop) {
                    r = {false, error};
                }
                return perDesktop;
            }
            if (spanned) {
                QRect bounds;
                for (const ScreenInfo& m : monitors) {
                    bounds = bounds.united(m.geometry);
                }
                std::vector<DesktopTile> tiles;
                for (size_t n = 1; n <= monitors.size(); ++n) {
                    const int desktop = static_cast<int>(n);
                    const auto it = winners.find(desktop);
                    const Path source =
                        it != winners.end() ? requests[it->second].file : lastFiles()[desktop];
                    // A picture the caller holds is drawn as it is; only the others are read back.
                    QImage image = it != winners.end() ? requests[it->second].picture : QImage();
                    // Reached for a request that came without its picture and for a desktop that
                    // keeps its earlier one.
                    if (image.isNull() && !source.isEmpty()) {
                        image = readDesktopPicture(source);
                    }
                    // Fails this desktop alone; the others are still composed. A kept picture that
                    // cannot be read is no failure, since no request asked for it.
                    if (image.isNull() && it != winners.end()) {
                        perDesktop[desktop] = {false,
                                               QStringLiteral("picture cannot be read: \"%1\"")
                                                   .arg(displayPath(source))};
                    }
                    // Shifts the monitors so that the whole area starts at 0,0. With two 1920 wide
                    // monitors at x = -1920 and x = 0, the tiles land at 0 and 1920.
                    tiles.push_back(
                        {monitors[n - 1].geometry.translated(-bounds.topLeft()), std::move(image)});
                }
                const Path& composed = named;
                if (!saveComposed(composeDesktop(bounds.size(), tiles), composed)) {
                    const QString error =
                        QStringLiteral("composed picture cannot be written: \"%1\"")
                            .arg(displayPath(composed));
                    for (auto& [desktop, r] : perDesktop) {
                        r = {false, error};
                    }
                    return perDesktop;
                }
                file = composed;
            }

            const std::vector<QStringList> calls =
                gsettingsArguments(kind, file.carried(), spanned);
            QString error;
            for (size_t i = 0; i < calls.size(); ++i) {
                const ToolResult r = run(QStringLiteral("gsettings"), calls[i]);
                // GNOME before 42 has no dark picture; its failure there changes nothing.
                const bool optional = i == 2;
                // A failed call ends the loop, so the picture key is not written when
                // picture-options could not be. The error then replaces the outcome of each
                // requested desktop.
                if (!optional && (!r.started || r.exitCode != 0)) {
                    error =
                        QStringLiteral("gsettings %1 failed").arg(calls[i].join(QLatin1Char(' ')));
                    break;
                }
            }
            for (auto& [desktop, r] : perDesktop) {
                if (!error.isEmpty()) {
                    r = {false, error};
                } else if (r.done) {
                    // Remembers the requested file, not the composed one, so the next composition
                    // draws from the source. A desktop whose picture could not be read keeps its
                    // earlier entry.
                    lastFiles()[desktop] = requests[winners.at(desktop)].file;
                }
            }
            return perDesktop;
        });
}

std::vector<DesktopPictureResult>
setGsettingsDesktops(const GsettingsDesktop& kind,
                     const std::vector<DesktopPictureRequest>& requests,
                     const std::vector<ScreenInfo>& monitors, const ToolRunner& run) {
    // The survey hands back its own copy of the given monitors, so the request checks and the
    // composition work on the same list.
    return setDesktopPictures(*makeGsettingsBackend(
                                  kind, [monitors] { return monitors; }, run),
                              requests);
}

} // namespace fw
