// What the editor's controls do when they are worked: the rules of the Resizing and Calendar
// pages, the arrows, colour buttons and effects buttons of every page, and the tab change.
#include "main/state/module1.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/effectseditor/calendarsize.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/effectseditor/effectsselector.h"
#include "main/ui/effectseditor/rules/arrowrules.h"
#include "main/ui/effectseditor/rules/resizingrules.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/conversions.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <exception>

namespace skyloom {

void EffectsConfigWindow::bindHandlers() {
    TabPanel1()->Change = [this] {
        TabPanel1_Change();
    };

    // Resizing page
    cboPosition()->Change = [this] {
        cboPosition_Change();
    };
    for (fw::Control* c :
         std::initializer_list<fw::Control*>{txtAbsX(), udabsx(), txtAbsY(), udabsy()}) {
        c->Open = [this, c] {
            absolutePosition_Open(c);
        };
    }
    for (fw::RadioButton* r : {rdoResizeNone(), rdoResizeStretch(), rdoResizeAspect(),
                               rdoResizeLarger(), rdoResizeAspectFill(), rdoTileImage()}) {
        r->Action = [this, r] {
            resizeMethod_Action(r);
        };
    }

    // Calendar page
    spnCalFontSize()->TextChange = [this] {
        spnCalFontSize_TextChange();
    };
    spnCalFontSize()->EditingEnded = [this] {
        spnCalFontSize_EditingEnded();
    };
    cboCalFont()->Change = [this] {
        cboCalFont_TextChanged();
    };
    for (fw::TextField* f : {spnCalX(), spnCalY(), spnCalSpacing()}) {
        f->TextChange = [this] {
            calendarPlace_TextChange();
        };
    }

    // Effects buttons and the mosaic's large central picture
    btnbackgroundEffects()->Action = [this] {
        effectsButton_Action(cboBackgroundImage());
    };
    btnImageBorderEffects()->Action = [this] {
        effectsButton_Action(cboImageBorder());
    };
    btnImageProcessEffects()->Action = [this] {
        effectsButton_Action(cboImageProcess());
    };
    chkTileLarge()->Action = [this] {
        chkTileLarge_Action();
    };

    bindArrows();
    bindColourButtons();

    btnSaveEffects()->Action = [this] {
        btnSaveEffects_Action();
    };
    btnSaveEffects1()->Action = [this] {
        btnSaveEffects1_Action();
    };
    btnSaveEffects11()->Action = [this] {
        btnSaveEffects11_Action();
    };
}

// --- Arrows ---

namespace {
// After a click on a mosaic count: a large central picture needs at least 3 pictures each way.
void largeImageRule(EffectsConfigWindow& w) {
    const bool enough =
        fw::Val(w.spnTileHigh()->Text()) > 2 && fw::Val(w.spnTileWide()->Text()) > 2;
    if (enough) {
        w.chkTileLarge()->setEnabled(true);
    } else {
        w.chkTileLarge()->setValue(false);
        w.chkTileLarge()->setEnabled(false);
    }
}
} // namespace

void EffectsConfigWindow::bindArrows() {
    for (const ArrowPair& pair : editorArrows()) {
        auto* arrows = control<fw::UpDownArrows>(QString::fromLatin1(pair.arrows));
        auto* field = control<fw::TextField>(QString::fromLatin1(pair.field));
        const bool mosaic = field == spnTileHigh() || field == spnTileWide();
        auto step = [this, field, mosaic](int delta, StepBounds bounds) {
            field->setText(stepNumber(field->Text(), delta, bounds));
            if (mosaic) {
                largeImageRule(*this);
            }
        };
        arrows->Up = [step, bounds = pair.up] {
            step(+1, bounds);
        };
        arrows->Down = [step, bounds = pair.down] {
            step(-1, bounds);
        };
    }
}

// --- Colour buttons ---

void EffectsConfigWindow::bindColourButtons() {
    struct Picker {
        fw::PushButton* button;
        fw::Rectangle* swatch;
        const char* prompt;
    };
    const Picker pickers[] = {
        {btnDisplayColour2(), colCalText(), "Select text colour"},
        {btnDisplayColour21(), colCalCurrentDay(), "Select text colour"},
        {btnDisplayShadow2(), colCalShadowCol(), "Select colour"},
        {btnDisplayShadow21(), colCalTintCol(), "Select colour"},
        {btnBackgroundCol(), colBackground(), "Select background colour"},
        {btnBackTint(), colBackTint(), "Select border colour"},
        {btnBorderTint(), colBorderTint(), "Select border colour"},
        {btnBorderCol(), colBorder(), "Select border colour"},
        {btnBorderCol1(), colTileBorder(), "Select border colour"},
        {btnBackTint1(), colImageTint(), "Select border colour"},
        {btnDisplayColour(), colDisplayColour(), "Select text colour"},
        {btnDisplayShadow(), colDisplayShadow(), "Select background colour"},
    };
    for (const Picker& p : pickers) {
        p.button->Action = [swatch = p.swatch, prompt = QString::fromLatin1(p.prompt)] {
            // The picker always starts from black, whatever the swatch shows.
            if (const auto chosen = fw::SelectColor(prompt, QColor(0, 0, 0))) {
                swatch->setFillColor(*chosen);
            }
        };
    }
}

// --- Resizing page ---

void EffectsConfigWindow::cboPosition_Change() {
    const bool absolute = isAbsolutePosition(cboPosition()->Text());
    for (fw::Control* c :
         std::initializer_list<fw::Control*>{txtAbsX(), udabsx(), txtAbsY(), udabsy()}) {
        c->setEnabled(absolute);
    }
}

void EffectsConfigWindow::absolutePosition_Open(fw::Control* control) {
    if (isAbsolutePosition(cboPosition()->Text())) {
        control->setEnabled(true);
    }
}

void EffectsConfigWindow::resizeMethod_Action(fw::RadioButton* button) {
    ResizeMethod method = ResizeMethod::None;
    if (button == rdoResizeAspectFill()) {
        method = ResizeMethod::AspectFill;
    } else if (button == rdoTileImage()) {
        method = ResizeMethod::Tile;
    }
    // The two methods that restrict look at their own button: the selection may have moved on.
    if (method != ResizeMethod::None && !button->Value()) {
        method = ResizeMethod::None;
    }
    const ResizeMethodRule rule = ruleFor(method);
    if (!rule.ignoreResizeEnabled) {
        chkIgnoreResize()->setValue(false);
    }
    chkIgnoreResize()->setEnabled(rule.ignoreResizeEnabled);
    if (!rule.resizeMaxEnabled) {
        chkResizeMax()->setValue(false);
    }
    chkResizeMax()->setEnabled(rule.resizeMaxEnabled);
    if (!rule.positionEnabled) {
        cboPosition()->setText(QStringLiteral("Top-Left"));
    }
    cboPosition()->setEnabled(rule.positionEnabled);
}

// --- Calendar page ---

namespace {
void keepFontSizeMinimum(fw::TextField* field) {
    if (fw::Val(field->Text()) < 6) {
        field->setText(QStringLiteral("6"));
    }
}
} // namespace

void EffectsConfigWindow::spnCalFontSize_TextChange() {
    // Text set by code (the profile reader, the arrows) keeps the minimum at once; typed text
    // keeps it when the editing ends, so that "12" can be typed digit by digit.
    if (!static_cast<QLineEdit*>(spnCalFontSize()->widget())->isModified()) {
        keepFontSizeMinimum(spnCalFontSize());
    }
}

void EffectsConfigWindow::spnCalFontSize_EditingEnded() {
    keepFontSizeMinimum(spnCalFontSize());
}

void EffectsConfigWindow::cboCalFont_TextChanged() {
    if (cboCalFont()->Text().isEmpty()) {
        cboCalFont()->setText(QStringLiteral("Trebuchet MS"));
    }
}

void EffectsConfigWindow::calendarPlace_TextChange() {
    if (frmSkyloom()->skipStart != 0) {
        return;
    }
    const int monitor = monitorOfTitle(Title());
    GuideBox* box = frmCal();
    box->setHeight(Module1::getCalendarHeight(monitor));
    box->setWidth(Module1::getCalenderWidth(monitor));
    box->StaticText1()->setText(QStringLiteral("Calendar Guide Box"));
    try {
        const auto index = static_cast<std::size_t>(monitor);
        box->setTop(fw::truncToInt(Module1::ADDesktopY.at(index) + fw::Val(spnCalY()->Text())));
        box->setLeft(fw::truncToInt(Module1::ADDesktopX.at(index) + fw::Val(spnCalX()->Text())));
    } catch (const std::exception&) {
        // No such monitor: the box keeps its new size and its old place.
    }
    // Shown while the user places the calendar in the visible editor.
    if (Visible() && TabPanel1()->Value() == kCalendar) {
        box->Show();
    }
}

// --- Effects buttons and the mosaic ---

void EffectsConfigWindow::effectsButton_Action(fw::Label* list) {
    frmEffects()->openEffects(list->Text(), list->Name());
}

void EffectsConfigWindow::chkTileLarge_Action() {
    const bool large = chkTileLarge()->Value();
    if (!large) {
        chkTileAlternate()->setValue(false);
    }
    chkTileAlternate()->setEnabled(large);
    cboTileAlternateCat()->setEnabled(large);
}

} // namespace skyloom
