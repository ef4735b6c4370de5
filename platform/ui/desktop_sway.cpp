// The backend of wlroots compositors that speak sway's IPC: one background per output.
#include "platform/ui/desktop_backends.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fw {

namespace {

// Sets desktop pictures by running swaymsg: one call lists the outputs as JSON, then one call per
// winning desktop sets that output's background. The listing is parsed into names and rectangles,
// each desktop's monitor is matched to an output, and the output name and file path become quoted
// command words. Desktops succeed or fail one by one, so a failure is recorded for its desktop and
// the loop goes on.
const QString kSwaymsg = QStringLiteral("swaymsg");

// swaymsg joins its arguments into one command that sway parses again, so each word is
// quoted, and a word no quoting can carry is refused rather than sent.
bool quotable(const QString& word) {
    for (const QChar c : word) {
        if (c == u'"' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return false;
        }
    }
    // An empty word is refused as well, so an output without a name never reaches the command.
    return !word.isEmpty();
}

// Nothing is escaped here, so the word must have passed quotable first.
QString quoted(const QString& word) {
    return QLatin1Char('"') + word + QLatin1Char('"');
}

} // namespace

std::vector<SwayOutput> parseSwayOutputs(const QByteArray& json) {
    std::vector<SwayOutput> outputs;
    // Text that is not valid JSON gives a null document, whose array is empty, so the result is an
    // empty list rather than an error.
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        // An output is skipped only when it says active is false; a missing field counts as
        // active.
        if (!o.value(QStringLiteral("active")).toBool(true)) {
            continue;
        }
        const QJsonObject r = o.value(QStringLiteral("rect")).toObject();
        outputs.push_back(
            {o.value(QStringLiteral("name")).toString(),
             QRect(r.value(QStringLiteral("x")).toInt(), r.value(QStringLiteral("y")).toInt(),
                   r.value(QStringLiteral("width")).toInt(),
                   r.value(QStringLiteral("height")).toInt())});
    }
    return outputs;
}

// Position is tried before name, over all outputs: with outputs at 0,0 and 1920,0, a monitor at
// 1920,0 takes the second whatever either is called.
QString swayOutputFor(const std::vector<SwayOutput>& outputs, const ScreenInfo& monitor,
                      size_t index) {
    for (const SwayOutput& o : outputs) {
        if (o.rect.topLeft() == monitor.geometry.topLeft()) {
            return o.name;
        }
    }
    for (const SwayOutput& o : outputs) {
        if (!monitor.name.isEmpty() && o.name == monitor.name) {
            return o.name;
        }
    }
    // The last resort pairs by list order; an index past the end gives an empty name, which the
    // backend reports as a failure for that desktop.
    return index < outputs.size() ? outputs[index].name : QString();
}

// An empty list means that one of the words was refused, and nothing may be run.
QStringList swayArguments(const QString& output, const QString& file) {
    if (!quotable(output) || !quotable(file)) {
        return {};
    }
    return {QStringLiteral("output"), quoted(output), QStringLiteral("bg"), quoted(file),
            QStringLiteral("fill")};
}

std::unique_ptr<DesktopPictureBackend> makeSwayBackend(MonitorSurvey survey, ToolRunner run) {
    return std::make_unique<SurveyedDesktopBackend>(
        std::move(survey),
        [run = std::move(run)](const std::vector<DesktopPictureRequest>& requests,
                               const std::map<int, size_t>& winners,
                               const std::vector<ScreenInfo>& monitors) {
            const ToolResult listing =
                run(kSwaymsg,
                    {QStringLiteral("-t"), QStringLiteral("get_outputs"), QStringLiteral("-r")});
            // A failed listing becomes an empty one, so every winner then gets its own "lists no
            // output" result.
            const std::vector<SwayOutput> outputs = listing.started && listing.exitCode == 0
                                                        ? parseSwayOutputs(listing.output)
                                                        : std::vector<SwayOutput>{};
            std::map<int, DesktopPictureResult> perDesktop;
            for (const auto& [desktop, index] : winners) {
                // Desktops count from 1 and monitors from 0, so desktop 2 uses monitors[1].
                const size_t n = static_cast<size_t>(desktop - 1);
                const QString output = swayOutputFor(outputs, monitors[n], n);
                if (output.isEmpty()) {
                    perDesktop[desktop] = {
                        false, QStringLiteral("sway lists no output for desktop %1").arg(desktop)};
                    continue;
                }
                const QStringList args = swayArguments(output, requests[index].file.carried());
                if (args.isEmpty()) {
                    perDesktop[desktop] = {false, QStringLiteral("cannot be passed to sway: \"%1\"")
                                                      .arg(displayPath(requests[index].file))};
                    continue;
                }
                const ToolResult r = run(kSwaymsg, args);
                perDesktop[desktop] =
                    r.started && r.exitCode == 0
                        ? DesktopPictureResult{true, {}}
                        : DesktopPictureResult{
                              false, QStringLiteral("swaymsg %1 failed").arg(args.join(u' '))};
            }
            return perDesktop;
        });
}

std::vector<DesktopPictureResult>
setSwayDesktops(const std::vector<DesktopPictureRequest>& requests,
                const std::vector<ScreenInfo>& monitors, const ToolRunner& run) {
    return setDesktopPictures(*makeSwayBackend([monitors] { return monitors; }, run), requests);
}

} // namespace fw
