// settings.cfg written from and read back into the windows that hold the live settings.
#include "main/state/module1.h"
#include "main/state/settingsstore/seams.h"
#include "main/state/settingsstore/settings.h"
#include "main/state/settingsstore/settingstable.h"
#include "main/ui/dialogs/apphooks.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/bytetext.h"
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/core/keptaside.h"
#include "platform/core/testseams.h"
#include "platform/core/textstream.h"
#include "platform/ui/messagebox.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace M = skyloom::Module1;
namespace sf = skyloom::settingsfile;
using skyloom::frmEffectsConfig;
using skyloom::frmPreferences;
using skyloom::frmScreens;
using skyloom::frmSkyloom;

namespace {

// The live settings sit in the controls of these single-instance windows, so destroying them is
// how a test returns to default values. The next frm…() call builds a window anew, and a control
// pointer fetched before this call must not be used after it.
void destroyWindows() {
    fw::SingleInstance<skyloom::PreferencesWindow>::destroy();
    fw::SingleInstance<skyloom::MainWindow>::destroy();
    fw::SingleInstance<skyloom::ScreensWindow>::destroy();
    fw::SingleInstance<skyloom::EffectsConfigWindow>::destroy();
}

// Splits at LF alone, so a CR stays part of its line. The empty piece after a final LF is dropped:
// "a\nb\n" gives two lines and empty bytes give none. Bytes that are not UTF-8 are lost in the
// conversion to QString, so tests about such bytes compare bytes() instead.
QStringList linesOf(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// The inverse of linesOf for text without line breaks: each line gets its own LF, also the last,
// and an empty list gives a file of zero bytes.
QByteArray bytesOf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8() + '\n';
    }
    return bytes;
}

} // namespace

class SettingsStore : public ::testing::Test {
protected:
    // Windows and the variables of Module1 outlive a single test, so each test starts by resetting
    // those it depends on. A fatal failure here keeps the test body from running.
    void SetUp() override {
        destroyWindows();
        ASSERT_TRUE(dir.isValid());
        // Saving does not create this folder: NoDataFolderIsAFailedSave removes it and expects the
        // save to fail.
        QDir(dir.path()).mkpath(QStringLiteral("Skyloom"));
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(dir.path()));
        M::imageBrowsePath.clear();
        M::MonitorCount = 2;
        // Index 0 is a filler, so monitor n is found at index n. Monitor 1 is 1920 x 1080 and
        // monitor 2 is 1280 x 1024, and the sizes and the total width of 3200 expected further
        // down come from these two.
        M::ADDesktopWidth = {0, 1920, 1280};
        M::ADDesktopHeight = {0, 1080, 1024};
        M::seams::GetMonitorInfo = nullptr;
    }
    // The hook has to go, because a test may install a lambda that captures its own locals by
    // reference, which are gone by now. The location is cleared because the temporary folder is
    // deleted together with the fixture.
    void TearDown() override {
        M::preferenceLocation = nullptr;
        M::seams::GetMonitorInfo = nullptr;
        destroyWindows();
    }

    QString path() const { return dir.filePath(QStringLiteral("Skyloom/settings.cfg")); }
    QByteArray bytes() const { return fw::readWholeFile(fw::Path::fromCarried(path())); }
    QStringList lines() const { return linesOf(bytes()); }
    // Puts the text on disk without going through saveSettings, so a test can store lines the
    // writer would not produce itself.
    void writeLines(const QStringList& content) const {
        fw::writeWholeFile(fw::Path::fromCarried(path()), bytesOf(content));
    }
    // What freshly built windows write, with line n's value replaced.
    static QStringList freshWith(int line, const QString& value) {
        // The text is taken from the windows as they stand, so it holds defaults only when no
        // control was changed since the last destroyWindows.
        QStringList content = sf::currentLines();
        content[line - 1] = sf::settingsLine(value, sf::rowKey(sf::table()[line - 1]));
        // Reading the current lines builds windows, and they are dropped here so that a caller can
        // set up its own state before loading.
        destroyWindows();
        return content;
    }
    // Reads content into fresh windows.
    void load(const QStringList& content) {
        writeLines(content);
        // Without this a control could still hold the expected value from before the load, and a
        // line that was not read would go unnoticed. It also means that controls set before load()
        // do not keep their values.
        destroyWindows();
        M::loadSettings();
    }

    QTemporaryDir dir;
    // Collects the messages shown during the whole test, so counts add up over several loads and
    // saves. Tests that need a count for one step declare a recorder of their own, which takes the
    // messages while it lives.
    fw::MessageRecorder messages;
};

// Checks the table against itself: a row's line number is its index plus one, and exactly the
// placeholder rows have the Ignored rule and no source. A new row that breaks one of these
// pairings fails here with its line number.
TEST_F(SettingsStore, TableHoldsTheLinesInOrderWithTheirSources) {
    const auto& table = sf::table();
    int placeholders = 0;
    for (int i = 0; i < sf::kLineCount; ++i) {
        const sf::Row& row = table[i];
        EXPECT_EQ(row.line, i + 1);
        const bool placeholder = row.form == sf::Form::NotUsed || row.form == sf::Form::Moved;
        placeholders += placeholder;
        EXPECT_EQ(placeholder, row.rule == sf::Rule::Ignored) << row.line;
        EXPECT_EQ(placeholder, !row.source.control && !row.source.global) << row.line;
        // A control source is a function, called here to show that it finds a real control. Rows
        // with a global instead have nothing to call.
        if (row.source.control) {
            EXPECT_NE(row.source.control(), nullptr) << row.line;
        }
    }
    EXPECT_EQ(placeholders, 5);
}

