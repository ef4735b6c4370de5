// The main program's readers of stored files fed hostile contents, with the real windows
// (offscreen): each survives, keeps its fallbacks, leaves the file it read as it was (unless it
// says it rewrites it) and creates nothing outside the data folder. Names from outside never
// reach a file beyond their folder.

#include "main/app/changecountdown.h"
#include "main/app/rules/shellrules.h"
#include "main/app/startupsequence.h"
#include "main/categories/categorylist.h"
#include "main/categories/categorypanel.h"
#include "main/categories/createcategories.h"
#include "main/categories/groupings.h"
#include "main/categories/picturelist.h"
#include "main/cycle/rules/photoservice.h"
#include "main/effects/profilefiles.h"
#include "main/effects/rules/profileformat.h"
#include "main/state/exclusionsfile.h"
#include "main/state/formats/settingsformat.h"
#include "main/state/module1.h"
#include "main/state/settingsstore/countdown.h"
#include "main/state/settingsstore/settings.h"
#include "main/state/settingsstore/startup.h"
#include "main/ui/effectseditor/effectsconfig.h"
#include "main/ui/effectseditor/profileeditor.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/bytetext.h"
#include "platform/core/filewriter.h"
#include "platform/core/folderitem.h"
#include "platform/ui/messagebox.h"
#include "tests/main/robustness/hostilecontents.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace skyloom;
namespace M = skyloom::Module1;
using robustness::Hostile;
using robustness::Watchdog;

namespace robustness {
void PrintTo(const Hostile& hostile, std::ostream* out) {
    *out << hostile.name;
}
} // namespace robustness

