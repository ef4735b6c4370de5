#pragma once
// The composition pass: one call is the whole work of a run of SLProc.

namespace slproc::Module1 {

// Reads the change, surveys the screens, opens one picture per monitor, spreads one of them
// or composes each monitor's own, writes and sets the desktop pictures and records the
// change. Returns normally in every case: early ends and failures are reported by their
// messages. Waits (up to about a minute) while another pass holds the data folder; when the
// wait runs out it returns without touching any file.
void performWallpaper();

// The pass itself, without the wait for the data folder. With handOverRead, the change read
// before (see fetchRemotePictures) is the one composed, and only the settings are read.
void runPass(bool handOverRead = false);

} // namespace slproc::Module1
