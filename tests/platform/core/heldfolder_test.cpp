// Every kind of write under the held data folder's path is refused once another folder sits
// there (or none): nothing lands in what is at the path now, nor in the folder held, and the
// handler that tells the user runs once.
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "platform/core/heldfolder.h"
#include "platform/core/keptaside.h"
#include "platform/core/textstream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test starts with the data folder made, one file in it, the folder held and a handler that
// counts its calls. The hold and the handler are set through free functions and outlive the
// fixture unless TearDown takes them back.
class HeldFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(data()));
        QFile file(data() + QStringLiteral("/settings.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("held\n");
        file.close();
        // The folder has to exist by now: what is held is the folder found at the path, not just
        // the path's text.
        fw::holdFolder(fw::Path::fromCarried(data()));
        fw::onHeldFolderLost([this](const fw::Path& folder) {
            ++told;
            toldOf = folder.carried();
        });
    }
    void TearDown() override {
        // The handler captured this fixture, so it must be gone before the fixture is.
        fw::onHeldFolderLost(nullptr);
        fw::releaseHeldFolder();
    }
    // Gives only the path. After a rename it names whatever sits there next.
    QString data() const { return home.filePath(QStringLiteral("Skyloom")); }
    fw::Path at(const QString& relative) const {
        return fw::Path::fromCarried(data() + u'/' + relative);
    }
    QStringList entries(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    QTemporaryDir home;
    int told = 0;
    QString toldOf;
};

TEST_F(HeldFolderTest, EveryWriteIsRefusedOnceTheFolderAtThePathIsAnother) {
    // While the folder is the one held, writes go ahead.
    fw::writeWholeFile(at(QStringLiteral("settings.cfg")), "still held\n");
    EXPECT_EQ(told, 0);

    const QString moved = home.filePath(QStringLiteral("Skyloom.moved"));
    // The held folder moves away with its file and an empty one takes its place, so the path reads
    // the same but leads to another folder.
    ASSERT_TRUE(QDir().rename(data(), moved));
    ASSERT_TRUE(QDir().mkpath(data()));
    // Taken after the move and before the writes, to show later that the held folder gained
    // nothing.
    const QStringList heldBefore = entries(moved);

    // Each entry returns true only if its write went through. The first three report a refusal by
    // throwing, so their return is not reached; the last two report it in their result.
    const std::pair<const char*, std::function<bool()>> writes[] = {
        {"whole file",
         [&] {
             fw::writeWholeFile(at(QStringLiteral("settings.cfg")), "x");
             return true;
         }},
        {"append",
         [&] {
             fw::appendWhole(at(QStringLiteral("wallpaper.log")), "x");
             return true;
         }},
        {"text append",
         [&] {
             fw::TextOutputStream::Append(fw::FolderItem::fromPath(at(QStringLiteral("a.log"))));
             return true;
         }},
        {"folder made",
         [&] {
             return fw::FolderItem::fromPath(at(QStringLiteral("groups")))->CreateAsFolder();
         }},
        {"kept aside",
         [&] {
             return !fw::keepAside(at(QStringLiteral("settings.cfg")), QStringLiteral(".bad"))
                         .isEmpty();
         }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // Stays false when the write throws, so both ways of refusing end in the same check.
        bool went = false;
        try {
            went = write();
        } catch (const fw::IOException&) {
        }
        EXPECT_FALSE(went);
    }
    EXPECT_EQ(entries(data()), QStringList());
    EXPECT_EQ(entries(moved), heldBefore);
    // Five writes were refused, yet the handler ran once.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toldOf, data());

    // Outside the held folder's path nothing is asked.
    fw::writeWholeFile(fw::Path::fromCarried(home.filePath(QStringLiteral("other.txt"))), "x");
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("other.txt"))));
}

// Deleted and not made anew: the same.
TEST_F(HeldFolderTest, AWriteIntoADeletedFolderIsRefused) {
    ASSERT_TRUE(QDir(data()).removeRecursively());
    EXPECT_THROW(fw::writeWholeFile(at(QStringLiteral("settings.cfg")), "x"), fw::IOException);
    // The refused write did not bring the folder back either.
    EXPECT_FALSE(QFileInfo::exists(data()));
    EXPECT_EQ(told, 1);
}

} // namespace
