// The pre-processing run: every picture of a category's list rendered to one monitor's size and
// profile and saved over its file or into an export folder.
#include "main/categories/categoryfiles.h"
#include "main/preprocess/composition.h"
#include "main/preprocess/monitorfitting.h"
#include "main/preprocess/preprocesswindow.h"
#include "main/preprocess/progresswindow.h"
#include "main/preprocess/rules/runrules.h"
#include "main/preprocess/runprofile.h"
#include "main/selection/module1selection.h"
#include "main/selection/selectionreports.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/bytetext.h"
#include "platform/core/conversions.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/graphics.h"
#include "platform/ui/messagebox.h"
#include "shared/filters/fitgeometry.h"

#include <QCoreApplication>
#include <QSet>

namespace skyloom {

namespace preprocess {

namespace {

// Set and cleared by RunGuard. It guards against a second run started from an event handler inside
// the first.
bool running = false;

// Holds a replacement for the screen survey; while it is empty, surveyScreens calls
// GetMonitorInfo. The static is built on first use.
Survey& survey() {
    static Survey s;
    return s;
}

EventPump& eventPump() {
    static EventPump p;
    return p;
}

// Called at the start of a run, before the monitor count and desktop sizes are read.
void surveyScreens() {
    if (survey()) {
        survey()();
    } else {
        Module1::GetMonitorInfo(QString());
    }
}

// Handlers run inside this call, in the middle of a picture. Cancel, quit and changes to the
// option controls can all take effect here.
void letEventsRun() {
    if (eventPump()) {
        eventPump()();
    } else {
        QCoreApplication::processEvents();
    }
}

// Every way out of a run closes the progress window and, once the run had hidden the main
// window and stopped its countdown, shows and restarts them; a run that quit ended touches no
// window.
class RunGuard {
public:
    RunGuard(PreProcessProgress& window, const fw::WindowWait& run) : window_(window), run_(run) {
        running = true;
    }
    // Runs on normal returns and exceptions alike. Clearing the flag first means a new run is no
    // longer refused while the windows are being restored.
    ~RunGuard() {
        running = false;
        if (mainHidden_ && !run_.ended()) {
            MainWindow* main = frmSkyloom();
            main->Show();
            main->minuteTick()->setEnabled(true);
        }
        window_.Close();
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    // Kept apart from the constructor so that a run refused by the opening checks leaves the main
    // window and its countdown untouched.
    void hideMainWindow() {
        MainWindow* main = frmSkyloom();
        main->Hide();
        main->minuteTick()->setEnabled(false);
        mainHidden_ = true;
    }

private:
    PreProcessProgress& window_;
    const fw::WindowWait& run_;
    bool mainHidden_ = false;
};

// Compares exactly, case included, with the rows on offer, because the category box can hold typed
// text.
bool isPickerCategory(const QString& category) {
    const fw::ComboBox* picker = frmPreProcess()->cboPreProcessCategory();
    for (int row = 0; row < picker->ListCount(); ++row) {
        if (picker->List(row) == category) {
            return true;
        }
    }
    return false;
}

bool savePicture(const fw::Picture& picture, const QString& target, SaveFormat format) {
    switch (format) {
    case SaveFormat::Jpeg:
        return fw::saveJPEG(picture, fw::Path::fromCarried(target));
    case SaveFormat::Bmp:
        return fw::saveBMP(picture, fw::Path::fromCarried(target));
    case SaveFormat::Png:
        return fw::savePNG(picture, fw::Path::fromCarried(target));
    case SaveFormat::None:
        break;
    }
    return false;
}

// The working picture of monitor m brought to the target and composed onto a canvas of the
// canvas size, as the profile asks; the canvas is left in imageStore(m).
void renderPicture(int m, QSize target, QSize canvasSize, const RunProfile& profile,
                   bool applyFilters) {
    using namespace Module1;
    const int tw = target.width();
    const int th = target.height();
    // The canvas starts black, which is what remains around the picture when no background option
    // is set.
    auto canvas = std::make_shared<fw::Picture>(canvasSize.width(), canvasSize.height());
    fw::Graphics& g = canvas->graphics();
    g.ForeColor = QColor(0, 0, 0);
    g.FillRect(0, 0, canvas->Width(), canvas->Height());
    // Stored before the background is painted, because drawGradient and drawBackgroundImage fetch
    // the canvas from the slot and throw when it is empty.
    backgroundSlot(m) = canvas;

    if (profile.rdoBackgroundPlain) {
        g.ForeColor = profile.colBackground;
        g.FillRect(0, 0, canvas->Width(), canvas->Height());
    } else if (profile.rdoBackgroundAuto) {
        g.ForeColor = getAverageColor(m);
        g.FillRect(0, 0, canvas->Width(), canvas->Height());
    } else if (profile.rdoBackgroundGradient) {
        drawGradient(m);
    } else if (profile.rdoBackgroundImage) {
        drawBackgroundImage(m, profile, frmPreferences()->chkHighQuality()->Value());
    }

    // Looks the picture up afresh at each call, since scaling replaces the one in the slot. One
    // side being too large is enough.
    const auto outgrows = [&] {
        const fw::Picture& p = *imageSlot(m);
        return p.Width() > tw || p.Height() > th;
    };
    if (profile.rdoResizeLarger && outgrows()) {
        ImageScale(tw, th, m);
    }
    // The comparison is strict: with a setting of 800, a picture 799 wide is exempt from resizing
    // and one 800 wide is not. The reduction above and the crop below do not look at this
    // exemption.
    const bool exempt = profile.chkIgnoreResize &&
                        imageSlot(m)->Width() < fw::truncToInt(fw::Val(profile.spnIgnoreResize));
    if (!exempt) {
        if (profile.rdoResizeAspect) {
            ImageScale(tw, th, m);
        } else if (profile.rdoResizeStretch) {
            ImageStretch(m, tw, th);
        } else if (profile.rdoResizeAspectFill) {
            // ImageOverscale never reduces, so a larger picture is fitted first. For a 1920 x 1080
            // target, 4000 x 3000 becomes 1440 x 1080, is then enlarged to 1920 x 1440, and is cut
            // to the target.
            if (outgrows()) {
                ImageScale(tw, th, m);
            }
            ImageOverscale(tw, th, m, profile.cboPosition);
        }
    }
    if (profile.rdoResizeNone && outgrows()) {
        cropImage(m, tw, th);
    }

    // The filters run before composition, so they affect the picture and not the background around
    // it. The frame comes last, which keeps the effects and border tint from altering its colour.
    if (applyFilters) {
        if (profile.chkImageProcess) {
            processImage(m, profile);
        }
        if (profile.chkImageBorder) {
            processImageBorder(m, profile);
        }
        if (profile.chkDrawBorder) {
            drawBorder(m, profile.colBorder, profile);
        }
    }

    // The background routines may have replaced the canvas.
    const fw::PicturePtr composed = backgroundSlot(m);
    fw::deref(composed, "no canvas");
    const fw::Picture& picture = fw::deref(imageSlot(m), "no picture");
    // Placement is worked out against the whole canvas, which can be larger than the target when a
    // maximum size is set.
    const QPoint at =
        Filters::placementOnFullSize(profile.cboPosition, composed->Width(), composed->Height(),
                                     picture.Width(), picture.Height());
    composed->graphics().DrawPicture(picture, at.x(), at.y());
    // This may destroy the picture that the reference above points to, so it must not be used
    // after this line. The local pointer keeps the canvas alive while its own slot is cleared.
    imageSlot(m) = composed;
    backgroundSlot(m) = nullptr;
}

} // namespace

bool runInProgress() {
    return running;
}

// Returns the previous survey so that a caller can put it back; passing an empty one restores the
// default.
Survey setSurvey(Survey s) {
    return std::exchange(survey(), std::move(s));
}

EventPump setEventPump(EventPump pump) {
    return std::exchange(eventPump(), std::move(pump));
}

} // namespace preprocess

// Checks the settings, reads the category's list, then takes each picture through opening,
// skipping, rendering and saving. A failure on one picture is counted or reported and the loop
// goes on. Settings held in profile are fixed for the run, while the dialog's switches are read
// for each picture.
void PreProcessProgress::processFiles(const QString& category, const QString& exportFolder) {
    using namespace preprocess;
    if (runInProgress()) {
        return;
    }
    // The run lets events through, Cancel among them; quit closes this window, which stops
    // the run between pictures as Cancel does, without the closing message.
    const fw::WindowWait run(this, fw::WindowWait::Input::Open);
    // Declared after run so that it is destroyed first: its destructor still asks run whether a
    // quit ended it.
    RunGuard guard(*this, run);

    surveyScreens();
    // A width of 0 would make every picture count as multi-monitor, and all would be skipped while
    // that switch is ticked.
    const QString multiWidth = frmPreferences()->txtMultiMonWidth()->Text();
    if (multiWidth.isEmpty() || multiWidth == QLatin1String("0")) {
        fw::MsgBox(QStringLiteral("Before you can pre-process your images please setup the "
                                  "Multi-Monitor width setting in options"));
        return;
    }
    PreProcessWindow* options = frmPreProcess();
    if (options->cboPreMonitor()->Text().isEmpty()) {
        options->cboPreMonitor()->setText(QStringLiteral("Monitor 1"));
    }
    const QString choice = options->cboPreMonitor()->Text();
    // Zero stands for no usable monitor, for example after unrecognised text in the editable box.
    const int m = chosenMonitor(choice, Module1::MonitorCount);
    if (m == 0) {
        fw::MsgBox(QStringLiteral("Please choose a monitor in use"));
        return;
    }
    if (!isPickerCategory(category)) {
        fw::MsgBox(QStringLiteral("Please choose a category"));
        return;
    }

    // From here on each exit also has to bring the main window back, which the guard does.
    guard.hideMainWindow();
    const RunProfile profile = readRunProfile(choice);
    QSize canvasSize(Module1::ADDesktopWidth.at(std::size_t(m)),
                     Module1::ADDesktopHeight.at(std::size_t(m)));
    redrawStatus();

    // The list is read completely and closed before any picture is processed, so the file is not
    // held open during a long run.
    QStringList entries;
    try {
        const fw::TextInputStreamPtr list =
            fw::TextInputStream::Open(Module1::pictureListFile(category));
        while (!list->EndOfFile()) {
            entries << list->ReadLine();
            fw::yieldThread();
        }
        list->Close();
    } catch (const std::exception&) {
        fw::MsgBox(QStringLiteral(
            "This category is currently being updated, please wait until the update is complete"));
        return;
    }

    rctPreProgress()->setWidth(0);
    // The taskbar is taken off the canvas before the target is derived, so both shrink: 1920 x
    // 1080 with a 40 pixel taskbar gives a canvas of 1920 x 1040.
    if (profile.chkResizeTaskbar) {
        canvasSize.setHeight(canvasSize.height() - Module1::TaskBarHeight);
    }
    const QSize target = targetSize(canvasSize, profile.chkResizeMax, profile.spnResizeMaxWidth,
                                    profile.spnResizeMaxHeight);

    // processed counts pictures attempted, and notSaved is the part of them that failed: ten
    // attempts with two failures give 10 and 2. A file that cannot be opened enters none of the
    // three counts.
    int processed = 0;
    int notSaved = 0;
    int skippedCount = 0;
    QSet<QString> exportNames;
    const int count = int(entries.size());
    for (int k = 0; k < count; ++k) {
        // An entry may carry more data after a "{}" mark; the path is the part before it, or the
        // whole line if there is no mark.
        const QString path = entries.at(k).section(QStringLiteral("{}"), 0, 0);
        // Tested once per picture, so a Cancel pressed during rendering lets that picture be
        // finished and saved first.
        if (abort == 1 || run.ended()) {
            break;
        }
        rctPreProgress()->setWidth(progressWidth(k + 1, count));

        const fw::PicturePtr picture = fw::OpenAsPicture(fw::Path::fromCarried(path));
        if (!picture) {
            fw::MsgBox(QStringLiteral("Error: Cannot open: ") + path);
            redrawStatus();
            fw::yieldThread();
            continue;
        }
        const double multiMonWidth = fw::Val(frmPreferences()->txtMultiMonWidth()->Text());
        // A square picture counts as portrait, as its height is not less than its width.
        const bool portrait = !(picture->Height() < picture->Width());
        const bool skipped =
            (options->chkPreProcessmulti1()->Value() && picture->Width() >= multiMonWidth) ||
            (options->chkPreProcessPortrait()->Value() && portrait);
        if (skipped) {
            ++skippedCount;
        } else {
            txtProcImageName()->setText(path);
            txtProcDetails()->setText(originalSizeText(picture->Width(), picture->Height()));
            ++processed;
            redrawStatus();
            // Lets the new name and size appear before the slow work starts; the second call does
            // the same for the preview.
            letEventsRun();
            showPreview(*picture);
            letEventsRun();

            // renderPicture takes its input from this slot and leaves the finished canvas in it,
            // which is what gets saved below.
            Module1::imageSlot(m) = picture;
            bool rendered = true;
            try {
                renderPicture(m, target, canvasSize, profile,
                              options->chkPreProcessfilter()->Value());
            } catch (const std::exception&) {
                rendered = false;
                // Rendering may have stopped with its canvas still in the slot; this releases it.
                Module1::backgroundSlot(m) = nullptr;
                fw::MsgBox(QStringLiteral("Cannot process: ") + path);
            }
            if (!rendered) {
                ++notSaved;
                selection::debugLine(QStringLiteral("Pre-processing: not rendered: ") + path);
            } else {
                const SaveFormat format = saveFormatFor(path);
                if (format == SaveFormat::None) {
                    ++notSaved;
                    selection::debugLine(
                        QStringLiteral("Pre-processing: this type cannot be written: ") + path);
                } else if (exportFolder.isEmpty() && !replacesInPlace(path)) {
                    // Written in place it could not be undone; the source stays as it is.
                    ++notSaved;
                    selection::debugLine(QStringLiteral("Pre-processing: not replaced in place: ") +
                                         path);
                } else {
                    // exportNames lasts for the whole run, so two sources with the same file name
                    // in different folders can be given different names in the export folder.
                    const QString targetFile =
                        exportFolder.isEmpty()
                            ? path
                            : exportFolder + distinctName(fileNameOf(path), exportNames);
                    if (!savePicture(*Module1::imageSlot(m), targetFile, format)) {
                        ++notSaved;
                        txtProcDetails()->setText(
                            QStringLiteral("An error occured whilst trying to save wallpaper: ") +
                            fw::readableText(path));
                        selection::debugLine(QStringLiteral("Pre-processing: not saved: ") + path);
                    }
                }
            }
        }
        redrawStatus();
        fw::yieldThread();
    }

    // After a quit there is no closing message. A cancelled run does reach it, with the counts so
    // far.
    if (run.ended()) {
        return;
    }
    fw::informationBox(completionText(processed, notSaved, skippedCount),
                       QStringLiteral("Skyloom"));
}

} // namespace skyloom