TEST_F(SettingsStore, FreshWindowsWriteTheDefaultFile) {
    ASSERT_TRUE(M::saveSettings());
    const QStringList written = lines();
    ASSERT_EQ(written.size(), 97);
    // Fixes the last key and the LF after it, which linesOf would not show as missing.
    EXPECT_TRUE(bytes().endsWith("=updateHoursValue\n"));
    EXPECT_EQ(written[34], QStringLiteral("NOTUSED=NoRepeats"));
    EXPECT_EQ(written[45], QStringLiteral("moved=ResizeMulti"));
    EXPECT_EQ(written[61], QStringLiteral("NOTUSED=categoryProfiles"));
    EXPECT_EQ(written[65], QStringLiteral("moved=MultiOverscale"));
    EXPECT_EQ(written[66], QStringLiteral("moved=MultiOverscaleValue"));
    EXPECT_TRUE(written[69].endsWith(QStringLiteral("=SLProcWarnings")));
    EXPECT_EQ(written[47], QStringLiteral("=ImageBrowsePath"));
    for (int monitor = 1; monitor <= 10; ++monitor) {
        const QString key = QStringLiteral("=Monitor") + QString::number(monitor);
        EXPECT_TRUE(written[72 + 2 * (monitor - 1)].endsWith(key));
        EXPECT_TRUE(written[73 + 2 * (monitor - 1)].endsWith(key));
    }
    EXPECT_TRUE(messages.messages().empty());

    // The default file shipped beside the programs is exactly this.
    EXPECT_EQ(bytes(), fw::readWholeFile(fw::Path::fromCarried(
                           QStringLiteral(SKYLOOM_TEST_DATA "/../resources/settings.cfg"))));
    EXPECT_EQ(bytes(), fw::readWholeFile(
                           fw::Path::fromCarried(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"))));
}

// The value comes before the key, and a value may itself contain "=". The delimiter "=" is
// therefore written as "==MetaTagDelimiter", and a reader has to split at the last "=" to get it
// back.
TEST_F(SettingsStore, WriterFormsColoursFractionsTextsAndBothRadioLines) {
    // One colour fills three lines, red, green and blue, at indexes 23 to 25.
    frmSkyloom()->colZivTextCol()->setFillColor(QColor(255, 128, 0));
    // The slider position is stored as a fraction of 100, so 75 becomes 0.75.
    frmPreferences()->aeroIntensity()->setValue(75);
    frmPreferences()->btnChangeTimer()->setCaption(QStringLiteral("S"));
    frmPreferences()->txtMetaDelimiter()->setText(QStringLiteral("="));
    // Only this button is set. The "False" expected on the Random line depends on the other radio
    // button of the pair giving way.
    frmPreferences()->rdoSequential()->setValue(true);
    frmScreens()->monitor1width()->setText(QString());
    M::imageBrowsePath = QStringLiteral("/opt/a=b/");
    ASSERT_TRUE(M::saveSettings());
    QStringList written = lines();
    ASSERT_EQ(written.size(), 97);
    EXPECT_EQ(written[23], QStringLiteral("255=ZiVTextRed"));
    EXPECT_EQ(written[24], QStringLiteral("128=ZiVTextGreen"));
    EXPECT_EQ(written[25], QStringLiteral("0=ZiVTextBlue"));
    EXPECT_EQ(written[71], QStringLiteral("0.75=AeroIntensity"));
    EXPECT_EQ(written[43], QStringLiteral("S=ChangeTimer"));
    EXPECT_EQ(written[58], QStringLiteral("==MetaTagDelimiter"));
    EXPECT_EQ(written[47], QStringLiteral("/opt/a=b/=ImageBrowsePath"));
    EXPECT_EQ(written[72], QStringLiteral("=Monitor1"));
    EXPECT_EQ(written[4], QStringLiteral("True=Sequential"));
    EXPECT_EQ(written[5], QStringLiteral("False=Random"));

    // The ends of the range are written as plain "1" and "0", with no decimals. They are tested
    // apart because a fixed number format would pass for 0.75 and still change these two.
    for (const auto& [position, text] : {std::pair{100, "1"}, std::pair{0, "0"}}) {
        frmPreferences()->aeroIntensity()->setValue(position);
        ASSERT_TRUE(M::saveSettings());
        EXPECT_EQ(lines()[71], QString::fromLatin1(text) + QStringLiteral("=AeroIntensity"));
    }
}

// Sets values that could be lost on the way, saves, loads into new windows and saves again. Both
// files must match byte for byte, so a rule that reads a value differently from how it was written
// shows up as a changed line.
TEST_F(SettingsStore, WriteReadWriteGivesTheSameFile) {
    frmPreferences()->chkChangeStartUp()->setValue(true);
    frmPreferences()->txtChangeEvery()->setText(QStringLiteral("45"));
    frmPreferences()->rdoSequential()->setValue(true);
    // An empty or unknown value on this line checks the box, so the unchecked state is the one
    // that proves the line was read.
    frmPreferences()->chkTagCatPlusNorm()->setValue(false);
    frmPreferences()->chkIgnoreSmall()->setValue(true);
    frmPreferences()->chkCycleSep()->setValue(true);
    frmPreferences()->trayLeftClick()->setText(QStringLiteral("Force wallpaper change"));
    // 29 is a position where rounding matters: in double arithmetic 0.29 * 100 comes out just
    // below 29, and cutting off the fraction would give 28.
    frmPreferences()->aeroIntensity()->setValue(29);
    frmPreferences()->txtMetaDelimiter()->setText(QStringLiteral("="));
    frmPreferences()->txtCatupdateHours()->setText(QStringLiteral("3"));
    frmSkyloom()->colZiVShadowCol()->setFillColor(QColor(1, 2, 3));
    frmSkyloom()->cboZivFont()->setText(QStringLiteral("DejaVu Sans"));
    // Empty size fields read back as the surveyed sizes, so every field holds one here.
    for (int monitor = 1; monitor <= 10; ++monitor) {
        // The twenty numbers all differ, widths 601 to 610 and heights 401 to 410, so a swapped
        // pair or a shifted monitor cannot pass.
        frmScreens()->widthField(monitor)->setText(QString::number(600 + monitor));
        frmScreens()->heightField(monitor)->setText(QString::number(400 + monitor));
    }
    frmScreens()->chkForceScreens()->setValue(true);
    frmEffectsConfig()->chkDisplayComment()->setValue(true);
    M::imageBrowsePath = QStringLiteral("/Applications/x=y/");
    ASSERT_TRUE(M::saveSettings());
    const QByteArray first = bytes();

    destroyWindows();
    // The browse folder is a variable and not a control, so destroying the windows does not reset
    // it. Left alone, it would match below even if its line were never read.
    M::imageBrowsePath.clear();
    M::loadSettings();
    EXPECT_EQ(M::imageBrowsePath, QStringLiteral("/Applications/x=y/"));
    EXPECT_EQ(frmPreferences()->txtMetaDelimiter()->Text(), QStringLiteral("="));
    ASSERT_TRUE(M::saveSettings());
    const QStringList second = lines();
    const QStringList expected = linesOf(first);
    ASSERT_EQ(second.size(), expected.size());
    // Comparing line by line first names the line that differs. The byte comparison after the loop
    // adds what splitting hides, such as the final LF.
    for (int i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i], expected[i]) << "line " << i + 1;
    }
    EXPECT_EQ(bytes(), first);
    EXPECT_TRUE(messages.messages().empty());
}

namespace {

// The state before reading belongs to the case because some rules change the box only for certain
// values and otherwise leave it, so the same value can end in either state.
struct TruthCase {
    const char* value;
    bool before;
    bool after;
};

} // namespace

// One table per truth rule: the line's value and the box's state before and after reading.
class SettingsTruthRules : public SettingsStore {
protected:
    // Takes a function that finds the box and not a pointer to it, since the windows are rebuilt
    // for each case and a stored pointer would refer to a destroyed control.
    void expectRule(int line, fw::CheckBox* (*box)(), std::initializer_list<TruthCase> cases) {
        for (const TruthCase& c : cases) {
            const QStringList content = freshWith(line, QString::fromLatin1(c.value));
            writeLines(content);
            destroyWindows();
            // The starting state has to be set on the windows that the load then fills. That is
            // why load() is not used here: it would destroy them and lose this value.
            box()->setValue(c.before);
            M::loadSettings();
            EXPECT_EQ(box()->Value(), c.after)
                << "line " << line << " value \"" << c.value << "\" before " << c.before;
        }
        EXPECT_TRUE(messages.messages().empty());
    }
};

// This rule can check a box but not uncheck it: "False" on a checked box leaves it checked. Case
// does not matter, but a leading space does, so " True" is not taken as true.
TEST_F(SettingsTruthRules, OneOrTrueChecksOthersLeaveIt) {
    expectRule(1, [] { return frmPreferences()->chkChangeStartUp(); },
               {{"1", false, true},
                {"True", false, true},
                {"TRUE", false, true},
                {"0", false, false},
                {"False", true, true},
                {"", true, true},
                {"yes", false, false},
                {" True", false, false}});
    expectRule(33, [] { return frmEffectsConfig()->chkDisplayComment(); },
               {{"true", false, true}, {"False", true, true}});
}

TEST_F(SettingsTruthRules, OneTrueOrEmptyChecksOthersLeaveIt) {
    for (int line : {18, 20}) {
        // The unary plus turns each lambda into a plain function pointer. Two lambdas have
        // different types, and the conditional needs one common type that expectRule accepts.
        auto box = line == 18 ? +[] { return frmPreferences()->chkUserAccount(); }
                              : +[] { return frmSkyloom()->chkGroupPriority(); };
        expectRule(line, box,
                   {{"", false, true},
                    {"1", false, true},
                    {"True", false, true},
                    {"0", true, true},
                    {"False", false, false},
                    {"x", false, false}});
    }
}

// The reverse of the rules above: the two false words uncheck, and anything else checks, even an
// empty value or a word with no meaning. The box starts in the opposite state in each case, so a
// line that was skipped would fail.
TEST_F(SettingsTruthRules, ZeroOrFalseUnchecksOthersCheck) {
    expectRule(60, [] { return frmPreferences()->chkTagCatPlusNorm(); },
               {{"0", true, false},
                {"FALSE", true, false},
                {"", false, true},
                {"1", false, true},
                {"anything", false, true}});
    expectRule(61, [] { return frmPreferences()->chkIgnorePeriod(); },
               {{"False", true, false}, {"", false, true}});
}

TEST_F(SettingsTruthRules, OnlyTrueChecksOneDoesNot) {
    expectRule(65, [] { return frmPreferences()->chkIgnoreSmall(); },
               {{"True", false, true},
                {"true", false, true},
                {"1", true, false},
                {"", true, false},
                {"False", true, false}});
}

TEST_F(SettingsTruthRules, ZeroFalseOrEmptyUnchecksOthersCheck) {
    expectRule(93, [] { return frmScreens()->chkForceScreens(); },
               {{"1", false, true},
                {"True", false, true},
                {"other", false, true},
                {"0", true, false},
                {"false", true, false},
                {"", true, false}});
    for (int line : {69, 70, 71, 94, 95, 96}) {
        const sf::Row& row = sf::table()[line - 1];
        // Only shows that the row leads to a check box. freshWith and load destroy the windows, so
        // the box is looked up again through the row before each check below.
        auto* box = dynamic_cast<fw::CheckBox*>(row.source.control());
        ASSERT_NE(box, nullptr);
        load(freshWith(line, QStringLiteral("1")));
        EXPECT_TRUE(dynamic_cast<fw::CheckBox*>(row.source.control())->Value()) << line;
        load(freshWith(line, QString()));
        EXPECT_FALSE(dynamic_cast<fw::CheckBox*>(row.source.control())->Value()) << line;
    }
}

// Sequential needs its own line true and the Random line not true. With both true, both false or
// both empty the order is random, and exactly one of the two buttons is set afterwards.
TEST_F(SettingsStore, RandomOrderWhenBothOrNeitherLineIsTrue) {
    struct Case {
        const char* sequential;
        const char* random;
        bool sequentialAfter;
    };
    for (const Case& c : {Case{"True", "False", true}, Case{"True", "True", false},
                          Case{"False", "False", false}, Case{"", "", false}}) {
        QStringList content = freshWith(5, QString::fromLatin1(c.sequential));
        content[5] = sf::settingsLine(QString::fromLatin1(c.random), QStringLiteral("Random"));
        load(content);
        EXPECT_EQ(frmPreferences()->rdoSequential()->Value(), c.sequentialAfter) << c.sequential;
        EXPECT_EQ(frmPreferences()->rdoRandom()->Value(), !c.sequentialAfter) << c.random;
    }
}

// A file of zero bytes is not a damaged one. Each line that is not there is read as an empty value
// under its own rule, and the fix-ups then fill fields that must not stay empty.
TEST_F(SettingsStore, EmptyFileTakesEveryRuleForAnEmptyValueAndTheFixUps) {
    writeLines({});
    M::loadSettings();
    EXPECT_TRUE(messages.messages().empty());
    const auto* p = frmPreferences();
    EXPECT_EQ(p->txtChangeEvery()->Text(), QStringLiteral("30"));
    EXPECT_EQ(p->txtCPUDelay()->Text(), QStringLiteral("20"));
    EXPECT_EQ(p->txtChangeAfter()->Text(), QStringLiteral("1"));
    EXPECT_EQ(p->btnChangeTimer()->Caption(), QStringLiteral("M"));
    EXPECT_EQ(p->cboMultiCheck()->Text(), QStringLiteral("Larger than 75% of desktop size"));
    // An empty width is replaced by the surveyed one: 1920 + 1280 = 3200 for the two monitors of
    // SetUp. ReaderNumbersAndTexts gets 1920 when the survey reports one monitor.
    EXPECT_EQ(p->txtMultiMonWidth()->Text(), QStringLiteral("3200"));
    EXPECT_TRUE(p->chkUserAccount()->Value());
    EXPECT_TRUE(frmSkyloom()->chkGroupPriority()->Value());
    EXPECT_TRUE(p->chkTagCatPlusNorm()->Value());
    EXPECT_FALSE(p->chkIgnoreSmall()->Value());
    EXPECT_EQ(p->txtCatupdateHours()->Text(), QStringLiteral("12"));
    // Three empty colour parts read as 0 each, which gives black and not the window's own colour.
    EXPECT_EQ(frmSkyloom()->colZivTextCol()->FillColor(), QColor(0, 0, 0));
    EXPECT_EQ(p->aeroIntensity()->Value(), 0);
    // The seven fix-ups.
    EXPECT_EQ(frmSkyloom()->cboLogMax()->Text(), QStringLiteral("100"));
    EXPECT_EQ(p->trayLeftClick()->Text(), QStringLiteral("Show main window"));
    EXPECT_EQ(p->trayMiddleClick()->Text(), QStringLiteral("Enable/Disable Skyloom"));
    EXPECT_EQ(p->TrayRightClick()->Text(), QStringLiteral("Display tray menu"));
    EXPECT_EQ(p->cboXMPTag()->Text(), QStringLiteral("Tags/Keywords"));
    EXPECT_EQ(p->txtScheduleBefore()->Text(), QStringLiteral("7"));
    EXPECT_EQ(p->txtMetaDelimiter()->Text(), QStringLiteral(";"));
    // Screen sizes from the survey, "0" for monitors it did not find.
    EXPECT_EQ(frmScreens()->monitor1width()->Text(), QStringLiteral("1920"));
    EXPECT_EQ(frmScreens()->monitor2Height()->Text(), QStringLiteral("1024"));
    EXPECT_EQ(frmScreens()->monitor10Width()->Text(), QStringLiteral("0"));
}

TEST_F(SettingsStore, FixUpsReplaceTrueAndFalseInTheClickActions) {
    QStringList content = freshWith(37, QStringLiteral("true"));
    content[37] = QStringLiteral("False=MiddleClickAction");
    content[38] = QStringLiteral("True=RightClickAction");
    load(content);
    EXPECT_EQ(frmPreferences()->trayLeftClick()->Text(), QStringLiteral("Show main window"));
    EXPECT_EQ(frmPreferences()->trayMiddleClick()->Text(),
              QStringLiteral("Enable/Disable Skyloom"));
    // The right click differs from the other two: "True" is kept as its text, while an empty value
    // is replaced, as the empty file test shows.
    EXPECT_EQ(frmPreferences()->TrayRightClick()->Text(), QStringLiteral("True"));
    load(freshWith(37, QStringLiteral("Force wallpaper change")));
    EXPECT_EQ(frmPreferences()->trayLeftClick()->Text(), QStringLiteral("Force wallpaper change"));
}

TEST_F(SettingsStore, FileOf72LinesLeavesTheScreenLinesToTheSurvey) {
    QStringList content = sf::currentLines();
    for (int line : {93, 94, 95, 96}) {
        content[line - 1] = sf::settingsLine(QStringLiteral("True"), QStringLiteral("k"));
    }
    content[96] = QStringLiteral("5=updateHoursValue");
    destroyWindows();
    frmPreferences()->chkAutoPreview()->setValue(true);
    frmScreens()->monitor2Width()->setText(QStringLiteral("640"));
    load(content.mid(0, 72));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(frmScreens()->monitor1width()->Text(), QStringLiteral("1920"));
    EXPECT_EQ(frmScreens()->monitor1Height()->Text(), QStringLiteral("1080"));
    EXPECT_EQ(frmScreens()->monitor2Width()->Text(), QStringLiteral("1280"));
    EXPECT_EQ(frmScreens()->monitor3Width()->Text(), QStringLiteral("0"));
    EXPECT_FALSE(frmScreens()->chkForceScreens()->Value());
    EXPECT_FALSE(frmPreferences()->chkAutoPreview()->Value());
    EXPECT_FALSE(frmPreferences()->chkChangeRegistry()->Value());
    EXPECT_FALSE(frmPreferences()->chkCatUpdateHours()->Value());
    EXPECT_EQ(frmPreferences()->txtCatupdateHours()->Text(), QStringLiteral("12"));
}

TEST_F(SettingsStore, LinesAfterThe97thAreIgnoredAndValuesGoByPosition) {
    QStringList content = freshWith(97, QStringLiteral("4"));
    content[72] = QStringLiteral("1600=WrongKey");
    content << QStringLiteral("999=updateHoursValue") << QStringLiteral("junk");
    load(content);
    EXPECT_EQ(frmPreferences()->txtCatupdateHours()->Text(), QStringLiteral("4"));
    EXPECT_EQ(frmScreens()->monitor1width()->Text(), QStringLiteral("1600"));
    EXPECT_TRUE(messages.messages().empty());
}

// Puts odd values on several lines at once. Numbers are brought into range, text fields take
// whatever is there, and none of it makes the file count as damaged.
TEST_F(SettingsStore, ReaderNumbersAndTexts) {
    QStringList content = sf::currentLines();
    // A width of 0 asks for a survey just as an empty one does. The hook sets the monitor count to
    // 1, so the result is monitor 1 alone, 1920.
    content[18] = QStringLiteral("0=MultiMonWidth");
    content[21] = QStringLiteral("=ZiVFont");
    // The colour parts show the number rules: 300 is limited to 255, 12.6 is rounded to 13 and
    // "abc" counts as 0, which gives the colour (255, 13, 0) below.
    content[27] = QStringLiteral("300=ZiVShadowRed");
    content[28] = QStringLiteral("12.6=ZiVShadowGreen");
    content[29] = QStringLiteral("abc=ZiVShadowBlue");
    content[71] = QStringLiteral("0.29=AeroIntensity");
    content[3] = QStringLiteral("abc=ChangeEveryValue");
    content[73] = QStringLiteral("no equals sign");
    destroyWindows();
    int surveys = 0;
    M::seams::GetMonitorInfo = [&](const QString& mode) {
        EXPECT_TRUE(mode.isEmpty());
        ++surveys;
        M::MonitorCount = 1;
    };
    load(content);
    EXPECT_EQ(surveys, 1);
    EXPECT_EQ(frmPreferences()->txtMultiMonWidth()->Text(), QStringLiteral("1920"));
    EXPECT_EQ(frmSkyloom()->cboZivFont()->Text(), QString());
    EXPECT_EQ(frmSkyloom()->colZiVShadowCol()->FillColor(), QColor(255, 13, 0));
    EXPECT_EQ(frmPreferences()->aeroIntensity()->Value(), 29);
    EXPECT_EQ(frmPreferences()->txtChangeEvery()->Text(), QStringLiteral("abc"));
    EXPECT_EQ(frmScreens()->monitor1Height()->Text(), QStringLiteral("no equals sign"));
}

// With no file there is nothing to read: the controls are saved as they are and the load ends
// without fix-ups. The log limit, which a fix-up would set to 100, stays empty both in the window
// and at index 35 of the file.
TEST_F(SettingsStore, MissingFileIsWrittenFromTheControlsWithoutFixUps) {
    frmSkyloom()->cboLogMax()->setText(QString());
    M::loadSettings();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(frmSkyloom()->cboLogMax()->Text().isEmpty());
    ASSERT_EQ(lines().size(), 97);
    EXPECT_EQ(lines()[35], QStringLiteral("=LogMaxLength"));
}

TEST_F(SettingsStore, DamagedFileIsKeptAsideAndReplacedFromTheValuesReadSoFar) {
    // The survey of line 19 fails, so the reading stops there.
    QStringList content = freshWith(19, QString());
    content[0] = QStringLiteral("True=ChangeOnStart");
    content[20] = QStringLiteral("True=PiPsOn");
    content[35] = QStringLiteral("=LogMaxLength");
    writeLines(content);
    const QByteArray damaged = bytes();
    M::seams::GetMonitorInfo = [](const QString&) {
        throw fw::RuntimeException(QStringLiteral("no screens"));
    };
    frmSkyloom()->cboLogMax()->setText(QString());
    QStringList told;
    QByteArray fileWhenTold;
    {
        // A sink is called while loadSettings is still running, so it can read the file at the
        // moment of the message. A recorder looked at afterwards could not tell whether the new
        // file was there before the user was told of it.
        const fw::ScopedMessageSink sink([&](const fw::Message& m) {
            told << m.text;
            fileWhenTold = bytes();
            return true;
        });
        M::loadSettings();
    }

    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0],
              QStringLiteral("Settings file was damaged, a new version has been created (LS)"));
    EXPECT_NE(fileWhenTold, damaged) << "told before the new version was written";
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path() + QStringLiteral(".damaged"))),
              damaged);
    EXPECT_TRUE(frmPreferences()->chkChangeStartUp()->Value()); // line 1 was read
    EXPECT_FALSE(frmSkyloom()->chkZiV1()->Value());             // line 21 was not
    const QStringList rewritten = lines();
    ASSERT_EQ(rewritten.size(), 97);
    EXPECT_EQ(rewritten[0], QStringLiteral("True=ChangeOnStart"));
    EXPECT_EQ(rewritten[20], QStringLiteral("False=PiPsOn"));
    // Written before the fix-ups, which still run.
    EXPECT_EQ(rewritten[35], QStringLiteral("=LogMaxLength"));
    EXPECT_EQ(frmSkyloom()->cboLogMax()->Text(), QStringLiteral("100"));
}

