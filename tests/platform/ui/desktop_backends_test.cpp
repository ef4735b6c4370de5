// The KDE Plasma, MATE, Cinnamon and sway backends, each without its desktop: the Plasma shell
// stood in for on a private D-Bus session, the tools by scripts on PATH that record their
// arguments.
#include "platform/core/bytetext.h"
#include "platform/core/path.h"
#include "platform/ui/desktop_backends.h"
#include "platform/ui/desktoppicture.h"
#include "tests/support/privatebus.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fw::DesktopBackend;
using fw::ScreenInfo;

// Two monitors side by side: the first covers x 0 to 1919, the second starts at x 1920. Requests
// number monitors from 1, so request 1 means kTwo[0]. The tests for sway give its outputs partly
// different names (HDMI-A-1 here is HDMI-1), so that only the position can link an output to its
// entry.
const std::vector<ScreenInfo> kTwo{
    {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 24, QStringLiteral("HDMI-1")},
    {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), 24, QStringLiteral("DP-2")}};

// Writes a real 16 x 8 JPEG, because the two-monitor cases compose the pictures and so have to
// decode them. The check is an EXPECT since gtest's ASSERT macros cannot be used in a function
// that returns a value.
QString picture(const QTemporaryDir& dir, const QString& name) {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
}

// A file that cannot be opened reads as an empty string, so a tool that was never called shows up
// as a failed text comparison; a missing record and an empty one look the same.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(DesktopBackends, ASessionNoBackendServesFailsTheRequest) {
    fw::DesktopPictureService none(
        {"Hyprland", {}, QStringLiteral(":0"), QStringLiteral("wayland-1"), true, true, {}, true});
    const fw::DesktopPictureResult r =
        none.setPicture(1, fw::Path::fromCarried(QStringLiteral("/tmp/a.jpg")));
    // A refusal must carry a message as well as done == false, so that the caller has something to
    // show the user.
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.error.isEmpty());
}

// Records each call; answers 0.
struct Recorder {
    std::vector<QStringList> calls;
    // The runner captures this, so the Recorder must outlive every use of it. The program is
    // stored in front of its arguments: calls[i].first() is the tool and calls[i].last() the value
    // being set.
    fw::ToolRunner runner() {
        return [this](const QString& program, const QStringList& args) {
            calls.push_back(QStringList{program} + args);
            return fw::ToolResult{true, 0, {}};
        };
    }
};

TEST(DesktopBackends, MateAndCinnamonSettingsWordForWord) {
    QTemporaryDir dir;
    const QString a = picture(dir, QStringLiteral("sky one.jpg"));
    const QString b = picture(dir, QStringLiteral("b.jpg"));
    // The single quotes belong to the value, which gsettings parses as a GVariant string. Only the
    // space in the file name is expected to change, so the temporary folder's path must need no
    // percent-encoding itself.
    const QString url = QStringLiteral("'file://") + dir.path() + QStringLiteral("/sky%20one.jpg'");

    Recorder mate;
    ASSERT_TRUE(fw::setGsettingsDesktops(fw::mateDesktop(), {{1, fw::Path::fromCarried(a)}},
                                         {kTwo[0]}, mate.runner())
                    .front()
                    .done);
    // Comparing the whole list checks the order and the number of calls too: the options come
    // first, then the picture. MATE is given a plain path, while Cinnamon below is given a file
    // address for the same picture.
    EXPECT_EQ(mate.calls,
              (std::vector<QStringList>{
                  {"gsettings", "set", "org.mate.background", "picture-options", "'zoom'"},
                  {"gsettings", "set", "org.mate.background", "picture-filename",
                   QLatin1Char('\'') + a + QLatin1Char('\'')}}));

    Recorder cinnamon;
    ASSERT_TRUE(fw::setGsettingsDesktops(fw::cinnamonDesktop(), {{1, fw::Path::fromCarried(a)}},
                                         {kTwo[0]}, cinnamon.runner())
                    .front()
                    .done);
    EXPECT_EQ(
        cinnamon.calls,
        (std::vector<QStringList>{
            {"gsettings", "set", "org.cinnamon.desktop.background", "picture-options", "'zoom'"},
            {"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri", url}}));

    // Two monitors: one composed picture, spanned.
    for (const fw::GsettingsDesktop* desktop : {&fw::mateDesktop(), &fw::cinnamonDesktop()}) {
        // A fresh recorder for each desktop keeps the call count and the indexes below independent
        // of the previous round.
        Recorder two;
        const auto results = fw::setGsettingsDesktops(
            *desktop, {{1, fw::Path::fromCarried(a)}, {2, fw::Path::fromCarried(b)}}, kTwo,
            two.runner());
        EXPECT_TRUE(results[0].done && results[1].done) << desktop->schema.toStdString();
        // Two requests still give two calls, one for the options and one for the composed file,
        // not two per monitor. This has to be an ASSERT because the next lines index into the
        // calls.
        ASSERT_EQ(two.calls.size(), 2u);
        EXPECT_EQ(two.calls[0].last(), QStringLiteral("'spanned'"));
        EXPECT_TRUE(two.calls[1].last().contains(QStringLiteral("desktop-spanned-")));
        // Compares two truth values, so it covers both kinds of desktop: the value must start as
        // an address where uri is set and must not where it is clear.
        EXPECT_EQ(two.calls[1].last().startsWith(QStringLiteral("'file://")), desktop->uri);
    }
}

