#pragma once
// The desktop picture backends behind DesktopPictureService, one file each (desktop_gnome.cpp
// for every gsettings desktop, desktop_xfce.cpp, desktop_plasma.cpp, desktop_sway.cpp,
// desktop_x11.cpp), and what they share.

#include "platform/ui/desktop_plasmabus.h"
#include "platform/ui/desktoppicture.h"
#include "platform/ui/screens.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace fw {

// One backend as the service uses it. The service checks the requests against the backend's
// monitors and the file system and hands it only those that pass; the backend does its own work
// with them. Only plain X11 readies the session ahead of the pictures.
class DesktopPictureBackend {
public:
    virtual ~DesktopPictureBackend() = default;
    // The number of monitors (desktops 1 to count) now; `unavailable` instead where the session
    // takes no picture now: every request fails with it. Asked once per setting, first.
    struct Monitors {
        int count = 0;
        QString unavailable;
    };
    virtual Monitors monitors() = 0;
    // Carries out the requests that passed the checks: given, per desktop, the index of the
    // request that wins (the last valid one; never none), gives each desktop's outcome.
    virtual std::map<int, DesktopPictureResult>
    carryOut(const std::vector<DesktopPictureRequest>& requests,
             const std::map<int, size_t>& winners) = 0;
    // DesktopPictureService::prepare and reserve.
    virtual void prepare(const std::vector<DesktopPictureRequest>& requests) { (void)requests; }
    virtual void reserve() {}
    // Whether the last setting drew in full although prepare had made pictures ahead.
    virtual bool missedPrepared() const { return false; }
};

// The service's one way of setting pictures through a backend: checks each request against the
// backend's monitors and the file system (a failure is that request's result), hands the winners,
// when there are any, to the backend, and gives every request that passed the checks the outcome
// of its desktop, so a request overridden by a later one for the same desktop shares the later
// one's outcome.
std::vector<DesktopPictureResult>
setDesktopPictures(DesktopPictureBackend& backend,
                   const std::vector<DesktopPictureRequest>& requests);

// The monitors a backend works on, surveyed anew for each setting.
using MonitorSurvey = std::function<std::vector<ScreenInfo>()>;

// A backend whose work is one call over the monitors of a survey, taken once per setting.
class SurveyedDesktopBackend : public DesktopPictureBackend {
public:
    using Work = std::function<std::map<int, DesktopPictureResult>(
        const std::vector<DesktopPictureRequest>& requests, const std::map<int, size_t>& winners,
        const std::vector<ScreenInfo>& monitors)>;
    SurveyedDesktopBackend(MonitorSurvey survey, Work work)
        : survey_(std::move(survey)), work_(std::move(work)) {}
    Monitors monitors() override {
        surveyed_ = survey_();
        return {static_cast<int>(surveyed_.size()), {}};
    }
    std::map<int, DesktopPictureResult> carryOut(const std::vector<DesktopPictureRequest>& requests,
                                                 const std::map<int, size_t>& winners) override {
        return work_(requests, winners, surveyed_);
    }

private:
    MonitorSurvey survey_;
    Work work_;
    std::vector<ScreenInfo> surveyed_;
};

// The backend of that kind for the session; None's fails every request.
std::unique_ptr<DesktopPictureBackend> makeDesktopPictureBackend(DesktopBackend kind,
                                                                 const SessionEnvironment& env);
// Plain X11 on the display (empty: $DISPLAY), which keeps what it made ahead between calls: the
// pictures go into a new root background pixmap, each at its Xinerama head, over what the
// previous one showed, kept after the program ends; one prepared for the same requests, whose
// files now all check out, is shown instead of being made again.
std::unique_ptr<DesktopPictureBackend> makeX11DesktopBackend(const QString& displayName);

// Runs an external tool found on PATH with an argument list (never through a shell), each
// argument handed over as its bytes: carried text gives back the bytes it carries. Waits up to
// 30 s for the tool to end, then ends it (started, exit code -1).
struct ToolResult {
    bool started = false;
    int exitCode = -1;
    QByteArray output; // standard output
};
using ToolRunner = std::function<ToolResult(const QString& program, const QStringList& arguments)>;
ToolResult runTool(const QString& program, const QStringList& arguments);
ToolResult runToolBytes(const QByteArray& program, const std::vector<QByteArray>& arguments);

// The picture in file, turned as its orientation says; null when it cannot be read. Opened by
// the path's bytes (filenames.h).
QImage readDesktopPicture(const Path& file);

// --- GNOME, MATE and Cinnamon: a background schema in gsettings ---

struct GsettingsDesktop {
    QString schema;         // e.g. "org.gnome.desktop.background"
    QString pictureKey;     // the key that names the picture
    QString darkPictureKey; // GNOME's dark-style twin; empty where the desktop has none
    bool uri = true;        // the key holds a file:// address, else a plain path
};
const GsettingsDesktop& gnomeDesktop();
const GsettingsDesktop& mateDesktop();
const GsettingsDesktop& cinnamonDesktop();

