// waitscenario: the main program, built as Skyloom6 builds it, with a local web service that holds
// its replies, driven through one scenario on a real X server:
//   waitscenario <work> <end>     work: listing, preview, download, submission or preprocess;
//                                  end: closebutton, realclick (the Close button clicked with
//                                  the X pointer), closebox, statusquit or menuquit
//   waitscenario random <seed> <seconds>
// Every step goes to standard error. The exit code is the program's own; 3 when a step never
// came about.
#include "main/app/app.h"
#include "main/app/wiring.h"
#include "main/preprocess/preprocesswindow.h"
#include "main/preprocess/progresswindow.h"
#include "main/ui/dialogs/formats/filetypes1.h"
#include "main/ui/effectslibrary/effectslibrarywindow.h"
#include "main/ui/effectslibrary/effectspagebuttons.h"
#include "main/ui/effectslibrary/uploadwindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/status/statusmenu.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/window.h"
#include "tests/main/app/scenarioprogram.h"
#include "tests/support/httpserver.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The text that qPrintable points into is a temporary living until fprintf returns, so the pointer
// must not be kept beyond this statement.
void say(const QString& text) {
    std::fprintf(stderr, "waitscenario: %s\n", qPrintable(text));
}

// When the scenario's end was clicked (a Quit, a close box, a Close button), so the time to the
// program's end and to the request's abandonment can be told.
QElapsedTimer& endClick() {
    // The clock is invalid until an end step first starts it. A later start replaces the earlier
    // one, so when a Close is followed by the final Quit step, the time to the program's end
    // counts from that Quit.
    static QElapsedTimer clock;
    return clock;
}

// Steps run in turn, each once its condition holds; the next one is looked for before a step
// runs, so a step whose handler waits in a nested loop does not hold the others up.
class Steps {
public:
    // Steps have to be added before start(): poll() holds a reference into steps_ while an act
    // runs, and growing the vector then would leave it dangling.
    void add(QString name, std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({std::move(name), std::move(ready), std::move(act)});
    }
    // The wait counts from the first time the step is looked at, not from when it was added. With
    // 1500 ms and a first look at 10000, the step runs at the first poll at or after 11500.
    void after(int ms, QString name, std::function<void()> act) {
        // The start time sits behind a shared pointer because the lambda's own captures are const,
        // and copies of the std::function have to share one time.
        auto start = std::make_shared<qint64>(-1);
        add(
            std::move(name),
            [start, ms] {
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                // -1 means the step has not been looked at yet. The first look stores the time and
                // reports not ready for any wait above zero.
                if (*start < 0) {
                    *start = now;
                }
                return now - *start >= ms;
            },
            std::move(act));
    }
    void start() { poll(); }

private:
    struct Step {
        QString name;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    // Each call sets at most one further timer, so a single chain of polls runs through the list
    // and stops when the steps are used up. The timers capture this, so the object must outlive
    // the event loop.
    void poll() {
        if (next_ >= steps_.size()) {
            return;
        }
        Step& step = steps_[next_];
        if (!step.ready()) {
            // 1500 further looks at 20 ms each give a step about 30 seconds. The count is per
            // step, so a long scenario is not cut off while its steps keep coming about.
            if (++tries_ > 1500) {
                say(u"never came about: "_s + step.name);
                std::fflush(stderr);
                // _Exit leaves at once, without destructors or exit handlers, so it ends the
                // process even from deep inside a nested event loop.
                std::_Exit(3);
            }
            QTimer::singleShot(20, qApp, [this] { poll(); });
            return;
        }
        tries_ = 0;
        // The index moves on before act() runs. If act() spins a nested loop, poll() is entered
        // again from there, and with the old index it would run the same step a second time.
        ++next_;
        QTimer::singleShot(20, qApp, [this] { poll(); });
        say(step.name);
        step.act();
    }
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int tries_ = 0;
};

// Takes a copy and drops every ampersand, so a mnemonic such as "&Quit" compares equal to "Quit".
QString plain(QString text) {
    return text.remove(u'&');
}

// Clicks the item of a visible popup menu, as a person does.
bool clickPopupItem(const QString& text) {
    // Null both when no popup is open and when the open popup is not a QMenu; the caller gets
    // false either way.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        return false;
    }
    for (QAction* action : menu->actions()) {
        if (plain(action->text()) == text) {
            // The click lands in the middle of the item's rectangle, in the menu's own
            // coordinates. The item's handler can run inside this call, so the loop is left
            // straight afterwards and the action is not touched again.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return true;
        }
    }
    return false;
}