// What a person finds in place of settings.cfg: something that cannot be read (a FIFO, which
// nothing writes into; a folder; a file its owner may not read) or bytes that are no text. Each is
// the damaged file, told in its own words and kept aside, and a new file its owner can read is
// written in its place.
TEST_F(SettingsStore, FileThatHoldsNoSettingsIsKeptAsideAndToldAsDamaged) {
    // Spreads the bytes over the whole range: the factor is odd, so each of the 256 values occurs
    // 16 times in 4096 bytes. The same bytes must be found unchanged in the copy kept aside.
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 7919 + 13) % 256);
    }
    enum class Kind { Fifo, Folder, NoPermission, Noise };
    for (const Kind kind : {Kind::Fifo, Kind::Folder, Kind::NoPermission, Kind::Noise}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Clears what the previous kind left, so that each copy gets the plain .damaged name. That
        // name may be a folder or a file by now, and each of the two calls for it removes one
        // sort.
        QFile::remove(path());
        QDir(path() + QStringLiteral(".damaged")).removeRecursively();
        QFile::remove(path() + QStringLiteral(".damaged"));
        // The superuser reads any file, so there the reader is told it cannot.
        std::optional<fw::testseams::ScopedReadFault> denied;
        switch (kind) {
        case Kind::Fifo:
            // Opening a FIFO for reading waits until someone opens it for writing, and nobody does
            // here. A load that simply opened the path would hang and not fail.
            ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(path()));
            // The file inside shows that the folder is kept with its contents and not replaced by
            // an empty one.
            fw::writeWholeFile(fw::Path::fromCarried(path() + QStringLiteral("/inside")), "kept");
            break;
        case Kind::NoPermission:
            fw::writeWholeFile(fw::Path::fromCarried(path()), noise.left(100));
            ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0), 0);
            denied.emplace(path());
            break;
        case Kind::Noise:
            fw::writeWholeFile(fw::Path::fromCarried(path()), noise);
            break;
        }
        destroyWindows();
        const fw::MessageRecorder told;
        M::loadSettings();
        // The fault applies to the settings path itself, so it must end before lines() below reads
        // the new file.
        denied.reset();
        ASSERT_EQ(told.messages().size(), 1u);
        EXPECT_EQ(told.messages()[0].text,
                  QStringLiteral("Settings file was damaged, a new version has been created (LS)"));
        struct stat fresh {};
        ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &fresh), 0);
        EXPECT_TRUE(S_ISREG(fresh.st_mode));
        EXPECT_NE(fresh.st_mode & S_IRUSR, 0u) << "the new file keeps the old one's permissions";
        EXPECT_EQ(lines().size(), 97);
        const QString kept = path() + QStringLiteral(".damaged");
        struct stat st {};
        // lstat looks at the entry itself and does not follow a link, so what is checked is that
        // the very object was moved: still a FIFO, or still a file with its old mode.
        ASSERT_EQ(::lstat(QFile::encodeName(kept).constData(), &st), 0);
        switch (kind) {
        case Kind::Fifo:
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            break;
        case Kind::Folder:
            EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(kept + QStringLiteral("/inside"))),
                      "kept");
            break;
        case Kind::NoPermission:
            // The mode of 0 stays with the file when it is kept aside. The test then lifts it,
            // since the contents could otherwise not be compared.
            EXPECT_EQ(st.st_mode & 07777, 0u);
            ::chmod(QFile::encodeName(kept).constData(), 0600);
            EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(kept)), noise.left(100));
            break;
        case Kind::Noise:
            EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(kept)), noise);
            break;
        }
    }
}