TEST(DesktopBackends, PlasmaScriptWordForWord) {
    // The part of the script that does not depend on the pictures; only the files line in front of
    // it varies. That map is keyed by Plasma's screen number, which starts at 0, and a desktop
    // whose screen is not in the map is skipped and keeps its wallpaper.
    const QString body = QStringLiteral(
        "var all = desktops();\n"
        "for (var i = 0; i < all.length; ++i) {\n"
        "    var d = all[i];\n"
        "    if (!(d.screen in files)) continue;\n"
        "    d.wallpaperPlugin = \"org.kde.image\";\n"
        "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
        "    d.writeConfig(\"Image\", files[d.screen]);\n"
        "}\n");
    EXPECT_EQ(fw::plasmaScript({{0, QStringLiteral("/home/ann/Skyloom/skyloom1_1.jpg")}}),
              QStringLiteral("var files = {0: \"file:///home/ann/Skyloom/skyloom1_1.jpg\"};\n") +
                  body);
    // A path cannot end the string early: quotes are percent-encoded in the address and a
    // backslash is escaped.
    EXPECT_EQ(fw::plasmaScript({{0, QStringLiteral("/p/a b.jpg")},
                                {1, QStringLiteral("/p/x\"); evil(\"\\.jpg")}}),
              QStringLiteral("var files = {0: \"file:///p/a%20b.jpg\", 1: "
                             "\"file:///p/x%22);%20evil(%22%5C.jpg\"};\n") +
                  body);
}

// The address each desktop's command is given names the picture by the bytes on disk: a name
// that is not UTF-8, one that starts with U+FEFF, a space, "%" and "#" all come back as the
// file's own bytes when the address is decoded, and none ends the path early.
// A stand-in tool on PATH that writes each argument on a line of its own, then "--".
class StandInTool {
public:
    // The recording lines run before extra, so a call is recorded even when extra makes the tool
    // fail. The script's exit status is that of extra. Both texts go through one arg() call, which
    // substitutes them together, so a place marker inside extra would not be filled with the
    // record's path.
    StandInTool(const QString& name, const QString& extra) {
        record_ = dir_.filePath(name + QStringLiteral(".calls"));
        QFile script(dir_.filePath(name));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> "
                                    "'%1'\necho -- >> '%1'\n%2\n")
                         .arg(record_, extra)
                         .toUtf8());
        // Closing flushes the buffered script to disk; a tool call made before that could run an
        // incomplete one.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The folder goes in front of the old PATH, so this script is found before an installed
        // tool of the same name, while the shell and other programs are still found behind it.
        path_ = qgetenv("PATH");
        qputenv("PATH", dir_.path().toUtf8() + ':' + path_);
    }
    ~StandInTool() { qputenv("PATH", path_); }
    QString calls() const { return readAll(record_); }
    // The calls as the tool received them, byte for byte: one argv (no program) each.
    std::vector<QList<QByteArray>> argvs() const {
        QFile f(record_);
        // Starts with one open, empty call. Each "--" closes the current call and opens the next,
        // so one is left over at the end: "set", "x", "--" gives {{set, x}, {}}, and the pop_back
        // leaves {{set, x}}. With no record file the result is empty. Empty arguments are dropped,
        // and an argument that is itself "--" or holds a line break would be split wrongly.
        std::vector<QList<QByteArray>> result{{}};
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (line == "--") {
                    result.emplace_back();
                } else if (!line.isEmpty()) {
                    result.back() << line;
                }
            }
        }
        result.pop_back();
        return result;
    }