// The status menu's Quit: the menu opens and Quit is clicked in it.
void statusQuit() {
    // Queued before the menu is shown, so the click still comes if showTrayMenu() does not return
    // until the menu closes.
    QTimer::singleShot(300, qApp, [] {
        endClick().start();
        if (!clickPopupItem(u"Quit"_s)) {
            say(u"the status menu holds no Quit"_s);
        }
    });
    skyloom::Module1::showTrayMenu();
}

// Options, then Quit, in the main window's menu bar, with the mouse.
void menuQuit() {
    // The menu is found by its content, not by its title: the first one holding an item that reads
    // "Quit" without its mnemonic is opened.
    QMenuBar* bar = skyloom::frmSkyloom()->menuBarWidget();
    for (QAction* title : bar->actions()) {
        // A title without a menu has no items to search, and going on would dereference null.
        if (title->menu() == nullptr) {
            continue;
        }
        for (QAction* item : title->menu()->actions()) {
            if (plain(item->text()) == u"Quit"_s) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
                // The item is clicked from a timer, which gives the opened menu 300 ms to become
                // the active popup that clickPopupItem() looks for.
                QTimer::singleShot(300, qApp, [] {
                    endClick().start();
                    clickPopupItem(u"Quit"_s);
                });
                return;
            }
        }
    }
    say(u"no menu holds Quit"_s);
}

// The event goes straight to the widget, at its middle, and the button's handler runs before this
// returns. A handler that waits therefore keeps the calling step waiting too.
void click(fw::Control* control) {
    QTest::mouseClick(control->widget(), Qt::LeftButton);
}

// A click of the X server's own pointer on the control's middle, as a person makes it.
void pointerClick(fw::Control* control) {
    QWidget* widget = control->widget();
    // xdotool takes screen positions, so the widget's middle is mapped first. An 80 by 24 button
    // at (100, 200) has its middle at (39, 11) and is clicked at (139, 211).
    const QPoint middle = widget->mapToGlobal(widget->rect().center());
    endClick().start();
    // The process runs detached and its click comes back through the X server as an ordinary
    // event, after this function has returned. The measured time therefore includes xdotool's own
    // start.
    if (!QProcess::startDetached(u"xdotool"_s, {u"mousemove"_s, QString::number(middle.x()),
                                                QString::number(middle.y()), u"click"_s, u"1"_s})) {
        say(u"xdotool did not start"_s);
    }
}

// The close box: the window is asked to close as the window manager asks it.
void closeBox(QWidget* window) {
    endClick().start();
    // A widget has no QWindow until its native window is created; in that case nothing is closed,
    // although the clock already runs.
    if (QWindow* handle = window->windowHandle()) {
        handle->close();
    }
}

