/*
 * Requests the update of one category by leaving its name in catUpdate and then running the shared
 * update thread if that is idle.
 */
#include "main/categories/categoryupdate.h"

#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"

namespace skyloom::Module1 {

void updateCategoryNow(const QString& name) {
    // Set before the thread is looked at, so the name is already in place when Run starts it, and
    // stays there when the thread is busy.
    catUpdate = name;
    hidePreviewWindow();
    fw::Thread* thread = categories::categoryUpdateThread();
    if (!thread) {
        throw fw::NilObjectException(QStringLiteral("no category-update thread"));
    }
    const fw::Thread::ThreadState state = thread->State();
    if (state == fw::Thread::NotRunning || state == fw::Thread::Suspended) {
        thread->Run();
        thread->setPriority(1);
        frmSkyloom()->updater()->setEnabled(false);
    } else {
        fw::MsgBox(QStringLiteral("Background updater is already running. This category will be "
                                  "updated during the next update cycle."));
    }
}

} // namespace skyloom::Module1