namespace {

const QString kData = QStringLiteral("home/Documents/Skyloom");

// The lines a text stream gives for the bytes: LF, CR LF and CR end a line; bytes that are not
// UTF-8 are carried as the streams carry them.
QStringList streamLines(const QByteArray& bytes) {
    QString text = fw::textFromBytes(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

qsizetype nonEmpty(const QStringList& lines) {
    return std::count_if(lines.begin(), lines.end(), [](const QString& l) { return !l.isEmpty(); });
}

class DataFolder {
public:
    DataFolder() {
        EXPECT_TRUE(dir_.isValid());
        for (const char* sub : {"categories", "effects", "groups", "process", "FXLibrary"}) {
            QDir(dir_.path()).mkpath(kData + QLatin1Char('/') + QLatin1String(sub));
        }
        M::preferenceLocation = fw::FolderItem::fromPath(
            fw::Path::fromCarried(dir_.filePath(QStringLiteral("home/Documents"))));
        before_ = robustness::filesBelow(dir_.path());
    }
    ~DataFolder() { M::preferenceLocation = nullptr; }

    QString path(const QString& relative) const {
        return dir_.filePath(kData + QLatin1Char('/') + relative);
    }
    QString rootPath(const QString& relative) const { return dir_.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        before_ = robustness::filesBelow(dir_.path());
    }
    QByteArray read(const QString& relative) const {
        return fw::readWholeFile(fw::Path::fromCarried(path(relative)));
    }

    // Whatever was created since the last write lies inside the data folder.
    void expectNothingOutside() const {
        for (const QString& entry : robustness::filesBelow(dir_.path())) {
            if (!before_.contains(entry)) {
                EXPECT_TRUE(entry.startsWith(kData + QLatin1Char('/'))) << entry.toStdString();
            }
        }
    }
    QSet<QString> created() const { return robustness::filesBelow(dir_.path()) - before_; }

private:
    QTemporaryDir dir_;
    QSet<QString> before_;
};

class StoredFiles : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override {
        M::categoryList.clear();
        M::noSettingUpdate = false;
        M::MonitorCount = 2;
        M::ADDesktopWidth = {0, 1920, 1280};
        M::ADDesktopHeight = {0, 1080, 1024};
        frmPreferences()->chkDisableDates()->setValue(false);
        frmPreferences()->chkUseXMP()->setValue(false);
    }
    QByteArray content() const { return GetParam().bytes; }

    fw::MessageRecorder messages_;
    DataFolder data_;
};

TEST_P(StoredFiles, SettingsKeepTheirFallbacks) {
    Watchdog watchdog("loadSettings");
    data_.write(QStringLiteral("settings.cfg"), content());
    M::loadSettings();

    // Bytes that are mostly no text are a damaged file: kept aside and replaced, as the user is
    // told. Any text, broken UTF-8 and a NUL in a value included, is read with its fallbacks and
    // left as it is.
    const QByteArray bytes = content();
    if (!settingsfile::settingsTextReadable(bytes)) {
        EXPECT_EQ(data_.read(QStringLiteral("settings.cfg.damaged")), bytes);
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_EQ(messages_.messages()[0].text,
                  QStringLiteral("Settings file was damaged, a new version has been created (LS)"));
    } else {
        EXPECT_EQ(data_.read(QStringLiteral("settings.cfg")), bytes);
    }
    const QStringList lines = settingsfile::currentLines();
    for (const int fixed : {36, 37, 38, 39, 55, 57, 59}) {
        EXPECT_FALSE(M::interpretSetting(lines.at(fixed - 1)).isEmpty()) << "line " << fixed;
    }
    EXPECT_TRUE(frmPreferences()->rdoSequential()->Value() ||
                frmPreferences()->rdoRandom()->Value());
    data_.expectNothingOutside();
}

TEST_P(StoredFiles, StateFilesKeepTheirFallbacks) {
    Watchdog watchdog("state files");
    for (const char* name :
         {"timer.cfg", "mm-exclusions.cfg", "version.cfg", "previewWindow.cfg"}) {
        data_.write(QLatin1String(name), content());
    }
    frmPreferences()->chkContinueTimer()->setValue(true);
    M::loadTimerSettings();

    M::LoadExclusions();
    for (const QString& exclusion : M::exclusions.split(M::kExclusionSeparator)) {
        EXPECT_TRUE(exclusion.isEmpty() || !exclusion.trimmed().isEmpty());
    }

    M::applyVersionFile(
        fw::FolderItem::fromPath(fw::Path::fromCarried(data_.path(QStringLiteral("version.cfg")))));
    EXPECT_TRUE(frmSkyloom()->Title().startsWith(QStringLiteral("Skyloom v")));

    startup::loadPreviewWindow();
    EXPECT_GE(M::previewWidth, 129);
    EXPECT_GE(M::previewHeight, 160);

    for (const char* name :
         {"timer.cfg", "mm-exclusions.cfg", "version.cfg", "previewWindow.cfg"}) {
        EXPECT_EQ(data_.read(QLatin1String(name)), content()) << name;
    }
    data_.expectNothingOutside();
}

TEST_P(StoredFiles, CategoryFilesKeepTheirRecords) {
    Watchdog watchdog("category files");
    data_.write(QStringLiteral("categories/categories.lst"), content());
    data_.write(QStringLiteral("categories/cat_pics.lst"), content());
    data_.write(QStringLiteral("g.grp"), content());
    const QStringList lines = streamLines(content());

    M::LoadCategories();
    EXPECT_EQ(frmSkyloom()->lstCategories()->ListCount(), nonEmpty(lines));
    EXPECT_EQ(frmSkyloom()->cboGroupCats()->ListCount(), nonEmpty(lines));
    // The scheduling may store field 1 of each record; every record stays.
    const QStringList after = streamLines(data_.read(QStringLiteral("categories/categories.lst")));
    if (after != lines) {
        EXPECT_EQ(after.size(), nonEmpty(lines));
    }

    fw::ListBox* names = frmSkyloom()->lstCategories();
    for (int row = 0; row < names->ListCount() && row < 20; ++row) {
        M::displayCategory(names->Cell(row, 0));
    }
    M::displayCategory(QStringLiteral("pics"));
    EXPECT_EQ(frmSkyloom()->lstWallFiles()->ListCount(), lines.size());
    frmSkyloom()->cboGroupCats()->setText(QStringLiteral("pics"));
    M::displayCatonGroupings();
    EXPECT_EQ(frmSkyloom()->lstGroupList()->ListCount(), lines.size());

    M::loadGroupings();
    EXPECT_GE(frmSkyloom()->cboGroups()->ListCount(), 1);
    M::openGrouping(QStringLiteral("g"));
    EXPECT_EQ(frmSkyloom()->lstGroupings()->ListCount(), nonEmpty(lines));

    EXPECT_EQ(data_.read(QStringLiteral("categories/cat_pics.lst")), content());
    EXPECT_EQ(data_.read(QStringLiteral("g.grp")), content());
    data_.expectNothingOutside();
}

TEST_P(StoredFiles, ProfilesKeepTheirFallbacks) {
    Watchdog watchdog("profiles");
    data_.write(QStringLiteral("effects/Monitor 1.cfg"), content());
    EffectsConfigWindow* editor = frmEffectsConfig();
    editor->spnTaskBarSize()->setText(QString());

    M::loadEffects(QStringLiteral("Monitor 1"));
    EXPECT_FALSE(editor->spnTaskBarSize()->Text().isEmpty());
    EXPECT_FALSE(editor->cboTileMethod()->Text().isEmpty());
    EXPECT_EQ(effects::readProfile(effects::profileFile(QStringLiteral("Monitor 1"))).size(),
              effects::kProfileLines);
    const QStringList lines = streamLines(content());
    for (const int n : {1, 126, 127, std::numeric_limits<int>::max()}) {
        EXPECT_EQ(M::getEffectFileLine(QStringLiteral("1"), n),
                  n <= lines.size() ? lines.at(n - 1) : QString());
    }

    EXPECT_EQ(data_.read(QStringLiteral("effects/Monitor 1.cfg")), content());
    data_.expectNothingOutside();
}

TEST_P(StoredFiles, WebAnswersGiveOnlyAddresses) {
    const QString answer =
        QStringLiteral("http://pictures.test/1.jpg\n") + QString::fromUtf8(content());
    const cycle::ServiceAnswer parsed = cycle::parseServiceAnswer(answer);
    EXPECT_EQ(parsed.kind, cycle::AnswerKind::List);
    EXPECT_FALSE(parsed.addresses.isEmpty());
    for (const QString& address : parsed.addresses) {
        EXPECT_TRUE(address.startsWith(QStringLiteral("http://")));
        EXPECT_FALSE(address.contains(QStringLiteral("{}")) || address.contains(u'\n') ||
                     address.contains(u'\r'));
    }
    EXPECT_EQ(cycle::parseServiceAnswer(QString::fromUtf8(content())).addresses.size(), 0);
    EXPECT_FALSE(shell::newerVersion(200, QString::fromUtf8(content()), {1, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Contents, StoredFiles, ::testing::ValuesIn(robustness::hostileContents()),
                         [](const ::testing::TestParamInfo<Hostile>& hostile) {
                             return std::string(hostile.param.name);
                         });

// A countdown read from timer.cfg at the edge of the number range counts on without wrapping.
TEST(StoredCountdown, ExtremeValuesDoNotWrap) {
    fw::MessageRecorder messages;
    DataFolder data;
    frmPreferences()->chkContinueTimer()->setValue(true);
    frmPreferences()->chkChangeEvery()->setValue(false);
    frmPreferences()->chkChangeStartUp()->setValue(false);
    M::catUpdateTimer = 999999999;
    for (const char* line : {"-2147483649", "-1e400", "nan", "1e400", "-1", "0"}) {
        data.write(QStringLiteral("timer.cfg"), QByteArray(line) + '\n');
        M::loadTimerSettings();
        const int loaded = frmSkyloom()->Minutes;
        countdown::minuteTick_Action();
        EXPECT_LE(frmSkyloom()->Minutes, loaded) << line;
        EXPECT_GE(frmSkyloom()->Minutes, static_cast<long long>(loaded) - 1) << line;
    }
}

// Names from outside: each reaches at most a file of its own folder and one record line.
TEST(OutsideNames, StayInTheirFolder) {
    const QStringList names = {
        QStringLiteral("../escape"),
        QStringLiteral("../../escape"),
        QStringLiteral("a/b"),
        QStringLiteral("/tmp/abs"),
        QStringLiteral("x") + QChar(0) + QStringLiteral("y"),
        QStringLiteral(".."),
        QStringLiteral("."),
        QStringLiteral("{}"),
        QStringLiteral("a{b}c|d"),
        QStringLiteral("line\nbreak"),
        QStringLiteral("cr\rname"),
        QString(300, u'n'),
        QStringLiteral("..\\..\\win"),
    };
    fw::MessageRecorder messages;
    DataFolder data;
    data.write(QStringLiteral("../escape.grp"), "/outside/picture.jpg\n");
    data.write(QStringLiteral("../escape.cfg"), "True\n");
    data.write(QStringLiteral("categories/categories.lst"), {});
    M::categoryList.clear();
    frmPreferences()->chkUseXMP()->setValue(false);
    M::LoadCategories();

    for (const QString& name : names) {
        Watchdog watchdog("outside name");
        frmSkyloom()->lstGroupings()->DeleteAllRows();
        M::openGrouping(name);
        EXPECT_EQ(frmSkyloom()->lstGroupings()->ListCount(), 0) << name.toStdString();
        M::loadEffects(name);
        M::loadEffects(QStringLiteral("../") + name);
        EXPECT_EQ(M::getEffectFileLine(QStringLiteral("/../../escape"), 1), QString());

        const qsizetype records =
            streamLines(data.read(QStringLiteral("categories/categories.lst"))).size();
        try {
            M::createCategories({name}, false);
        } catch (...) {
        }
        const QStringList after =
            streamLines(data.read(QStringLiteral("categories/categories.lst")));
        EXPECT_LE(after.size(), records + 1) << name.toStdString();
        for (const QString& record : after) {
            const QString stored = record.section(QStringLiteral("{}"), 0, 0);
            EXPECT_FALSE(stored.contains(u'/') || stored.contains(QChar(0)) ||
                         stored.startsWith(u'.') || stored.contains(u'{') ||
                         stored.contains(u'}') || stored.contains(u'|'))
                << record.toStdString();
        }
        M::displayCategory(name);
        data.expectNothingOutside();
    }
}

// A file found by a folder scan whose name holds a line break is not listed: its entry would
// become two lines.
TEST(OutsideNames, FileNamesWithLineBreaksAreNotListed) {
    fw::MessageRecorder messages;
    DataFolder data;
    M::supportedFormats = {"jpg"};
    frmPreferences()->chkUseXMP()->setValue(false);
    for (const char* name : {"a\nb.jpg", "c\rd.jpg"}) {
        const QString path = data.path(QStringLiteral("../") + QLatin1String(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg bytes");
        file.close();
        M::addRecord(path, QStringLiteral("scan"), QString());
    }
    EXPECT_FALSE(QFile::exists(data.path(QStringLiteral("categories/cat_scan.lst"))));
}

} // namespace
