#pragma once
// The two placement guide boxes, one class with two single instances: frmZiv outlines the
// picture-in-picture inset being edited on the main window's ZiV page, frmCal the calendar being
// edited in the effects editor. A box is a plain borderless window whose label "ZiV Guide Box"
// or "Calendar Guide Box" covers it from its first size change on; its callers show, place,
// size and close it. Closing destroys it; the next access builds a fresh hidden one.

#include "platform/ui/controls_text.h"
#include "platform/ui/window.h"

namespace skyloom {

class GuideBox : public fw::Window {
    FW_CONTROL(fw::Label, StaticText1)
public:
    struct ZivBox {};
    struct CalendarBox {};
    explicit GuideBox(ZivBox);
    explicit GuideBox(CalendarBox);

    void Event_Resized() override;

private:
    explicit GuideBox(const QString& label);
};

using ZivGuideBoxInstance = fw::SingleInstance<GuideBox, GuideBox::ZivBox>;
using CalendarGuideBoxInstance = fw::SingleInstance<GuideBox, GuideBox::CalendarBox>;

// The boxes; each is built hidden, 200 x 100, on first use and again after it was closed.
GuideBox* frmZiv();
GuideBox* frmCal();
// Close a box when one exists; closing none has no visible effect.
void closeZivGuideBox();
void closeCalendarGuideBox();

} // namespace skyloom
