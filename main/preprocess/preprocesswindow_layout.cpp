// The options dialog's controls and geometry.
#include "main/preprocess/preprocesswindow.h"
#include "main/ui/dialogs/controlstyle.h"

#include <QWidget>
#include <iterator>

namespace skyloom {

using ui::captioned;
using ui::tahoma;

// Must run once, before anything uses the control accessors. Controls inside the group use the
// same coordinates as the group itself: the rightmost ones end at 458 + 117 = 575, within the
// group's right edge at 11 + 572 = 583.
void PreProcessWindow::buildControls() {
    captioned(make_GroupBox1({11, 14, 572, 209}), QStringLiteral("Pre-Process Wallpaper Images"));
    fw::GroupBox* group = GroupBox1();

    auto* intro = tahoma(make_StaticText1({22, 34, 543, 84}, group));
    intro->setMultiline(true);
    intro->setText(QStringLiteral(
        "To reduce the amount of processing required to create each new wallpaper you can use "
        "this option to resize all the images in a category to the correct size so they will not "
        "need to be scaled again. The process will use the scaling options selected for the "
        "monitor you select excluding any 'restrictions'. This process cannot be undone and you "
        "should create a backup of your images before proceeding. You can specify an 'Export to' "
        "folder to process the wallpaper images elsewhere incase things don't go as you expect. "
        "If the export to option is left empty the file will be replaced instead."));

    // Both "ignore" switches start ticked, so portrait and multi-monitor pictures are left alone
    // unless the user asks otherwise. The run reads these boxes again for each picture.
    captioned(make_chkPreProcessPortrait({22, 120, 143, 24}, group),
              QStringLiteral("Ignore Portrait Images"))
        ->setValue(true);
    captioned(make_chkPreProcessmulti1({184, 120, 181, 24}, group),
              QStringLiteral("Ignore multi-monitor papers"))
        ->setValue(true);
    captioned(make_chkPreProcessfilter({394, 120, 181, 24}, group),
              QStringLiteral("Apply filters"));

    tahoma(make_StaticText3({22, 155, 98, 14}, group))->setText(QStringLiteral("Category:"));
    auto* category = tahoma(make_cboPreProcessCategory({126, 152, 239, 24}, group));
    // The box accepts typed text, so it can hold a name that is not in its list; processFiles
    // checks it against the rows before starting.
    category->setEditable(true);
    category->setAutoComplete(false);

    tahoma(make_StaticText4({377, 155, 69, 14}, group))->setText(QStringLiteral("Use Effects:"));
    auto* monitor = tahoma(make_cboPreMonitor({458, 152, 117, 24}, group));
    monitor->setEditable(true);
    monitor->setAutoComplete(false);
    // The run reads the row's text, not its index, to find the monitor and its profile, and falls
    // back to "Monitor 1" in this same spelling. Keep the two in step.
    for (int n = 1; n <= 10; ++n) {
        monitor->AddRow(QStringLiteral("Monitor %1").arg(n));
    }
    monitor->setListIndex(0);

    tahoma(make_StaticText2({23, 192, 98, 14}, group))->setText(QStringLiteral("Export to:"));
    auto* exportTo = ui::systemFont(make_txtExportTo({126, 188, 239, 22}, group));
    // The path can be changed through Browse and Clear but not typed.
    exportTo->setReadOnly(true);

    captioned(make_btnPreProcess1({377, 187, 69, 24}, group), QStringLiteral("Clear"));
    captioned(make_btnPreProcess11({458, 187, 117, 24}, group), QStringLiteral("Browse"));
    // Process and Close get no group as parent, as they stand below it.
    captioned(make_btnPreProcess({170, 239, 117, 24}), QStringLiteral("Process"));
    captioned(make_btnPreProcess12({299, 239, 117, 24}), QStringLiteral("Close"));

    // The keyboard order differs from the layout: Clear comes before the folder field, and the
    // monitor list after it.
    const fw::Control* focusOrder[] = {chkPreProcessPortrait(), chkPreProcessmulti1(),
                                       chkPreProcessfilter(),   cboPreProcessCategory(),
                                       btnPreProcess1(),        txtExportTo(),
                                       cboPreMonitor(),         btnPreProcess11(),
                                       btnPreProcess(),         btnPreProcess12()};
    // Each call links a control to the one before it, so ten entries take nine calls, made in
    // sequence.
    for (std::size_t i = 1; i < std::size(focusOrder); ++i) {
        QWidget::setTabOrder(focusOrder[i - 1]->widget(), focusOrder[i]->widget());
    }
}

} // namespace skyloom
