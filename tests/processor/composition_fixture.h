#pragma once
// A fresh data folder for the composition's tests, and pictures to put in it.

#include "platform/core/folderitem.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/graphics.h"
#include "processor/module1.h"
#include "tests/support/colours.h"
#include "tests/support/pictures.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace slproc::testing {

using testsupport::filledPicture;

// Colours equal but for what JPEG and scaling leave at flat areas.
inline bool near(const QColor& a, const QColor& b, int tolerance = 10) {
    return testsupport::nearColour(a, b, tolerance);
}

// The data folder <temp>/Skyloom/ with its "process" and "effects" folders, as the module's
// preferenceLocation. The profile folder exists but is empty, so loading a profile changes
// nothing and the tests set the profile values themselves.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        ASSERT_TRUE(QDir(temp_.path()).mkpath(QStringLiteral("Skyloom/process")));
        ASSERT_TRUE(QDir(temp_.path()).mkpath(QStringLiteral("Skyloom/effects")));
        Module1::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(temp_.path()));
        Module1::SLProcWarnings = false;
        Module1::debugLog.clear();
    }
    void TearDown() override {
        Module1::preferenceLocation = nullptr;
        Module1::imageStore = {};
        Module1::background = {};
        Module1::compositeImage = nullptr;
    }

    QString dataPath(const QString& name) const { return temp_.path() + "/Skyloom/" + name; }

    void writeLines(const QString& name, const QStringList& lines) const {
        QFile file(dataPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines) {
            file.write(line.toUtf8() + '\n');
        }
    }

    // A JPEG (or, for a name ending in .png, a PNG) of one colour in the data folder.
    QString savePicture(const QString& name, int width, int height, const QColor& colour) const {
        const QString path = dataPath(name);
        const auto picture = filledPicture(width, height, colour);
        const bool saved = name.endsWith(QLatin1String(".png"))
                               ? fw::savePNG(*picture, fw::Path::fromCarried(path))
                               : fw::saveJPEG(*picture, fw::Path::fromCarried(path), 95);
        EXPECT_TRUE(saved) << path.toStdString();
        return path;
    }

    QTemporaryDir temp_;
};

} // namespace slproc::testing
