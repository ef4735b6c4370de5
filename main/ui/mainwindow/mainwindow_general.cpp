// The General page: the start picture, the system information list and the CPU label pair.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/mainwindow/pictures.h"

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::withText;

void MainWindow::buildGeneralPage() {
    const fw::Place page{TabPanel1(), kGeneral};

    withText(make_StaticText16({18, 426, 120, 16}, page), u"Current CPU Usage"_s);
    // Holds a placeholder until a reading is written to it. Right aligned, so that it ends at the
    // far side of the row its caption opens.
    withText(make_CPUState({291, 426, 343, 16}, page), u"Unknown"_s)
        ->setTextAlign(fw::Align::Right);

    auto* info = ui::tahoma(make_lstSystemInfo({18, 309, 619, 108}, page));
    info->setColumnCount(1);
    // Wider than the list itself (650 against 619 pixels), so long lines need the horizontal
    // scroll bar switched on below.
    info->setColumnWidth(0, 650);
    info->setHasHeading(false);
    info->setHorizontalScrollBar(true);
    info->setVerticalScrollBar(true);
    info->setSelectionType(fw::ListBox::SelectionType::Single);

    auto* preview = make_imgPreview({18, 37, 619, 260}, page);
    // The picture is only for show, so the control takes no input.
    preview->setEnabled(false);
    preview->setBackdrop(pictures::SL6Splash());
}

} // namespace skyloom
