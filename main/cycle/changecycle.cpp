#include "main/cycle/changecycle.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorypanel.h"
#include "main/categories/formats/pictureentry.h"
#include "main/cycle/cycleshell.h"
#include "main/cycle/monitorpass.h"
#include "main/cycle/nextchange.h"
#include "main/cycle/processorfolder.h"
#include "main/cycle/rules/handoverfiles.h"
#include "main/cycle/runningprograms.h"
#include "main/selection/module1selection.h"
#include "main/selection/selectionreports.h"
#include "main/state/datafolder.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/settings.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/system/launch.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

namespace skyloom {

void WallpaperChanger::Event_Run() {
    cycle::runChangeCycle(this);
}

void categoryListing::Event_Run() {
    Module1::displayCategory(QString());
}

} // namespace skyloom

namespace skyloom::cycle {

namespace {

Outcome last = Outcome::None;
int starts = 0;
fw::OneNotice::Share pressOfNextPass;
const QString kNotChangedText = QStringLiteral("The wallpaper was not changed: ");
// Whether minuteTick ran when the pass began: the pass stops it, and with "Change at startup
// after" alone a countdown that had stopped after asking for its change stays stopped.
bool tickRanBefore = false;

const QString kProcessorName = QStringLiteral("SLProc");

// Raised when SLProc is not started, with the reason.
class LaunchFailure : public std::runtime_error {
public:
    explicit LaunchFailure(const QString& why) : std::runtime_error(why.toStdString()) {}
};

void debug(const QString& text) {
    selection::debugLine(text);
}

fw::FolderItemPtr processFile(const QString& name) {
    return fw::childIgnoringCase(Module1::dataFile(QStringLiteral("process")), name);
}

bool isForced() {
    return fw::textEquals(Module1::forcedMode, QStringLiteral("FORCE"));
}

// Step 4 for a scheduled change: the CPU limit and the resolution; an outcome ends the pass.
Outcome scheduledChecks() {
    using namespace Module1;
    MainWindow* main = frmSkyloom();
    PreferencesWindow* preferences = frmPreferences();
    if (preferences->chkCPUDelay()->Value()) {
        try {
            const int limit = fw::CLong(preferences->txtCPUDelay()->Text());
            if (limit < main->CPUStateInt) {
                main->lblAction()->setText(kCpuDelayText);
                putOffScheduledChange();
                return Outcome::DelayedByCpu;
            }
        } catch (...) {
            fw::rethrowIfKilled();
            main->lblAction()->setText(kInvalidCpuText);
            return Outcome::InvalidCpuLimit;
        }
    }
    debug(QStringLiteral("CPU usage check passed"));
    if (preferences->chkScrRes()->Value()) {
        const int count = std::clamp(MonitorCount, 0, formats::kMonitorCount);
        for (int n = 1; n <= count; ++n) {
            if (ADDesktopWidth[n] != DesktopWidthStart[n] ||
                ADDesktopHeight[n] != DesktopHeightStart[n]) {
                main->lblAction()->setText(kResolutionDelayText);
                putOffScheduledChange();
                return Outcome::DelayedByResolution;
            }
        }
    }
    // A listed program at work (a game, a presentation) keeps the scheduled changes waiting.
    const QStringList excluded = shell().excludedPrograms();
    if (!excluded.isEmpty()) {
        const QString program =
            runningExcludedProgram(excluded, userPrograms(), programLinkTargets(excluded));
        if (!program.isEmpty()) {
            debug(programDelayText(program));
            main->lblAction()->setText(programDelayText(program));
            putOffScheduledChange();
            return Outcome::DelayedByProgram;
        }
    }
    return Outcome::None;
}

// Steps 8 to 10: the hand-over files, the picture-in-picture list and the start of SLProc.
void handOver() {
    using namespace Module1;
    debug(QStringLiteral("prepare to start wallpaper cycle sequence"));
    if (const fw::FolderItemPtr data = dataFolder()) {
        fw::childIgnoringCase(data, QStringLiteral("process"))->CreateAsFolder();
    }
    debug(QStringLiteral("output cycle configuration"));
    const bool papersWritten = writeLines(processFile(QStringLiteral("wallpaper.cfg")),
                                          wallpaperLines(Papers, MonitorCount));
    if (!papersWritten) {
        debug(QStringLiteral("output failed"));
    }
    debug(QStringLiteral("output method conscript file"));
    const bool methodWritten =
        writeLines(processFile(QStringLiteral("method.cfg")), methodLines(forcedMode));
    if (!methodWritten) {
        debug(QStringLiteral("output failed"));
    }
    debug(QStringLiteral("Check for an build ZiV images"));
    if (frmSkyloom()->chkZiV1()->Value()) {
        shell().writePictureInPictureList();
    }
    debug(QStringLiteral("Launch cycle processing thread"));
    // SLProc would otherwise compose an earlier change, or none.
    if (!papersWritten || !methodWritten) {
        throw LaunchFailure(QStringLiteral("the hand-over files were not written"));
    }
    QString why;
    if (!fw::launchProgram(kProcessorName, &why, fw::Path::fromCarried(processorFolder()))) {
        throw LaunchFailure(why);
    }
    ++starts;
    debug(QStringLiteral("cycle processed successfully"));
    shell().setClassicActive();
}

// Steps 12 to 16.
void cleanUp() {
    using namespace Module1;
    MainWindow* main = frmSkyloom();
    debug(QStringLiteral("Clean up internal buffers"));
    for (int n = 1; n <= formats::kMonitorCount; ++n) {
        forcedWallpapers[n].clear();
        forcedfiles[n].clear();
    }
    fw::ListBox* pictures = main->lstWallFiles();
    for (int row = 0; row < pictures->ListCount(); ++row) {
        if (pictures->CellItalic(row, 1)) {
            pictures->setCellItalic(row, 1, false);
        }
        fw::yieldThread();
    }
    debug(QStringLiteral("check for swatch updates"));
    debug(QStringLiteral("Done..."));
    attemptCount = 0;
    showPendingMessages();

    // The category on show is shown again with the pictures now in use. Its row stays selected
    // throughout, so a Remove pressed meanwhile still has a category to save, and the pictures
    // the user selected stay selected.
    displayCategory(QString());

    if (shell().currentWallpapersVisible()) {
        const int count = std::clamp(MonitorCount, 0, formats::kMonitorCount);
        for (int k = 1; k <= count; ++k) {
            const QString name = categories::getShortName(Papers[k]);
            shell().showCurrentWallpaper(k, Papers[k], lastCategories[k],
                                         name.isEmpty() ? QStringLiteral("No wallpaper") : name);
            fw::yieldThread();
        }
    }
}

FailureKind failureKind(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const fw::TypeMismatchException&) {
        return FailureKind::TypeMismatch;
    } catch (const fw::NilObjectException&) {
        return FailureKind::NilObject;
    } catch (const fw::OutOfBoundsException&) {
        return FailureKind::OutOfBounds;
    } catch (const std::out_of_range&) {
        return FailureKind::OutOfBounds;
    } catch (const fw::OutOfMemoryException&) {
        return FailureKind::OutOfMemory;
    } catch (const std::bad_alloc&) {
        return FailureKind::OutOfMemory;
    } catch (const LaunchFailure&) {
        return FailureKind::LaunchFailed;
    } catch (...) {
        return FailureKind::Other;
    }
}

// The failure handling: the kind's texts, then the early retry once; a second failure in a row
// arms the normal interval, so scheduled changes never stop for good.
void handleFailure(std::exception_ptr error) {
    using namespace Module1;
    MainWindow* main = frmSkyloom();
    const FailureKind kind = failureKind(error);
    if (kind == FailureKind::LaunchFailed) {
        try {
            std::rethrow_exception(error);
        } catch (const LaunchFailure& failure) {
            debug(kLaunchFailedText + QStringLiteral(": ") +
                  QString::fromStdString(failure.what()));
        }
    }
    // The countdown first: the retry's own status text must not hide the failure's.
    if (attemptCount == 0) {
        updateTimer1min();
    } else {
        armNextChange(false);
    }
    settleTickAfterPass(tickRanBefore);
    const FailureTexts texts = failureTexts(kind);
    if (!texts.status.isEmpty()) {
        main->lblAction()->setText(texts.status);
    }
    // The user asked for this change: the press's notice says it did not come, and why.
    if (isForced()) {
        QString why = texts.status.isEmpty() ? QStringLiteral("the pass failed") : texts.status;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            if (const QString said = QString::fromUtf8(failure.what()); !said.isEmpty()) {
                why = said;
            }
        } catch (...) {
            fw::rethrowIfKilled();
        }
        fw::failureBox(kNotChangedText + why);
    }
    if (!texts.second.isEmpty()) {
        main->lblDebug()->setText(texts.second);
        if (texts.toMessages) {
            selection::messageLine(texts.second);
        }
    }
}