// A text as a GVariant string literal, as gsettings parses its value.
QString gvariantString(const QString& text);
// The gsettings argument lists that make `file` the background, in order: picture-options
// ("spanned" over all monitors, else "zoom"), the picture key, the dark picture key if any.
std::vector<QStringList> gsettingsArguments(const GsettingsDesktop& desktop, const QString& file,
                                            bool spanned);
std::vector<QStringList> gnomeArguments(const QString& file, bool spanned);
// Composes several monitors into one picture beside the first file (several monitors)
// or sets the file itself (one monitor). The dark key's failure is not one (older desktops
// lack it). The set* calls of each backend go through setDesktopPictures over the monitors given.
std::unique_ptr<DesktopPictureBackend> makeGsettingsBackend(const GsettingsDesktop& kind,
                                                            MonitorSurvey survey, ToolRunner run);
std::vector<DesktopPictureResult>
setGsettingsDesktops(const GsettingsDesktop& kind,
                     const std::vector<DesktopPictureRequest>& requests,
                     const std::vector<ScreenInfo>& monitors, const ToolRunner& run);
std::vector<DesktopPictureResult>
setGnomeDesktops(const std::vector<DesktopPictureRequest>& requests,
                 const std::vector<ScreenInfo>& monitors, const ToolRunner& run);

// --- KDE Plasma: the shell's scripting call over D-Bus ---

// The Plasma shell script that shows each file on the desktop of its screen (0-based, the
// survey's order), every other desktop left as it is.
QString plasmaScript(const std::map<int, QString>& filesByScreen);
// Sends a script to the shell; gives the error, empty when it ran.
using PlasmaScriptRunner = std::function<QString(const QString& script)>;
std::unique_ptr<DesktopPictureBackend> makePlasmaBackend(MonitorSurvey survey,
                                                         PlasmaScriptRunner run);
std::vector<DesktopPictureResult>
setPlasmaDesktops(const std::vector<DesktopPictureRequest>& requests,
                  const std::vector<ScreenInfo>& monitors, const PlasmaScriptRunner& run);

// --- wlroots compositors with swaymsg ---

// The active outputs that `swaymsg -t get_outputs -r` listed, in its order.
struct SwayOutput {
    QString name;
    QRect rect;
};
std::vector<SwayOutput> parseSwayOutputs(const QByteArray& json);
// The output that shows `monitor` (index `index` of the survey): the one at its position, else
// the one of its name, else the index-th.
QString swayOutputFor(const std::vector<SwayOutput>& outputs, const ScreenInfo& monitor,
                      size_t index);
// swaymsg's arguments for one output, each quoted for sway's command parser; empty when a name
// or path holds what no quoting carries (a quote, a backslash, a control character).
QStringList swayArguments(const QString& output, const QString& file);
std::unique_ptr<DesktopPictureBackend> makeSwayBackend(MonitorSurvey survey, ToolRunner run);
std::vector<DesktopPictureResult>
setSwayDesktops(const std::vector<DesktopPictureRequest>& requests,
                const std::vector<ScreenInfo>& monitors, const ToolRunner& run);

// --- XFCE ---

// The xfconf-query argument lists that show `file` on monitor `index` (0-based), whose
// output name is `name` (may be empty), given the properties that `xfconf-query -c
// xfce4-desktop -l` listed: last-image and image-style (zoomed) of each of its workspaces.
// The monitor is found by name when the list has it, else by its index.
std::vector<QStringList> xfceArguments(const QStringList& properties, int index,
                                       const QString& name, const QString& file);
std::unique_ptr<DesktopPictureBackend> makeXfceBackend(MonitorSurvey survey, ToolRunner run);
std::vector<DesktopPictureResult>
setXfceDesktops(const std::vector<DesktopPictureRequest>& requests,
                const std::vector<ScreenInfo>& monitors, const ToolRunner& run);

// --- Plain X11 ---

// A root picture sent to the X server ahead of showing it.
struct PreparedX11Root;

// Opens the display and makes a pixmap of the root's size ahead of any picture, so the server
// makes it while the caller goes on; prepareX11Desktops and the backend draw into it.
// nullptr without a display.
std::shared_ptr<PreparedX11Root> reserveX11Root(const QString& displayName = {});

// Makes the new root pixmap of requests that all hold their pictures, without showing it (in
// the reserved one where given); nullptr where that cannot be done (the requests are then
// carried out in full when set). The files need not exist yet.
std::shared_ptr<PreparedX11Root>
prepareX11Desktops(const std::vector<DesktopPictureRequest>& requests,
                   const QString& displayName = {},
                   const std::shared_ptr<PreparedX11Root>& reserved = nullptr);

} // namespace fw
