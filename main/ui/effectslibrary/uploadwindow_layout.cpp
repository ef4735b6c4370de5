// The submission window's controls and geometry.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/effectslibrary/uploadwindow.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::systemFont;
using ui::tahoma;
using ui::withText;

// The constructor runs this before it attaches the handlers, so choosing the first row here does
// not reach cboProfileNumber_Change. Nested controls are placed in window coordinates too, not
// relative to their parent.
void UploadWindow::buildControls() {
    withText(make_StaticText3({13, 7, 404, 31}),
             u"Before you can submit your effects profile to the community you must select the "
             u"monitor that the profile is set to and supply a description and a title for the "
             u"profile."_s)
        ->setMultiline(true);
    captioned(make_GroupBox1({5, 50, 419, 282}), u"Profile Details"_s);

    // In tab order: the combo box, the title, the author, the description.
    withText(make_StaticText1({13, 74, 165, 21}, GroupBox1()), u"Monitor:"_s);
    auto* profile = tahoma(make_cboProfileNumber({225, 74, 185, 21}, GroupBox1()));
    // The user can type a name here, so the handlers work from the box's text and not from a row
    // index.
    profile->setEditable(true);
    // Must stay equal to kNoProfile in uploadwindow.cpp, which Submit compares with the text to
    // tell that nothing was chosen.
    profile->AddRow(u"Select Profile..."_s);
    for (int monitor = 1; monitor <= 10; ++monitor) {
        // The row text is itself the profile name: "Monitor 3" leads to the picture "Monitor
        // 3.jpg".
        profile->AddRow(u"Monitor "_s + QString::number(monitor));
    }
    profile->AddRow(u"Monitor Multi"_s);
    profile->setListIndex(0);
    withText(make_StaticText4({13, 97, 165, 21}, GroupBox1()), u"Title:"_s);
    systemFont(make_txtProfileTitle({225, 99, 185, 22}, GroupBox1()));
    withText(make_StaticText6({13, 120, 165, 21}, GroupBox1()), u"Author name:"_s);
    systemFont(make_txtProfileAuthor({225, 125, 185, 22}, GroupBox1()));
    withText(make_StaticText2({13, 144, 165, 21}, GroupBox1()), u"Description:"_s);
    tahoma(make_txtProfileDescription({13, 169, 200, 154}, GroupBox1()))
        ->setScrollbarVertical(true);
    auto* frame = make_Rectangle1({225, 169, 185, 154}, GroupBox1());
    frame->setFillColor(QColor(255, 255, 255));
    frame->setBorderColor(QColor(0, 0, 0));
    frame->setBorderWidth(2);
    // Same size as kPreviewWidth x kPreviewHeight, to which the picture is scaled; change them
    // together.
    make_cvsPicture({225, 169, 185, 154}, Rectangle1());

    captioned(make_PushButton1({102, 381, 109, 22}), u"Submit"_s);
    captioned(make_PushButton2({223, 381, 109, 22}), u"Close"_s);
}

} // namespace skyloom
