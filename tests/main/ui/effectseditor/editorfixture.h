/*
 * Gives each test an editor with no state left from the test before it. SetUp points the shared
 * preference location at a temporary folder, zeroes the shared desktop values and destroys the
 * single-instance windows, so the next accessor call builds them anew. The helpers then reach the
 * editor, the files under that folder and the recorded messages. TearDown destroys the windows
 * first, while the dialog sink and preference location are still set, and only then clears those
 * two.
 */
#pragma once
// A fresh effects editor over a data folder of its own, with messages and dialogs recorded.

#include "main/effects/rules/profileformat.h"
#include "main/state/module1.h"
#include "main/ui/effectseditor/calendarguidebox.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/effectseditor/effectsselector.h"
#include "main/ui/effectseditor/profileeditor.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/filewriter.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace skyloom::testing {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(home_.isValid());
        QDir(home_.path()).mkpath(QStringLiteral("Skyloom/effects"));
        QDir(home_.path()).mkpath(QStringLiteral("Skyloom/FXLibrary"));
        Module1::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(home_.path()));
        Module1::TaskBarHeight = 0;
        Module1::ADDesktopX = {};
        Module1::ADDesktopY = {};
        fw::SingleInstance<MainWindow>::destroy(); // its skipStart flag starts at 0
        fw::setDialogSink(dialogs_);
        fw::SingleInstance<EffectsConfigWindow>::destroy();
        fw::SingleInstance<EffectsSelectorWindow>::destroy();
        CalendarGuideBoxInstance::destroy();
        ZivGuideBoxInstance::destroy();
    }
    void TearDown() override {
        fw::SingleInstance<MainWindow>::destroy();
        fw::SingleInstance<EffectsConfigWindow>::destroy();
        fw::SingleInstance<EffectsSelectorWindow>::destroy();
        CalendarGuideBoxInstance::destroy();
        ZivGuideBoxInstance::destroy();
        fw::setDialogSink(nullptr);
        Module1::preferenceLocation.reset();
    }

    EffectsConfigWindow* editor() { return frmEffectsConfig(); }
    QString path(const QString& inData) const {
        return home_.path() + QStringLiteral("/Skyloom/") + inData;
    }
    // The label "2" gives effects/Monitor 2.cfg under the Skyloom folder.
    QString profilePath(const QString& label) const {
        return path(QStringLiteral("effects/Monitor ") + label + QStringLiteral(".cfg"));
    }
    QStringList fileLines(const QString& file) const {
        QString text = QString::fromUtf8(fw::readWholeFile(fw::Path::fromCarried(file)));
        // Only one final newline is dropped, so "a\nb\n" gives two lines, while an empty file
        // gives one empty line.
        if (text.endsWith(QLatin1Char('\n'))) {
            text.chop(1);
        }
        return text.split(QLatin1Char('\n'));
    }
    void writeText(const QString& file, const QString& text) const {
        QFile f(file);
        // A failed open leaves this helper only; the calling test carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    std::vector<QString> messages() const {
        std::vector<QString> texts;
        for (const fw::Message& m : recorder_.messages()) {
            texts.push_back(m.text);
        }
        return texts;
    }

    QTemporaryDir home_;
    // frmSkyloom.skipStart, the flag the editor reads while a profile fills it.
    static int& skipStart() { return frmSkyloom()->skipStart; }
    std::shared_ptr<fw::RecordingDialogSink> dialogs_ = std::make_shared<fw::RecordingDialogSink>();
    fw::MessageRecorder recorder_;
};

} // namespace skyloom::testing