private:
    QTemporaryDir dir_;
    QString record_;
    QByteArray path_;
};

TEST(DesktopBackends, EveryDesktopsAddressHoldsThePicturesOwnBytes) {
    QTemporaryDir dir;
    // A hex escape takes in every hex digit that follows it, so the character after each one here
    // has to be something else, as the "t" and "." are. The names cover a lone E9 byte, which is
    // not valid UTF-8, a leading U+FEFF, a space, a percent sign not followed by two hex digits,
    // and the marks that start a fragment or a query.
    const QList<QByteArray> names = {"\xE9t\xE9.jpg", "\xEF\xBB\xBFsky.jpg", "sea side.jpg",
                                     "100%.jpg", "a#b?.jpg"};
    // Each name in a folder that is not UTF-8 and in one that is; as the file system lists them.
    QList<QByteArray> onDisk;
    for (const QByteArray& folderName : {QByteArray("caf\xE9"), QByteArray("caf\xC3\xA9")}) {
        const QByteArray folder = QFile::encodeName(dir.path()) + '/' + folderName;
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        for (const QByteArray& name : names) {
            // Made with the system call because it takes the name as raw bytes, without a
            // conversion from text. The files stay empty: the single-monitor requests further down
            // are expected to succeed without a picture that can be decoded.
            const int fd =
                ::open(QByteArray(folder + '/' + name).constData(), O_CREAT | O_WRONLY, 0600);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        DIR* listing = ::opendir(folder.constData());
        ASSERT_NE(listing, nullptr);
        while (const dirent* entry = ::readdir(listing)) {
            if (entry->d_name[0] != '.') {
                onDisk << folder + '/' + entry->d_name;
            }
        }
        ::closedir(listing);
    }
    // Five names in two folders make ten paths. Were one missing, the loops below would pass
    // without having tried it.
    ASSERT_EQ(onDisk.size(), 2 * names.size());

    // Undoes the quoting of a GVariant string to get at the address inside: the outer quotes go
    // first, then the escaped quotes and backslashes. The argument is taken by value, so the
    // recorded call is not changed.
    const auto gvariantValue = [](QString v) {
        EXPECT_TRUE(v.startsWith(u'\'') && v.endsWith(u'\'')) << v.toStdString();
        v = v.mid(1, v.size() - 2);
        v.replace(QStringLiteral("\\'"), QStringLiteral("'"));
        return v.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    };
    // Each entry maps a file to the addresses its desktop would be given, so the checks below are
    // written once for all of them. GNOME yields two, from its second and third calls; in the
    // gsettings calls the value is the last argument.
    const std::vector<std::pair<const char*, std::function<QStringList(const QString&)>>> desktops =
        {{"GNOME",
          [&](const QString& file) {
              const auto calls = fw::gnomeArguments(file, false);
              return QStringList{gvariantValue(calls.at(1).last()),
                                 gvariantValue(calls.at(2).last())};
          }},
         {"Cinnamon",
          [&](const QString& file) {
              return QStringList{gvariantValue(
                  fw::gsettingsArguments(fw::cinnamonDesktop(), file, false).at(1).last())};
          }},
         {"Plasma",
          [](const QString& file) {
              const QString script = fw::plasmaScript({{0, file}});
              // The marker 0: " is four characters long, so from is the first character of the
              // address: in var files = {0: "file... the marker is at 13 and the address at 17.
              // The text is cut at the next quote, so an unencoded quote in the name would shorten
              // the address and fail the comparison of bytes.
              const qsizetype from = script.indexOf(QStringLiteral("0: \"")) + 4;
              return QStringList{script.mid(from, script.indexOf(u'"', from) - from)};
          }},
         {"opened and dragged", [](const QString& file) {
              return QStringList{
                  QString::fromLatin1(fw::fileUrl(fw::Path::fromCarried(file)).toEncoded())};
          }}};
    for (const QByteArray& bytes : onDisk) {
        const QString file = fw::textFromBytes(bytes);
        for (const auto& [desktop, addresses] : desktops) {
            for (const QString& url : addresses(file)) {
                SCOPED_TRACE(std::string(desktop) + ": " + url.toStdString());
                ASSERT_TRUE(url.startsWith(QStringLiteral("file:///")));
                for (const QChar c : url) {
                    // An address may hold printable ASCII only, without spaces. A bare "#" or "?"
                    // would end the path and start a fragment or a query.
                    EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F && c != u'#' && c != u'?');
                }
                const QUrl parsed(url, QUrl::StrictMode);
                EXPECT_TRUE(parsed.isValid() && parsed.isLocalFile());
                EXPECT_FALSE(parsed.hasFragment() || parsed.hasQuery());
                EXPECT_EQ(QByteArray::fromPercentEncoding(url.mid(7).toLatin1()), bytes);
            }
        }
    }

    // The desktops that take a plain path, through the real tool call: the path's bytes as the
    // tool received them, or (where the tool's value is a UTF-8 string) a failure and no call.
    struct ToolDesktop {
        const char* name;
        QString tool;
        QString script;
        std::function<std::vector<fw::DesktopPictureResult>(const fw::Path&)> set;
        QByteArray before, after; // around the path in the argument that names it
        QByteArray call;          // an argument only the call that names it holds
        QByteArray key;           // the argument just before the path
        bool utf8Only;
    };
    const std::vector<ToolDesktop> tools = {
        {"XFCE", QStringLiteral("xfconf-query"), QStringLiteral("exit 0"),
         [](const fw::Path& file) {
             return fw::setXfceDesktops({{1, file}}, {kTwo[0]}, fw::runTool);
         },
         "", "", "/backdrop/screen0/monitor0/workspace0/last-image", "-s", true},
        {"sway", QStringLiteral("swaymsg"),
         QStringLiteral("[ \"$1\" = -t ] && echo '[{\"name\":\"HDMI-A-1\",\"rect\":{\"x\":0,"
                        "\"y\":0}}]'\nexit 0"),
         [](const fw::Path& file) {
             return fw::setSwayDesktops({{1, file}}, {kTwo[0]}, fw::runTool);
         },
         "\"", "\"", "bg", "bg", false},
        {"MATE", QStringLiteral("gsettings"), QStringLiteral("exit 0"),
         [](const fw::Path& file) {
             return fw::setGsettingsDesktops(fw::mateDesktop(), {{1, file}}, {kTwo[0]},
                                             fw::runTool);
         },
         "'", "'", "picture-filename", "picture-filename", true}};
    for (const QByteArray& bytes : onDisk) {
        // The whole path counts, not just the file name. With a UTF-8 temporary folder, the five
        // files under the folder with the lone E9 byte and the one so named in the other folder
        // are not UTF-8.
        const bool utf8 = !fw::carriesForeignBytes(fw::textFromBytes(bytes));
        for (const ToolDesktop& desktop : tools) {
            SCOPED_TRACE(std::string(desktop.name) + ": " + bytes.toStdString());
            // Made anew in each round, so its record starts empty and PATH is restored before the
            // next tool is put on it.
            const StandInTool tool(desktop.tool, desktop.script);
            const auto results = desktop.set(fw::Path::fromCarried(fw::textFromBytes(bytes)));
            ASSERT_EQ(results.size(), 1u);
            QList<QByteArray> named;
            for (const QList<QByteArray>& argv : tool.argvs()) {
                // Takes the argument right after the key, and only from calls that name the
                // picture. For sway the call is output, "HDMI-A-1", bg, path, fill: the key is at
                // 2 and the path at 3. The listing call has no "bg" and is passed over.
                const qsizetype at = argv.indexOf(desktop.key);
                if (argv.contains(desktop.call) && at >= 0 && at + 1 < argv.size()) {
                    named << argv.at(at + 1);
                }
            }
            if (!utf8 && desktop.utf8Only) {
                EXPECT_FALSE(results[0].done);
                EXPECT_TRUE(results[0].error.contains(QStringLiteral("UTF-8")))
                    << results[0].error.toStdString();
                // No call may have carried the path, not even in a damaged form. Calls that do not
                // name the picture are not ruled out here.
                EXPECT_TRUE(named.isEmpty());
                continue;
            }
            EXPECT_TRUE(results[0].done) << results[0].error.toStdString();
            // The expected list has one element, so a second call naming the picture fails as well
            // as a changed byte does.
            EXPECT_EQ(named, QList<QByteArray>{desktop.before + bytes + desktop.after});
        }
    }
}

