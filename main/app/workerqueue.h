#pragma once
// The worker action queue Module1.threadProcess as the main window's 10 ms timer threadsafetimer
// drains it: the oldest entry per tick, on the main thread. Producers append through
// Module1::addToThreadProcess (main/state/settingsstore/threadprocess.h). A take-and-remove does
// not give way, so with cooperative threads it is indivisible.

namespace skyloom::workerqueue {

// One tick of threadsafetimer: removes the oldest entry and carries out its action (entries
// whose name is none of the seven are dropped without effect); a progress entry takes the
// progress entries right behind it along and shows the last. With the queue empty it only
// lets the timer rest.
void threadsafetimer_Action();

} // namespace skyloom::workerqueue
