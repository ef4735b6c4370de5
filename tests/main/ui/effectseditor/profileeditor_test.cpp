// The profile between the editor's controls and its file: writer, reader and their fallbacks.
#include "editorfixture.h"

#include "platform/core/storedlines.h"
#include "shared/formats/profilelines.h"

using namespace skyloom;
using skyloom::testing::EditorTest;

namespace {

// What a freshly built editor writes, line by line.
QStringList freshProfile() {
    // A profile has 126 lines. Those not set below, such as 55, 109 and 115, stay empty but still
    // count, because a value is known only by its line number.
    QStringList l(126, QString());
    // Line numbers here count from 1 as in the file, while the list counts from 0: set(19, ...)
    // fills l[18].
    auto set = [&l](int line, const char* v) {
        l[line - 1] = QString::fromLatin1(v);
    };
    auto colour = [&set](int line, const char* r, const char* g, const char* b) {
        set(line, r);
        set(line + 1, g);
        set(line + 2, b);
    };
    for (int line :
         {1,  2,  3,  4,  5,  7,  10, 12, 16, 17,  18,  23,  28,  37,  38,  43,  44,  45,
          46, 51, 58, 68, 80, 81, 82, 88, 98, 102, 106, 107, 108, 110, 114, 116, 118, 124}) {
        set(line, "False");
    }
    set(6, "1000");
    set(8, "800");
    set(9, "600");
    set(11, "Top-Left");
    colour(13, "255", "255", "255");
    set(19, "No effects");
    for (int line : {20, 21, 22, 25, 26, 27, 30, 31, 32, 33, 34, 125, 126}) {
        set(line, "0");
    }
    set(24, "No effects");
    set(29, "No effects");
    set(35, "120");
    set(36, "120");
    set(39, "1");
    colour(40, "255", "255", "255");
    set(47, "Top of display");
    colour(48, "255", "255", "255");
    colour(52, "255", "255", "255");
    set(56, "9");
    set(57, "9");
    colour(69, "255", "255", "255");
    colour(72, "255", "255", "255");
    colour(75, "255", "255", "255");
    set(78, "30");
    set(83, "Trebuchet MS");
    set(84, "12");
    colour(85, "255", "255", "255");
    colour(89, "0", "0", "0");
    colour(92, "255", "255", "0");
    set(95, "50");
    set(96, "50");
    set(97, "50");
    set(99, "5");
    set(100, "4");
    set(101, "Fill w/ Aspect");
    colour(103, "255", "255", "255");
    set(111, "400");
    set(112, "300");
    set(113, "150");
    set(117, "60");
    colour(119, "0", "0", "0");
    set(122, "5");
    set(123, "50");
    return l;
}

// A profile that differs from the defaults on every kind of line.
QStringList editedProfile() {
    // Starting from the defaults keeps the list at full length. Lines not named below keep their
    // default values.
    QStringList l = freshProfile();
    auto set = [&l](int line, const QString& v) {
        l[line - 1] = v;
    };
    set(2, "True");
    set(5, "True");
    set(6, "1234");
    set(11, "Absolute");
    set(17, "True");
    set(13, "10");
    set(14, "20");
    set(15, "30");
    set(19, "GrayScale,Smooth:30,");
    set(24, "");
    set(47, "Somewhere else");
    set(55, "DejaVu Sans");
    set(78, "44");
    set(84, "18");
    set(101, "Scale w/ Aspect");
    set(109, "Holidays");
    set(115, "Gone category");
    set(116, "True");
    set(124, "True");
    set(125, "17");
    set(126, "-3");
    return l;
}

TEST_F(EditorTest, FreshEditorWritesTheLayoutDefaults) {
    Module1::saveEffects(1);
    const QStringList written = fileLines(profilePath("1"));
    // A wrong length has to end the test here, since the loop reads both lists up to index 125.
    ASSERT_EQ(written.size(), 126);
    const QStringList expected = freshProfile();
    for (int i = 0; i < 126; ++i) {
        EXPECT_EQ(written.at(i), expected.at(i)) << "line " << i + 1;
    }
}

TEST_F(EditorTest, MonitorSlotsNameTheirFiles) {
    Module1::saveEffects(10);
    Module1::saveEffects(11);
    EXPECT_TRUE(QFile::exists(profilePath("10")));
    EXPECT_TRUE(QFile::exists(profilePath("Multi")));
}

TEST_F(EditorTest, WriteReadWriteIsByteIdentical) {
    // The file is built by the same formatting functions for every test that needs a full profile,
    // so the byte comparison below covers line endings and encoding as well as values.
    writeText(profilePath("4"),
              QString::fromUtf8(fw::storedLineBytes(QStringLiteral("profile"),
                                                    effects::profileFileLines(editedProfile()))));
    Module1::loadEffects(QStringLiteral("Monitor 4"));
    const QByteArray first = fw::readWholeFile(fw::Path::fromCarried(profilePath("4")));
    Module1::saveEffects(4);
    const QByteArray once = fw::readWholeFile(fw::Path::fromCarried(profilePath("4")));
    EXPECT_EQ(once, first);

    // The second pass uses a new editor, so a value that survived only because the earlier
    // controls still held it would be lost here.
    fw::SingleInstance<EffectsConfigWindow>::destroy();
    Module1::loadEffects(QStringLiteral("Monitor 4"));
    Module1::saveEffects(4);
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(profilePath("4"))), once);
    EXPECT_EQ(editor()->cboPosition()->Text(), QStringLiteral("Absolute"));
    // The coordinate box is usable because the loaded position is "Absolute". Loading has to apply
    // this rule as well as the text.
    EXPECT_TRUE(editor()->txtAbsX()->Enabled());
    EXPECT_EQ(editor()->colBackground()->FillColor(), QColor(10, 20, 30));
}

