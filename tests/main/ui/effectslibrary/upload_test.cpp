// The profile submission window: its frame, the preview of the composed picture, the order of
// the field tests, and what Submit writes into the library and onto the Desktop before it opens
// the submission page.
#include "libraryfixture.h"
#include "tests/main/ui/windowtestkit.h"

#include <QPlainTextEdit>
#include <QScrollBar>

using namespace librarytest;
using namespace Qt::StringLiterals;
using skyloom::frmUpload;
using skyloom::UploadWindow;

namespace {

class Upload : public LibraryTest {
protected:
    // Works on the window that already exists, if there is one, so repeated calls overwrite the
    // fields of the same window. Setting the profile also runs the preview.
    void fill(const QString& profile, const QString& title, const QString& author,
              const QString& description) {
        UploadWindow* w = frmUpload();
        w->cboProfileNumber()->setText(profile);
        w->txtProfileTitle()->setText(title);
        w->txtProfileAuthor()->setText(author);
        w->txtProfileDescription()->setText(description);
    }
    // The composed picture of monitor 2 and its profile, as the two programs leave them.
    void monitorTwoUsed() {
        // The picture's name starts with a small letter and lies directly in the data folder,
        // while the profile's starts with a capital and lies in effects. The difference matters
        // where file names are case-sensitive.
        write(data(u"monitor 2.jpg"_s), jpegBytes(64, 48, Qt::yellow));
        write(data(u"effects/Monitor 2.cfg"_s), "profile of monitor 2\n");
    }
    static const QString& pleaseUse() {
        static const QString text =
            u"Please ensure the effect has been used once before attempting to submit it"_s;
        return text;
    }
};

TEST_F(Upload, BuiltHiddenWithTheFixedProfileList) {
    UploadWindow* w = frmUpload();
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Title(), u"Effects Profile Submission"_s);
    EXPECT_EQ(w->Width(), 430);
    EXPECT_EQ(w->Height(), 423);
    EXPECT_FALSE(w->Resizeable());
    EXPECT_EQ(w->ControlCount(), 14);
    EXPECT_EQ(w->cboProfileNumber()->Text(), u"Select Profile..."_s);
    // The hint at index 0, ten numbered monitors and the multi entry at 11. The list is fixed and
    // does not follow the fixture's MonitorCount of 3. The check is fatal because entries are read
    // by index next.
    ASSERT_EQ(w->cboProfileNumber()->ListCount(), 12);
    EXPECT_EQ(w->cboProfileNumber()->List(10), u"Monitor 10"_s);
    EXPECT_EQ(w->cboProfileNumber()->List(11), u"Monitor Multi"_s);
    EXPECT_EQ(windowtest::onScreenBox(w->cvsPicture()), QRect(225, 169, 185, 154));
    EXPECT_EQ(windowtest::parentName(w->cvsPicture()), u"Rectangle1"_s);
    EXPECT_EQ(windowtest::onScreenBox(w->PushButton1()), QRect(102, 381, 109, 22));
    EXPECT_EQ(w->txtProfileTitle()->TextFont(), u"System"_s);
    EXPECT_EQ(w->txtProfileDescription()->TextFont(), u"Tahoma"_s);
    // The description's vertical bar is there before any text needs it.
    w->Show();
    // A widget counts as visible only once its window is shown, so the scroll bars can be tested
    // only after Show and the events it causes.
    QCoreApplication::processEvents();
    const auto* description = qobject_cast<QPlainTextEdit*>(w->txtProfileDescription()->widget());
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->verticalScrollBar()->isVisible());
    EXPECT_FALSE(description->horizontalScrollBar()->isVisible());
    // The canvas stays empty until a profile with a composed picture is chosen.
    EXPECT_FALSE(w->cvsPicture()->Backdrop());
}

