#pragma once
// The worker action queue Module1.threadProcess: producers (the category-update thread, the
// "Cancel Update" button) append entries, and the main window's 10 ms timer threadsafetimer
// carries out the oldest one per tick on the main thread. Neither an append nor a
// take-and-remove gives way, so with cooperative threads each is indivisible.

#include <QString>

namespace skyloom::Module1 {

// Appends action + "|" + value as the newest entry; checks nothing.
void addToThreadProcess(const QString& action, const QString& value);

} // namespace skyloom::Module1

namespace skyloom::workerqueue {

// One tick of threadsafetimer: removes the oldest entry and carries out its action (entries
// whose name is none of the seven are dropped without effect). Nothing when the queue is empty.
void threadsafetimer_Action();

} // namespace skyloom::workerqueue
