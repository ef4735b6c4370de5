// The KDE Plasma backend: Plasma draws its own desktop over the root window, so the picture
// goes to the shell's wallpaper configuration through its scripting call.
#include "platform/core/path.h"
#include "platform/ui/desktop_backends.h"

namespace fw {

namespace {

// A text as a JavaScript string literal: nothing in a path can end the literal early.
QString scriptString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 0x20 || u == 0x2028 || u == 0x2029 || u == 0x7f) {
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

} // namespace

QString plasmaScript(const std::map<int, QString>& filesByScreen) {
    QStringList entries;
    for (const auto& [screen, file] : filesByScreen) {
        // The address goes in last because it may hold percent signs, as in %20, which a later arg
        // call could take for a place marker. The script below is joined with + and so is not
        // scanned for markers either.
        entries << QStringLiteral("%1: %2").arg(screen).arg(
            scriptString(fileUrlText(Path::fromCarried(file))));
    }
    // In the script, the plugin and the config group are set before writeConfig, which writes into
    // the group current at that moment. Screens without an entry in files are skipped.
    return QStringLiteral("var files = {") + entries.join(QStringLiteral(", ")) +
           QStringLiteral("};\n"
                          "var all = desktops();\n"
                          "for (var i = 0; i < all.length; ++i) {\n"
                          "    var d = all[i];\n"
                          "    if (!(d.screen in files)) continue;\n"
                          "    d.wallpaperPlugin = \"org.kde.image\";\n"
                          "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", "
                          "\"General\"];\n"
                          "    d.writeConfig(\"Image\", files[d.screen]);\n"
                          "}\n");
}

std::unique_ptr<DesktopPictureBackend> makePlasmaBackend(MonitorSurvey survey,
                                                         PlasmaScriptRunner run) {
    return std::make_unique<SurveyedDesktopBackend>(
        std::move(survey),
        [run = std::move(run)](const std::vector<DesktopPictureRequest>& requests,
                               const std::map<int, size_t>& winners,
                               const std::vector<ScreenInfo>&) {
            std::map<int, QString> files;
            for (const auto& [desktop, index] : winners) {
                // Desktops count from 1, Plasma's screens from 0: desktop 2 is screen 1.
                files[desktop - 1] = requests[index].file.carried();
            }
            // One script carries all the files, so there is a single error text and the requested
            // desktops succeed or fail together.
            const QString error = run(plasmaScript(files));
            std::map<int, DesktopPictureResult> perDesktop;
            for (const auto& [desktop, index] : winners) {
                perDesktop[desktop] = {error.isEmpty(), error};
            }
            return perDesktop;
        });
}

std::vector<DesktopPictureResult>
setPlasmaDesktops(const std::vector<DesktopPictureRequest>& requests,
                  const std::vector<ScreenInfo>& monitors, const PlasmaScriptRunner& run) {
    return setDesktopPictures(*makePlasmaBackend([monitors] { return monitors; }, run), requests);
}

} // namespace fw
