#pragma once
// The floating "Preview" window frmPreview beside the main window: a white frame (Rectangle1)
// holding the picture as the backdrop of imgCatPic, and below it the picture's details in
// lblImageDim. The category preview fills it; the window places itself, remembers its size
// when the pointer leaves it (and when it closes), and blanks its picture while the user
// resizes it.

#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

namespace skyloom {

class PreviewWindow : public fw::Window {
    FW_CONTROL(fw::Rectangle, Rectangle1)
    FW_CONTROL(fw::Canvas, imgCatPic)
    FW_CONTROL(fw::Label, lblImageDim)

public:
    static constexpr int kWidth = 131;
    static constexpr int kHeight = 164;
    // What the picture area leaves of the window: 2 pixels of width, 67 of height.
    static constexpr int kFrameWidth = 2;
    static constexpr int kTextBand = 67;
    // The least size the stored size is read as.
    static constexpr int kLeastWidth = 129;
    static constexpr int kLeastHeight = 160;

    PreviewWindow();

    // Right of the main window by 10 (left of it where the screen ends first), centred on its
    // horizontal middle, kept on the screen (previewPlace); transient for the main window (once
    // that has a native window); shown; the focus goes back to the main window.
    void showPreview(fw::Window& mainWindow);

    void Event_MouseExit() override;
    void Event_Resizing() override;
    void Event_Close() override;

    // Where the window's size goes: sizeKept(width, height) when the pointer leaves it and
    // when it closes, then save() (the pointer only). Until installed nothing is kept.
    struct SizeKeeper {
        std::function<void(int width, int height)> sizeKept;
        std::function<void()> save;
    };
    static SizeKeeper& sizeKeeper();
};

// The single instance, built hidden on first use.
inline PreviewWindow* frmPreview() {
    return fw::SingleInstance<PreviewWindow>::get();
}
// Hides the preview window when there is one; never builds it.
void hidePreviewWindow();

// The top left corner showPreview gives a preview of that size beside a main window, both
// without their frames (frame: the margins a window manager's frame adds): right of it by 10,
// centred on it; where the screen's available area ends first on the right, left of it by 10;
// and, where neither side has the room, or above or below, moved into the area.
QPoint previewPlace(const QRect& mainWindow, QSize preview, const QMargins& frame,
                    const QRect& available);

} // namespace skyloom