// Encodes a small one-colour picture in memory. The byte array is declared before the buffer that
// writes into it, so it outlives the buffer.
QByteArray jpeg() {
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

void serveLibrary(testsupport::HttpServer& server) {
    // Two entries, each a name followed by its own line of bars. The steps rely on this order: row
    // 0 is Sunset and row 1 is Soft Glow.
    server.answer("/fxlist.php", 200, "Sunset\r\n||||Soft Glow\r\n||||");
    // These names form request paths, so the space of "Soft Glow" is written as %20 here but plain
    // in the listing.
    for (const QByteArray& name : {QByteArray("Sunset"), QByteArray("Soft%20Glow")}) {
        server.answer("/FXLibrary/" + name + ".fx", 200, "True\n");
        server.answer("/FXLibrary/" + name + ".jpg", 200, jpeg());
        server.answer("/FXLibrary/" + name + ".txt", 200, "A profile\n");
    }
}

skyloom::EffectsLibraryWindow* library() {
    return skyloom::frmEffectsLibrary();
}

bool libraryOpen() {
    // exists() is asked first, so library() is not called while there is no window.
    return fw::SingleInstance<skyloom::EffectsLibraryWindow>::exists() && library()->Visible();
}

// build() only queues steps and start() sets them going. Several steps capture this, so the object
// has to live until the event loop has ended.
class Scenario {
public:
    Scenario(testsupport::HttpServer& server) : server_(server) {}

    // Returns false for a work it does not know, by which time the start-up step is already
    // queued; the caller must not start the scenario then. A preview ended by closebutton runs:
    // open, update, choose Sunset, hold, choose Soft Glow, wait for the request, click Close, see
    // it given up and the window closed, release.
    bool build(const QString& work, const QString& end) {
        steps_.after(1500, u"start-up over"_s, [] {});
        if (work == u"listing"_s || work == u"preview"_s || work == u"download"_s) {
            steps_.add(
                u"open the effects library"_s, [] { return true; },
                [] { skyloom::effectspage::PushButton2_Action(); });
            if (work != u"listing"_s) {
                steps_.add(u"update the listing"_s, libraryOpen,
                           [] { click(library()->PushButton1()); });
                // The first row reading Sunset shows that the listing has arrived. Choosing it
                // earlier would select from a list not yet filled.
                steps_.add(
                    u"choose Sunset"_s,
                    [] { return library()->lstEffectsOnline()->List(0) == u"Sunset"_s; },
                    [] { library()->lstEffectsOnline()->setListIndex(0); });
            }
            // Once the first preview is over, which enables Download Selected.
            const bool previewFirst = work != u"listing"_s;
            steps_.add(
                u"hold the replies"_s,
                [previewFirst] {
                    // A listing run needs only the open window. The other two must let the first
                    // preview through before replies are held, or Download Selected would not
                    // become enabled and this step would time out.
                    return libraryOpen() && (!previewFirst || library()->btnDownload()->Enabled());
                },
                [this] { server_.hold(true); });
            if (work == u"listing"_s) {
                steps_.add(
                    u"click Update listing"_s, [] { return true; },
                    [] { click(library()->PushButton1()); });
            } else if (work == u"preview"_s) {
                steps_.add(
                    u"choose Soft Glow"_s, [] { return true; },
                    [] { library()->lstEffectsOnline()->setListIndex(1); });
            } else {
                steps_.add(
                    u"click Download Selected"_s,
                    [] { return library()->btnDownload()->Enabled(); },
                    [] { click(library()->btnDownload()); });
            }
            // A held request on the server proves that the program is really waiting, so the end
            // that follows falls inside the wait and not before it.
            steps_.add(
                u"the request waits"_s, [this] { return server_.heldCount() > 0; }, [] {});
            if (end == u"closebutton"_s) {
                // The window takes no other input while it waits, but its Close button works.
                steps_.add(
                    u"click Close while waiting"_s, [] { return true; },
                    [] {
                        // Started before the click, because the handler runs inside click() and
                        // its time belongs to the measurement.
                        endClick().start();
                        click(library()->btnFxApply1());
                    });
            } else if (end == u"realclick"_s) {
                steps_.add(
                    u"click Close with the pointer"_s, [] { return true; },
                    [] { pointerClick(library()->btnFxApply1()); });
            } else {
                addEnd(end, [] { return library(); });
            }
            // Closing gives the held request up: its connection closes.
            steps_.add(
                u"the request is given up"_s,
                [this] { return server_.heldDropped() > 0 || skyloom::app().quitStarted(); },
                [] { say(u"given up %1 ms after the click"_s.arg(endClick().elapsed())); });
            // Only the two Close button ends check the window's closing as a step of its own; for
            // the others the condition of the release step covers it.
            if (end == u"closebutton"_s || end == u"realclick"_s) {
                steps_.add(
                    u"the window closes"_s, [] { return !libraryOpen(); },
                    [] { say(u"closed %1 ms after the click"_s.arg(endClick().elapsed())); });
            }
            // The late replies arrive once the window is closed or the quit is under way.
            steps_.add(
                u"release the replies"_s,
                [] { return skyloom::app().quitStarted() || !libraryOpen(); },
                [this] { server_.releaseHeld(); });
        } else if (work == u"submission"_s) {
            // The submission window is shown modally, so this act can last until the window
            // closes. The steps after it are then run by polls inside that nested loop.
            steps_.add(
                u"open the submission window"_s, [] { return true; },
                [] { skyloom::effectspage::PushButton1_Action(); });
            // The window is looked up when the step runs, since it does not exist while the steps
            // are being built.
            const auto upload = [] {
                return skyloom::frmUpload();
            };
            steps_.add(
                u"the window is up"_s,
                [] {
                    return fw::SingleInstance<skyloom::UploadWindow>::exists() &&
                           skyloom::frmUpload()->Visible();
                },
                [] {});
            if (end == u"closebutton"_s) {
                steps_.add(
                    u"click Close"_s, [] { return true; },
                    [upload] { click(upload()->PushButton2()); });
            } else {
                addEnd(end, upload);
            }
        } else if (work == u"preprocess"_s) {
            steps_.add(
                u"open the pre-processing options"_s, [] { return true; },
                [] {
                    // The export goes to a folder under the home directory, and two of the options
                    // are switched off before Process is clicked.
                    skyloom::PreProcessWindow* options = skyloom::frmPreProcess();
                    options->Show();
                    options->cboPreProcessCategory()->setText(u"Sky"_s);
                    options->txtExportTo()->setText(QDir::homePath() + u"/export/"_s);
                    options->chkPreProcessPortrait()->setValue(false);
                    options->chkPreProcessmulti1()->setValue(false);
                });
            steps_.add(
                u"click Process"_s, [] { return true; },
                [] { click(skyloom::frmPreProcess()->btnPreProcess()); });
            // An image name in the progress window is the sign that the run has begun; ending
            // earlier would test an idle window.
            steps_.add(
                u"the run is under way"_s,
                [] { return !skyloom::PreProcess()->txtProcImageName()->Text().isEmpty(); }, [] {});
            addEnd(end, [] { return skyloom::PreProcess(); });
        } else {
            return false;
        }
        // Ends the program when the scenario itself did not.
        steps_.after(1500, u"quit"_s, [] {
            if (!skyloom::app().quitStarted()) {
                statusQuit();
            }
        });
        return true;
    }

    void start() { steps_.start(); }

private:
    // Takes a function, not a window, because the window is created by an earlier step. The two
    // quit ends ignore it. An end not named here adds no step.
    void addEnd(const QString& end, std::function<fw::Window*()> window) {
        if (end == u"closebox"_s) {
            steps_.add(
                u"the close box"_s, [] { return true; }, [window] { closeBox(window()); });
        } else if (end == u"statusquit"_s) {
            steps_.add(
                u"the status menu's Quit"_s, [] { return true; }, [] { statusQuit(); });
        } else if (end == u"menuquit"_s) {
            steps_.add(
                u"Options, Quit"_s, [] { return true; }, [] { menuQuit(); });
        }
    }

    testsupport::HttpServer& server_;
    Steps steps_;
};

// Answers the standard dialogs as cancelled, shows modal windows modally (a real nested loop)
// and, in the popup menus, picks an item by its text or at random.
class RandomSink : public fw::DialogSink {
public:
    explicit RandomSink(QRandomGenerator& random) : random_(random) {}
    // Empty means choose at random. Once set, each popup picks the item with exactly this text, or
    // none if the menu lacks it.
    QString wanted;

    fw::MenuItem* popup(fw::MenuItem& menu) override {
        std::vector<fw::MenuItem*> items;
        for (int k = 0; k < menu.Count(); ++k) {
            fw::MenuItem* item = menu.Item(k);
            // Tested before the filter below, which leaves out Quit: the final step asks for that
            // very item.
            if (!wanted.isEmpty() && item->Text == wanted) {
                return item;
            }
            // Quit is kept out of the random choice so that the run lasts its full time.
            if (!item->isSeparator() && item->Enabled && item->Text != u"Quit"_s) {
                items.push_back(item);
            }
        }
        // One time in three the menu is dismissed without a choice. With five usable items each is
        // therefore chosen with a chance of 2/3 × 1/5, or 2/15.
        if (!wanted.isEmpty() || items.empty() || random_.bounded(3) == 0) {
            return nullptr;
        }
        fw::MenuItem* item = items[random_.bounded(int(items.size()))];
        say(u"  chose "_s + item->Text);
        return item;
    }
    void showModal(fw::Window& window) override {
        window.setWindowModality(Qt::ApplicationModal);
        window.Show();
        // A handler running in the nested loop may delete the window. The guarded pointer then
        // turns null, while the reference would dangle, so only the pointer is used from here on.
        QPointer<fw::Window> alive(&window);
        QEventLoop loop;
        QTimer poll;
        // Looking every 20 ms catches hiding, closing and deletion alike. When modal windows are
        // stacked, an outer loop returns only after the inner ones have.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!alive || !alive->isVisible()) {
                loop.quit();
            }
        });
        poll.start(20);
        loop.exec();
        if (alive) {
            // Modality is taken back so that a later plain Show() of the same window does not
            // block the others.
            alive->setWindowModality(Qt::NonModal);
        }
    }

