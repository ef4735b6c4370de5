// Desktop file names held by live passes: a name taken is not given again while its holder
// lives, and a killed holder's marker is known as stale.
#include "platform/core/filewriter.h"
#include "processor/desktopnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

TEST(DesktopNames, ANameIsGivenOnceWhileItsHolderLives) {
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("skyloom1_2026-05-04 21-07-33.jpg"));
    const QString theirs = dir.filePath(QStringLiteral("skyloom1_2026-05-04 21-07-34.jpg"));
    const QString stale = dir.filePath(QStringLiteral("skyloom1_2026-05-04 21-07-35.jpg"));
    const QString existing = dir.filePath(QStringLiteral("skyloom1_2026-05-04 21-07-36.jpg"));
    const auto marker = [&](const QString& path) {
        return dir.filePath(QLatin1Char('.') + QFileInfo(path).fileName() +
                            QStringLiteral(".taken"));
    };
    // Another pass holds its marker locked; a killed one left its marker unlocked.
    fw::writeWholeFile(fw::Path::fromCarried(marker(theirs)), {});
    const int other = ::open(QFile::encodeName(marker(theirs)).constData(), O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    fw::writeWholeFile(fw::Path::fromCarried(marker(stale)), {});
    fw::writeWholeFile(fw::Path::fromCarried(existing), "a picture");

    EXPECT_TRUE(slproc::takeDesktopName(mine));
    EXPECT_FALSE(slproc::takeDesktopName(mine));
    EXPECT_FALSE(slproc::heldByAnotherPass(mine));
    EXPECT_FALSE(slproc::takeDesktopName(theirs));
    EXPECT_TRUE(slproc::heldByAnotherPass(theirs));
    EXPECT_FALSE(slproc::takeDesktopName(existing));
    EXPECT_FALSE(slproc::heldByAnotherPass(existing));

    fw::writeWholeFile(fw::Path::fromCarried(marker(existing)), {});
    slproc::removeStaleNameMarkers(dir.path());
    EXPECT_FALSE(QFile::exists(marker(existing)));
    EXPECT_FALSE(QFile::exists(marker(stale)));
    EXPECT_TRUE(QFile::exists(marker(theirs)));
    EXPECT_TRUE(QFile::exists(marker(mine)));
    EXPECT_TRUE(slproc::takeDesktopName(stale));

    slproc::releaseDesktopNames();
    EXPECT_FALSE(QFile::exists(marker(mine)));
    EXPECT_FALSE(QFile::exists(marker(stale)));
    EXPECT_TRUE(slproc::takeDesktopName(mine));
    slproc::releaseDesktopNames();
    // The holder ends: its name is free.
    ::close(other);
    EXPECT_FALSE(slproc::heldByAnotherPass(theirs));
    EXPECT_TRUE(slproc::takeDesktopName(theirs));
    slproc::releaseDesktopNames();
}

} // namespace
