// The progress window's controls and geometry.
#include "main/preprocess/progresswindow.h"
#include "main/ui/dialogs/controlstyle.h"

namespace skyloom {

using ui::tahoma;

// Makes each control before it sets it up. The constructor calls this before it gives btnCancel
// its Action, so the button must exist by the time this returns. Controls placed in the group
// still use window coordinates: the label at y 296 lies inside a box spanning 274 to 345.
void PreProcessProgress::buildControls() {
    make_cvsImagePreview({128, 14, kPreviewWidth, kPreviewHeight});
    tahoma(make_GroupBox1({11, 274, 554, 71}))->setCaption(QStringLiteral("Status"));
    fw::GroupBox* group = GroupBox1();
    auto* image = tahoma(make_StaticText1({21, 296, 64, 18}, group));
    image->setText(QStringLiteral("Image:"));
    image->setBold(true);
    auto* details = tahoma(make_StaticText2({21, 319, 46, 18}, group));
    details->setText(QStringLiteral("Details:"));
    details->setBold(true);
    tahoma(make_txtProcImageName({79, 296, 470, 18}, group))->setText(QStringLiteral("Image:"));
    tahoma(make_txtProcDetails({79, 319, 470, 18}, group))->setText(QStringLiteral("Image:"));

    auto* track = make_Rectangle1({12, 356, 553, 24});
    track->setFillColor(QColor(255, 255, 255));
    track->setBorderColor(QColor(0, 0, 0));
    track->setBorderWidth(1);
    // The full bar leaves 2 pixels of the track free on every side: 12 + 2 = 14 and 553 - 4 = 549
    // across, 356 + 2 = 358 and 24 - 4 = 20 down. The 549 is also kProgressLength, so track, bar
    // and constant change together.
    auto* bar = make_rctPreProgress({14, 358, 549, 20});
    bar->setFillColor(QColor(0, 0, 128));
    bar->setBorderColor(QColor(0, 0, 0));
    bar->setBorderWidth(1);

    tahoma(make_btnCancel({435, 390, 130, 22}))->setCaption(QStringLiteral("Cancel"));
}

} // namespace skyloom
