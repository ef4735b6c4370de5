#pragma once
// What the effects editor reads and sets of windows that are built elsewhere. Each entry is a
// seam that the application wires to the real control at start-up; until then the defaults
// below hold.

#include <functional>

namespace skyloom {

struct EditorNeighbours {
    // frmSkyloom.skipStart: non-zero while the profile reader fills the editor. Until it is wired
    // to the main window the flag is kept here.
    std::function<int()> skipStart;
    std::function<void(int)> setSkipStart;
};

// The one set of seams, with its defaults in place.
EditorNeighbours& neighbours();

} // namespace skyloom
