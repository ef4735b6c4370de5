// What the store's dialogs write and refuse, without windows: the new category's record in its
// three layouts, the refusals, the picture-in-picture profiles, the exclusions' joining rules and
// the picture file types.
#include "main/ui/dialogs/formats/dialogformats.h"
#include "main/ui/dialogs/formats/filetypes1.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace skyloom::dialogs;

namespace {

// Calls the functions behind the dialogs directly and compares their results exactly. The record
// tests start from sea(), an enabled category without sub-folders, and set only what they need;
// newCategoryRecord then picks the layout from the Flickr and 500px flags. The refusal functions
// return the message to show, or an empty string when the input is accepted. The picture types are
// registered in shared static state, so _Initialize must run before they are looked up.
NewCategory sea() {
    NewCategory c;
    c.name = u"Sea"_s;
    c.enabled = true;
    c.subFolders = false;
    return c;
}

TEST(NewCategoryRecord, EachLayoutByteForByte) {
    NewCategory folder = sea();
    folder.watchFolder = u"/p/"_s;
    // The folder is field 4 and the sub-folder flag field 5, counted from 0. The record ends in a
    // separator, so its nineteen separators split into twenty parts, the last one empty.
    EXPECT_EQ(newCategoryRecord(folder), u"Sea{}1{}0{}{}/p/{}0{}{}{}{}{}{}{}{}{}{}{}{}{}{}"_s);
    EXPECT_EQ(newCategoryRecord(folder).split(u"{}"_s).size(), 20);

    NewCategory flickr = sea();
    flickr.flickr = true;
    flickr.px500 = true; // Flickr decides first
    flickr.searchTags = u"a,b"_s;
    flickr.photoCategory = u"Abstract"_s;
    // Flickr sets field 10 and puts the tags in field 11. The 500px flag and the photo category
    // leave no trace.
    EXPECT_EQ(newCategoryRecord(flickr), u"Sea{}1{}0{}{}{}0{}{}{}{}{}1{}a,b{}{}{}{}{}{}{}{}"_s);
    EXPECT_EQ(newCategoryRecord(flickr).split(u"{}"_s).size(), 20);

    NewCategory px = sea();
    px.px500 = true;
    px.photoCategory = u"Abstract"_s;
    px.searchTags = u"ignored"_s;
    // 500px sets field 12, followed by "Popular", "only" and the photo category in fields 13 to
    // 15. The search tags are left out, and the record is three parts longer than the other two
    // layouts.
    EXPECT_EQ(newCategoryRecord(px),
              u"Sea{}1{}0{}{}{}0{}{}{}{}{}{}{}1{}Popular{}only{}Abstract{}{}{}{}{}{}{}"_s);
    EXPECT_EQ(newCategoryRecord(px).split(u"{}"_s).size(), 23);

    // Off and with sub-folders; a standard category with no folder starts no update.
    NewCategory off = sea();
    off.enabled = false;
    off.subFolders = true;
    EXPECT_TRUE(newCategoryRecord(off).startsWith(u"Sea{}0{}0{}{}{}1{}"_s));
    EXPECT_FALSE(startsUpdate(off));
    EXPECT_TRUE(startsUpdate(folder));
    // Flickr and 500px start an update without any watch folder.
    EXPECT_TRUE(startsUpdate(flickr));
    EXPECT_TRUE(startsUpdate(px));
}

TEST(NewCategoryRecord, TagsAndPhotoCategoryLoseSeparatorsAndLineBreaks) {
    NewCategory flickr = sea();
    flickr.flickr = true;
    // Line breaks must go before separators. Here that gives "a{}b,c{}" and then "ab,c"; the other
    // way round, "{\n}" would close up into a new "{}" and shift the fields after it.
    flickr.searchTags = u"a{}b,\r\nc{\n}"_s; // the last pair only meets once the LF is gone
    EXPECT_EQ(newCategoryRecord(flickr).split(u"{}"_s).at(11), u"ab,c"_s);
    NewCategory px = sea();
    px.px500 = true;
    px.photoCategory = u"Fine{}Art\r"_s;
    EXPECT_EQ(newCategoryRecord(px).split(u"{}"_s).at(15), u"FineArt"_s);
    // The count is unchanged, so nothing in the category opened an extra field.
    EXPECT_EQ(newCategoryRecord(px).split(u"{}"_s).size(), 23);
}

TEST(NewCategoryRefusals, NameThenWatchFolder) {
    // Names are compared as a whole and without regard to case: "general" clashes with "General",
    // and "force" is refused in any spelling, but "forced" is accepted.
    const QStringList listed = {u"General"_s, u"Sea"_s};
    struct Case {
        QString name;
        QString message;
    } cases[] = {
        {u""_s, u"You must specify a name for the category"_s},
        {u"force"_s, u"You cannot have a category with that name. Please choose another."_s},
        {u"FORCE"_s, u"You cannot have a category with that name. Please choose another."_s},
        {u"Force"_s, u"You cannot have a category with that name. Please choose another."_s},
        {u"general"_s, u"A category with that name already exists"_s},
        {u"a/b"_s, u"That name cannot be used for a file. Please choose another."_s},
        {u"forced"_s, u""_s},
        {u";"_s, u""_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(categoryNameRefusal(c.name, listed), c.message) << c.name.toStdString();
    }
    EXPECT_EQ(watchFolderRefusal(u"/pictures/sea/"_s), QString());
    // Each of these would break the list: "{}" ends a field, and a line break ends a record.
    for (const QString& bad : {u"/a{}b/"_s, u"/a\nb/"_s, u"/a\rb/"_s}) {
        EXPECT_EQ(watchFolderRefusal(bad),
                  u"The watch folder cannot hold \"{}\" or a line break. Please choose another "
                  u"folder."_s);
    }
}

TEST(ProfileFiles, NamesAndLines) {
    // The caller supplies the message for an empty name; the one for an unusable name is fixed.
    EXPECT_EQ(fileNameRefusal(u""_s, u"You must specify a name for the grouping"_s),
              u"You must specify a name for the grouping"_s);
    EXPECT_EQ(fileNameRefusal(u"NewZiv"_s, u"empty"_s), QString());
    // ".." means the parent folder and "a/b" a file in another folder, so neither can serve as a
    // plain file name.
    EXPECT_EQ(fileNameRefusal(u".."_s, u"empty"_s),
              u"That name cannot be used for a file. Please choose another."_s);
    EXPECT_EQ(fileNameRefusal(u"a/b"_s, u"empty"_s),
              u"That name cannot be used for a file. Please choose another."_s);

    // Same order as zivLines: monitor, x, y, width, height, category, border, border size, then
    // the border colour as red, green and blue. A new profile has no background colour, so it has
    // 11 lines instead of 14.
    EXPECT_EQ(newZivLines(), QStringList({u""_s, u"100"_s, u"100"_s, u"300"_s, u"200"_s, u""_s,
                                          u"True"_s, u"1"_s, u"255"_s, u"255"_s, u"0"_s}));

    ZivProfile p;
    p.monitor = u"2"_s;
    p.x = u"10"_s;
    p.y = u""_s;
    p.width = u"abc"_s; // written as it stands
    p.height = u"50"_s;
    // The line break stays inside the one entry; zivLines neither splits nor cleans it.
    p.category = u"Été\r\nSea"_s;
    p.border = false;
    p.borderSize = u""_s;
    // A colour takes three entries, red, green and blue, so this one gives "255", "0", "0".
    p.borderColour = QColor(255, 0, 0);
    p.backgroundColour = QColor(1, 2, 3);
    const QStringList lines = zivLines(p);
    EXPECT_EQ(lines,
              QStringList({u"2"_s, u"10"_s, u""_s, u"abc"_s, u"50"_s, u"Été\r\nSea"_s, u"False"_s,
                           u""_s, u"255"_s, u"0"_s, u"0"_s, u"1"_s, u"2"_s, u"3"_s}));
    // Entry 6 is the border switch, written as the word "True" or "False".
    p.border = true;
    EXPECT_EQ(zivLines(p).at(6), u"True"_s);
}

TEST(Exclusions, LineEndsJoinAndOneTrailingSeparatorGoes) {
    struct Case {
        QString text;
        // CR, LF and CR LF each count as one line end and become one "|". Only one separator is
        // dropped at the end: "a\r\r" becomes "a||" and then "a|".
        QString joined;
    } cases[] = {
        {u""_s, u""_s},
        {u"a\rb\r"_s, u"a|b"_s},
        {u"a\r\rb"_s, u"a||b"_s},
        {u"a\r\r"_s, u"a|"_s},
        {u"a\nb\n"_s, u"a|b"_s},
        {u"a\r\nb\r\n"_s, u"a|b"_s},
        {u"  a  \rb"_s, u"  a  |b"_s},
        {u"a|b"_s, u"a|b"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exclusionsFromText(c.text), c.joined) << c.text.toStdString();
    }
    // The way back turns each "|" into a CR, so the empty entry between the two survives.
    EXPECT_EQ(exclusionsText(u"a||b"_s), u"a\r\rb"_s);
}

TEST(FileTypes1, AllNamesTheSixRegisteredTypes) {
    skyloom::FileTypes1::_Initialize();
    EXPECT_EQ(skyloom::FileTypes1::All(), u"Bitmap;PNG;Jpg;Jpeg;Tif;Tiff;"_s);
    // The type name is not always the extension: "Bitmap" stands for "bmp".
    EXPECT_EQ(fw::extensionsOfTypes(skyloom::FileTypes1::All()),
              QStringList({u"bmp"_s, u"png"_s, u"jpg"_s, u"jpeg"_s, u"tif"_s, u"tiff"_s}));
    // Stops the test here if the type is missing, since the next lines dereference it.
    ASSERT_TRUE(skyloom::FileTypes1::pJpeg);
    EXPECT_EQ(skyloom::FileTypes1::pJpeg->Extensions, u"jpeg"_s);
    EXPECT_TRUE(skyloom::FileTypes1::pJpeg->MacType.isEmpty());
    EXPECT_TRUE(skyloom::FileTypes1::pJpeg->MacCreator.isEmpty());
    skyloom::FileTypes1::_Initialize(); // once more: still one type per name
    EXPECT_EQ(fw::extensionsOfTypes(u"Jpg;"_s), QStringList({u"jpg"_s}));
}

} // namespace
