// The picture metadata summary made by the real reader, and pictures added with it: the
// summary's fields, the names that get one, separators taken out of tag texts, impossible dates,
// and the small-picture filter reading its size.

#include "main/categories/categorylist.h"
#include "main/categories/picturelist.h"
#include "main/categories/picturesummary.h"
#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/folderitem.h"
#include "tests/main/metadata/fixtures.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace skyloom;
namespace M = skyloom::Module1;

namespace {

class PictureSummary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(folder_.path("")).mkpath(QStringLiteral("Skyloom/categories")));
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(folder_.path("")));
        M::supportedFormats = {"tif", "tiff", "jpg", "jpeg", "gif", "png", "bmp"};
        M::categoryList.clear();
        frmPreferences()->chkUseXMP()->setValue(true);
        frmPreferences()->chkXMPRefile()->setValue(false);
        frmPreferences()->chkIgnoreSmall()->setValue(false);
    }
    void TearDown() override {
        frmPreferences()->chkUseXMP()->setValue(false);
        frmPreferences()->chkIgnoreSmall()->setValue(false);
    }

    // A JPEG of the given size with exiftool's tags set.
    QString picture(const QString& name, const QString& size, const QStringList& tags = {}) {
        const QString file = folder_.convert(name, {"-size", size, "xc:red"});
        if (!tags.isEmpty()) {
            EXPECT_TRUE(folder_.exiftool(file, tags));
        }
        return file;
    }

    fixtures::Folder folder_;
};

TEST(PictureKeywords, WindowsFirstElseIptcThenXmpWithoutRepeats) {
    struct Case {
        const char* name;
        QString windows;
        QStringList iptc;
        QStringList xmp;
        QString expected;
    };
    const Case cases[] = {
        {"windows wins", "k1;k2", {"lake"}, {"river"}, "k1;k2"},
        {"blank windows", "  ", {"lake", "hill"}, {}, "lake;hill"},
        {"xmp only", "", {}, {"river", "sea"}, "river;sea"},
        {"both, no repeats", "", {"Lake", " hill "}, {"lake", "sky", ""}, "Lake;hill;sky"},
        {"none", "", {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(M::pictureKeywords(c.windows, c.iptc, c.xmp, QStringLiteral(";")), c.expected);
    }
}

TEST_F(PictureSummary, HoldsTheWindowsTagsSizeAndDateTaken) {
    const QString file = picture("s.jpg", "120x80",
                                 {"-XPTitle= Title ", "-XPComment=Cmt", "-XPKeywords=k1;k2",
                                  "-XPSubject=K", "-DateTimeOriginal=2009:05:12 14:30:05"});
    EXPECT_EQ(M::getXMPData(file), QStringLiteral("Subject=K|Keywords=k1;k2|Comments=Cmt|"
                                                  "Title=Title|Width=120|Height=80|"
                                                  "DateTaken=2009-05-12 14:30:05|"));

    // Separators, "~", line breaks and letters outside ASCII leave the tag texts; an impossible
    // date leaves DateTaken empty.
    const QString odd = picture("o.JPEG", "7x5",
                                {"-XPTitle=a|b{c}=d~\xC3\xA9", "-XPComment=one\ntwo",
                                 "-DateTimeOriginal#=2009:02:30 10:00:00"});
    EXPECT_EQ(M::getXMPData(odd), QStringLiteral("Subject=|Keywords=|Comments=onetwo|Title=abcd|"
                                                 "Width=7|Height=5|DateTaken=|"));

    // Without an EXIF directory the summary ends after the height.
    const QString plain = picture("p.jpg", "9x4");
    EXPECT_EQ(M::getXMPData(plain),
              QStringLiteral("Subject=|Keywords=|Comments=|Title=|Width=9|Height=4|"));
    EXPECT_FALSE(M::tagwell);

    // A file the reader cannot open has no size.
    ASSERT_TRUE(QDir(folder_.path("")).mkpath(QStringLiteral("folder.jpg")));
    EXPECT_EQ(M::getXMPData(folder_.path("folder.jpg")),
              QStringLiteral("Subject=|Keywords=|Comments=|Title=|Width=0|Height=0|"));
}

// A Windows tag of no bytes reads "Unknown " for display; in the summary it is an empty field,
// so the keywords come from IPTC.
TEST_F(PictureSummary, WindowsTagsOfNoBytesAreEmptyFields) {
    const QString file = picture(
        "e.jpg", "8x6",
        {"-XPKeywords=x", "-XPSubject=x", "-XPComment=x", "-XPTitle=x", "-IPTC:Keywords=beach"});
    for (const quint16 tag : {0x9C9E, 0x9C9F, 0x9C9C, 0x9C9B}) {
        ASSERT_TRUE(fixtures::emptyWindowsTag(folder_, QStringLiteral("e.jpg"), tag, true))
            << std::hex << tag;
    }
    EXPECT_EQ(M::getXMPData(file), QStringLiteral("Subject=|Keywords=beach|Comments=|Title=|"
                                                  "Width=8|Height=6|"));
}

TEST_F(PictureSummary, OnlyLocalJpegNamesWithMetadataOnGetOne) {
    const QString jpeg = picture("n.jpg", "3x3");
    const QString copy = folder_.path("n.png");
    ASSERT_TRUE(QFile::copy(jpeg, copy));
    EXPECT_FALSE(M::getXMPData(jpeg).isEmpty());
    EXPECT_TRUE(M::getXMPData(copy).isEmpty());
    EXPECT_TRUE(M::getXMPData(QStringLiteral("http://example.org/n.jpg")).isEmpty());
    frmPreferences()->chkUseXMP()->setValue(false);
    EXPECT_TRUE(M::getXMPData(jpeg).isEmpty());
}

TEST_F(PictureSummary, StoreEntriesCarryItAndTheSizeFilterReadsIt) {
    // The store reads the summaries with the real reader, as the program installs it.
    class Reader : public categories::StoreWindows {
    public:
        QString pictureSummary(const QString& path) const override { return M::getXMPData(path); }
    };
    const categories::ScopedStoreWindows reader(std::make_shared<Reader>());
    QFile list(folder_.path("Skyloom/categories/categories.lst"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Sea{}1{}0{}{}{}0{}{}{}{}{}\n");
    list.close();
    M::LoadCategories();
    frmPreferences()->chkIgnoreSmall()->setValue(true);
    frmPreferences()->txtSmallWidth()->setText(QStringLiteral("60"));
    frmPreferences()->txtSmallHeight()->setText(QStringLiteral("60"));

    const QString narrow = picture("narrow.jpg", "60x800", {"-XPTitle=Narrow"});
    const QString square = picture("square.jpg", "61x61", {"-XPTitle=Square"});
    M::addRecord(narrow, QStringLiteral("Sea"));
    M::addRecord(square, QStringLiteral("Sea"));
    const QByteArray lines = folder_.read(folder_.path("Skyloom/categories/cat_Sea.lst"));
    EXPECT_FALSE(lines.contains("narrow.jpg"));
    const QByteArray entry = square.toUtf8() + QByteArray("{}Subject=|Keywords=|Comments=|"
                                                          "Title=Square|Width=61|Height=61|");
    EXPECT_TRUE(lines.startsWith(entry)) << lines.constData();
}

} // namespace