private:
    QRandomGenerator& random_;
};

// Opens and closes the program's windows, presses their buttons and chooses menu entries at
// random, the web service answering slowly, then quits from the status menu.
class RandomRun {
public:
    // The sink keeps a reference to random_, so both draw from one seeded sequence. A seed repeats
    // the sequence of draws, but timing still decides which windows are open when each is used.
    RandomRun(testsupport::HttpServer& server, quint32 seed, int seconds)
        : server_(server), random_(seed), sink_(std::make_shared<RandomSink>(random_)),
          seconds_(seconds) {
        fw::setDialogSink(sink_);
        say(u"seed "_s + QString::number(seed));
    }

    void start() {
        started_.start();
        server_.hold(true);
        // Every 1500 ms the held replies go out and holding starts again. A request arriving just
        // after a release waits almost the full period, one arriving just before it hardly at all.
        QObject::connect(&slow_, &QTimer::timeout, [this] {
            server_.releaseHeld();
            server_.hold(true);
        });
        slow_.start(1500);
        step();
    }

private:
    std::vector<fw::Window*> visibleWindows() const {
        std::vector<fw::Window*> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Top-level widgets also include menus and other popups; the cast keeps only the
            // program's own windows.
            auto* window = dynamic_cast<fw::Window*>(w);
            if (window != nullptr && window->isVisible() && !window->isClosed()) {
                windows.push_back(window);
            }
        }
        return windows;
    }
    // The list must not be empty; callers test that first.
    template <typename T> T pick(const std::vector<T>& from) {
        return from[random_.bounded(int(from.size()))];
    }

    void act() {
        const std::vector<fw::Window*> windows = visibleWindows();
        // Nine equal draws: close boxes and button presses own two each, so they come up 2/9 of
        // the time and the other actions 1/9.
        switch (random_.bounded(9)) {
        case 0:
            say(u"open the effects library"_s);
            skyloom::effectspage::PushButton2_Action();
            break;
        case 1:
            say(u"open the submission window"_s);
            skyloom::effectspage::PushButton1_Action();
            break;
        case 2:
            say(u"show the main window"_s);
            skyloom::frmSkyloom()->Show();
            break;
        case 3:
        case 4: {
            if (windows.empty()) {
                break;
            }
            fw::Window* window = pick(windows);
            say(u"close box of "_s + window->Title());
            closeBox(window);
            break;
        }
        case 5:
        case 6: {
            std::vector<std::pair<fw::Window*, fw::Control*>> buttons;
            for (fw::Window* window : windows) {
                for (fw::Control* c : window->controls()) {
                    auto* push = qobject_cast<QPushButton*>(c->widget());
                    // isVisibleTo(window) leaves out buttons hidden inside the window, such as
                    // those on a page not shown, which a person could not press.
                    if (push != nullptr && push->isVisibleTo(window) && push->isEnabled() &&
                        push->text() != u"Quit"_s) {
                        buttons.emplace_back(window, c);
                    }
                }
            }
            if (buttons.empty()) {
                break;
            }
            const auto [window, button] = pick(buttons);
            say(u"press "_s + qobject_cast<QPushButton*>(button->widget())->text() + u" in "_s +
                window->Title());
            // Last in the case, because the press may close or delete the window that the button
            // belongs to.
            click(button);
            break;
        }
        case 7: {
            QMenuBar* bar = skyloom::frmSkyloom()->menuBarWidget();
            std::vector<QAction*> entries;
            for (QAction* title : bar->actions()) {
                if (title->menu() != nullptr) {
                    for (QAction* item : title->menu()->actions()) {
                        if (!item->isSeparator() && plain(item->text()) != u"Quit"_s) {
                            entries.push_back(item);
                        }
                    }
                }
            }
            if (!entries.empty()) {
                QAction* entry = pick(entries);
                say(u"menu "_s + plain(entry->text()));
                // Triggered directly, without opening the menu, so no popup has to be handled
                // here.
                entry->trigger();
            }
            break;
        }
        case 8:
            say(u"status menu"_s);
            skyloom::Module1::showTrayMenu();
            break;
        }
    }

    void step() {
        // When the time is up no new timer is set, which ends the chain of actions. slow_ keeps
        // running, so requests still held are answered during the quit.
        if (started_.elapsed() >= qint64(seconds_) * 1000) {
            say(u"quit from the status menu"_s);
            endClick().start();
            // Set before the menu is shown, since the sink reads it while choosing.
            sink_->wanted = u"Quit"_s;
            skyloom::Module1::showTrayMenu();
            return;
        }
        // The next action is due whether or not this one waits in a nested loop.
        QTimer::singleShot(int(100 + random_.bounded(400)), qApp, [this] { step(); });
        act();
    }

    testsupport::HttpServer& server_;
    // Declared before sink_, whose construction takes a reference to it; members are initialised
    // in this order.
    QRandomGenerator random_;
    std::shared_ptr<RandomSink> sink_;
    int seconds_;
    QElapsedTimer started_;
    QTimer slow_;
};

} // namespace

