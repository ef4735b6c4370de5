#pragma once
// The progress window "Pre-Processor" of a pre-processing run: a preview of the picture in hand,
// its path and original size, a progress bar and Cancel. The run itself is its processFiles.
// One instance at a time, reached through PreProcess(); the run closes it at its end, and the
// next reference builds a fresh one.

#include "platform/ui/controls_buttons.h"
#include "platform/ui/controls_containers.h"
#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

#include <functional>

namespace skyloom {

class PreProcessProgress : public fw::Window {
    FW_CONTROL(fw::Canvas, cvsImagePreview)
    FW_CONTROL(fw::GroupBox, GroupBox1)
    FW_CONTROL(fw::Label, StaticText1)
    FW_CONTROL(fw::Label, StaticText2)
    FW_CONTROL(fw::Label, txtProcImageName)
    FW_CONTROL(fw::Label, txtProcDetails)
    FW_CONTROL(fw::Rectangle, Rectangle1)
    FW_CONTROL(fw::Rectangle, rctPreProgress)
    FW_CONTROL(fw::PushButton, btnCancel)

public:
    static constexpr int kWidth = 577;
    static constexpr int kHeight = 423;
    static constexpr int kPreviewWidth = 320;
    static constexpr int kPreviewHeight = 240;

    PreProcessProgress();

    // 1 once Cancel was pressed; the run stops before its next picture.
    int abort = 0;

    // Cancel: sets abort to 1 and nothing else.
    void btnCancel_Action();

    // Renders every picture of the category's picture list to the chosen monitor's size and
    // profile and saves it over its file, or under its file name into exportFolder (an absolute
    // folder path ending in "/"; empty replaces in place). Returns when the run has ended; on
    // every way out this window is closed and, once the run had hidden them, the main window is
    // shown and its countdown runs again. Does nothing while another run goes on.
    void processFiles(const QString& category, const QString& exportFolder);

    // Keeps the window: it has no close box, only the run closes it.
    bool Event_CancelClose(bool appQuitting) override;

    // The whole picture stretched over the 320 x 240 preview.
    void showPreview(const fw::Picture& picture);

private:
    void buildControls();
    void redrawStatus();
};

// The current instance; built hidden, with abort 0, when there is none.
inline PreProcessProgress* PreProcess() {
    return fw::SingleInstance<PreProcessProgress>::get();
}

namespace preprocess {

// Whether a run is going on.
bool runInProgress();

// The screen survey a run starts with (Module1::GetMonitorInfo with an empty mode unless
// replaced); returns the one replaced. Tests give the run a desktop of their own.
using Survey = std::function<void()>;
Survey setSurvey(Survey survey);

// Lets pending interface events run (twice per rendered picture); returns the one replaced.
using EventPump = std::function<void()>;
EventPump setEventPump(EventPump pump);

} // namespace preprocess

} // namespace skyloom
