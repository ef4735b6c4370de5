#pragma once
// The producers' side of the worker action queue Module1.threadProcess: the category-update
// thread and the "Cancel Update" button append entries, and the main window's 10 ms timer
// threadsafetimer carries out the oldest one per tick on the main thread. The timer rests
// (disabled) while the queue is empty, so every append enables it again; entries still run one
// per tick, in order. An append does not give way, so with cooperative threads it is
// indivisible.

#include <QString>

namespace skyloom::Module1 {

// Appends action + "|" + value as the newest entry and wakes the queue timer when the main
// window exists; checks nothing.
void addToThreadProcess(const QString& action, const QString& value);

} // namespace skyloom::Module1
