// The "Log" page of the preferences window: its reload, the preview of the selected entry and
// the log menu.
#include "main/app/preferenceshandlers.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/changelogview.h"
#include "platform/core/folderitem.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/effects.h"
#include "platform/pictures/masks.h"
#include "platform/ui/menu.h"

using namespace Qt::StringLiterals;

namespace skyloom::prefs {

namespace {

constexpr int kPreviewWidth = 140;
constexpr int kPreviewHeight = 98;

// The picture of a log entry by its name's ending: PNG with its transparency as a mask, JPEG
// also when damaged, anything else through the general reader.
fw::PicturePtr openLogPicture(const QString& path) {
    if (path.endsWith(u"png"_s, Qt::CaseInsensitive)) {
        const fw::PicturePtr png = fw::OpenAsPNG(fw::Path::fromCarried(path));
        return png ? fw::combinePictureWithMask(*png) : nullptr;
    }
    if (path.endsWith(u"jpg"_s, Qt::CaseInsensitive) ||
        path.endsWith(u"jpeg"_s, Qt::CaseInsensitive)) {
        return fw::OpenAsJPEG(fw::Path::fromCarried(path), true);
    }
    return fw::OpenAsPicture(fw::Path::fromCarried(path));
}

void reloadLog() {
    Module1::loadLog();
}

} // namespace

void TabPanel1_Change() {
    if (frmPreferences()->TabPanel1()->Value() == PreferencesWindow::kLog) {
        reloadLog();
    }
}

void btnRefreshLog_Action() {
    reloadLog();
}

void lstLog_Change() {
    PreferencesWindow* p = frmPreferences();
    fw::ListBox* log = p->lstLog();
    const int row = log->ListIndex();
    const QString path = row >= 0 ? log->Cell(row, 0) : QString();
    if (path.isEmpty()) {
        return;
    }
    const fw::FolderItemPtr file = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    if (!file || !file->Exists()) {
        return;
    }
    // A file that is no readable picture keeps the preview shown.
    const fw::PicturePtr picture = openLogPicture(file->path().carried());
    const fw::PicturePtr preview =
        picture ? fw::ScaleEffect::BilinearScale(picture, kPreviewWidth, kPreviewHeight) : nullptr;
    if (preview) {
        p->cvsLog()->setBackdrop(preview);
    }
}

QStringList logMenuRows(int monitorCount) {
    QStringList rows{u"Open image from log"_s, u"Open containing folder from log"_s,
                     u"Delete image from log"_s, u"-"_s};
    for (int n = 1; n <= monitorCount; ++n) {
        rows << u"Assign log image to monitor "_s + QString::number(n);
    }
    for (int n = 1; n <= monitorCount; ++n) {
        rows << u"Assign log image to change monitor "_s + QString::number(n);
    }
    return rows;
}

bool lstLog_MouseDown(int x, int y) {
    if (!fw::IsContextualClick()) {
        return false;
    }
    fw::ListBox* log = frmPreferences()->lstLog();
    // The menu acts on the row under the pointer.
    const int row = log->RowFromXY(x, y);
    if (row >= 0 && !log->Selected(row)) {
        log->setListIndex(row);
    }

    MainWindow* main = frmSkyloom();
    fw::ContextualMenu* menu = main->cxtWallpaper();
    menu->DeleteAllRows();
    for (const QString& text : logMenuRows(Module1::MonitorCount)) {
        if (text == u"-"_s) {
            menu->AddSeparator();
        } else {
            menu->AddRow(text);
        }
    }
    // The chosen row goes to the picture menu's own handler (cxtWallpaper_Action).
    menu->Popup();
    main->activateWindow();
    main->btnChangeNow()->SetFocus();
    return false;
}

} // namespace skyloom::prefs