// Where the file cannot be kept aside, no save writes over it: the save is refused, naming it.
TEST_F(SettingsStore, FileThatCannotBeReadIsNotWrittenOver) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    // Saving without a load before it, so nothing has been kept aside yet. A save does not move
    // the old entry away by itself: it returns false, shows one message and leaves the FIFO in
    // place.
    EXPECT_FALSE(M::saveSettings());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("An error occurred whilst attempting to save your settings\n\n"
                             "This file cannot be read and is left as it is: ") +
                  path());
    EXPECT_FALSE(QFileInfo(path()).isFile());
}

// A file its owner could not read is kept aside, and the preferences saved after it come back
// at the next start (the new file is not made as unreadable as the old one).
TEST_F(SettingsStore, SettingsSavedAfterAnUnreadableFileComeBackAtTheNextStart) {
    writeLines(freshWith(4, QStringLiteral("45")));
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0), 0);
    {
        const fw::testseams::ScopedReadFault denied(path()); // the superuser would read it
        destroyWindows();
        M::loadSettings();
    }
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral(".damaged")));
    // Entered again because the 45 in the old file could not be read. If the new file had the old
    // mode of 0, this save would look fine and the next start would not get the value back.
    frmPreferences()->txtChangeEvery()->setText(QStringLiteral("45"));
    ASSERT_TRUE(M::saveSettings()); // the quit

    destroyWindows();
    M::loadSettings();
    // The count is still the one from the first load, so neither the save nor the second load had
    // anything to report.
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(frmPreferences()->txtChangeEvery()->Text(), QStringLiteral("45"));
}

