// The picture choices bound to the module state and the windows.

#include "main/selection/module1selection.h"

#include "main/selection/pictureselection.h"
#include "main/selection/picturetests.h"
#include "main/selection/selectionreports.h"
#include "main/selection/singlepicture.h"
#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/ui/messagebox.h"

namespace skyloom::Module1 {

namespace {

// An empty text stands for having no data folder; downloadFlickrPreview tests for it before
// building a path.
QString dataFolderPath() {
    const fw::FolderItemPtr folder = dataFolder();
    return folder ? folder->path().carried() : QString();
}

// Both orders share this one set-up and differ only in the order passed on. The preferences and
// module state are looked up anew at each call, so a changed tick box counts from the next choice.
// Messages, downloads and the status text go in as callables, which lets the selection code work
// without naming a window.
void choose(selection::Order order) {
    selection::SelectionContext context{
        .dataFolder = dataFolderPath(),
        .monitorCount = MonitorCount,
        .orientationRule = frmPreferences()->chkAspect()->Value(),
        .duplicateRule = frmPreferences()->chkDuplicates()->Value(),
        .papers = Papers,
        .categories = lastCategories,
        .history = preUsedPapers,
        .aspects = ADAspect,
        .categoryList = categoryList,
        .remoteWallpaper = remoteWallpaper,
        .download = downloadFlickrPreview,
        .debugLine = selection::debugLine,
        .messageLine = selection::messageLine,
        .notice = fw::MsgBox,
        .clearStatus = [] { frmSkyloom()->lblDebug()->setText(QString()); },
    };
    selection::selectPapers(order, context);
}

} // namespace

// The mode is accepted but has no influence on the choice; the same holds for the sequential one.
void selectRandomPapers(const QString& /*mode*/) {
    choose(selection::Order::Random);
}

void selectSequentialPapers(const QString& /*mode*/) {
    choose(selection::Order::Sequential);
}

// Removes only usedList.rsd in the categories folder; the usedList<n>.lst files that historyFile
// names stay. Having no data folder, no categories item or no such file leaves nothing to do and
// is not an error.
void clearPreviousLog() {
    const fw::FolderItemPtr folder = dataFolder();
    const fw::FolderItemPtr categories =
        folder ? folder->Child(QStringLiteral("categories")) : nullptr;
    const fw::FolderItemPtr file =
        categories ? categories->Child(QStringLiteral("usedList.rsd")) : nullptr;
    if (file && file->Exists()) {
        file->Delete();
    }
}

// The monitor number is the index into ADAspect as it stands, with no shift by one, so callers
// must number monitors the way that list does.
QString checkOrientation(const QString& path, int monitor) {
    return selection::checkOrientation(path, ADAspect.at(static_cast<size_t>(monitor)));
}

bool checkFileExists(const QString& path) {
    return selection::checkFileExists(path);
}

// Needs less than choose: no monitors, history or preferences, as a single picture is picked from
// one category. It shares the download function with choose, so a failed download can show the
// same message box from either.
QString selectRandomPaper(const QString& category, const QString& suffix) {
    selection::SinglePictureContext context{
        .dataFolder = dataFolderPath(),
        .remoteWallpaper = remoteWallpaper,
        .download = downloadFlickrPreview,
        .messageLine = selection::messageLine,
        .clearStatus = [] { frmSkyloom()->lblDebug()->setText(QString()); },
    };
    return selection::selectRandomPaper(category, suffix, context);
}

// Returns the path of the downloaded picture, or an empty text on failure, whether or not a
// message is shown. Each download is directed to the same flickrpreview.jpg, so a caller that
// needs a picture for longer cannot rely on that path after the next call.
QString downloadFlickrPreview(const QString& address) {
    frmSkyloom()->lstWallFiles()->Refresh();
    const QString folder = dataFolderPath();
    // Without the test for an empty folder the target would become "/flickrpreview.jpg", at the
    // root of the file system.
    const QString path =
        folder.isEmpty()
            ? QString()
            : selection::downloadToFile(address, folder + QStringLiteral("/flickrpreview.jpg"),
                                        selection::kPreviewTimeoutSeconds);
    // A missing data folder and a failed download both end here with an empty path and get the
    // same message, provided chkDisplayError is ticked.
    if (path.isEmpty() && frmPreferences()->chkDisplayError()->Value()) {
        fw::MsgBox(QStringLiteral(
            "Couldn't download photo, please try again later. Service may be under maintenance"));
    }
    return path;
}

} // namespace skyloom::Module1
