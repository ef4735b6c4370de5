// Skyloom6: the main program. It lives in the tray with its main window and runs until one of
// its own quit commands ends it.
#include "main/app/app.h"
#include "main/app/heap.h"
#include "main/app/wiring.h"
#include "main/state/datafolder.h"
#include "main/ui/dialogs/formats/filetypes1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/bytetext.h"
#include "platform/core/folderaccess.h"
#include "platform/core/heldfolder.h"
#include "platform/core/specialfolder.h"
#include "platform/core/thread.h"
#include "platform/system/instancechannel.h"
#include "platform/system/quitsignals.h"
#include "platform/ui/application.h"
#include "platform/ui/display.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QEvent>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// Told once: on standard error, and in a box when there is a display.
void tell(const QString& text) {
    QTextStream(stderr) << text << "\n";
    if (fw::displayAvailable()) {
        fw::MsgBox(text);
    }
}

// A running program holds the data folder but cannot be asked to come forward (it is stopped,
// or it does not answer): this start ends, saying why, rather than run beside it.
void tellAlreadyRunning(const QString& folder) {
    tell(QStringLiteral("Skyloom is already running for the folder %1, but it does not answer, so "
                        "its window cannot be brought forward.")
             .arg(fw::readableText(folder)));
}

// The folder's lock is held by a program this start cannot reach (another computer that shares
// the folder, another network namespace): running here too would have two programs write it.
void tellRunningElsewhere(const QString& folder) {
    tell(QStringLiteral("Skyloom is already running for the folder %1 on another computer or in "
                        "another session, so it does not start here.")
             .arg(fw::readableText(folder)));
}

// Something that is no file of the user's own sits where the lock file belongs: it is left as
// it is, and the folder is held without a lock, as on a file system that has none.
void tellLockFileLeft(const QString& path, const QString& problem) {
    QTextStream(stderr) << QStringLiteral("Skyloom leaves %1 as it is (%2) and holds its data "
                                          "folder without a lock.")
                               .arg(fw::readableText(path), problem)
                        << "\n";
}

// Timers, queued calls and sockets wait while the one box about the lost folder is up: what
// they would write is refused anyway, and each refusal would show a box of its own.
class HoldEverythingButTheBox : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Timer:
            return qobject_cast<QTimer*>(receiver) != nullptr;
        case QEvent::SockAct:
        case QEvent::SockClose:
            return true;
        default:
            return false;
        }
    }
};

// The data folder at the held path is another one now (moved, deleted, put back from a copy):
// nothing more is written, the user is told once, and the program ends without saving, so
// that a program started over the folder now there is the only one writing it.
[[noreturn]] void stopForLostFolder(const fw::Path& folder) {
    const QString text =
        QStringLiteral("The data folder %1 was moved, deleted or replaced while Skyloom was "
                       "running. Skyloom stops now without saving, so as not to write over the "
                       "folder that is there now.")
            .arg(fw::readableText(folder.carried()));
    // In a box on a display, else (and during a signal's quit, when nobody may answer) on
    // standard error.
    HoldEverythingButTheBox hold;
    QCoreApplication::instance()->installEventFilter(&hold);
    fw::MsgBox(text);
    std::fflush(nullptr);
    ::_exit(1);
}

// Neither the folder's lock nor its name could be had: nothing would keep a second program
// from writing the same files.
void tellUnclaimable(const QString& folder, const QString& reason) {
    tell(QStringLiteral("Skyloom cannot make sure that it is the only one running for the folder "
                        "%1 (%2), so it does not start.")
             .arg(fw::readableText(folder), reason));
}

// What the data folder holds cannot be used (a file where a folder belongs, a folder that
// cannot be read or written): the start would fail at every step, or run as a first start
// over files it never read.
QString dataFolderProblem(const QString& folder) {
    return skyloom::datafolder::unusableReason(
        fw::FolderItem::fromPath(fw::Path::fromCarried(folder)), false);
}

} // namespace

int main(int argc, char** argv) {
    skyloom::settleHeapForALongRun();
    // Without a display the program runs headless: messages then go to standard error.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The picture types that files dropped on the picture list may have, before any window.
    skyloom::FileTypes1::_Initialize();
    fw::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skyloom"));
    // Hiding or closing the main window leaves the program running in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    // One instance per data folder, however the path to it is spelled: a second start brings
    // this one's main window back and ends, which is also how the window returns on a desktop
    // without a tray. A start while this one quits waits until its process has ended and then
    // runs in its place.
    // A folder that is there but cannot be used is told before the claim writes its lock file.
    const QString folder = fw::dataFolderPath().carried();
    if (fw::entryPresent(fw::FolderItem::fromPath(fw::dataFolderPath()))) {
        if (const QString problem = dataFolderProblem(folder); !problem.isEmpty()) {
            tell(skyloom::datafolder::unusableText(folder, problem));
            return 1;
        }
    }
    fw::InstanceChannel instance(QStringLiteral("skyloom6"), fw::dataFolderPath());
    switch (instance.claim()) {
    case fw::InstanceChannel::Claim::Instance:
        break;
    case fw::InstanceChannel::Claim::Shown:
        return 0;
    case fw::InstanceChannel::Claim::Unreachable:
        tellAlreadyRunning(instance.folder());
        return 0;
    case fw::InstanceChannel::Claim::Elsewhere:
        tellRunningElsewhere(instance.folder());
        return 0;
    case fw::InstanceChannel::Claim::Unusable:
        tell(skyloom::datafolder::unusableText(instance.folder(), instance.reason()));
        return 1;
    case fw::InstanceChannel::Claim::Unclaimable:
        tellUnclaimable(instance.folder(), instance.reason());
        return 1;
    }
    if (const QString problem = dataFolderProblem(instance.folder()); !problem.isEmpty()) {
        tell(skyloom::datafolder::unusableText(instance.folder(), problem));
        return 1;
    }
    if (!instance.lockFileProblem().isEmpty()) {
        tellLockFileLeft(instance.lockFilePath(), instance.lockFileProblem());
    }
    instance.holdUntilProcessEnds();
    // Every write goes by path: from here on, only into the folder this program holds.
    fw::holdFolder(fw::Path::fromCarried(instance.folder()));
    fw::onHeldFolderLost(stopForLostFolder);
    instance.onShowRequested([] {
        if (skyloom::app().quitStarted()) {
            return false;
        }
        skyloom::frmSkyloom()->Show();
        return true;
    });
    // Logging out and service tools end the program as its own Quit does, without waiting for
    // anybody to answer.
    fw::onQuitSignals([] { skyloom::app().quitOnSignal(); });

    // The start runs handlers before the event loop does, and its waits let events run. One
    // that fails has been told; a program half started would save what it never read, so it
    // ends here, writing nothing.
    const bool started = fw::runAsHandler([] {
        skyloom::app().Event_Open();
        skyloom::wiring::installApplication();
        skyloom::frmSkyloom(); // built hidden; its Open event is the start-up sequence
    });
    if (!started) {
        return 1;
    }
    if (skyloom::app().quitStarted()) {
        return 0; // the start-up asked to quit before the event loop ran
    }
    return QApplication::exec();
}