// A value with bytes that are not UTF-8 or with control bytes is a value: the other settings
// stay, nothing is kept aside, and a save writes the value's own bytes back as long as it holds
// the text they were read as.
TEST_F(SettingsStore, ForeignBytesInAFolderValueSurviveALoadAndASave) {
    load(freshWith(4, QStringLiteral("45")));
    ASSERT_TRUE(M::saveSettings());
    const QByteArray saved = bytes();
    const qsizetype from = saved.indexOf("=ImageBrowsePath\n");
    const qsizetype lineStart = saved.lastIndexOf('\n', from) + 1;
    ASSERT_GT(from, 0);
    const struct {
        const char* name;
        QByteArray value;
    } cases[] = {
        {"Latin-1", "/home/user/Caf\xE9/bin"},
        {"BEL", "/home/user/Bell\x07/bin"},
        {"both and broken UTF-8", "/opt/\xE9t\xE9\x07/\xC3\x28\xE2\x82/bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces only the value, byte for byte. writeLines is of no use here, because it goes
        // through QString and would encode the foreign bytes anew.
        const QByteArray stored = saved.left(lineStart) + c.value + saved.mid(from);
        fw::writeWholeFile(fw::Path::fromCarried(path()), stored);
        destroyWindows();
        M::loadSettings();
        EXPECT_TRUE(messages.messages().empty());
        EXPECT_FALSE(QFileInfo::exists(path() + QStringLiteral(".damaged")));
        EXPECT_EQ(frmPreferences()->txtChangeEvery()->Text(), QStringLiteral("45"));
        EXPECT_EQ(M::imageBrowsePath, fw::textFromBytes(c.value));
        ASSERT_TRUE(M::saveSettings());
        // The text in memory cannot show these bytes one to one, so only a comparison of the whole
        // file proves that the save wrote the original ones back.
        EXPECT_EQ(bytes(), stored);
    }
    // A new folder replaces the bytes.
    M::imageBrowsePath = QStringLiteral("/home/user/Café");
    ASSERT_TRUE(M::saveSettings());
    EXPECT_EQ(lines()[47], QStringLiteral("/home/user/Café=ImageBrowsePath"));
}

TEST(SettingsText, HoldsSettingsUnlessNoTextAtAll) {
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i) {
        // The remainder is 0 to 254 and the added one makes it 1 to 255, so this noise is refused
        // for its mix of bytes and not because of a NUL.
        noise[i] = static_cast<char>(((i * 7919 + 13) % 255) + 1); // no NUL
    }
    // Twenty lines of 19 bytes, 380 bytes of plain text, against which the few foreign bytes in
    // the cases below weigh little.
    const QByteArray settings = QByteArray("True=ChangeOnStart\n").repeated(20);
    // The share of bytes that are no text decides, not their mere presence: one NUL in 10 bytes
    // passes, two in 7 do not. Literals with a NUL inside need an explicit length, as they would
    // otherwise end there. The literal with \x7f is split so that the "b" after it is not read as
    // another hex digit.
    const struct {
        QByteArray head;
        bool readable;
    } cases[] = {
        {"", true},
        {"True=ChangeOnStart\r\n\xc3\xa9t\xc3\xa9\t=ZiVFont\n", true},
        {"\xEF\xBB\xBFTrue=ChangeOnStart\n", true},
        {settings + "/home/Caf\xE9\x07/bin=ImageBrowsePath\n\xff\xfe=Key\n", true},
        {settings + "a\x01\x1b\x7f"
                    "b=Key\n",
         true},
        // A NUL is a value's byte, counted as no text like any control byte.
        {QByteArray("True\0=Key\n", 10), true},
        {settings + QByteArray("/opt/a\0b/=ImageBrowsePath\n", 26), true},
        {QByteArray(4096, '\0'), false},
        {QByteArray("\0\0=Key\n", 7), false},
        {noise, false},
        // Past the lines the reader takes, anything may follow.
        {QByteArray(97, '\n') + QByteArray("\xff\x00", 2) + noise, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sf::settingsTextReadable(c.head), c.readable) << c.head.left(60).toHex().data();
    }
}

