#pragma once
// The floating "Current Wallpapers" panel AdvMenu_CurrentWallpaper: one row per monitor 1 to
// 10 with a 60 x 44 thumbnail (Canvas1), the picture's file name (btnMon), its full path in a
// label the user never sees (txtFull, "None" until a fill) and four buttons: repeat the picture
// at the next change, open its folder, open it, and move it to the Trash and out of its
// category. The status menu and the change cycle fill the rows; the close box destroys the panel
// and the next use builds a fresh one.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

#include <QString>
#include <array>
#include <functional>

namespace skyloom {

class CurrentWallpapersPanel : public fw::Window {
    FW_CONTROL_ARRAY(fw::Canvas, Canvas1)
    FW_CONTROL_ARRAY(fw::Label, btnMon)
    FW_CONTROL_ARRAY(fw::BevelButton, btnRepeat)
    FW_CONTROL_ARRAY(fw::BevelButton, btnOpenLocation)
    FW_CONTROL_ARRAY(fw::BevelButton, btnOpenFile)
    FW_CONTROL_ARRAY(fw::BevelButton, btnDeleteFile)
    FW_CONTROL_ARRAY(fw::Label, txtFull)

public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 476;
    static constexpr int kRows = 10;
    static constexpr int kRowHeight = 49; // the height the status menu gives each monitor

    CurrentWallpapersPanel();

    // The category of row k's picture, which the delete button takes it out of.
    QString category(int k) const;
    void setCategory(int k, const QString& category);

    // The row actions; k is the row's monitor number.
    void btnRepeat_Action(int k);
    void btnOpenLocation_Action(int k);
    void btnOpenFile_Action(int k);
    void btnDeleteFile_Action(int k);

private:
    // Row k's path, or "" when the row holds no picture ("None" in any letter case, or empty).
    QString rowPath(int k) const;

    std::array<QString, kRows + 1> categories_{};
};

// The single instance, built hidden on first use (again after its close box destroyed it).
CurrentWallpapersPanel* AdvMenu_CurrentWallpaper();
// Whether the panel exists, without building it.
bool currentWallpapersExists();

// Whether a row path means "no picture": "None" in any letter case, or the empty text.
bool noRowPicture(const QString& path);

} // namespace skyloom
