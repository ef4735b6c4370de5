#include "main/ui/effectseditor/calendarguidebox.h"
#include "platform/ui/windowframe.h"

namespace skyloom {

GuideBox::GuideBox(ZivBox) : GuideBox(QStringLiteral("ZiV Guide Box")) {}

GuideBox::GuideBox(CalendarBox) : GuideBox(QStringLiteral("Calendar Guide Box")) {}

GuideBox::GuideBox(const QString& label) : Window(200, 100, QStringLiteral("ZiV Placement")) {
    fw::setFixedFrame(*this, false);
    setCentred(false);
    // A plain box: no title bar, no controls, never in the task bar; an ordinary window, not a
    // utility window kept above the others, and it takes no focus from the fields that move it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setSkipTaskbar(true);
    fw::Label* text = make_StaticText1({0, 0, 198, 98});
    text->setText(label);
    text->setTextAlign(fw::Align::Center);
    text->setTextFont(QStringLiteral("Tahoma"));
    text->setTextSize(11);
    text->setOpaque(true);
}

void GuideBox::Event_Resized() {
    StaticText1()->setWidth(Width());
    StaticText1()->setHeight(Height());
}

GuideBox* frmZiv() {
    return ZivGuideBoxInstance::get();
}

GuideBox* frmCal() {
    return CalendarGuideBoxInstance::get();
}

void closeZivGuideBox() {
    if (ZivGuideBoxInstance::exists()) {
        frmZiv()->Close();
    }
}

void closeCalendarGuideBox() {
    if (CalendarGuideBoxInstance::exists()) {
        frmCal()->Close();
    }
}

} // namespace skyloom