// Line 48 as the settings meet it: a line break from a folder name, a NUL from a damaged disk.
// The other settings keep their values and their line numbers, and the file its 97 lines.
TEST_F(SettingsStore, ABrowseFolderWithALineBreakOrANulMovesNoOtherSetting) {
    const QStringList stored = freshWith(4, QStringLiteral("45"));
    const struct {
        const char* name;
        QString value;
        bool saved;
    } cases[] = {
        {"LF", QStringLiteral("/opt/a\nb/"), false},
        {"CR", QStringLiteral("/opt/a\rb/"), false},
        {"CR LF", QStringLiteral("/opt/a\r\nb/"), false},
        {"NUL", QString::fromUtf8("/opt/a\0b/", 8), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(stored);
        // Differs from the stored file, so the save below writes a file that has to be kept when
        // the next one is refused.
        frmPreferences()->chkChangeStartUp()->setValue(true);
        ASSERT_TRUE(M::saveSettings());
        const QByteArray before = bytes();
        // Created after the first save, so it holds just the messages of the save with the odd
        // folder and of the load after it.
        const fw::MessageRecorder told;

        M::imageBrowsePath = c.value;
        EXPECT_EQ(M::saveSettings(), c.saved);
        const QStringList written = lines();
        // A stored LF would make this 98 and push each line after 48 down by one. Indexes 48 and
        // 62 below are lines after it that would show the shift.
        ASSERT_EQ(written.size(), 97);
        EXPECT_EQ(written[0], QStringLiteral("True=ChangeOnStart"));
        EXPECT_EQ(written[3], QStringLiteral("45=ChangeEveryValue"));
        EXPECT_EQ(written[48], stored[48]);
        EXPECT_EQ(written[62], stored[62]);
        if (!c.saved) {
            // A refused save must not touch the file at all, so the bytes are compared and not
            // only the lines.
            EXPECT_EQ(bytes(), before);
            ASSERT_EQ(told.messages().size(), 1u);
            EXPECT_TRUE(told.messages()[0].text.contains(u"A line break cannot be stored"))
                << told.messages()[0].text.toStdString();
            continue;
        }
        // Read back by the next start: a value, not a damaged file.
        EXPECT_EQ(written[47], c.value + QStringLiteral("=ImageBrowsePath"));
        const QByteArray saved = bytes();
        destroyWindows();
        // Cleared so that the value found after the load can only come from the file.
        M::imageBrowsePath.clear();
        M::loadSettings();
        EXPECT_TRUE(told.messages().empty());
        EXPECT_FALSE(QFileInfo::exists(path() + QStringLiteral(".damaged")));
        EXPECT_EQ(M::imageBrowsePath, c.value);
        EXPECT_TRUE(frmPreferences()->chkChangeStartUp()->Value());
        EXPECT_EQ(frmPreferences()->txtChangeEvery()->Text(), QStringLiteral("45"));
        ASSERT_TRUE(M::saveSettings());
        EXPECT_EQ(bytes(), saved);
    }
}

// A damaged file is kept aside under a name of its own: an older copy stays, and a folder of
// that name is passed over, never written into.
TEST_F(SettingsStore, DamagedCopiesNeverReplaceOlderOnes) {
    const QString first = path() + QStringLiteral(".damaged");
    const QByteArray noise(512, '\x01');
    enum class Older { File, Folder };
    for (const Older older : {Older::File, Older::Folder}) {
        SCOPED_TRACE(static_cast<int>(older));
        // The copies from the previous pass would take up the names .damaged, .1 and .2 and move
        // the numbers expected below.
        QDir(first).removeRecursively();
        QFile::remove(first);
        QFile::remove(first + QStringLiteral(".1"));
        QFile::remove(first + QStringLiteral(".2"));
        if (older == Older::File) {
            fw::writeWholeFile(fw::Path::fromCarried(first), "older copy");
        } else {
            ASSERT_TRUE(QDir().mkpath(first));
            fw::writeWholeFile(fw::Path::fromCarried(first + QStringLiteral("/settings.cfg")),
                               "inside");
        }
        // Two damaged files with different contents, one after the other. The plain name is taken,
        // so the first goes to .1 and the second to .2, and their contents show which is which.
        for (const QByteArray& damaged : {noise, QByteArray(300, '\0')}) {
            fw::writeWholeFile(fw::Path::fromCarried(path()), damaged);
            destroyWindows();
            M::loadSettings();
            EXPECT_EQ(lines().size(), 97);
        }
        if (older == Older::File) {
            EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(first)), "older copy");
        } else {
            // The folder still holds just its own file. Had the damaged file been moved into it, a
            // second name would appear here.
            EXPECT_EQ(QDir(first).entryList(QDir::Files), QStringList("settings.cfg"));
            EXPECT_EQ(
                fw::readWholeFile(fw::Path::fromCarried(first + QStringLiteral("/settings.cfg"))),
                "inside");
        }
        EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(first + QStringLiteral(".1"))), noise);
        EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(first + QStringLiteral(".2"))),
                  QByteArray(300, '\0'));
    }
    // One that cannot be read is moved aside the same way.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    destroyWindows();
    M::loadSettings();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(first + QStringLiteral(".3")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(first + QStringLiteral(".2"))),
              QByteArray(300, '\0'));
}

