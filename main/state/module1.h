#pragma once
// The main program's module state: the globals that its parts share by name. Every global
// takes its start value once, when the program starts; nothing resets them.

#include "platform/folderitem.h"

#include <QString>
#include <array>

namespace skyloom::Module1 {

// Per-monitor arrays: index n belongs to monitor n (1 to 10); index 0 to none. Reading an index
// outside 0 to 10 with at() raises std::out_of_range.
constexpr int kSlots = 11;
template <typename T> using PerMonitor = std::array<T, kSlots>;

// Screens, as the screen survey fills them.
inline int MonitorCount = 0;
inline PerMonitor<int> ADDesktopX{};
inline PerMonitor<int> ADDesktopY{};
// Height of the main screen minus the height that windows may use on it.
inline int TaskBarHeight = 0;

// The folder that holds the data folder "Skyloom" (the user's Documents folder); nil until the
// application's start sets it.
inline fw::FolderItemPtr preferenceLocation;

// True exactly for "True" in any letter case; false for every other text, "1" and "" included.
bool Bool(const QString& text);

} // namespace skyloom::Module1
