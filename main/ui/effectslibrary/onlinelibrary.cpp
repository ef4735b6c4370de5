// The effects library window's online side: the web service's listing, the preview of an
// online profile through FXLibraryTemp, and its download into the library.
#include "main/cycle/fxsocket/fxsocket.h"
#include "main/effects/rules/libraryrules.h"
#include "main/ui/effectslibrary/effectslibrarywindow.h"
#include "main/ui/effectslibrary/libraryfiles.h"
#include "platform/core/exceptions.h"
#include "platform/core/webservice.h"
#include "platform/pictures/codecs.h"
#include "platform/ui/messagebox.h"

#include <array>

using namespace Qt::StringLiterals;

namespace skyloom {

namespace {

const QString kDownloadCaption = u"Download Selected"_s;
const QString kWaitCaption = u"Wait..."_s;

struct OnlineFile {
    QString ending;
    QString failure;
    qint64 maxBytes; // a profile and its description are short texts, the preview a small picture
};

// In the order they are fetched.
const std::array<OnlineFile, 3>& onlineFiles() {
    static const std::array<OnlineFile, 3> files = {{
        {u".fx"_s, u"FX Library: Couldn't download FX file, please try again later."_s, 1 << 20},
        {u".jpg"_s, u"FX Library: Couldn't download FX preview file, please try again later."_s,
         16 << 20},
        {u".txt"_s, u"FX Library: Couldn't download FX description file, please try again later."_s,
         64 * 1024},
    }};
    return files;
}

// Fetches the three files of an online profile into folder, one after the other with one
// client. A file lands only after a complete answer, so a failure leaves any earlier file of
// that name as it was. On the first failure shows its message and answers false: the later
// files are not asked for. Once the window closed it answers false without a message.
bool fetchProfileFiles(const QString& onlineName, const fw::FolderItemPtr& folder,
                       const fw::WindowWait& busy) {
    FXSocket socket;
    const QString request = fxlibrary::requestName(onlineName);
    const QString disk = fxlibrary::diskName(onlineName);
    for (const OnlineFile& file : onlineFiles()) {
        bool arrived = false;
        try {
            const fw::FolderItemPtr target = fw::deref(folder).Child(disk + file.ending);
            arrived = target && !target->Directory() &&
                      socket.Get(fw::webServiceUrl(u"FXLibrary/"_s + request + file.ending),
                                 fw::deref(target).path(), EffectsLibraryWindow::kTimeoutSeconds,
                                 file.maxBytes);
        } catch (const fw::RuntimeException&) {
            arrived = false;
        }
        if (busy.ended()) {
            return false;
        }
        if (!arrived) {
            fw::MsgBox(file.failure);
            return false;
        }
    }
    return true;
}

fw::FolderItemPtr folderOrNil(fw::FolderItemPtr (*find)()) {
    try {
        return find();
    } catch (const fw::RuntimeException&) {
        return nullptr;
    }
}

} // namespace

void EffectsLibraryWindow::PushButton1_Action() {
    PushButton1()->setCaption(u"Please wait..."_s);
    downloadEffectsListing();
    PushButton1()->setCaption(u"Update listing"_s);
}

void EffectsLibraryWindow::downloadEffectsListing() {
    const fw::WindowWait busy(this, fw::WindowWait::Input::Blocked, btnFxApply1());
    QString reply;
    try {
        FXSocket socket;
        reply = socket.Get(fw::webServiceUrl(u"fxlist.php"_s), kTimeoutSeconds, kListingMaxBytes);
        // An error page is no listing.
        if (!socket.lastResult().ok) {
            reply.clear();
        }
    } catch (const fw::RuntimeException&) {
        reply.clear();
    }
    if (busy.ended()) {
        return;
    }
    if (reply.isEmpty()) {
        fw::MsgBox(u"FX Library: Couldn't download FX listings, please check firewall settings "
                   u"and try again later."_s);
        return;
    }
    const QStringList rows = fxlibrary::listingRows(reply);
    // Emptying the list is no choice of the user's: it previews nothing.
    const std::function<void()> change = std::move(lstEffectsOnline()->Change);
    lstEffectsOnline()->Change = nullptr;
    lstEffectsOnline()->DeleteAllRows();
    lstEffectsOnline()->Change = change;
    for (const QString& row : rows) {
        lstEffectsOnline()->AddRow(row);
    }
}

std::optional<QString> EffectsLibraryWindow::selectedOnlineName() {
    const int row = lstEffectsOnline()->ListIndex();
    if (row < 0) {
        fw::MsgBox(u"Please select an item first"_s);
        return std::nullopt;
    }
    return lstEffectsOnline()->List(row);
}

bool EffectsLibraryWindow::fetchAndShowSample(const QString& name, const fw::FolderItemPtr& folder,
                                              const fw::WindowWait& busy, bool downloadAgain) {
    btnFxApply()->setEnabled(false);
    btnDownload()->setEnabled(false);
    btnDownload()->setCaption(kWaitCaption);
    const bool fetched = fetchProfileFiles(name, folder, busy);
    if (busy.ended()) {
        return false;
    }
    btnDownload()->setEnabled(downloadAgain);
    btnDownload()->setCaption(kDownloadCaption);
    if (!fetched) {
        return false;
    }
    fw::PicturePtr sample =
        fxlibrary::openSample(folder->Child(fxlibrary::diskName(name) + u".jpg"_s));
    if (!sample) {
        return false;
    }
    showPreview(std::move(sample));
    return true;
}

void EffectsLibraryWindow::lstEffectsOnline_Change() {
    const std::optional<QString> name = selectedOnlineName();
    if (!name) {
        return;
    }
    const fw::WindowWait busy(this, fw::WindowWait::Input::Blocked, btnFxApply1());
    const fw::FolderItemPtr temp = folderOrNil(&fxlibrary::libraryTempFolder);
    if (!fetchAndShowSample(*name, temp, busy, true)) {
        return; // files fetched stay until the next preview of this profile
    }
    const QString disk = fxlibrary::diskName(*name);
    temp->Child(disk + u".jpg"_s)->Delete();
    const fw::FolderItemPtr description = temp->Child(disk + u".txt"_s);
    const QString text = fxlibrary::readDescription(description);
    description->Delete();
    temp->Child(disk + u".fx"_s)->Delete();
    txtFxDetails()->setText(text);
}

void EffectsLibraryWindow::btnDownload_Action() {
    const std::optional<QString> name = selectedOnlineName();
    if (!name) {
        return;
    }
    const fw::WindowWait busy(this, fw::WindowWait::Input::Blocked, btnFxApply1());
    const fw::FolderItemPtr library = folderOrNil(&fxlibrary::libraryFolder);
    // A download leaves the button disabled, whatever its outcome, until the next preview.
    if (!fetchAndShowSample(*name, library, busy, false)) {
        return;
    }
    const QString disk = fxlibrary::diskName(*name);
    txtFxDetails()->setText(fxlibrary::readDescription(library->Child(disk + u".txt"_s)));
    fw::MsgBox(u"Download completed successfully"_s);
    updateListing();
}

} // namespace skyloom