// With no name left to keep it under, the damaged file is not written over: it is all there is.
TEST_F(SettingsStore, ADamagedFileThatCannotBeKeptAsideIsLeftAsItIs) {
    // Takes up 10000 names with empty files, made by the same function that names the copies. If
    // the search went on past that number, the load would find a free name and the file would not
    // stay as it is.
    for (int n = 0; n < 10000; ++n) {
        const QByteArray name = QFile::encodeName(fw::keptAsideName(path() + u".damaged"_s, n));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const QByteArray damaged(512, '\0');
    fw::writeWholeFile(fw::Path::fromCarried(path()), damaged);
    destroyWindows();
    M::loadSettings();
    EXPECT_EQ(bytes(), damaged);
    // Two messages are expected, and the second is the one that says why the file was left and
    // names its path.
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_TRUE(messages.messages()[1].text.endsWith(
        u"could not be kept aside and is left as it is: "_s + path()))
        << messages.messages()[1].text.toStdString();
}

// On a full disk the damaged file is told first, then the save's failure in its own words.
TEST_F(SettingsStore, ADamagedFileIsToldBeforeTheSaveThatFailed) {
    fw::writeWholeFile(fw::Path::fromCarried(path()), QByteArray(512, '\0'));
    destroyWindows();
    {
        // The fault covers the load alone and is gone when the copy is read below. The damaged
        // file must still be kept whole while writing fails.
        const fw::testseams::ScopedWriteFault diskFull(100);
        M::loadSettings();
    }
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Settings file was damaged, a new version has been created (LS)"));
    EXPECT_TRUE(messages.messages()[1].text.startsWith(
        u"An error occurred whilst attempting to save your settings"));
    EXPECT_TRUE(messages.messages()[1].text.endsWith(u"No space left on device"))
        << messages.messages()[1].text.toStdString();
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(path() + QStringLiteral(".damaged"))),
              QByteArray(512, '\0'));
}