TEST_F(Upload, TheFieldsAreTestedProfileAuthorDescriptionTitle) {
    struct Case {
        const char* name;
        QString profile, title, author, description;
        QString message;
    };
    const QString title = u"Please enter a title for the profile. This usually includes the "
                          u"ideal monitor resolution if it helps."_s;
    // Each case leaves one more field filled, so its message shows which test comes next. With a
    // profile only, all three texts are missing and the author is named first. The last case
    // passes every field test and stops at the picture, which does not exist here.
    const Case cases[] = {
        {"nothing", u"Select Profile..."_s, {}, {}, {}, u"Please select a monitor profile first"_s},
        {"the hint typed", u"select profile..."_s, u"T"_s, u"A"_s, u"D"_s,
         u"Please select a monitor profile first"_s},
        {"a profile only",
         u"Monitor 2"_s,
         {},
         {},
         {},
         u"Please enter your name in the Author field"_s},
        {"no description",
         u"Monitor 2"_s,
         {},
         u"pixelfan"_s,
         {},
         u"Please enter a description for the effects profile"_s},
        {"no title", u"Monitor 2"_s, {}, u"pixelfan"_s, u"Soft"_s, title},
        {"a title with a folder", u"Monitor 2"_s, u"../Glow"_s, u"pixelfan"_s, u"Soft"_s, title},
        {"a title of dots", u"Monitor 2"_s, u".."_s, u"pixelfan"_s, u"Soft"_s, title},
        {"blanks count as filled", u"Monitor 2"_s, u"   "_s, u" "_s, u" "_s, pleaseUse()},
    };
    // All cases share one window and their order matters: the check after the loop looks at the
    // title left by the last of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.profile, c.title, c.author, c.description);
        const auto before = messages_.messages().size();
        frmUpload()->PushButton1()->Push();
        // Exactly one message for each push, so the tests stop at the first field that fails.
        ASSERT_EQ(messages_.messages().size(), before + 1);
        EXPECT_EQ(messageTexts().last(), c.message);
    }
    // The refused titles were left as typed; the blank one passed and lost its first blank.
    EXPECT_EQ(frmUpload()->txtProfileTitle()->Text(), u"-  "_s);
    EXPECT_TRUE(entries(u"FXLibrary"_s).isEmpty());
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(Upload, SubmitExportsTheThreeFilesTwiceThenOpensThePage) {
    monitorTwoUsed();
    // The title has two blanks, and only the first becomes a dash: "Blue-Glow 1920x1200". That
    // changed title also names the exported files.
    fill(u"Monitor 2"_s, u"Blue Glow 1920x1200"_s, u"pixelfan"_s, u"Soft blue border"_s);
    frmUpload()->PushButton1()->Push();

    EXPECT_EQ(frmUpload()->txtProfileTitle()->Text(), u"Blue-Glow 1920x1200"_s);
    const QStringList files = {u"Blue-Glow 1920x1200.fx"_s, u"Blue-Glow 1920x1200.jpg"_s,
                               u"Blue-Glow 1920x1200.txt"_s};
    EXPECT_EQ(entries(u"FXLibrary"_s), files);
    EXPECT_EQ(QDir(home_.filePath(u"Desktop"_s)).entryList(QDir::Files, QDir::Name), files);
    for (const QString& file : files) {
        // The library and the Desktop must receive the same bytes.
        EXPECT_EQ(read(desktop(file)), read(data(u"FXLibrary/"_s + file))) << file.toStdString();
    }
    // The picture is copied byte for byte and not encoded again, so it equals its source exactly.
    EXPECT_EQ(read(desktop(u"Blue-Glow 1920x1200.jpg"_s)), read(data(u"monitor 2.jpg"_s)));
    EXPECT_EQ(read(desktop(u"Blue-Glow 1920x1200.fx"_s)), "profile of monitor 2\n");
    const QStringList lines =
        QString::fromUtf8(read(data(u"FXLibrary/Blue-Glow 1920x1200.txt"_s))).split(u'\n');
    // Only the title line with the author in brackets and the description are compared; whatever
    // follows them is left open.
    EXPECT_EQ(lines.mid(0, 2),
              (QStringList{u"Blue-Glow 1920x1200 (pixelfan)"_s, u"Soft blue border"_s}));

    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].text,
              u"FX Files have been created on your desktop, a web browser will now open "
              u"allowing you to upload them to the community"_s);
    EXPECT_EQ(messages_.messages()[0].title, u"Skyloom 6"_s);
    EXPECT_EQ(opened_, QStringList{server_.url(u"/fxlibraryupload.php"_s)});
    // The one message had already been shown when the page was opened, so the user reads the
    // explanation before the browser comes up.
    EXPECT_EQ(messagesBeforeOpening_, 1);
    EXPECT_TRUE(fw::SingleInstance<UploadWindow>::exists()); // the window stays open
}

