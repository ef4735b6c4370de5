#include "main/ui/effectseditor/calendarguidebox.h"

namespace skyloom {

CalendarGuideBox::CalendarGuideBox() : Window(200, 100, QStringLiteral("ZiV Placement")) {
    setCloseButton(false);
    setMinimizeButton(false);
    setMaximizeButton(false);
    setResizeable(false);
    setCentred(false);
    // A plain box: no title bar, no controls, never in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    fw::Label* label = make_StaticText1({0, 0, 200, 100});
    label->setText(QStringLiteral("Calendar Guide Box"));
    label->setTextAlign(fw::Align::Center);
    label->setTextFont(QStringLiteral("Tahoma"));
    label->setTextSize(11);
    // The label covers the whole box whatever its size.
    label->LockRight = true;
    label->LockBottom = true;
}

CalendarGuideBox* frmCal() {
    return fw::SingleInstance<CalendarGuideBox>::get();
}

void closeCalendarGuideBox() {
    if (fw::SingleInstance<CalendarGuideBox>::exists()) {
        frmCal()->Close();
    }
}

} // namespace skyloom
