// Effect lists through the filter palette, and the save, export and close buttons.
#include "editorfixture.h"

#include "main/ui/effectseditor/effectlist.h"
#include "platform/core/specialfolder.h"

using namespace skyloom;
using skyloom::testing::EditorTest;

namespace {

// What the palette writes back, unchanged, for a list it was opened with.
QString throughPalette(EffectsConfigWindow* editor, fw::Label* label, const QString& list) {
    // The list goes into the label before the button is pushed, because the palette takes its
    // ticks and slider values from that text as it opens. Set later, it would have no effect on
    // what Done writes.
    label->setText(list);
    if (label == editor->cboImageProcess()) {
        editor->btnImageProcessEffects()->Push();
    } else if (label == editor->cboImageBorder()) {
        editor->btnImageBorderEffects()->Push();
    } else {
        editor->btnbackgroundEffects()->Push();
    }
    EXPECT_TRUE(frmEffects()->Visible());
    // effectsLink holds the name of the label that opened the palette, and Done writes the new
    // list back to that label. A wrong link would change one of the other two lists.
    EXPECT_EQ(frmEffects()->effectsLink, label->Name());
    frmEffects()->btnDone()->Push();
    // Done destroys the palette, so every later opening starts from a new one that knows only the
    // label's text. Pointers to it or its controls must not be used after this.
    EXPECT_FALSE(fw::SingleInstance<EffectsSelectorWindow>::exists());
    return label->Text();
}

TEST(EffectList, ValuesOfEntries) {
    // An entry without a colon gives 0, not the 30 passed in. Otherwise the leading digits after
    // the colon count: "4x" and "4.7" both give 4. The 30 comes back when the number doesn't fit
    // an int, as with 99999999999.
    EXPECT_EQ(getEffectValue(QStringLiteral("Sepia"), 30), 0);
    EXPECT_EQ(getEffectValue(QStringLiteral("Sepia:30:40"), 30), 30);
    EXPECT_EQ(getEffectValue(QStringLiteral("Smooth:4x"), 30), 4);
    EXPECT_EQ(getEffectValue(QStringLiteral("Sepia:4.7"), 30), 4);
    EXPECT_EQ(getEffectValue(QStringLiteral("Sepia:99999999999"), 30), 30);
}

TEST(EffectList, ReadingFindsNamesAnywhereIgnoringCase) {
    // The text is split at commas and each part is searched for effect names. "Sepia Smooth:8"
    // contains two names, so both entries are ticked and both take 8, replacing the 12 read from
    // "MySepia:12".
    const EffectSelection s =
        readEffectList(QStringLiteral("MySepia:12,Sepia Smooth:8,grayscale,"));
    EXPECT_TRUE(s.ticked[0]);
    EXPECT_TRUE(s.ticked[1] && s.ticked[9]);
    EXPECT_EQ(s.values[1], 8); // the later part overrides
    EXPECT_EQ(s.values[9], 8);
    // "Blur:3" ticks nothing although several effects have Blur in their names: the whole effect
    // name has to occur in the part, not the other way round.
    for (const char* none : {"", "No effects", "Blur:3,"}) {
        const EffectSelection empty = readEffectList(QString::fromLatin1(none));
        EXPECT_EQ(std::count(empty.ticked.begin(), empty.ticked.end(), true), 0) << none;
    }
}

TEST_F(EditorTest, PaletteNormalisesAListAndWritesItBack) {
    // Done writes the ticked effects in the palette's own order and spelling, each followed by a
    // comma, whatever the order in the label. Unknown names vanish and a repeated effect keeps its
    // last value, so "Blur:3,Sepia:20,Sepia:40," becomes "Sepia:40,". With nothing ticked the
    // result is empty, not "No effects".
    struct Case {
        const char* list;
        const char* back;
    } cases[] = {
        {"Smooth:30,grayscale,", "GrayScale,Smooth:30,"},
        {"GRAYSCALE,", "GrayScale,"},
        {"Blur:3,Sepia:20,Sepia:40,", "Sepia:40,"},
        {"Oil Paint:3,", "Oil Paint:3,"},
        {"No effects", ""},
        {"Sepia:30", "Sepia:30,"},
        {"Random HFlip,Gaussian Blur:12,Pixelate:9,Zoom Blur:7,Radial Blur:3,Edge Detect,Sharpen,"
         "Emboss,Inverse Colour,Mean Removal,",
         "Zoom Blur:7,Radial Blur:3,Random HFlip,Edge Detect,Pixelate:9,Sharpen,Emboss,"
         "Inverse Colour,Mean Removal,Gaussian Blur:12,"},
    };
    // One editor serves all the cases, so a tick that outlived its palette would show up in the
    // next case's result.
    for (const Case& c : cases) {
        EXPECT_EQ(throughPalette(editor(), editor()->cboImageBorder(), QString::fromLatin1(c.list)),
                  QString::fromLatin1(c.back))
            << c.list;
    }
}

TEST_F(EditorTest, EditedListTravelsThroughTheProfile) {
    auto* w = editor();
    w->cboBackgroundImage()->setText(QStringLiteral("Sepia:20,"));
    w->btnbackgroundEffects()->Push();
    EffectsSelectorWindow* palette = frmEffects();
    EXPECT_TRUE(palette->effectSepia()->Value());
    EXPECT_EQ(palette->sldSepia()->Value(), 20);
    // An effect is written only when its box is ticked, so the tick and the slider value are both
    // needed to get "Gaussian Blur:9".
    palette->effectsGaussian()->setValue(true);
    palette->sldgaussian()->setValue(9);
    palette->effectGrayscale()->setValue(true);
    palette->btnDone()->Push();
    const QString list = w->cboBackgroundImage()->Text();
    EXPECT_EQ(list, QStringLiteral("GrayScale,Sepia:20,Gaussian Blur:9,"));
    // Saving goes to the slot in monitorNum, so this must be set before the push for the profile
    // to land in file "2".
    w->monitorNum = 2;
    w->btnSaveEffects()->Push();
    EXPECT_EQ(fileLines(profilePath("2")).at(18), list);

    // With the editor destroyed, the list can come back only from the saved file. The pointer w is
    // dead from here on, so the rest asks editor() again.
    fw::SingleInstance<EffectsConfigWindow>::destroy();
    Module1::loadEffects(QStringLiteral("Monitor 2"));
    editor()->btnbackgroundEffects()->Push();
    EXPECT_TRUE(frmEffects()->effectGrayscale()->Value());
    EXPECT_TRUE(frmEffects()->effectsGaussian()->Value());
    EXPECT_EQ(frmEffects()->sldgaussian()->Value(), 9);
    EXPECT_FALSE(frmEffects()->effectSmooth()->Value());
    frmEffects()->btnDone()->Push();
    EXPECT_EQ(editor()->cboBackgroundImage()->Text(), list);
}

TEST_F(EditorTest, FreshPaletteHasItsLayoutSliders) {
    throughPalette(editor(), editor()->cboImageProcess(), QStringLiteral("Smooth:50,"));
    editor()->btnImageProcessEffects()->Push();
    EXPECT_EQ(frmEffects()->sldSmooth()->Value(), 50);
    frmEffects()->btnDone()->Push();
    // "No effects" names no effect, so opening the palette leaves its sliders as built: Smooth
    // shows 30, not the 50 of the palette before.
    editor()->cboImageProcess()->setText(QStringLiteral("No effects"));
    editor()->btnImageProcessEffects()->Push();
    EXPECT_EQ(frmEffects()->sldSmooth()->Value(), 30);
    EXPECT_FALSE(frmEffects()->effectSmooth()->Value());
}

TEST_F(EditorTest, SaveMessages) {
    // Slot 11 is the multi-monitor profile, stored under "Multi". Slot 10 is an ordinary monitor
    // and keeps its number in both file name and message.
    editor()->monitorNum = 11;
    editor()->btnSaveEffects()->Push();
    editor()->monitorNum = 10;
    editor()->btnSaveEffects()->Push();
    EXPECT_EQ(messages(),
              (std::vector<QString>{"Effects profile saved for multi-monitor wallpapers",
                                    "Effects profile saved for monitor 10"}));
    EXPECT_TRUE(QFile::exists(profilePath("Multi")));
    EXPECT_TRUE(QFile::exists(profilePath("10")));
}

TEST_F(EditorTest, CloseHidesWithoutSaving) {
    editor()->Show();
    editor()->btnSaveEffects1()->Push();
    EXPECT_FALSE(editor()->Visible());
    EXPECT_TRUE(QDir(path("effects")).isEmpty());
}

TEST_F(EditorTest, ExportWithoutAFinishedPictureSavesOnly) {
    // This picture belongs to monitor 1, so it must not satisfy an export for monitor 2.
    writeText(path("monitor 1.jpg"), QStringLiteral("another monitor's picture"));
    editor()->monitorNum = 2;
    editor()->btnSaveEffects11()->Push();
    EXPECT_EQ(messages(), std::vector<QString>{
                              "Please ensure the effect has been used once before attempting to "
                              "submit it"});
    // The profile is saved before the picture is looked for, so it stays on disk even though the
    // export is refused.
    EXPECT_TRUE(QFile::exists(profilePath("2")));
    EXPECT_TRUE(QDir(path("FXLibrary")).isEmpty());
}

// The composed picture is taken from the data folder, where the processing program writes it.
TEST_F(EditorTest, ExportFilesTheProfileReplacingAnEarlierExport) {
    writeText(path("monitor Multi.jpg"), QStringLiteral("picture"));
    // An export already in the library must be overwritten. The comparison below with the saved
    // profile would fail if these older bytes survived.
    writeText(path("FXLibrary/MonitorMultiEffects.fx"), QStringLiteral("older export"));
    editor()->monitorNum = 11;
    editor()->btnSaveEffects11()->Push();
    EXPECT_EQ(messages(),
              std::vector<QString>{"Effects profile has been saved to your FX Library"});
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("FXLibrary/MonitorMultiEffects.fx"))),
              fw::readWholeFile(fw::Path::fromCarried(profilePath("Multi"))));
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("FXLibrary/MonitorMultiEffects.jpg"))),
              "picture");
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path("FXLibrary/MonitorMultiEffects.txt"))),
              "Effects Profile saved from monitor Multi\nBackup of Effects Settings\n");
}

TEST_F(EditorTest, ExportReportsAFailedCopyInsteadOfSuccess) {
    writeText(path("monitor 3.jpg"), QStringLiteral("picture"));
    // The picture exists, so the export gets as far as copying and fails there, since the target
    // folder is gone and is not created on the way.
    QDir(path("FXLibrary")).removeRecursively();
    editor()->monitorNum = 3;
    editor()->btnSaveEffects11()->Push();
    // The size is asserted because the next line reads the first message. Exactly one also proves
    // that no success message followed the error.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("Error: Couldn't copy")));
    EXPECT_TRUE(QFile::exists(profilePath("3")));
}

TEST_F(EditorTest, ExportStopsWhenTheProfileCannotBeSaved) {
    writeText(path("monitor 3.jpg"), QStringLiteral("picture"));
    // Saving does not recreate the effects folder, so removing it makes the save fail. The picture
    // is in place to rule out the other reason for an export to stop.
    QDir(path("effects")).removeRecursively();
    editor()->monitorNum = 3;
    editor()->btnSaveEffects11()->Push();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("\"Monitor 3\" could not be saved")));
    EXPECT_TRUE(QDir(path("FXLibrary")).isEmpty());
}

} // namespace
