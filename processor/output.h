#pragma once
// The canvas, the files of each monitor and the end of the pass.

namespace slproc::Module1 {

// Places monitor's finished picture on the canvas and writes its preview (monitor <n>.jpg,
// quality 60) and desktop file (skyloom<n>_<date-time>.jpg, a later free second when another
// pass has that name) in the data folder. A desktop file that cannot be written shows "An error
// occured whilst trying to save wallpaper" (unless warnings are off) and the turn goes on; a
// monitor without its desktop file is not set and not logged. A preview that cannot be written
// is a debug line only.
void writeMonitorFiles(int monitor);
// writeMonitorFiles in two halves: begin places the picture, names the files and starts
// encoding them on workers; finish waits for every monitor begun, in the order begun, and
// reports and records each as writeMonitorFiles does. Between the two, nothing may change
// the monitors' finished pictures. With linesInTurn, a debug line that finish adds for the
// monitor goes where finishing it at once would have put it, whatever came in between.
void beginMonitorFiles(int monitor, bool linesInTurn = false);
void finishMonitorFiles();

// Sets the desktops (or, in the update mode, writes updateComplete.cfg), keeps the list of
// shown desktop files and removes the previous pass's files no desktop shows any more,
// writes debug.log and appends the change log.
void endPass();

} // namespace slproc::Module1