TEST(DesktopBackends, PlasmaReceivesOneScriptOverDBus) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    QTemporaryDir dir;
    const QString a = picture(dir, QStringLiteral("a.jpg"));
    const QString b = picture(dir, QStringLiteral("b.jpg"));
    const QString record = dir.filePath(QStringLiteral("scripts.txt"));
    testsupport::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    // Sends the script to the private bus, so a Plasma session on the machine running the test is
    // never touched. The bus is captured by reference and has to outlive the runner.
    const fw::PlasmaScriptRunner viaBus = [&bus](const QString& script) {
        return fw::evaluatePlasmaScript(script, bus.address());
    };

    // No shell on the bus: a failure, never a success.
    auto results = fw::setPlasmaDesktops({{1, fw::Path::fromCarried(a)}}, kTwo, viaBus);
    EXPECT_FALSE(results[0].done);
    EXPECT_FALSE(results[0].error.isEmpty());

    QProcess shell;
    shell.start(QStringLiteral(PLASMASHELL_STANDIN), {bus.address(), record});
    // Starting the process does not mean it already owns its bus name; without this wait the call
    // below could fail just as it did with no shell there.
    ASSERT_TRUE(testsupport::serviceAppears(bus.address(), QStringLiteral("org.kde.plasmashell")));
    // The requests are out of monitor order on purpose: the results follow the order of the
    // requests, so results[0] belongs to monitor 2 and results[2] to the one that does not exist.
    results = fw::setPlasmaDesktops({{2, fw::Path::fromCarried(b)},
                                     {1, fw::Path::fromCarried(a)},
                                     {3, fw::Path::fromCarried(a)}},
                                    kTwo, viaBus);
    EXPECT_TRUE(results[0].done) << results[0].error.toStdString();
    EXPECT_TRUE(results[1].done);
    EXPECT_FALSE(results[2].done); // there is no desktop 3
    // Exactly one script, holding both pictures in screen order: request 1 becomes screen 0 and
    // request 2 screen 1. The invalid request leaves no trace in it and does not stop the other
    // two.
    EXPECT_EQ(readAll(record), fw::plasmaScript({{0, a}, {1, b}}) + QStringLiteral("\n--\n"));
    shell.kill();
    shell.waitForFinished(5000);
}