TEST_F(Upload, SubmitSaysWhenNoBrowserOpensThePage) {
    monitorTwoUsed();
    fill(u"Monitor 2"_s, u"Glow"_s, u"pixelfan"_s, u"Soft"_s);
    // The page is still recorded as requested, but the opener reports failure, which leads to a
    // second message after the usual one.
    browserRefuses_ = true;
    frmUpload()->PushButton1()->Push();
    const QString page = server_.url(u"/fxlibraryupload.php"_s);
    EXPECT_EQ(opened_, QStringList{page});
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_EQ(messages_.messages()[1].text, u"No program is set to open "_s + page);
    // The files were made all the same, for the user to upload by hand.
    EXPECT_EQ(entries(u"FXLibrary"_s).size(), 3);
}

TEST_F(Upload, SubmitReplacesAnEarlierExportAndTakesTheMultiMonitorPicture) {
    write(data(u"monitor Multi.jpg"_s), jpegBytes(64, 16, Qt::cyan));
    write(data(u"effects/Monitor Multi.cfg"_s), "spanning profile\n");
    // An export of the same title is already on the Desktop and must be overwritten with the new
    // profile.
    write(desktop(u"Wide.fx"_s), "older export");
    fill(u"Monitor Multi"_s, u"Wide"_s, u"pixelfan"_s, u"Across"_s);
    frmUpload()->PushButton1()->Push();
    EXPECT_EQ(read(desktop(u"Wide.fx"_s)), "spanning profile\n");
    // The spanning picture follows the naming of the numbered ones, with "Multi" in place of the
    // number.
    EXPECT_EQ(read(data(u"FXLibrary/Wide.jpg"_s)), read(data(u"monitor Multi.jpg"_s)));
    EXPECT_EQ(opened_.size(), 1);
}

