#pragma once
// What the application shell's tests share: a data folder of their own, windows built afresh
// for each test, a recorded change trigger and category-update and change-cycle threads that
// sleep as long as a test says.

#include "main/app/cyclelink.h"
#include "main/app/startupsequence.h"
#include "main/preprocess/preprocesswindow.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/countdown.h"
#include "main/ui/categorypanel/importcategories.h"
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/dialogs/messagewindow.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/dialogs/storedialogs/importxmpwindow.h"
#include "main/ui/dialogs/storedialogs/newcategorywindow.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/aboutwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/currentwallpapers.h"
#include "platform/core/desktopopen.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"
#include "tests/support/printers.h"
#include "tests/support/waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelltest {

namespace M = skyloom::Module1;

// A worker whose run sleeps for `runMs`; counts its runs.
class SleepingThread : public fw::Thread {
public:
    explicit SleepingThread(int runMs) : runMs_(runMs) {}
    ~SleepingThread() override { Kill(); }
    int runs = 0;

protected:
    void Event_Run() override {
        ++runs;
        fw::Thread::Sleep(runMs_);
    }

private:
    int runMs_;
};

using testsupport::runUntil;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyWindows();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("Skyloom/categories"));
        M::preferenceLocation = fw::FolderItem::fromPath(dir.path());
        M::threadProcess.clear();
        M::catUpdate.clear();
        M::categoryUpdate.clear();
        M::catUpdateTimer = 999999999;
        auto& link = skyloom::cyclelink::entries();
        link.performWallpaper = [this](const QString& mode) {
            modes << mode;
            if (!issueOnChange.isEmpty()) {
                skyloom::frmMessage()->appendIssue(issueOnChange);
            }
        };
        link.categoryThread = [this] {
            return categoryThread.get();
        };
        link.changeThread = [this] {
            return changeThread.get();
        };
        link.createWorkerThreads = [this] {
            ++threadCreations;
        };
    }
    void TearDown() override {
        skyloom::cyclelink::entries() = {};
        skyloom::MainWindow::eventHandlers() = {};
        skyloom::ui::setQuittingSource({});
        skyloom::ui::setSettingsSaver({});
        categoryThread.reset();
        changeThread.reset();
        destroyWindows();
        M::preferenceLocation = nullptr;
    }
    static void destroyWindows() {
        fw::SingleInstance<skyloom::MainWindow>::destroy();
        fw::SingleInstance<skyloom::PreferencesWindow>::destroy();
        fw::SingleInstance<skyloom::ScreensWindow>::destroy();
        fw::SingleInstance<skyloom::EffectsConfigWindow>::destroy();
        fw::SingleInstance<skyloom::MessageWindow>::destroy();
        skyloom::CalendarGuideBoxInstance::destroy();
        skyloom::ZivGuideBoxInstance::destroy();
        fw::SingleInstance<skyloom::AboutWindow>::destroy();
        fw::SingleInstance<skyloom::NewCategoryWindow>::destroy();
        fw::SingleInstance<skyloom::ImportCategoriesWindow>::destroy();
        fw::SingleInstance<skyloom::ImportXMPWindow>::destroy();
        fw::SingleInstance<skyloom::PreProcessWindow>::destroy();
        fw::SingleInstance<skyloom::PreviewWindow>::destroy();
        fw::SingleInstance<skyloom::CurrentWallpapersPanel>::destroy();
    }
    QString data(const QString& name) const {
        return dir.filePath(QStringLiteral("Skyloom/") + name);
    }

    QTemporaryDir dir;
    fw::MessageRecorder messages;
    QStringList modes; // every call of the change trigger
    QString issueOnChange;
    int threadCreations = 0;
    std::unique_ptr<SleepingThread> categoryThread;
    std::unique_ptr<SleepingThread> changeThread;
};

} // namespace shelltest