TEST_F(EditorTest, ShortFileTakesTheReaderFallbacks) {
    Module1::TaskBarHeight = 27;
    QStringList lines = editedProfile().mid(0, 77);
    writeText(profilePath("2"), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // These two controls are moved away from their defaults first. Missing lines must overwrite
    // them with the fallback, not leave them as they were.
    editor()->chkCalDisplay()->setValue(true);
    editor()->colCalText()->setFillColor(QColor(1, 2, 3));
    Module1::loadEffects(QStringLiteral("Monitor 2"));
    EXPECT_EQ(editor()->spnTaskBarSize()->Text(), QStringLiteral("27"));
    EXPECT_EQ(editor()->spnTileWide()->Text(), QStringLiteral("5"));
    EXPECT_EQ(editor()->spnTileHigh()->Text(), QStringLiteral("4"));
    EXPECT_EQ(editor()->cboTileMethod()->Text(), QStringLiteral("Fill w/ Aspect"));
    EXPECT_FALSE(editor()->chkCalDisplay()->Value());
    EXPECT_EQ(editor()->colCalText()->FillColor(), QColor(0, 0, 0));
    EXPECT_EQ(editor()->cboCalFont()->Text(), QStringLiteral("Trebuchet MS")); // font rule
    EXPECT_EQ(editor()->spnCalFontSize()->Text(), QStringLiteral("6"));        // size minimum
    EXPECT_EQ(editor()->spnIgnoreResize()->Text(), QStringLiteral("1234"));
}

TEST_F(EditorTest, LineSeventyEightZeroIsKept) {
    Module1::TaskBarHeight = 27;
    QStringList lines = freshProfile();
    lines[77] = QStringLiteral("0");
    writeText(profilePath("1"), QString::fromUtf8(fw::storedLineBytes(
                                    QStringLiteral("profile"), effects::profileFileLines(lines))));
    Module1::loadEffects(QStringLiteral("Monitor 1"));
    EXPECT_EQ(editor()->spnTaskBarSize()->Text(), QStringLiteral("0"));
}

TEST_F(EditorTest, BooleansAndRadioGroupsAsRead) {
    QStringList lines = freshProfile();
    lines[4] = QStringLiteral("true");  // chkIgnoreResize
    lines[6] = QStringLiteral("1");     // chkResizeMax
    lines[0] = QStringLiteral("True");  // rdoResizeNone
    lines[2] = QStringLiteral("TRUE");  // rdoResizeAspect: read later, left on
    lines[11] = QStringLiteral("True"); // rdoBackgroundPlain
    lines[17] = QStringLiteral("True"); // rdoBackgroundImage: read later, left on
    writeText(profilePath("3"), QString::fromUtf8(fw::storedLineBytes(
                                    QStringLiteral("profile"), effects::profileFileLines(lines))));
    Module1::loadEffects(QStringLiteral("Monitor 3"));
    EXPECT_TRUE(editor()->chkIgnoreResize()->Value());
    // A boolean is true only when the text is "true" in any mix of case, so "1" reads as false.
    EXPECT_FALSE(editor()->chkResizeMax()->Value());
    EXPECT_FALSE(editor()->rdoResizeNone()->Value());
    EXPECT_TRUE(editor()->rdoResizeAspect()->Value());
    EXPECT_FALSE(editor()->rdoBackgroundPlain()->Value());
    EXPECT_TRUE(editor()->rdoBackgroundImage()->Value());
}

TEST_F(EditorTest, LoadedTileMethodAppliesItsRules) {
    QStringList lines = freshProfile();
    lines[4] = QStringLiteral("True");      // chkIgnoreResize
    lines[10] = QStringLiteral("Absolute"); // cboPosition
    lines[57] = QStringLiteral("True");     // rdoTileImage
    writeText(profilePath("5"), QString::fromUtf8(fw::storedLineBytes(
                                    QStringLiteral("profile"), effects::profileFileLines(lines))));
    Module1::loadEffects(QStringLiteral("Monitor 5"));
    EXPECT_EQ(editor()->cboPosition()->Text(), QStringLiteral("Top-Left"));
    EXPECT_FALSE(editor()->cboPosition()->Enabled());
    EXPECT_FALSE(editor()->chkIgnoreResize()->Value());
    EXPECT_FALSE(editor()->chkIgnoreResize()->Enabled());
    // The coordinate box follows the position, which the tile rule has moved from "Absolute" back
    // to "Top-Left".
    EXPECT_FALSE(editor()->txtAbsX()->Enabled());
}

TEST_F(EditorTest, LoadNamesTheProfileAndMakesItTheOneSaved) {
    Module1::loadEffects(QStringLiteral("Monitor 3")); // no file: only names change
    EXPECT_EQ(editor()->Title(), QStringLiteral("Effects Profile For Monitor 3"));
    EXPECT_EQ(editor()->btnSaveEffects()->Caption(), QStringLiteral("Save Effects for Monitor 3"));
    // The number is taken from the profile's name and decides where the next save goes, so it
    // changes even when there is no file to load.
    EXPECT_EQ(editor()->monitorNum, 3);
    EXPECT_EQ(editor()->spnIgnoreResize()->Text(), QStringLiteral("1000"));
    Module1::loadEffects(QStringLiteral("Monitor Multi"));
    // "Multi" maps to slot 11, the reverse of the file naming in saveEffects.
    EXPECT_EQ(editor()->monitorNum, 11);
    editor()->btnSaveEffects()->Push();
    EXPECT_TRUE(QFile::exists(profilePath("Multi")));
    // Loading monitor 3 earlier made no file, and the save went only to the profile loaded last.
    EXPECT_FALSE(QFile::exists(profilePath("3")));
}

TEST_F(EditorTest, EmptyNameChangesNothing) {
    // An empty name returns before the title, the caption and the loading flag are touched, so the
    // layout's "Monitor x" title remains.
    Module1::loadEffects(QString());
    EXPECT_EQ(editor()->Title(), QStringLiteral("Effects Profile for Monitor x"));
    EXPECT_EQ(editor()->btnSaveEffects()->Caption(), QStringLiteral("Save Effects for Monitor 1"));
    EXPECT_EQ(skipStart(), 0);
}

TEST_F(EditorTest, LoadingFlagIsSetOnlyWhileLoading) {
    // -1 marks a handler that never ran. A final 1 therefore shows both that loading fired the
    // event and that the flag was set at that moment.
    int seen = -1;
    editor()->spnCalX()->TextChange = [&seen] {
        seen = skipStart();
    };
    QStringList lines = freshProfile();
    lines[94] = QStringLiteral("77");
    writeText(profilePath("1"), QString::fromUtf8(fw::storedLineBytes(
                                    QStringLiteral("profile"), effects::profileFileLines(lines))));
    Module1::loadEffects(QStringLiteral("Monitor 1"));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(skipStart(), 0);
}

TEST_F(EditorTest, UnreadableProfileChangesNoControl) {
    // A folder of that name exists but cannot be read as a file, which tells a failed read apart
    // from a missing profile.
    QDir().mkpath(profilePath("6")); // a folder where the file should be
    // 5 is not the default, so a reset to 1000 would be noticed as well as a value from a file.
    editor()->spnIgnoreResize()->setText(QStringLiteral("5"));
    Module1::loadEffects(QStringLiteral("Monitor 6"));
    EXPECT_EQ(editor()->spnIgnoreResize()->Text(), QStringLiteral("5"));
    EXPECT_EQ(editor()->Title(), QStringLiteral("Effects Profile For Monitor 6"));
    // The flag has to be cleared on the failure path too, or the editor would go on acting as if a
    // load were running.
    EXPECT_EQ(skipStart(), 0);
}

TEST_F(EditorTest, MissingEffectsFolderIsCreatedAndLeavesTheControls) {
    QDir(path("effects")).removeRecursively();
    // Loading creates the missing folder, whereas saving reports an error when it is gone. With no
    // profile in it, the controls keep their values.
    Module1::loadEffects(QStringLiteral("Monitor 1"));
    EXPECT_TRUE(QDir(path("effects")).exists());
    EXPECT_EQ(editor()->spnIgnoreResize()->Text(), QStringLiteral("1000"));
}

TEST_F(EditorTest, EveryProfileControlExistsWithItsKind) {
    // The table ties each profile line to a control by name, so renaming a control without
    // changing its entry is caught here.
    for (const auto& entry : formats::profileLineTable()) {
        fw::Control* c = editor()->findControl(QString::fromLatin1(entry.control));
        ASSERT_NE(c, nullptr) << entry.control;
    }
    // The loop proves only that the names exist. Collecting the profile also reads the controls,
    // and that must work without an exception.
    EXPECT_NO_THROW(effects::editorProfile(*editor()));
}

TEST_F(EditorTest, FailedSaveKeepsTheProfileAndSaysWhich) {
    Module1::saveEffects(2);
    const QByteArray before = fw::readWholeFile(fw::Path::fromCarried(profilePath("2")));
    editor()->monitorNum = 2;
    // The changed value makes the new profile differ from the saved one, so a partial or complete
    // overwrite would show in the bytes.
    editor()->spnIgnoreResize()->setText(QStringLiteral("777"));
    {
        // The fault lasts only as long as this object. The braces end it before the file is read
        // back.
        fw::testseams::ScopedWriteFault diskFull(50);
        editor()->btnSaveEffects()->Push();
    }
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(profilePath("2"))), before);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("\"Monitor 2\" could not be saved")));
}

} // namespace

namespace {

// The default profiles beside the program are what a freshly built editor writes once set to
// fill the monitor with the picture at its aspect, centred.
TEST_F(EditorTest, DefaultProfilesAreAFreshEditorFillingCentred) {
    const QString defaults =
        QStringLiteral(SKYLOOM_TEST_DATA) + QStringLiteral("/../resources/effects");
    // These two settings are all that separates the shipped defaults from a new editor. A change
    // to any layout default therefore means the files in resources/effects must change with it.
    frmEffectsConfig()->rdoResizeAspectFill()->setValue(true);
    frmEffectsConfig()->cboPosition()->setText(QStringLiteral("Centred"));
    Module1::saveEffects(1);
    const QByteArray fresh = fw::readWholeFile(fw::Path::fromCarried(profilePath("1")));
    int count = 0;
    for (const QString& name : QDir(defaults).entryList(QDir::Files)) {
        EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(defaults + QLatin1Char('/') + name)),
                  fresh)
            << name.toStdString();
        ++count;
    }
    // A missing or empty folder would let the loop pass without comparing anything. Eleven matches
    // the slots: monitors 1 to 10 and Multi.
    EXPECT_EQ(count, 11);
}

} // namespace
