#pragma once
// The calendar guide box "frmCal": a borderless box that the calendar's position and spacing
// fields keep at the calendar's size and place on the monitor.

#include "platform/controls_text.h"
#include "platform/window.h"

namespace skyloom {

class CalendarGuideBox : public fw::Window {
    FW_CONTROL(fw::Label, StaticText1)
public:
    CalendarGuideBox();
};

// The single guide box; built hidden, 200 x 100, on first use and again after it was closed.
CalendarGuideBox* frmCal();
// Closes the guide box when one exists; closing none has no visible effect.
void closeCalendarGuideBox();

} // namespace skyloom
