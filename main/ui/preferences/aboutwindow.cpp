/*
 * Lays out the about box from controls at fixed positions and fills in the running program's
 * version at each opening. The constructor creates the controls with starting texts and gives the
 * Close button its action. Event_Open then replaces the text of lblVersion with the main window's
 * numbers and runs the function held by openHandler, which therefore meets a complete window with
 * the version already in place.
 */
#include "main/ui/preferences/aboutwindow.h"

#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/aboutpictures.h"
#include "platform/core/webservice.h"
#include "platform/ui/windowframe.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::withText;

namespace {

// The maker's address as its label shows it: without the scheme.
QString makerAddressText() {
    QString address = fw::makerSiteBase();
    for (const QString& scheme : {u"http://"_s, u"https://"_s}) {
        if (address.startsWith(scheme, Qt::CaseInsensitive)) {
            address.remove(0, scheme.size());
        }
    }
    return address;
}

} // namespace

AboutWindow::AboutWindow() : fw::Window(kWidth, kHeight, u"About Skyloom"_s) {
    fw::setFixedFrame(*this, true);

    // The white body begins at y 69, where the header ends, and its 312 pixels reach the window's
    // height of 381.
    auto* body = make_Rectangle2({0, 69, 498, 312});
    body->setFillColor(ui::rgb(0xFFFFFF));
    body->setBorderWidth(0);
    make_Canvas1({29, 75, 85, 77})->setBackdrop(pictures::Logoapp());
    withText(make_StaticText2({132, 96, 268, 20}), u"Skyloom 6.5"_s)->setBold(true);
    withText(make_StaticText3({132, 119, 346, 20}),
             u"Highly flexible, multi-monitor capable wallpaper changer"_s);

    ui::captioned(make_GroupBox1({17, 159, 461, 148}), u"Version Information"_s);
    // Controls given GroupBox1() still use the window's coordinates: y 269 lies inside the group,
    // which spans 159 to 307, but would be past its 148 pixels if counted from its own top.
    withText(make_StaticText5({236, 269, 177, 20}, GroupBox1()), makerAddressText());
    withText(make_StaticText6({236, 179, 103, 20}, GroupBox1()), u"Product Version:"_s);
    withText(make_lblVersion({343, 179, 121, 20}, GroupBox1()), u"4.0"_s)
        ->setTextAlign(fw::Align::Right);
    make_Canvas2({32, 181, 16, 16}, GroupBox1())->setBackdrop(pictures::Hyperlink());
    withText(make_StaticText12({69, 179, 140, 20}, GroupBox1()), u"Product Information"_s)
        ->setUnderline(true);
    withText(make_StaticText7({236, 209, 103, 20}, GroupBox1()), u"Internal Version:"_s);
    withText(make_lblVersion1({343, 209, 121, 20}, GroupBox1()), u"6.5.3307"_s)
        ->setTextAlign(fw::Align::Right);

    ui::captioned(make_PushButton1({253, 351, 84, 22}), u"Close"_s);
    ui::captioned(make_PushButton2({162, 351, 84, 22}), u"Prefs"_s,
                  u"Locate your preferences folder"_s);
    withText(make_StaticText51({17, 319, 461, 20}),
             u"Built with Qt and Boost, open-source libraries from their communities"_s);

    auto* header = make_Rectangle1({0, 0, 498, 69});
    header->setFillColor(QColor(132, 193, 255));
    header->setBorderWidth(0);
    auto* title = ui::tahoma(make_StaticText1({32, 13, 434, 39}), 22);
    // The face is set after ui::tahoma, so arial is the one the title ends up with.
    title->setTextFont(u"arial"_s);
    title->setText(u"Skyloom 6.5"_s);
    title->setBold(true);
    title->setTextAlign(fw::Align::Center);

    // The action captures this, so it must not be copied to anything that outlives the window.
    PushButton1()->Action = [this] {
        Close();
    };
}

void AboutWindow::Event_Open() {
    MainWindow* main = frmSkyloom();
    lblVersion()->setText(productVersion(main->majorNumber, main->minorNumber, main->BuildNumber));
    // An unset handler is skipped, since calling an empty std::function would throw.
    if (const auto& attach = openHandler()) {
        attach(*this);
    }
}

// Returns a reference to one static function shared by all instances, so it can be assigned before
// a window exists and survives the window's destruction.
std::function<void(AboutWindow&)>& AboutWindow::openHandler() {
    static std::function<void(AboutWindow&)> handler;
    return handler;
}

QString productVersion(int major, int minor, int build) {
    // No part is padded and zeros are kept: 7, 0 and 12 give "7.0.12".
    return QString::number(major) + u'.' + QString::number(minor) + u'.' + QString::number(build);
}

} // namespace skyloom
