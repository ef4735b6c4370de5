/*
 * Builds the editor for the excluded programs and handles its buttons. A name reaches the list in
 * two steps: Browse cuts the chosen path down to its last part and puts that in the label, then
 * Add copies the label's text into a new row. Selecting a row overwrites the same label, so Add
 * takes whatever was put there last. Edits stay in the list box until Close runs the function
 * installed through saver().
 */
#include "main/ui/dialogs/appexclusionswindow.h"

#include "main/ui/dialogs/controlstyle.h"
#include "platform/ui/controls_oneline.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowframe.h"

namespace skyloom {

using namespace Qt::StringLiterals;

namespace {

// Also marks an untouched label: PushButton2_Action compares the label's text with it to tell that
// no program was picked.
const QString kNoProgram = u"Click Browse to select App"_s;

} // namespace

AppExclusionsWindow::AppExclusionsWindow() : fw::Window(kWidth, kHeight, u"Program Exclusions"_s) {
    fw::setFixedFrame(*this, false);

    ui::withText(make_StaticText1({9, 10, 305, 35}),
                 u"Add programs that when running will prevent Skyloom from cycling wallpapers."_s)
        ->setMultiline(true);
    ui::tahoma(make_GroupBox1({9, 46, 337, 250}))->setCaption(u"Application Exclusions"_s);
    auto* list = ui::systemFont(make_lstAppExclusions({20, 66, 314, 197}, GroupBox1()));
    list->setColumnCount(1);
    list->setHasHeading(false);
    // The Change handler and Del act on the one row that ListIndex gives.
    list->setSelectionType(fw::ListBox::SelectionType::Single);
    list->setHorizontalScrollBar(false);
    ui::withText(make_txtAppPath({106, 267, 132, 22}, GroupBox1()), kNoProgram)
        ->setTextAlign(fw::Align::Right);
    ui::systemFont(make_PushButton1({20, 266, 78, 22}, GroupBox1()))->setCaption(u"Browse"_s);
    ui::systemFont(make_PushButton2({246, 266, 40, 22}, GroupBox1()))->setCaption(u"Add"_s);
    ui::systemFont(make_PushButton3({294, 266, 40, 22}, GroupBox1()))->setCaption(u"Del"_s);
    ui::systemFont(make_PushButton4({138, 307, 78, 22}))->setCaption(u"Close"_s);

    QWidget::setTabOrder(lstAppExclusions()->widget(), PushButton2()->widget());
    QWidget::setTabOrder(PushButton2()->widget(), PushButton3()->widget());
    QWidget::setTabOrder(PushButton3()->widget(), PushButton1()->widget());
    QWidget::setTabOrder(PushButton1()->widget(), PushButton4()->widget());

    lstAppExclusions()->Change = [this] {
        lstAppExclusions_Change();
    };
    PushButton1()->Action = [this] {
        PushButton1_Action();
    };
    PushButton2()->Action = [this] {
        PushButton2_Action();
    };
    PushButton3()->Action = [this] {
        PushButton3_Action();
    };
    PushButton4()->Action = [this] {
        PushButton4_Action();
    };
}

void AppExclusionsWindow::lstAppExclusions_Change() {
    const int row = lstAppExclusions()->ListIndex();
    // A negative index means no selected row; the emptied label then makes Add refuse.
    txtAppPath()->setText(row >= 0 ? lstAppExclusions()->Cell(row, 0) : QString());
}

void AppExclusionsWindow::PushButton1_Action() {
    const QString chosen =
        fw::GetOpenFile(u"Select an application to exclude"_s, {}, {}, u"Select"_s);
    if (!chosen.isEmpty()) {
        txtAppPath()->setText(programName(chosen));
    }
}

void AppExclusionsWindow::PushButton2_Action() {
    const QString name = txtAppPath()->Text();
    if (name.isEmpty() || name == kNoProgram) {
        fw::MsgBox(u"Browse for an application first"_s);
        return;
    }
    if (!fw::fitsOneLine(name,
                         u"This program cannot be excluded: its name holds a line break."_s)) {
        return;
    }
    lstAppExclusions()->AddRow(name);
}

void AppExclusionsWindow::PushButton3_Action() {
    const int row = lstAppExclusions()->ListIndex();
    if (row >= 0) {
        lstAppExclusions()->RemoveRow(row);
    }
}

void AppExclusionsWindow::PushButton4_Action() {
    // Calling an empty std::function would throw, so it is tested first; the window hides either
    // way.
    if (const auto& save = saver()) {
        save();
    }
    Hide();
}

// The returned reference lets a caller install the function by assignment, without building the
// window.
std::function<void()>& AppExclusionsWindow::saver() {
    static std::function<void()> save;
    return save;
}

QString programName(const QString& path) {
    // "/Apps/Foo.app" has its last "/" at 5, so mid(6) gives "Foo.app"; without a "/" the index is
    // -1 and mid(0) keeps the whole text.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace skyloom
