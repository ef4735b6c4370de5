// The framework's picker lists a folder by its bytes and gives back the chosen path's bytes.
#include "platform/ui/filepicker.h"

#include "platform/core/bytetext.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fw::FilePicker;

class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = QFile::encodeName(dir.path());
        for (const QByteArray& name :
             {QByteArray("caf\xE9.jpg"), QByteArray("a.png"), QByteArray("notes.txt"),
              QByteArray(".hidden.jpg"), QByteArray("B.JPG")}) {
            make(QByteArray(root + "/" + name));
        }
        ASSERT_EQ(::mkdir(QByteArray(root + "/sub\xFF").constData(), 0700), 0);
        make(QByteArray(root + "/sub\xFF/x.jpg"));
    }
    static void make(const QByteArray& path) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0) << path.constData();
        ::close(fd);
    }
    QString carried(const QByteArray& relative) const {
        return fw::textFromBytes(QByteArray(root + "/" + relative));
    }

    QTemporaryDir dir;
    QByteArray root;
};

TEST_F(Picker, ListsEveryNameByItsBytesAndGivesTheChosenOnesBack) {
    FilePicker picker(FilePicker::Mode::File, QStringLiteral("Add"),
                      QStringLiteral("Pictures (*.jpg *.png)"), carried("a.png"), {});
    EXPECT_EQ(picker.folder(), carried("")); // a file's folder
    // Folders first, then the files the filter passes (in any letter case), in byte order;
    // hidden names are left out; a name that is not UTF-8 shows its readable form.
    const QStringList rows{QStringLiteral(".."), QStringLiteral("sub\u00FF/"),
                           QStringLiteral("B.JPG"), QStringLiteral("a.png"),
                           QStringLiteral("caf\u00E9.jpg")};
    EXPECT_EQ(picker.rows(), rows);

    picker.selectRow(int(rows.indexOf(QStringLiteral("caf\u00E9.jpg"))));
    picker.acceptChoice();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(fw::bytesFromText(picker.chosen()), root + "/caf\xE9.jpg");

    // Into a folder named in other bytes and back up.
    picker.activate(1);
    EXPECT_EQ(fw::bytesFromText(picker.folder()), root + "/sub\xFF/");
    EXPECT_EQ(picker.rows(), (QStringList{QStringLiteral(".."), QStringLiteral("x.jpg")}));
    picker.activate(1);
    EXPECT_EQ(fw::bytesFromText(picker.chosen()), root + "/sub\xFF/x.jpg");
    picker.activate(0);
    EXPECT_EQ(picker.folder(), carried(""));
}

TEST_F(Picker, AFolderChooserListsFoldersAndGivesTheSelectedOneOrTheOneOnShow) {
    FilePicker picker(FilePicker::Mode::Folder, QStringLiteral("Folder"), {},
                      carried("gone/deeper"), QStringLiteral("Select"));
    EXPECT_EQ(picker.folder(), carried("")); // the nearest folder that exists
    EXPECT_EQ(picker.rows(), (QStringList{QStringLiteral(".."), QStringLiteral("sub\u00FF/")}));
    picker.acceptChoice();
    EXPECT_EQ(picker.chosen(), carried(""));
    picker.selectRow(1);
    picker.acceptChoice();
    EXPECT_EQ(fw::bytesFromText(picker.chosen()), root + "/sub\xFF/");
}

} // namespace