TEST_F(SettingsStore, FailedSaveKeepsThePreviousFileAndReportsIt) {
    ASSERT_TRUE(M::saveSettings());
    const QByteArray previous = bytes();
    // A changed value makes the new text differ from the old file, so equal bytes after the
    // failure really mean that the old file is still there.
    frmPreferences()->txtChangeEvery()->setText(QStringLiteral("5"));
    {
        fw::testseams::ScopedWriteFault diskFull(100);
        EXPECT_FALSE(M::saveSettings());
    }
    EXPECT_EQ(bytes(), previous);
    ASSERT_EQ(messages.messages().size(), 1u);
    // The failure's own reason, which names the file.
    const QString told = messages.messages()[0].text;
    EXPECT_TRUE(told.startsWith(u"An error occurred whilst attempting to save your settings\n\n"))
        << told.toStdString();
    EXPECT_TRUE(told.contains(path())) << told.toStdString();
    EXPECT_TRUE(told.endsWith(u": No space left on device")) << told.toStdString();
    // The failure leaves nothing behind that blocks a later save: the window still holds 5, and
    // the same call now writes it.
    EXPECT_TRUE(M::saveSettings());
    EXPECT_EQ(lines()[3], QStringLiteral("5=ChangeEveryValue"));
    // Hidden files are listed too, so a temporary file left by the failed save would be found
    // here.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Skyloom"))).entryList(QDir::Files | QDir::Hidden),
              QStringList(QStringLiteral("settings.cfg")));
}

TEST_F(SettingsStore, NoDataFolderIsAFailedSave) {
    QDir(dir.filePath(QStringLiteral("Skyloom"))).removeRecursively();
    EXPECT_FALSE(M::saveSettings());
    EXPECT_EQ(messages.messages().size(), 1u);
    // The second way to have no data folder, with no location at all. It must end as a failed save
    // with a message of its own, not as a crash.
    M::preferenceLocation = nullptr;
    EXPECT_FALSE(M::saveSettings());
    EXPECT_EQ(messages.messages().size(), 2u);
}

TEST_F(SettingsStore, WindowsSaveThroughTheInstalledSaver) {
    sf::installSettingsSaver();
    frmScreens()->monitor1width()->setText(QStringLiteral("1366"));
    frmScreens()->PushButton1_Action();
    EXPECT_EQ(lines()[72], QStringLiteral("1366=Monitor1"));
    // The saver is set for the whole program and not for one window, so it would otherwise stay in
    // place for the tests that follow.
    skyloom::ui::setSettingsSaver(nullptr);
}

TEST_F(SettingsStore, SaveKilledWhileWritingLeavesThePreviousFile) {
    ASSERT_TRUE(M::saveSettings());
    const QByteArray previous = bytes();
    frmPreferences()->txtChangeEvery()->setText(QStringLiteral("7"));

    // The child has its own copy of the windows, with the 7 already set, but shares the folder on
    // disk. It can be killed in the middle of a save while the parent goes on and looks at the
    // files.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Writing past 200 bytes raises SIGXFSZ, which becomes SIGKILL mid-write.
        std::signal(SIGXFSZ, [](int) { raise(SIGKILL); });
        const rlimit limit{200, 200};
        setrlimit(RLIMIT_FSIZE, &limit);
        M::saveSettings();
        // Reached only if the save was not killed, and the parent's check for a signal then fails.
        // _exit skips the destructors, so the child does not delete the temporary folder that the
        // parent still needs.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(bytes(), previous);
    // The killed writer's temporary is left; the next save replaces the file and clears it away.
    const QDir data(dir.filePath(QStringLiteral("Skyloom")));
    // Two entries: the untouched settings.cfg and the unfinished temporary file. It shows that a
    // save writes elsewhere first and replaces the real file only when the text is complete.
    EXPECT_EQ(data.entryList(QDir::Files | QDir::Hidden).size(), 2);
    // The size limit was set in the child alone, so the same save succeeds in the parent.
    ASSERT_TRUE(M::saveSettings());
    EXPECT_EQ(lines()[3], QStringLiteral("7=ChangeEveryValue"));
    EXPECT_EQ(data.entryList(QDir::Files | QDir::Hidden),
              QStringList(QStringLiteral("settings.cfg")));
}