TEST_F(Upload, WithoutAComposedPictureNothingIsWritten) {
    // Only the profile exists. The picture is looked for before anything is written, so not even
    // this file may be exported.
    write(data(u"effects/Monitor 3.cfg"_s), "profile\n");
    fill(u"Monitor 3"_s, u"Blue Glow"_s, u"pixelfan"_s, u"Soft"_s);
    frmUpload()->PushButton1()->Push();
    EXPECT_EQ(messageTexts(), QStringList{pleaseUse()});
    // The blank is replaced before the picture is looked for, so the title stays changed although
    // the submission stops.
    EXPECT_EQ(frmUpload()->txtProfileTitle()->Text(), u"Blue-Glow"_s);
    frmUpload()->PushButton1()->Push(); // each press past the tests replaces one more blank
    EXPECT_EQ(frmUpload()->txtProfileTitle()->Text(), u"Blue-Glow"_s);
    // Three blanks, of which one push replaces the first: "Blue-Glow-1920 x 1200".
    frmUpload()->txtProfileTitle()->setText(u"Blue-Glow 1920 x 1200"_s);
    frmUpload()->PushButton1()->Push();
    EXPECT_EQ(frmUpload()->txtProfileTitle()->Text(), u"Blue-Glow-1920 x 1200"_s);
    EXPECT_TRUE(entries(u"FXLibrary"_s).isEmpty());
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(Upload, AFailedExportReportsAnErrorAndOpensNoPage) {
    const QString error = u"Error: Couldn't create FX file"_s;
    // The profile file is missing: the pictures and descriptions are made, the profile is not.
    write(data(u"monitor 4.jpg"_s), jpegBytes(8, 8, Qt::red));
    fill(u"Monitor 4"_s, u"Red"_s, u"pixelfan"_s, u"Hot"_s);
    frmUpload()->PushButton1()->Push();
    EXPECT_EQ(messageTexts(), QStringList{error});
    // Picture and description are written before the profile is copied, so they remain when that
    // last step fails.
    EXPECT_EQ(entries(u"FXLibrary"_s), (QStringList{u"Red.jpg"_s, u"Red.txt"_s}));
    EXPECT_TRUE(opened_.isEmpty());

    // The description cannot be made: the picture copies stay, nothing after them is made.
    monitorTwoUsed();
    // A folder of this name prevents a file from being written there, and the folder inside keeps
    // it from being empty and so from being replaced.
    QDir(data(u"FXLibrary"_s)).mkpath(u"Blocked.txt/inside"_s);
    fill(u"Monitor 2"_s, u"Blocked"_s, u"pixelfan"_s, u"Soft"_s);
    frmUpload()->PushButton1()->Push();
    // The failed write says why.
    EXPECT_TRUE(messageTexts().last().startsWith(error + u"\n\n"_s));
    EXPECT_TRUE(messageTexts().last().contains(u"Blocked.txt"_s));
    EXPECT_TRUE(QFile::exists(data(u"FXLibrary/Blocked.jpg"_s)));
    EXPECT_TRUE(QFile::exists(desktop(u"Blocked.jpg"_s)));
    // The library copy of the description fails first, so its Desktop copy and both copies of the
    // profile are never started.
    EXPECT_FALSE(QFile::exists(desktop(u"Blocked.txt"_s)));
    EXPECT_FALSE(QFile::exists(data(u"FXLibrary/Blocked.fx"_s)));
    EXPECT_FALSE(QFile::exists(desktop(u"Blocked.fx"_s)));
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(Upload, ThePreviewFillsTheCanvasAndKeepsItsPictureWhenThereIsNone) {
    monitorTwoUsed();
    UploadWindow* w = frmUpload();
    // Changing the text is enough to load the preview; no button is pushed. The small first letter
    // is accepted as well.
    w->cboProfileNumber()->setText(u"monitor 2"_s);
    const fw::PicturePtr shown = w->cvsPicture()->Backdrop();
    ASSERT_TRUE(shown);
    // The source is 64 by 48 and the backdrop takes the canvas size of 185 by 154, so the
    // proportions are not kept.
    EXPECT_EQ(shown->Width(), 185);
    EXPECT_EQ(shown->Height(), 154);
    // The pixel in the middle. Yellow is high in red and low in blue, and the wide limits allow
    // for the JPEG's inexact colours.
    EXPECT_LT(shown->Pixel(92, 77).blue(), 80);
    EXPECT_GT(shown->Pixel(92, 77).red(), 200);
    // A monitor without a picture, the hint itself and a name with a folder in it must each leave
    // the earlier picture in place, without a message.
    for (const QString& other : {u"Monitor 5"_s, u"Select Profile..."_s, u"sub/x"_s}) {
        w->cboProfileNumber()->setText(other);
        EXPECT_EQ(w->cvsPicture()->Backdrop(), shown) << other.toStdString();
    }
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(Upload, CloseEndsTheWindowAndTheNextOneIsFresh) {
    fill(u"Monitor 2"_s, u"Blue"_s, u"pixelfan"_s, u"Soft"_s);
    // Destroys the window, so each later frmUpload() call returns the newly built one, with the
    // hint selected and the fields empty.
    frmUpload()->PushButton2()->Push();
    EXPECT_FALSE(fw::SingleInstance<UploadWindow>::exists());
    EXPECT_EQ(frmUpload()->cboProfileNumber()->Text(), u"Select Profile..."_s);
    EXPECT_TRUE(frmUpload()->txtProfileTitle()->Text().isEmpty());
}

} // namespace
