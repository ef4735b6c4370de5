#pragma once
// The window "Effects Library": the profiles kept in the library folder with their sample
// picture and description, applied to a monitor's profile file; and the profiles that the web
// service offers, previewed and downloaded into the library. Everything it knows is held in its
// controls. One instance, reached through frmEffectsLibrary(); closing it ends the instance.

#include "platform/core/folderitem.h"
#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/controls_values.h"
#include "platform/ui/listbox.h"
#include "platform/ui/window.h"

#include <optional>

namespace skyloom {

class EffectsLibraryWindow : public fw::Window {
    FW_CONTROL(fw::GroupBox, GroupBox2)
    FW_CONTROL(fw::Rectangle, Rectangle1)
    FW_CONTROL(fw::Canvas, cvsFxPreview)
    FW_CONTROL(fw::Label, txtFxDetails)
    FW_CONTROL(fw::PushButton, btnFxApply)
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::ComboBox, cboMonitorNum)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::ListBox, lstEffectsLibrary)
    FW_CONTROL(fw::PushButton, btnFxApply1)
    FW_CONTROL(fw::GroupBox, GroupBox3)
    FW_CONTROL(fw::ListBox, lstEffectsOnline)
    FW_CONTROL(fw::PushButton, btnDownload)
    FW_CONTROL(fw::PushButton, PushButton1)

public:
    static constexpr int kWidth = 716;
    static constexpr int kHeight = 494;
    // The preview canvas, which every sample picture is stretched to.
    static constexpr int kPreviewWidth = 360;
    static constexpr int kPreviewHeight = 232;
    // Every request to the web service gives up after this long without news.
    static constexpr int kTimeoutSeconds = 80;
    // The largest listing answer taken, in bytes.
    static constexpr qint64 kListingMaxBytes = 4 << 20;

    EffectsLibraryWindow();

    // Installed profiles.
    void btnFxApply_Action();
    void lstEffectsLibrary_Change();
    void btnFxApply1_Action();
    // Online profiles.
    void lstEffectsOnline_Change();
    void btnDownload_Action();
    void PushButton1_Action();

    void Event_Open() override;

    // Fetches the web service's listing into lstEffectsOnline.
    void downloadEffectsListing();
    // Rebuilds the installed list from the library folder and the monitor combo from the
    // number of monitors (back at "Monitor 1").
    void updateListing();

private:
    void buildControls();
    // Stretches picture to the canvas and makes it the backdrop.
    void showPreview(fw::PicturePtr picture);
    // The online profile the user selected; none, with a message, when no row is.
    std::optional<QString> selectedOnlineName();
    // Fetches the online profile's files into folder with the buttons showing the wait, then
    // shows its sample: false when a file failed (its message shown), the sample would not
    // open or the window closed meanwhile. The download button takes downloadAgain after.
    bool fetchAndShowSample(const QString& name, const fw::FolderItemPtr& folder,
                            const fw::WindowWait& busy, bool downloadAgain);
};

// The single instance; built (and its lists filled) on first use.
inline EffectsLibraryWindow* frmEffectsLibrary() {
    return fw::SingleInstance<EffectsLibraryWindow>::get();
}

} // namespace skyloom
