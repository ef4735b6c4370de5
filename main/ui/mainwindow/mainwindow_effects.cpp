// The Effects page: the grid of per-monitor effects slots (MonitorEffects 1 to 11, each with
// its number) and the FX Library group.
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/mainwindow/pictures.h"

#include <QPalette>

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::withText;

namespace {

// A slot's number: 20 pixels, bold, orange.
fw::Label* slotNumber(fw::Label* label, const QString& text, bool opaque) {
    withText(label, text);
    ui::tahoma(label, 20)->setBold(true);
    const QColor orange = ui::rgb(0xFF8040);
    label->setTextColor(orange);
    // A slot stays disabled until its monitor is found; its number keeps its colour meanwhile.
    QPalette palette = label->widget()->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, orange);
    label->widget()->setPalette(palette);
    label->setOpaque(opaque);
    return label;
}

} // namespace

void MainWindow::buildEffectsPage() {
    const fw::Place page{TabPanel1(), kEffects};

    // Slots 1 to 10 stand for monitors 1 to 10, four to a row; they are disabled until the
    // screen survey finds their monitor. Each number label lies in its slot's lower left.
    using LabelMaker = fw::Label* (MainWindow::*)(const fw::Box&, const fw::Place&);
    const LabelMaker numbers[10] = {
        &MainWindow::make_StaticText67, &MainWindow::make_StaticText68,
        &MainWindow::make_StaticText69, &MainWindow::make_StaticText70,
        &MainWindow::make_StaticText71, &MainWindow::make_StaticText72,
        &MainWindow::make_StaticText73, &MainWindow::make_StaticText74,
        &MainWindow::make_StaticText76, &MainWindow::make_StaticText75,
    };
    constexpr int kColumns[4] = {37, 184, 331, 478};
    constexpr int kRows[3] = {84, 200, 316};
    for (int member = 1; member <= 10; ++member) {
        const int left = kColumns[(member - 1) % 4];
        const int top = kRows[(member - 1) / 4];
        auto* slot = make_MonitorEffects(member, {left, top, 133, 100}, page);
        slot->setEnabled(false);
        slot->setBackdrop(pictures::noMonitor());
        // Taken out first: g++ 12 miscompiles a bounds-checked array element used directly as
        // a member pointer in a call (-fsanitize=bounds reads a garbage index).
        const LabelMaker number = numbers[member - 1];
        slotNumber((this->*number)({left + 4, top + 79, member < 10 ? 17 : 33, 19}, slot),
                   QString::number(member), false);
    }

    withText(make_StaticText66({20, 39, 616, 29}, page),
             u"Click an active slot to open the effects editor for that monitor, or use the FX "
             u"Library to quickly apply a pre-made style."_s)
        ->setMultiline(true);
    captioned(make_GroupBox1({478, 316, 133, 100}, page), u"FX Library"_s);
    captioned(make_PushButton1({492, 378, 106, 23}, GroupBox1()), u"Submit to Library"_s,
              u"If you've created an effects profile that you would like to share with the "
              u"community click this button. The profile will be sent for approval, please "
              u"ensure that your current desktop display doesn't contain any images of a more "
              u"sensitive nature."_s);
    captioned(make_PushButton2({492, 345, 106, 23}, GroupBox1()), u"FX Library"_s);

    // Slot 11: the profile of a picture spread across all monitors. The opaque "10" is made
    // before it and lies under it.
    slotNumber(make_StaticText80({335, 397, 33, 19}, page), u"10"_s, true);
    auto* multi = make_MonitorEffects(11, {331, 316, 133, 100}, page);
    multi->setBackdrop(pictures::multi());
    slotNumber(make_StaticText81({335, 395, 73, 19}, multi), u"MULTI"_s, false);
}

} // namespace skyloom
