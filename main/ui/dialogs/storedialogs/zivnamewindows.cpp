// The picture-in-picture name dialogs' controls and behaviour.
#include "main/ui/dialogs/storedialogs/zivnamewindows.h"

#include "main/categories/categorylist.h"
#include "main/categories/storewindows.h"
#include "main/ui/dialogs/controlstyle.h"
#include "main/ui/dialogs/formats/dialogformats.h"
#include "main/ui/dialogs/storedialogs/namedialog.h"
#include "main/ui/mainpages/pipprofiles.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace skyloom {

using ui::captioned;
using ui::withText;

// cleanedName and profileLines are pure virtual and must not be called from here, since the
// derived part does not exist yet. The handlers reach them only on a later click; what differs at
// construction comes in as the two arguments.
ZivNameWindow::ZivNameWindow(const QString& title, const QString& groupCaption)
    : fw::Window(dialogs::kNameDialogWidth, dialogs::kNameDialogHeight, title) {
    dialogs::setUpNameDialogFrame(*this);

    captioned(make_GroupBox1({5, 7, 337, 81}), groupCaption);
    withText(make_txtZivName({15, 55, 315, 23}, GroupBox1()), u"New Ziv"_s);
    withText(make_StaticText1({15, 30, 315, 17}, GroupBox1()),
             u"Please enter a name for this new ZiV profile"_s);
    captioned(make_PushButton1({87, 93, 82, 22}), u"Create"_s);
    captioned(make_PushButton2({181, 93, 82, 22}), u"Cancel"_s);

    PushButton1()->Action = [this] {
        PushButton1_Action();
    };
    PushButton2()->Action = [this] {
        PushButton2_Action();
    };
}

void ZivNameWindow::Event_Open() {
    Show();
    txtZivName()->SetFocus();
}

// The common sequence for both dialogs, with the derived class supplying the name rule and the
// lines. profileLines() is an argument, so it runs before makeDataFile checks the name, even for a
// name that is then refused.
void ZivNameWindow::PushButton1_Action() {
    const QString name = cleanedName(txtZivName()->Text());
    txtZivName()->setText(name);
    if (!dialogs::makeDataFile(name, u".ziv"_s, profileLines(),
                               u"You must specify a name for the ZiV profile"_s,
                               u"A ZiV already exists with this name"_s)) {
        return;
    }
    // The file is already there, so a failed listing must not keep the dialog open: another Create
    // with this name would be refused.
    try {
        Module1::loadPips(name);
    } catch (const std::exception& failure) {
        // The profile is written; the list shows it at its next rebuild.
        categories::debugLine(u"The ZiV profiles could not be listed: "_s +
                              QString::fromUtf8(failure.what()));
    }
    Close();
}

void ZivNameWindow::PushButton2_Action() {
    Close();
}

NewZivWindow::NewZivWindow()
    : ZivNameWindow(u"New Picture-In-Picture"_s, u"Create new Picture-in-Picture profile"_s) {}

QString NewZivWindow::cleanedName(const QString& typed) const {
    QString name = typed;
    // Only the plain space character goes, not tabs or other white space. "My New Ziv" becomes
    // "MyNewZiv" before stripSymbols sees it.
    name.remove(u' ');
    return Module1::stripSymbols(name);
}

QStringList NewZivWindow::profileLines() const {
    return dialogs::newZivLines();
}

CopyZivWindow::CopyZivWindow()
    : ZivNameWindow(u"Copy Picture-In-Picture"_s, u"Copy Picture-in-Picture profile"_s) {}

QString CopyZivWindow::cleanedName(const QString& typed) const {
    return Module1::stripSymbols(typed);
}

// The page is read at the click on Create, not when the dialog opens.
QStringList CopyZivWindow::profileLines() const {
    return dialogs::zivLines(zivpage::pageProfile());
}

} // namespace skyloom
