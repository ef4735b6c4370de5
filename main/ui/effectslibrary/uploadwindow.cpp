// The submission window's frame and behaviour: the preview of the chosen profile's composed
// picture, and Submit, which checks the fields and writes the three files twice.
#include "main/ui/effectslibrary/uploadwindow.h"

#include "main/effects/profilefiles.h"
#include "main/effects/rules/libraryrules.h"
#include "main/ui/dialogs/openwithdefault.h"
#include "main/ui/effectslibrary/libraryfiles.h"
#include "platform/core/exceptions.h"
#include "platform/core/specialfolder.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/core/webservice.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/effects.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowframe.h"

using namespace Qt::StringLiterals;

namespace skyloom {

namespace {

const QString kNoProfile = u"Select Profile..."_s;

// The Desktop, made when the account has none yet.
fw::FolderItemPtr desktopFolder() {
    fw::FolderItemPtr desktop = fw::SpecialFolder::Desktop();
    if (desktop && !desktop->Exists()) {
        desktop->CreateAsFolder();
    }
    return desktop;
}

// The three exports of one title, each checked: false at the first that fails, the files made
// before it staying.
bool exportProfile(const QString& title, const QString& description,
                   const fw::FolderItemPtr& picture, const fw::FolderItemPtr& profile) {
    const fw::FolderItemPtr library = fxlibrary::libraryFolder();
    const fw::FolderItemPtr desktop = desktopFolder();
    if (!library || !library->Directory() || !desktop || !desktop->Directory()) {
        return false;
    }
    const QString jpg = title + u".jpg"_s;
    const QString txt = title + u".txt"_s;
    const QString fx = title + u".fx"_s;
    if (!fxlibrary::copyOnto(picture, library->Child(jpg)) ||
        !fxlibrary::copyOnto(picture, desktop->Child(jpg))) {
        return false;
    }
    const fw::FolderItemPtr text = library->Child(txt);
    fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(text);
    // Free text of several lines, not a stored line.
    out->Write(description + u'\n');
    out->Close();
    return fxlibrary::copyOnto(text, desktop->Child(txt)) &&
           fxlibrary::copyOnto(profile, library->Child(fx)) &&
           fxlibrary::copyOnto(profile, desktop->Child(fx));
}

} // namespace

UploadWindow::UploadWindow() : fw::Window(kWidth, kHeight, u"Effects Profile Submission"_s) {
    // A document window with a close box only; shown modally.
    fw::setFixedFrame(*this, true);
    buildControls();

    cboProfileNumber()->Change = [this] {
        cboProfileNumber_Change();
    };
    PushButton1()->Action = [this] {
        PushButton1_Action();
    };
    PushButton2()->Action = [this] {
        PushButton2_Action();
    };
}

void UploadWindow::cboProfileNumber_Change() {
    fw::PicturePtr picture;
    try {
        const fw::FolderItemPtr file = fxlibrary::composedPicture(cboProfileNumber()->Text());
        if (file) {
            picture = fw::OpenAsJPEG(file->path(), false);
        }
    } catch (const fw::RuntimeException&) {
        return; // no data folder: the preview keeps what it showed
    }
    if (!picture) {
        return;
    }
    cvsPicture()->setBackdrop(nullptr);
    cvsPicture()->setBackdrop(
        fw::ScaleEffect::BilinearScale(picture, kPreviewWidth, kPreviewHeight));
}

void UploadWindow::PushButton1_Action() {
    const QString profileName = cboProfileNumber()->Text();
    if (fw::textEquals(profileName, kNoProfile)) {
        fw::MsgBox(u"Please select a monitor profile first"_s);
        return;
    }
    if (txtProfileAuthor()->Text().isEmpty()) {
        fw::MsgBox(u"Please enter your name in the Author field"_s);
        return;
    }
    if (txtProfileDescription()->Text().isEmpty()) {
        fw::MsgBox(u"Please enter a description for the effects profile"_s);
        return;
    }
    // The title names six files: it must be one file name.
    if (!fxlibrary::isOneFileName(txtProfileTitle()->Text())) {
        fw::MsgBox(u"Please enter a title for the profile. This usually includes the ideal "
                   u"monitor resolution if it helps."_s);
        return;
    }
    txtProfileTitle()->setText(fxlibrary::titleWithFirstBlankReplaced(txtProfileTitle()->Text()));
    const QString title = txtProfileTitle()->Text();

    bool exported = false;
    QString reason;
    try {
        const fw::FolderItemPtr picture = fxlibrary::composedPicture(profileName);
        if (!picture || !picture->Exists()) {
            fw::MsgBox(u"Please ensure the effect has been used once before attempting to submit "
                       u"it"_s);
            return;
        }
        exported = exportProfile(title,
                                 fxlibrary::submissionDescription(title, txtProfileAuthor()->Text(),
                                                                  txtProfileDescription()->Text()),
                                 picture, effects::profileFile(profileName));
    } catch (const fw::RuntimeException& failure) {
        exported = false;
        reason = failure.Message();
    }
    if (!exported) {
        // A failed copy has no reason to give; a failed write names its file and why.
        fw::MsgBox(reason.isEmpty() ? u"Error: Couldn't create FX file"_s
                                    : u"Error: Couldn't create FX file\n\n"_s + reason);
        return;
    }
    fw::titledMsgBox(u"FX Files have been created on your desktop, a web browser will now open "
                     u"allowing you to upload them to the community"_s,
                     u"Skyloom 6"_s);
    ui::openWebPage(fw::webServiceUrl(u"fxlibraryupload.php"_s));
}

void UploadWindow::PushButton2_Action() {
    Close();
}

} // namespace skyloom