TEST(DesktopBackends, SwayGetsOneQuotedCommandPerOutput) {
    QTemporaryDir dir;
    const QString a = picture(dir, QStringLiteral("sky one.jpg"));
    const QString b = picture(dir, QStringLiteral("b.jpg"));
    // Listed out of order: outputs are matched by position, not by the order of the listing.
    const StandInTool swaymsg(
        QStringLiteral("swaymsg"),
        QStringLiteral("[ \"$1\" = -t ] && echo '[{\"name\":\"DP-2\",\"active\":true,\"rect\":"
                       "{\"x\":1920,\"y\":0,\"width\":1280,\"height\":1024}},"
                       "{\"name\":\"HDMI-A-1\",\"active\":true,\"rect\":"
                       "{\"x\":0,\"y\":0,\"width\":1920,\"height\":1080}}]'\n"
                       "case \"$4\" in *fail*) exit 1;; esac\nexit 0"));

    // The survey calls this monitor HDMI-1, yet the command must name HDMI-A-1, the listed output
    // at 0,0, although it comes second in the listing.
    auto results = fw::setSwayDesktops({{1, fw::Path::fromCarried(a)}}, {kTwo[0]}, fw::runTool);
    EXPECT_TRUE(results[0].done) << results[0].error.toStdString();
    EXPECT_EQ(swaymsg.calls(), QStringLiteral("-t\nget_outputs\n-r\n--\n"
                                              "output\n\"HDMI-A-1\"\nbg\n\"%1\"\nfill\n--\n")
                                   .arg(a));

    const StandInTool again(QStringLiteral("swaymsg"),
                            QStringLiteral("[ \"$1\" = -t ] && echo '[]'"));
    results = fw::setSwayDesktops({{1, fw::Path::fromCarried(a)}, {2, fw::Path::fromCarried(b)}},
                                  kTwo, fw::runTool);
    // An empty listing falls back on the survey's order only when there is an output to take.
    EXPECT_FALSE(results[0].done);
    EXPECT_FALSE(results[1].done);
}

