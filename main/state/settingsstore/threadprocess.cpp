#include "main/state/settingsstore/threadprocess.h"

#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"

namespace skyloom::Module1 {

void addToThreadProcess(const QString& action, const QString& value) {
    threadProcess.append(action + kActionSeparator + value);
    // The queue timer rests while the queue is empty; an entry wakes it.
    if (frmSkyloomExists()) {
        frmSkyloom()->threadsafetimer()->setEnabled(true);
    }
}

} // namespace skyloom::Module1
