// The effects library window's controls and geometry.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/effectslibrary/effectslibrarywindow.h"
#include "main/ui/effectslibrary/librarypictures.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::tahoma;
using ui::withText;

namespace {

// One column of names, no heading, one row chosen at a time.
fw::ListBox* nameList(fw::ListBox* list) {
    tahoma(list);
    list->setColumnCount(1);
    list->setHasHeading(false);
    // The installed list's handlers read a single ListIndex and act on that row alone.
    list->setSelectionType(fw::ListBox::SelectionType::Single);
    list->setVerticalScrollBar(true);
    return list;
}

} // namespace

// Positions are window coordinates even for a control with a parent: the canvas sits at 327, 30
// inside a frame at 326, 29. A parent must be made before its children, since its accessor is
// passed to them.
void EffectsLibraryWindow::buildControls() {
    // In the order of the accessors, which is the order the controls are created in.
    captioned(make_GroupBox2({310, 8, 393, 436}), u"Preview"_s);
    // One unit larger than the canvas on each side, 362 by 234 around 360 by 232, which leaves
    // room for the border. The canvas size must stay equal to kPreviewWidth and kPreviewHeight, to
    // which showPreview stretches pictures.
    auto* frame = make_Rectangle1({326, 29, 362, 234}, GroupBox2());
    frame->setFillColor(QColor(255, 255, 255));
    frame->setBorderColor(QColor(0, 0, 0));
    frame->setBorderWidth(1);
    make_cvsFxPreview({327, 30, 360, 232}, Rectangle1())->setBackdrop(pictures::SL6EffectsSplash());
    auto* details = withText(make_txtFxDetails({326, 275, 361, 123}, GroupBox2()), u"Details:"_s);
    details->setMultiline(true);
    details->setTextColor(QColor(0, 0, 0));
    captioned(make_btnFxApply({619, 412, 68, 24}, GroupBox2()), u"Apply"_s);
    withText(make_StaticText1({326, 415, 130, 16}, GroupBox2()), u"Apply to monitor:"_s);
    auto* target = tahoma(make_cboMonitorNum({478, 413, 118, 21}, GroupBox2()));
    // The target may be typed as well as picked, which is why btnFxApply_Action checks the text
    // with isOneFileName before using it.
    target->setEditable(true);
    target->setAutoComplete(false);

    captioned(make_GroupBox1({7, 8, 291, 215}), u"Installed Effects"_s);
    nameList(make_lstEffectsLibrary({17, 27, 273, 190}, GroupBox1()));
    captioned(make_btnFxApply1({316, 456, 85, 24}), u"Close"_s);

    captioned(make_GroupBox3({7, 229, 291, 215}), u"Available Online Effects"_s);
    auto* online = nameList(make_lstEffectsOnline({17, 248, 273, 155}, GroupBox3()));
    // Hints held as ordinary rows, since opening the window fills only the installed list.
    online->AddRow(u"Click 'Update Listing' to download FX library list."_s);
    online->AddRow(u"*Internet connection required."_s);
    // Disabled at first, as the list holds no profile to download yet.
    captioned(make_btnDownload({157, 411, 133, 22}, GroupBox3()), u"Download Selected"_s)
        ->setEnabled(false);
    captioned(make_PushButton1({17, 411, 102, 21}, GroupBox3()), u"Update listing"_s);
}

} // namespace skyloom