int main(int argc, char** argv) {
    skyloom::FileTypes1::_Initialize();
    fw::Application application(argc, argv);
    const QStringList args = QApplication::arguments();

    testsupport::HttpServer server;
    serveLibrary(server);
    // The port is known once the server exists, and the address must be in the environment before
    // openProgram() starts the program.
    qputenv("SKYLOOM_WEB_BASE", server.base().toUtf8());
    if (!scenarioprogram::openProgram([](const QString& text) { say(u"message: "_s + text); })) {
        return 0;
    }
    Scenario scenario(server);
    // Declared outside the branch so that the run lives through exec(), which its timers need.
    std::unique_ptr<RandomRun> randomRun;
    // The program's name counts as an argument, so "random 7 60" makes four. Text that is not a
    // number turns into 0, and 0 seconds quits at the first step.
    if (args.size() == 4 && args.at(1) == u"random"_s) {
        randomRun = std::make_unique<RandomRun>(server, args.at(2).toUInt(), args.at(3).toInt());
        QTimer::singleShot(1500, qApp, [&] { randomRun->start(); });
    } else if (args.size() == 3 && scenario.build(args.at(1), args.at(2))) {
        scenario.start();
    } else {
        say(u"usage: waitscenario <work> <end> | random <seed> <seconds>"_s);
        return 2;
    }
    const int code = QApplication::exec();
    // The clock is read only if an end was clicked; elapsed() has no meaning on a timer never
    // started.
    if (endClick().isValid() && skyloom::app().quitStarted()) {
        say(u"ended %1 ms after the click"_s.arg(endClick().elapsed()));
    }
    say(u"exit code "_s + QString::number(code));
    return code;
}
