#include "main/app/workerqueue.h"

#include "main/app/rules/shellrules.h"
#include "main/categories/categorypanel.h"
#include "main/state/debuglist.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/timer.h"

#include <malloc.h>

namespace skyloom::workerqueue {

using namespace Qt::StringLiterals;
using shell::WorkerActionKind;

namespace {

// Whether the running category update reported a category it could not find: its error stays
// on the status line when the update ends, until something else writes there.
bool& errorInThisUpdate() {
    static bool error = false;
    return error;
}

} // namespace

void threadsafetimer_Action() {
    if (Module1::threadProcess.isEmpty()) {
        // Nothing to do until the next entry wakes the timer: an idle program does not wake up
        // a hundred times a second.
        if (frmSkyloomExists()) {
            frmSkyloom()->threadsafetimer()->setEnabled(false);
        }
        return;
    }
    // Taken off before it runs: an action that lets events run (the category panel's reload)
    // must not meet its own entry again.
    shell::WorkerAction action = shell::parseWorkerAction(Module1::threadProcess.takeFirst());
    // Of progress entries in a row only the last shows: a scan queues one per file, far faster
    // than one tick each.
    while (action.kind == WorkerActionKind::progressbar && !Module1::threadProcess.isEmpty()) {
        shell::WorkerAction next = shell::parseWorkerAction(Module1::threadProcess.first());
        if (next.kind != WorkerActionKind::progressbar) {
            break;
        }
        Module1::threadProcess.removeFirst();
        action = std::move(next);
    }
    MainWindow* main = frmSkyloom();
    switch (action.kind) {
    case WorkerActionKind::StartCatUpdate:
        errorInThisUpdate() = false;
        main->showCategoryUpdateStrip();
        main->repaint();
        break;
    case WorkerActionKind::CategoryComplete:
        if (!errorInThisUpdate()) {
            main->lblAction()->setText(u"Categories are up-to-date"_s);
        }
        errorInThisUpdate() = false;
        main->parkCategoryUpdateStrip();
        main->repaint();
        Module1::categoryUpdate.clear();
        break;
    case WorkerActionKind::Error:
        errorInThisUpdate() = true;
        main->lblAction()->setText(u"Error: Cannot locate category: "_s + action.value);
        Module1::addDebug(main->lblAction()->Text());
        main->repaint();
        break;
    case WorkerActionKind::updateTitle:
        main->lblUpdateTitle()->setText(u"Updating: "_s + action.value);
        Module1::categoryUpdate = action.value;
        main->lblUpdateTitle()->Refresh();
        break;
    case WorkerActionKind::progressbar: {
        const shell::Progress progress = shell::parseProgress(action.value);
        main->ProgressBar1()->setMaximum(progress.total);
        main->ProgressBar1()->setValue(progress.done);
        break;
    }
    case WorkerActionKind::refreshCategory:
        Module1::displayCategory(action.value);
        // An update's passing memory goes back to the system rather than waiting in the heap;
        // a moment later, so the trim does not fall on the turn that draws the new rows.
        fw::callLater(100, [] { malloc_trim(0); });
        break;
    case WorkerActionKind::flickr:
        main->lblDebug()->setText(action.value);
        main->repaint();
        break;
    case WorkerActionKind::Unknown:
        break;
    }
}

} // namespace skyloom::workerqueue
