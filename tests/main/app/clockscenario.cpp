// clockscenario: the main program, built as Skyloom6 builds it, on a real X server with a minute
// as short as SKYLOOM_TEST_MINUTE_MS makes it, driven through one scenario with the mouse:
//   clockscenario startup   only the change at start-up ticked: the program runs eight minutes
//   clockscenario untick    "Change every" unticked and saved while its countdown runs
//   clockscenario lastone   both change boxes ticked, "Change every" unticked and saved after
//                           the change at start-up
//   clockscenario tickone   "Change every" ticked at 1 and saved while it was unticked
//   clockscenario remove    a picture clicked, a pass's refresh, then Remove
// Every change of the status line goes to standard error as "status: <text>", and each step as
// "step: <text>". The exit code is the program's own; 3 when a step never came about.
#include "main/app/app.h"
#include "main/ui/dialogs/formats/filetypes1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/timer.h"
#include "platform/ui/application.h"
#include "tests/main/app/scenarioprogram.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

void say(const QString& kind, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(text));
    std::fflush(stderr);
}

// Waits with the events running; a condition that never comes ends the program with 3.
void waitFor(const QString& what, const std::function<bool()>& ready, int timeoutMs) {
    if (!QTest::qWaitFor(ready, timeoutMs)) {
        say(u"never came about"_s, what);
        std::_Exit(3);
    }
    say(u"step"_s, what);
}

void pause(int ms) {
    QTest::qWait(ms);
}

void click(fw::Control* control) {
    QTest::mouseClick(control->widget(), Qt::LeftButton);
}

int logEntries() {
    QFile log(QDir::homePath() + u"/Documents/Skyloom/wallpaper.log"_s);
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) / 4 : 0;
}

QString status() {
    return skyloom::frmSkyloom()->lblAction()->Text();
}

// The preferences window on show, at the page of the change options.
skyloom::PreferencesWindow* preferences() {
    skyloom::PreferencesWindow* p = skyloom::frmPreferences();
    p->Show();
    waitFor(
        u"the preferences are on show"_s,
        [p] { return p->chkChangeEvery()->widget()->isVisible(); }, 10000);
    return p;
}

void saveSettings(skyloom::PreferencesWindow* p) {
    click(p->btnSaveSettings());
    say(u"after save"_s, status());
}

void startUpOnly(int minute) {
    pause(8 * minute);
}

void untick(int minute) {
    waitFor(
        u"the countdown runs"_s, [] { return status().startsWith(u"Next wallpaper cycle in"_s); },
        4 * minute);
    skyloom::PreferencesWindow* p = preferences();
    click(p->chkChangeEvery());
    saveSettings(p);
    pause(8 * minute);
}

void lastOne(int minute) {
    waitFor(
        u"the change at start-up"_s, [] { return logEntries() >= 1; }, 20 * minute);
    waitFor(
        u"its pass has ended"_s, [] { return status().startsWith(u"Next wallpaper cycle in"_s); },
        10 * minute);
    skyloom::PreferencesWindow* p = preferences();
    click(p->chkChangeEvery());
    saveSettings(p);
    pause(8 * minute);
}

void tickOne(int minute) {
    pause(2 * minute);
    skyloom::PreferencesWindow* p = preferences();
    click(p->chkChangeEvery());
    p->txtChangeEvery()->setText(u"1"_s);
    const int before = logEntries();
    QElapsedTimer clock;
    clock.start();
    saveSettings(p);
    waitFor(
        u"a change"_s, [before] { return logEntries() > before; }, 60 * minute);
    say(u"changed after ms"_s, QString::number(clock.elapsed()));
}

void removeAfterRefresh(int minute) {
    skyloom::MainWindow* main = skyloom::frmSkyloom();
    main->TabPanel1()->setValue(1);
    fw::ListBox* list = main->lstWallFiles();
    waitFor(
        u"the pictures are listed"_s, [list] { return list->ListCount() > 3; }, 10000);
    waitFor(
        u"a pass has ended"_s, [] { return status().startsWith(u"Next wallpaper cycle"_s); },
        4 * minute);
    const QRect row = list->rowRect(2);
    QTest::mouseClick(list->tree()->viewport(), Qt::LeftButton, {}, row.center());
    say(u"selected"_s, list->Cell(2, 0));
    // The processing program logs a change after the pass that started it has shown the
    // category again.
    const int before = logEntries();
    waitFor(
        u"a pass and its refresh are over"_s, [before] { return logEntries() > before; },
        8 * minute);
    pause(300);
    click(main->btnRemoveFiles());
    say(u"removed"_s, QString::number(list->ListCount()));
    pause(300);
}

} // namespace

int main(int argc, char** argv) {
    skyloom::FileTypes1::_Initialize();
    fw::Application application(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString scenario = args.value(1);
    const std::function<void(int)> run = scenario == u"startup"_s   ? startUpOnly
                                         : scenario == u"untick"_s  ? untick
                                         : scenario == u"lastone"_s ? lastOne
                                         : scenario == u"tickone"_s ? tickOne
                                         : scenario == u"remove"_s  ? removeAfterRefresh
                                                                    : std::function<void(int)>();
    if (!run) {
        say(u"usage"_s, u"clockscenario startup|untick|lastone|tickone|remove"_s);
        return 2;
    }
    if (!scenarioprogram::openProgram([](const QString& text) { say(u"message"_s, text); })) {
        return 0;
    }
    QString shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
        if (status() != shown) {
            shown = status();
            say(u"status"_s, shown);
        }
    });
    watch.start(5);
    QTimer::singleShot(0, qApp, [run, &watch] {
        run(fw::minuteMs());
        watch.stop(); // the quit writes texts of its own
        say(u"countdown running"_s,
            skyloom::frmSkyloom()->minuteTick()->Enabled() ? u"yes"_s : u"no"_s);
        skyloom::app()._OptionsQuit_Action();
    });
    const int code = QApplication::exec();
    say(u"exit code"_s, QString::number(code));
    return code;
}
