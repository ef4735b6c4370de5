#pragma once
// What the category panel's tests share: a data folder of their own with a categories.lst
// fixture, the main window built afresh with the panel's handlers attached, recorded messages
// and dialogs, a category-update thread that sleeps while a test says, and a count of the
// saves of categories.lst.

#include "main/categories/categorylist.h"
#include "main/categories/categorysettings.h"
#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/categorypanel/attach.h"
#include "main/ui/categorypanel/importcategories.h"
#include "main/ui/dialogs/formats/filetypes1.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/desktopopen.h"
#include "platform/core/thread.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/support/printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace paneltest {

namespace M = skyloom::Module1;
using skyloom::frmSkyloom;

// An update thread that sleeps for as long as a test keeps `busy`.
class UpdateThread : public fw::Thread {
public:
    int runs = 0;
    bool busy = false;
    ~UpdateThread() override { Kill(); }

protected:
    void Event_Run() override {
        ++runs;
        while (busy) {
            fw::Thread::Sleep(5);
        }
    }
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyWindows();
        skyloom::FileTypes1::_Initialize(); // as the program does at its start
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Skyloom/categories")));
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("share")).toUtf8());
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
        M::categoryList.clear();
        M::noSettingUpdate = false;
        M::catUpdate.clear();
        M::categoryUpdate.clear();
        M::MonitorCount = 2;
        M::lastPaperFile = {};
        M::forcedWallpapers = {};
        M::forcedfiles = {};
        M::forcedMode.clear();
        M::imageBrowsePath.clear();
        M::previousFolderPath = dir.path();
        M::supportedFormats = {"tif", "tiff", "jpg", "jpeg", "gif", "png", "bmp"};
        fw::setDialogSink(dialogs);
        skyloom::frmPreview()->Show();
        skyloom::frmPreferences()->chkDisableDates()->setValue(false);
        skyloom::frmPreferences()->chkUseXMP()->setValue(false);
        skyloom::categorypanel::attachHandlers(*frmSkyloom());
    }
    void TearDown() override {
        thread.busy = false;
        thread.Kill();
        fw::setDialogSink(nullptr);
        destroyWindows();
        M::preferenceLocation = nullptr;
        qunsetenv("XDG_DATA_HOME");
    }
    // Whether the preview window was hidden since the last look; shows it again for the next.
    static bool previewHidden() {
        skyloom::PreviewWindow* preview = skyloom::frmPreview();
        const bool hidden = !preview->Visible();
        preview->Show();
        return hidden;
    }
    static void destroyWindows() {
        fw::SingleInstance<skyloom::MainWindow>::destroy();
        fw::SingleInstance<skyloom::PreferencesWindow>::destroy();
        fw::SingleInstance<skyloom::EffectsConfigWindow>::destroy();
        fw::SingleInstance<skyloom::ImportCategoriesWindow>::destroy();
        fw::SingleInstance<skyloom::PreviewWindow>::destroy();
    }

    QString data(const QString& relative) const {
        return dir.filePath(QStringLiteral("Skyloom/") + relative);
    }
    void write(const QString& relative, const QByteArray& bytes) const {
        QFile file(data(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& relative) const {
        QFile file(data(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A file outside the data folder.
    QString file(const QString& name, const QByteArray& bytes = "jpeg bytes") const {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }
    // Writes categories.lst and loads it.
    void load(const QByteArray& records) {
        write(QStringLiteral("categories/categories.lst"), records);
        M::LoadCategories();
    }
    void select(const QString& name) {
        fw::ListBox* list = frmSkyloom()->lstCategories();
        for (int i = 0; i < list->ListCount(); ++i) {
            if (list->Cell(i, 0) == name) {
                list->setListIndex(i);
                return;
            }
        }
        FAIL() << "no category " << name.toStdString();
    }
    QString field(const QString& name, int n) const { return M::getCategorySetting(name, n); }
    QStringList messageTexts() const {
        QStringList texts;
        for (const fw::Message& m : messages.messages()) {
            texts << m.text;
        }
        return texts;
    }

    // Counts the saves of categories.lst (each one a rename into place) from now on.
    class SaveCounter {
    public:
        explicit SaveCounter(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
            inotify_add_watch(fd_, folder.toLocal8Bit().constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
        }
        ~SaveCounter() { close(fd_); }
        int saves() {
            alignas(inotify_event) char buffer[8192];
            ssize_t got;
            while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
                for (char* p = buffer; p < buffer + got;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(p);
                    if (e->len > 0 && QByteArray(e->name) == "categories.lst") {
                        ++saves_;
                    }
                    p += sizeof(inotify_event) + e->len;
                }
            }
            return saves_;
        }

    private:
        int fd_;
        int saves_ = 0;
    };

    QTemporaryDir dir;
    fw::MessageRecorder messages;
    std::shared_ptr<fw::RecordingDialogSink> dialogs = std::make_shared<fw::RecordingDialogSink>();
    UpdateThread thread;
    int reloads = 0;
    fw::OpenRecorder opener; // files handed to their default application

    // The store reaches the test's update thread and counts the floating panel's reloads.
    class Windows : public skyloom::categories::StoreWindows {
    public:
        explicit Windows(PanelTest& test) : test_(test) {}
        void clearFloatingPanel() override { ++test_.reloads; }
        fw::Thread* categoryUpdateThread() const override { return &test_.thread; }

    private:
        PanelTest& test_;
    };
    skyloom::categories::ScopedStoreWindows windows_{std::make_shared<Windows>(*this)};
};

} // namespace paneltest
