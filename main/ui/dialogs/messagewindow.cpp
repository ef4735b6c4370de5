#include "main/ui/dialogs/messagewindow.h"

#include "main/ui/dialogs/controlstyle.h"
#include "platform/core/bytetext.h"
#include "platform/ui/windowframe.h"

namespace skyloom {

MessageWindow::MessageWindow() : fw::Window(kWidth, kHeight, QStringLiteral("Skyloom - Message")) {
    fw::setFixedFrame(*this, false);
    setCentredOverActive(true); // over the window that was in front when it first opens

    ui::systemFont(make_GroupBox1({20, 14, 412, 87}))->setCaption(QStringLiteral("Message"));
    auto* label = ui::systemFont(make_Label1({31, 37, 390, 49}, GroupBox1()));
    label->setMultiline(true);
    label->setText(QStringLiteral(
        "Skyloom has detected a number of issues. Please read through the information below "
        "carefully. In most cases there is usually a category configuration error."));
    fw::TextArea* messages = ui::systemFont(make_txtMessages({20, 121, 412, 81}));
    messages->setScrollbarVertical(true);
    messages->setScrollbarHorizontal(false);
    ui::systemFont(make_PushButton1({178, 219, 96, 22}))->setCaption(QStringLiteral("Close"));
    PushButton1()->Action = [this] {
        PushButton1_Action();
    };
}

void MessageWindow::appendIssue(const QString& line) {
    // Read by the user: a path in the line shows in its display form.
    txtMessages()->setText(txtMessages()->Text() + fw::readableText(line) + QLatin1Char('\n'));
}

void MessageWindow::PushButton1_Action() {
    txtMessages()->setText(QString());
    Hide();
}

} // namespace skyloom