Outcome pass(fw::Thread* self) {
    using namespace Module1;
    MainWindow* main = frmSkyloom();
    PreferencesWindow* preferences = frmPreferences();
    const fw::Timer* countdown = main->minuteTick();
    tickRanBefore = countdown && countdown->Enabled();

    debug(QStringLiteral("Beginning wallpaper cycle"));
    debug(QStringLiteral("locked state passed"));

    // A list unread before this pass was told already; one that a reload here cannot read is
    // told by the reload.
    const bool unreadBefore = categoryListUnread();
    if (fw::Date().Day() != shell().startDate().Day()) {
        LoadCategories();
    }
    if (self) {
        self->setPriority(1);
    }
    main->lblAction()->setText(kPerformingText);
    shell().setChangeIcon();
    debug(QStringLiteral("Updating settings file"));
    saveSettings();

    if (!isForced()) {
        const Outcome check = scheduledChecks();
        if (check != Outcome::None) {
            return check;
        }
    } else if (!categoryUpdate.isEmpty()) {
        fw::MsgBox(kRefusalMessage);
        return Outcome::RefusedDuringUpdate;
    }

    debug(QStringLiteral("Resolution change check passed"));
    // The list the pictures are chosen from: one that could not be read is read again now; a
    // good one held from an earlier reading serves while the file cannot be read.
    if (categoryListUnread()) {
        LoadCategories();
    }
    // Without the list no picture can be chosen: the pass says why rather than failing silently,
    // with one notice: a box for Change Now, the message list for a scheduled change.
    if (const fw::FolderItemPtr list = categoryListFile(); list && categoryListUnread()) {
        const QString why = unreadableListText(fw::displayPath(list->path()));
        debug(why);
        main->lblAction()->setText(why);
        if (!isForced()) {
            selection::messageLine(why);
        } else if (unreadBefore) {
            fw::MsgBox(why);
        }
        shell().setClassicActive();
        armNextChange(false);
        settleTickAfterPass(tickRanBefore);
        return Outcome::NoCategoryList;
    }
    remoteWallpaper = 0;
    fw::Timer& tick = fw::deref(main->minuteTick(), "minuteTick");
    tick.setEnabled(false);

    if (preferences->rdoRandom()->Value()) {
        selectRandomPapers(forcedMode);
    } else {
        selectSequentialPapers(forcedMode);
    }
    debug(QStringLiteral("Selected primary wallpapers for change"));

    if (!applyMonitorRules()) {
        main->lblAction()->setText(kNoPictureText);
        selection::messageLine(kNoPictureText);
        shell().setClassicActive();
        // Scheduled changes go on at the normal interval once a category is enabled again.
        armNextChange(false);
        settleTickAfterPass(tickRanBefore);
        return Outcome::NoPicture;
    }

    handOver();

    debug(QStringLiteral("update timer routines ready for next cycle"));
    armNextChange(true);
    cleanUp();

    if (preferences->chkAutoQuit()->Value() && !frmPreferences()->Visible() && !main->Visible()) {
        shell().quit();
    }
    settleTickAfterPass(tickRanBefore);
    return Outcome::Completed;
}

} // namespace

void passJoinsPress(fw::OneNotice::Share press) {
    pressOfNextPass = std::move(press);
}

Outcome runChangeCycle(fw::Thread* self) {
    std::optional<fw::OneNotice> withPress;
    if (pressOfNextPass.gathering) {
        withPress.emplace(std::exchange(pressOfNextPass, {}));
    }
    Outcome outcome = Outcome::Failed;
    try {
        outcome = pass(self);
    } catch (...) {
        fw::rethrowIfKilled();
        try {
            handleFailure(std::current_exception());
        } catch (...) {
            fw::rethrowIfKilled(); // the windows themselves are gone; nothing more to report
        }
        outcome = Outcome::Failed;
    }
    try {
        showStatusAfterPass();
    } catch (...) {
        fw::rethrowIfKilled(); // the main window is gone while the program quits
    }
    last = outcome;
    return outcome;
}

Outcome lastOutcome() {
    return last;
}

int processorStarts() {
    return starts;
}

} // namespace skyloom::cycle