TEST(DesktopBackends, SwayTwoMonitorsAndWhatCannotBeSent) {
    QTemporaryDir dir;
    const QString a = picture(dir, QStringLiteral("a.jpg"));
    const QString b = picture(dir, QStringLiteral("b.jpg"));
    // Left unescaped inside sway's quoted argument, this name would close the string and add a
    // command of its own.
    const QString quote = picture(dir, QStringLiteral("x\"; exec reboot; \".jpg"));
    const QString failing = picture(dir, QStringLiteral("fail.jpg"));
    const StandInTool swaymsg(
        QStringLiteral("swaymsg"),
        QStringLiteral("[ \"$1\" = -t ] && echo '[{\"name\":\"HDMI-A-1\",\"rect\":{\"x\":0,"
                       "\"y\":0}},{\"name\":\"DP-2\",\"rect\":{\"x\":1920,\"y\":0}}]'\n"
                       "case \"$4\" in *fail*) exit 1;; esac\nexit 0"));
    // Asked for monitor 2 first, but the commands are expected in monitor order, after a single
    // listing of the outputs that serves both.
    auto results = fw::setSwayDesktops(
        {{2, fw::Path::fromCarried(b)}, {1, fw::Path::fromCarried(a)}}, kTwo, fw::runTool);
    EXPECT_TRUE(results[0].done && results[1].done);
    EXPECT_EQ(swaymsg.calls(), QStringLiteral("-t\nget_outputs\n-r\n--\n"
                                              "output\n\"HDMI-A-1\"\nbg\n\"%1\"\nfill\n--\n"
                                              "output\n\"DP-2\"\nbg\n\"%2\"\nfill\n--\n")
                                   .arg(a, b));

    results = fw::setSwayDesktops(
        {{1, fw::Path::fromCarried(quote)}, {2, fw::Path::fromCarried(failing)}}, kTwo,
        fw::runTool);
    EXPECT_FALSE(results[0].done); // never sent
    EXPECT_FALSE(results[0].error.isEmpty());
    EXPECT_FALSE(results[1].done); // swaymsg said no
    EXPECT_FALSE(swaymsg.calls().contains(QStringLiteral("reboot")));
}

TEST(DesktopBackends, MateThroughTheRealToolCall) {
    QTemporaryDir dir;
    const QString a = picture(dir, QStringLiteral("a.jpg"));
    const StandInTool gsettings(QStringLiteral("gsettings"), QStringLiteral("exit 0"));
    EXPECT_TRUE(fw::setGsettingsDesktops(fw::mateDesktop(), {{1, fw::Path::fromCarried(a)}},
                                         {kTwo[0]}, fw::runTool)[0]
                    .done);
    // The script records only its arguments, so the tool's name is absent here, unlike in the
    // Recorder's calls. The quotes around the values must reach the tool, as no shell in between
    // takes them off.
    EXPECT_EQ(gsettings.calls(),
              QStringLiteral("set\norg.mate.background\npicture-options\n'zoom'\n--\n"
                             "set\norg.mate.background\npicture-filename\n'%1'\n--\n")
                  .arg(a));
}

} // namespace
