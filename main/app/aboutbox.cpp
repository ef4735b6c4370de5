#include "main/app/aboutbox.h"

#include "main/state/datafolder.h"
#include "main/ui/dialogs/openwithdefault.h"
#include "main/ui/preferences/aboutwindow.h"
#include "main/ui/preferences/debugwindow.h"
#include "platform/core/webservice.h"

namespace skyloom::about {

void showAbout() {
    frmAbout()->Show();
}

void attachAboutWindow(AboutWindow& w) {
    // The links act on the press itself; no mouse-up follows.
    w.StaticText12()->MouseDown = [](int, int) {
        StaticText12_MouseDown();
        return false;
    };
    w.StaticText5()->MouseDown = [](int, int) {
        StaticText5_MouseDown();
        return false;
    };
    w.StaticText51()->MouseDown = [](int, int) {
        StaticText5_MouseDown();
        return false;
    };
    w.PushButton2()->Action = [] {
        PushButton2_Action();
    };
}

void StaticText12_MouseDown() {
    ui::openWebPage(fw::productSiteBase());
}

void StaticText5_MouseDown() {
    ui::openWebPage(fw::makerSiteBase());
}

void PushButton2_Action() {
    if (const fw::FolderItemPtr data = Module1::dataFolder()) {
        // A folder's path ends with "/", as the folder item's AbsolutePath gives it.
        ui::openLocalPath(fw::Path::fromBytes(QByteArray(data->path().bytes() + '/')));
    }
    frmDebug()->Show();
}

} // namespace skyloom::about
