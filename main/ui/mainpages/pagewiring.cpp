/*
 * Connects the controls of the Effects, ZiV and Groupings pages to the functions that do their
 * work, by storing a lambda in each control's event member. The lambdas run long after the attach
 * functions have returned, so they capture slot numbers, control pointers and prompt texts by
 * value. The ZiV handlers take most controls from frmSkyloom() rather than from the window given
 * here, so both must be the same instance.
 */
#include "main/ui/mainpages/pagewiring.h"

#include "main/ui/mainpages/effectslots.h"
#include "main/ui/mainpages/groupingspage.h"
#include "main/ui/mainpages/pipprofiles.h"
#include "main/ui/mainpages/rules/zivrules.h"
#include "main/ui/mainpages/zivfields.h"
#include "main/ui/mainwindow/mainwindow.h"

using namespace Qt::StringLiterals;

namespace skyloom::mainpages {

namespace {

// Slots count from 1 up to and including kEffectSlots, 11. Each lambda keeps its own copy of the
// slot number, since the loop variable is gone when the mouse is pressed.
void attachEffects(MainWindow& w) {
    for (int slot = 1; slot <= MainWindow::kEffectSlots; ++slot) {
        w.MonitorEffects(slot)->MouseDown = [slot](int, int) {
            return effectslots::MonitorEffects_MouseDown(slot);
        };
    }
}

void attachZiv(MainWindow& w) {
    w.lstPips()->Change = [] {
        zivpage::lstPips_Change();
    };
    w.btnDelZiv()->Action = [] {
        zivpage::btnDelZiv_Action();
    };
    w.btnZivSave()->Action = [] {
        zivpage::btnZivSave_Action();
    };

    // The monitor count of 0 does no harm here: only the two control names of each pair are used.
    // The bounds are looked up again at every click, with the monitor count of that moment.
    for (const ArrowPair& pair : ziv::zivArrows(0)) {
        auto* arrows = w.control<fw::UpDownArrows>(QString::fromLatin1(pair.arrows));
        auto* field = w.control<fw::TextField>(QString::fromLatin1(pair.field));
        // Copied out because the vector behind pair ends with the loop, while the string literal
        // the name points to lasts as long as the program.
        const char* name = pair.arrows;
        arrows->Up = [field, name] {
            zivpage::arrow_Up(field, name);
        };
        arrows->Down = [field, name] {
            zivpage::arrow_Down(field, name);
        };
    }

    const struct {
        fw::PushButton* button;
        fw::Rectangle* swatch;
        QString prompt;
    } pickers[] = {
        {w.btnDisplayColour1(), w.colZivTextCol(), u"Select text colour"_s},
        {w.btnDisplayShadow1(), w.colZiVShadowCol(), u"Select background colour"_s},
        {w.btnZiVColour(), w.colZiVColour(), u"Select text colour"_s},
        {w.btnDisplayColour11(), w.colZivBackCol(), u"Select text colour"_s},
    };
    for (const auto& picker : pickers) {
        // Swatch and prompt are copied into the lambda, as the pickers table is a local that ends
        // with this function.
        picker.button->Action = [swatch = picker.swatch, prompt = picker.prompt] {
            zivpage::pickColour(swatch, prompt);
        };
    }

    w.spnZiVMonNum()->TextChange = [] {
        zivpage::spnZiVMonNum_TextChange();
    };
    w.spnPiPX()->TextChange = [] {
        zivpage::spnPiPX_TextChange();
    };
    w.spnPiPY()->TextChange = [] {
        zivpage::spnPiPY_TextChange();
    };
    w.spnPiPW()->TextChange = [] {
        zivpage::spnPiPW_TextChange();
    };
    w.spnPiPH()->TextChange = [] {
        zivpage::spnPiPH_TextChange();
    };
    // The minimum is applied on leaving the field and not on each text change: otherwise typing
    // 150 would be raised to 100 at its first digit.
    w.spnPiPW()->LostFocus = [] {
        zivpage::spnPiPW_LostFocus();
    };
    w.spnPiPH()->LostFocus = [] {
        zivpage::spnPiPH_LostFocus();
    };
}

void attachGroupings(MainWindow& w) {
    fw::ListBox* pictures = w.lstGroupList();
    fw::ListBox* grouping = w.lstGroupings();
    // Their Open events ran before the window's own: do their work here.
    groupingspage::acceptTextDrops(pictures);
    groupingspage::acceptTextDrops(grouping);
    pictures->DragRow = [](int row, fw::DragItem& item) {
        return groupingspage::lstGroupList_DragRow(row, item);
    };
    grouping->DragRow = [](int row, fw::DragItem& item) {
        return groupingspage::lstGroupings_DragRow(row, item);
    };
    // Both lists share these two handlers, and the captured pointer tells them apart: for
    // DragFinished it is the list the row came from, for DropObject the list it was dropped on.
    for (fw::ListBox* list : {pictures, grouping}) {
        list->DragFinished = [list](int row, bool dropped) {
            groupingspage::dragFinished(list, row, dropped);
        };
        list->DropObject = [list](const fw::DragItem& item, int) {
            groupingspage::dropOnList(list, item);
        };
    }
    pictures->Change = [] {
        groupingspage::lstGroupList_Change();
    };
    w.imgGroupings()->Refresh();
    w.cboGroupCats()->Change = [] {
        groupingspage::cboGroupCats_Change();
    };
    w.cboGroups()->Change = [] {
        groupingspage::cboGroups_Change();
    };
    w.btnDeleteGroup()->Action = [] {
        groupingspage::btnDeleteGroup_Action();
    };
    w.btnGroupSave()->Action = [] {
        groupingspage::btnGroupSave_Action();
    };
}

} // namespace

void attachPages(MainWindow& window) {
    attachEffects(window);
    attachZiv(window);
    attachGroupings(window);
}

} // namespace skyloom::mainpages
