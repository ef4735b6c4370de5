#pragma once
// How many monitors both programs handle: the screen survey stops there, settings.cfg holds a
// size for each, process/wallpaper.cfg a picture for each.

namespace formats {

constexpr int kMonitorCount = 10;

// The multi-monitor check ("MultiCheck" of settings.cfg) when the line is empty.
constexpr char kDefaultMultiCheck[] = "Larger than 75% of desktop size";

} // namespace formats
