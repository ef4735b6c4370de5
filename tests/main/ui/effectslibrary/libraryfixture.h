/*
 * Redirects the program to a throwaway home folder before each test and takes the global hooks out
 * again afterwards. SetUp drops leftover windows, switches the environment, makes the folders,
 * sets the monitor state and then connects the dialog recorder and the local server. TearDown
 * destroys the windows first, so that none of them outlives the settings it was built with. Tests
 * put files in place, drive a window and then compare folders, messages and server requests.
 */
#pragma once
// What the effects library tests share: a home folder of their own (data folder with its
// library folders, a Desktop), the web service on a loopback server, recorded messages,
// dialogs and browser openings, and the windows built afresh for each test.

#include "main/state/module1.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/effectslibrary/effectslibrarywindow.h"
#include "main/ui/effectslibrary/uploadwindow.h"
#include "platform/core/desktopopen.h"
#include "platform/core/filewriter.h"
#include "platform/core/webservice.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/support/httpserver.h"
#include "tests/support/printers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace librarytest {

namespace M = skyloom::Module1;

// JPEG bytes of a picture of one colour.
inline QByteArray jpegBytes(int width, int height, QColor colour) {
    // The format has no transparency, just as JPEG has none. Quality 95 keeps a flat colour close
    // to the original but not exact.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyWindows();
        // A fatal failure here skips the test body, so no test runs without its own home folder.
        ASSERT_TRUE(home_.isValid());
        // Both values are read before they are overwritten, for TearDown to put back.
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toLocal8Bit());
        for (const char* folder : {"effects", "FXLibrary", "FXLibraryTemp"}) {
            QDir(home_.path()).mkpath(QStringLiteral("Skyloom/") + QLatin1String(folder));
        }
        QDir(home_.path()).mkpath(QStringLiteral("Desktop"));
        // This is the parent of the data folder: the program's own files lie one level below, in
        // Skyloom, where data() points.
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(home_.path()));
        M::MonitorCount = 3;
        M::TaskBarHeight = 0;
        fw::setDialogSink(dialogs_);
        // The server is a member and therefore already has its address when SetUp runs.
        fw::setWebServiceBase(server_.base());
    }
    void TearDown() override {
        destroyWindows();
        fw::setWebServiceBase({});
        fw::setDialogSink(nullptr);
        M::preferenceLocation.reset();
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    // Each window exists once per process, so without this its rows and texts would carry over
    // into the next test.
    static void destroyWindows() {
        fw::SingleInstance<skyloom::EffectsLibraryWindow>::destroy();
        fw::SingleInstance<skyloom::UploadWindow>::destroy();
        fw::SingleInstance<skyloom::EffectsConfigWindow>::destroy();
        skyloom::CalendarGuideBoxInstance::destroy();
    }

    QString data(const QString& name) const {
        return home_.filePath(QStringLiteral("Skyloom/") + name);
    }
    QString desktop(const QString& name) const {
        return home_.filePath(QStringLiteral("Desktop/") + name);
    }
    // Replaces an existing file but does not create folders. The file is closed on return, so the
    // program finds the complete bytes. It returns nothing because a fatal check needs a void
    // function.
    void write(const QString& path, const QByteArray& bytes) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    QByteArray read(const QString& path) const {
        return fw::readWholeFile(fw::Path::fromCarried(path));
    }
    // Hidden files are included so that a leftover starting with a dot is noticed, and sorting
    // makes the result comparable with a fixed list.
    QStringList entries(const QString& folderInData) const {
        return QDir(data(folderInData)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The texts of the messages shown so far.
    QStringList messageTexts() const {
        QStringList texts;
        for (const fw::Message& m : messages_.messages()) {
            texts << m.text;
        }
        return texts;
    }
    QStringList rows(const fw::ListBox* list) const {
        QStringList texts;
        for (int i = 0; i < list->ListCount(); ++i) {
            texts << list->List(i);
        }
        return texts;
    }

    QTemporaryDir home_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
    testsupport::HttpServer server_;
    fw::MessageRecorder messages_;
    std::shared_ptr<fw::RecordingDialogSink> dialogs_ = std::make_shared<fw::RecordingDialogSink>();
    QStringList opened_; // web addresses opened in the browser
    // Stays -1 until a page is opened, then holds how many messages had been shown by that time,
    // which lets a test check the order.
    int messagesBeforeOpening_ = -1;
    bool browserRefuses_ = false; // as a desktop where no program opens a web page
    // Declared last and so destroyed first: the members its handler uses are still alive whenever
    // it can be called. A refused request is recorded too, before the refusal is returned.
    fw::ScopedOpenSink opener_{[this](const fw::OpenRequest& request) {
        opened_ << request.target;
        messagesBeforeOpening_ = static_cast<int>(messages_.messages().size());
        return !browserRefuses_;
    }};
};

} // namespace librarytest
