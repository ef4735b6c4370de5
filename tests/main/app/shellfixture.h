#pragma once
// What the application shell's tests share: a data folder of their own, windows built afresh
// for each test, and category-update and change-cycle threads that sleep as long as a test says,
// the change-cycle thread recording each change the real trigger starts.

#include "main/app/cyclelink.h"
#include "main/app/startupsequence.h"
#include "main/cycle/categoryupdatethread.h"
#include "main/cycle/changecycle.h"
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
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace shelltest {

namespace M = skyloom::Module1;

// A worker whose run counts itself, does onRun and sleeps for `runMs`; Base is the class the
// program holds it as.
template <class Base> class Sleeping : public Base {
public:
    explicit Sleeping(int runMs, std::function<void()> onRun = {})
        : runMs_(runMs), onRun_(std::move(onRun)) {}
    ~Sleeping() override { this->Kill(); }
    int runs = 0;

protected:
    void Event_Run() override {
        ++runs;
        if (onRun_) {
            onRun_();
        }
        fw::Thread::Sleep(runMs_);
    }

private:
    int runMs_;
    std::function<void()> onRun_;
};
using SleepingUpdate = Sleeping<skyloom::categoryBackgroundUpdate>;
using SleepingChange = Sleeping<skyloom::WallpaperChanger>;

using testsupport::runUntil;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyWindows();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("Skyloom/categories"));
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
        M::threadProcess.clear();
        M::catUpdate.clear();
        M::categoryUpdate.clear();
        M::catUpdateTimer = 999999999;
        auto& link = skyloom::cyclelink::entries();
        link.categoryThread = [this] {
            return categoryThread.get();
        };
        link.changeThread = [this] {
            return changeThread.get();
        };
        link.createWorkerThreads = [this] {
            ++threadCreations;
        };
        useChangeThread(0);
    }
    // The threads the trigger and the shell both reach. The trigger starts no change without a
    // category-update thread; with none given, it gets one that never runs.
    void useCategoryThread(int runMs) {
        categoryThread = std::make_shared<SleepingUpdate>(runMs);
        M::catThread = categoryThread;
    }
    void useChangeThread(int runMs) {
        changeThread = std::make_shared<SleepingChange>(runMs, [this] { modes << M::forcedMode; });
        M::changeThread = changeThread;
        if (!categoryThread) {
            M::catThread = std::make_shared<SleepingUpdate>(0);
        }
    }
    // Every change started so far, once the change-cycle thread is idle again.
    QStringList changes() {
        EXPECT_TRUE(runUntil([this] { return changeThread->State() == fw::Thread::NotRunning; }));
        return modes;
    }
    void TearDown() override {
        skyloom::cyclelink::entries() = {};
        skyloom::MainWindow::eventHandlers() = {};
        skyloom::ui::setQuittingSource({});
        skyloom::ui::setSettingsSaver({});
        M::catThread.reset();
        M::changeThread.reset();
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
    QStringList modes; // the mode of each change-cycle run
    int threadCreations = 0;
    std::shared_ptr<SleepingUpdate> categoryThread;
    std::shared_ptr<SleepingChange> changeThread;
};

} // namespace shelltest
