#pragma once
// The per-monitor composition chain: profile, task-bar band, mosaic, background, resizing,
// filters, borders, position, merge and overlays of one monitor's picture.

namespace slproc::Module1 {

// Where the last recognised position name put the picture; kept from monitor to monitor.
struct PictureOffsets {
    int x = 0;
    int y = 0;
};

// Turns imageStore(monitor) into the monitor's finished picture (in spanning mode only the
// overlays). Failures reach the pass.
void composeMonitor(int monitor, PictureOffsets& offsets);

} // namespace slproc::Module1
