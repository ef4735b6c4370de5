// Preparing the data folder at start-up, against the default files beside the programs.
#include "main/state/datafolder.h"
#include "platform/core/filewriter.h"
#include "platform/core/specialfolder.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace df = skyloom::datafolder;

namespace {

// Every file below root, as relative paths, with their bytes.
QMap<QString, QByteArray> filesBelow(const QString& root) {
    // Keys are relative to root. A folder gets a key of its own ending in a slash with no bytes,
    // so even an empty folder counts when two maps are compared: effects holding a.cfg gives
    // "effects/" and "effects/a.cfg".
    QMap<QString, QByteArray> files;
    QDir dir(root);
    // Hidden entries are listed too, otherwise a stray hidden copy would go unnoticed.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& info : entries) {
        if (info.isDir()) {
            const auto inner = filesBelow(info.filePath());
            for (auto it = inner.begin(); it != inner.end(); ++it) {
                files.insert(info.fileName() + QLatin1Char('/') + it.key(), it.value());
            }
            files.insert(info.fileName() + QLatin1Char('/'), {});
        } else {
            files.insert(info.fileName(),
                         fw::readWholeFile(fw::Path::fromCarried(info.filePath())));
        }
    }
    return files;
}

} // namespace

// Gives each test an empty temporary home and points the environment at it, so the data folder is
// made there and not in the account's real documents. The default files come from the built
// program's folder unless a test builds a program folder of its own.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        // A value inherited from the caller could lead the documents lookup away from the
        // temporary home.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
        program = fw::FolderItem::fromPath(fw::Path::fromCarried(QStringLiteral(SKYLOOM_BIN_DIR)));
    }
    // Holds for tests that use the real documents lookup. Those that pass the home itself as the
    // documents folder find their data in Skyloom directly below it.
    QString data() const { return home.filePath(QStringLiteral("Documents/Skyloom")); }

    QTemporaryDir home;
    fw::FolderItemPtr program;
};

TEST_F(DataFolder, FirstStartWithAnEmptyHomeCreatesTheFoldersAndCopiesTheDefaultsOnce) {
    const fw::FolderItemPtr documents = fw::SpecialFolder::Documents();
    ASSERT_NE(documents, nullptr);
    // Stops the test before anything is written if the documents folder is not inside the
    // temporary home.
    ASSERT_EQ(documents->path().carried(), home.filePath(QStringLiteral("Documents")));

    // True reports a first start.
    EXPECT_TRUE(df::prepareDataFolder(documents, program));
    for (const QString& name : df::subFolderNames()) {
        EXPECT_TRUE(QFileInfo(data() + QLatin1Char('/') + name).isDir()) << name.toStdString();
    }
    const QString bin = QStringLiteral(SKYLOOM_BIN_DIR);
    EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(data() + QStringLiteral("/settings.cfg"))),
              fw::readWholeFile(fw::Path::fromCarried(bin + QStringLiteral("/settings.cfg"))));
    for (const char* name : {"SL5.cfg", "SL5.5.cfg"}) {
        EXPECT_TRUE(QFile::exists(data() + QLatin1Char('/') + QLatin1String(name))) << name;
    }
    EXPECT_TRUE(QFile::exists(data() + QStringLiteral("/saver/SLSaver.cfg")));
    // Every visible file of the program's effects folder.
    const QStringList defaults =
        QDir(bin + QStringLiteral("/effects")).entryList(QDir::Files | QDir::NoDotAndDotDot);
    // Compared byte for byte by name, so the loop follows whatever effects the program folder
    // holds.
    for (const QString& name : defaults) {
        EXPECT_EQ(
            fw::readWholeFile(fw::Path::fromCarried(data() + QStringLiteral("/effects/") + name)),
            fw::readWholeFile(fw::Path::fromCarried(bin + QStringLiteral("/effects/") + name)))
            << name.toStdString();
    }

    // A second start copies nothing: user changes survive, and nothing else appears.
    fw::writeWholeFile(fw::Path::fromCarried(data() + QStringLiteral("/settings.cfg")), "mine\n");
    fw::writeWholeFile(fw::Path::fromCarried(data() + QStringLiteral("/SL5.cfg")), "mine too\n");
    // Taken after the user's edits, so the comparison below catches an overwritten edit as well as
    // any added or lost entry.
    const auto before = filesBelow(data());
    EXPECT_FALSE(df::prepareDataFolder(documents, program));
    EXPECT_EQ(filesBelow(data()), before);
}

// The settings file is what marks a folder as already set up. With it gone, the preparation
// reports a first start again and copies the file anew, although the sub-folders are still there.
TEST_F(DataFolder, RemovedSettingsFileComesBackAsAFirstStart) {
    const fw::FolderItemPtr documents = fw::SpecialFolder::Documents();
    ASSERT_TRUE(df::prepareDataFolder(documents, program));
    QFile::remove(data() + QStringLiteral("/settings.cfg"));
    EXPECT_TRUE(df::prepareDataFolder(documents, program));
    EXPECT_TRUE(QFile::exists(data() + QStringLiteral("/settings.cfg")));
}

// An effects folder that already exists is not filled up with the defaults, so Monitor 1.cfg stays
// away even though the program has it. Only monitor Multi.cfg is added when missing.
TEST_F(DataFolder, ExistingEffectsFolderGetsOnlyTheMissingMultiProfile) {
    QTemporaryDir programDir;
    // One call makes both effects and a folder inside it.
    QDir(programDir.path()).mkpath(QStringLiteral("effects/sub"));
    fw::writeWholeFile(
        fw::Path::fromCarried(programDir.filePath(QStringLiteral("effects/monitor Multi.cfg"))),
        "multi\n");
    fw::writeWholeFile(
        fw::Path::fromCarried(programDir.filePath(QStringLiteral("effects/Monitor 1.cfg"))),
        "one\n");
    // The home serves as the documents folder here, which puts the data folder at Skyloom below
    // it.
    const fw::FolderItemPtr documents =
        fw::FolderItem::fromPath(fw::Path::fromCarried(home.path()));
    // Must come before the preparation, since an effects folder already being there is the case
    // under test.
    QDir(home.path()).mkpath(QStringLiteral("Skyloom/effects"));

    df::prepareDataFolder(documents,
                          fw::FolderItem::fromPath(fw::Path::fromCarried(programDir.path())));
    const QString effects = home.filePath(QStringLiteral("Skyloom/effects"));
    EXPECT_EQ(
        fw::readWholeFile(fw::Path::fromCarried(effects + QStringLiteral("/monitor Multi.cfg"))),
        QByteArray("multi\n"));
    EXPECT_FALSE(QFile::exists(effects + QStringLiteral("/Monitor 1.cfg")));
}

// When the effects folder is new, its files are copied from the program, but neither the hidden
// file nor the sub-folder goes along.
TEST_F(DataFolder, NewEffectsFolderTakesVisibleFilesOnly) {
    QTemporaryDir programDir;
    QDir(programDir.path()).mkpath(QStringLiteral("effects/sub"));
    fw::writeWholeFile(
        fw::Path::fromCarried(programDir.filePath(QStringLiteral("effects/Monitor 2.cfg"))),
        "two\n");
    fw::writeWholeFile(
        fw::Path::fromCarried(programDir.filePath(QStringLiteral("effects/.hidden"))), "x\n");
    const fw::FolderItemPtr documents =
        fw::FolderItem::fromPath(fw::Path::fromCarried(home.path()));

    // No SLSaver.cfg, settings.cfg or monitor Multi.cfg in this program folder: nothing fails.
    EXPECT_TRUE(df::prepareDataFolder(
        documents, fw::FolderItem::fromPath(fw::Path::fromCarried(programDir.path()))));
    const QString effects = home.filePath(QStringLiteral("Skyloom/effects"));
    // Lists hidden entries and folders as well, so a wrongly copied .hidden or sub would show up
    // beside the one expected file.
    EXPECT_EQ(QDir(effects).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList(QStringLiteral("Monitor 2.cfg")));
    // A default the program folder lacks is skipped; no empty file is left in its place.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Skyloom/saver/SLSaver.cfg"))));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Skyloom/settings.cfg"))));
}

// Without a documents folder there is no place for the data, and the answer is false, as for a
// start that is not the first.
TEST_F(DataFolder, NoDocumentsFolderDoesNothing) {
    EXPECT_FALSE(df::prepareDataFolder(nullptr, program));
}

// What makes a data folder unusable is found before the preparation writes anything (a file or a
// link to nowhere where a folder belongs), and after it whatever could not be made.
TEST_F(DataFolder, AnUnusableDataFolderIsToldWithTheEntryAndTheSystemsReason) {
    // Expected reasons are taken from the system's own error texts, so the comparison does not
    // depend on their wording or language.
    const QString notAFolder = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
    // Each row damages a complete data folder and names the reason expected from both calls of
    // unusableReason. An empty string means the folder is usable. The two differ only where a
    // sub-folder is simply missing: that is fine while it can still be made, and a fault once it
    // should have been.
    struct Row {
        const char* name;
        std::function<void(const QString& data)> arrange;
        QString before; // with missing sub-folders still to be made
        QString after;  // once they should have been
    };
    const Row rows[] = {
        {"all there", [](const QString&) {}, {}, {}},
        {"sub-folders missing",
         [](const QString& data) { QDir(data + QStringLiteral("/FXLibrary")).removeRecursively(); },
         {},
         QStringLiteral("FXLibrary: ") + missing},
        {"categories a file",
         [](const QString& data) {
             // The folder has to go first, as a file cannot be written under a name a folder
             // holds.
             QDir(data + QStringLiteral("/categories")).removeRecursively();
             fw::writeWholeFile(fw::Path::fromCarried(data + QStringLiteral("/categories")), "x");
         },
         QStringLiteral("categories: ") + notAFolder, QStringLiteral("categories: ") + notAFolder},
        {"Effects a file, found ignoring case",
         [](const QString& data) {
             // The reason names the entry as it is spelled on disk, "Effects", not as the
             // sub-folder is normally called.
             QDir(data + QStringLiteral("/effects")).removeRecursively();
             fw::writeWholeFile(fw::Path::fromCarried(data + QStringLiteral("/Effects")), "x");
         },
         QStringLiteral("Effects: ") + notAFolder, QStringLiteral("Effects: ") + notAFolder},
        {"groups a link to nowhere",
         [](const QString& data) {
             QDir(data + QStringLiteral("/groups")).removeRecursively();
             // The link's target never exists. Unlike a sub-folder that is just absent, this is
             // reported even before the preparation, because the name is already taken.
             QFile::link(data + QStringLiteral("/gone"), data + QStringLiteral("/groups"));
         },
         QStringLiteral("groups: ") + missing, QStringLiteral("groups: ") + missing},
        {"process a link to a folder elsewhere",
         [this](const QString& data) {
             // A link that leads to a real folder is as good as a folder, so both reasons stay
             // empty. The target lies in the home, outside the data folder.
             QDir(data + QStringLiteral("/process")).removeRecursively();
             QDir().mkpath(home.filePath(QStringLiteral("elsewhere")));
             QFile::link(home.filePath(QStringLiteral("elsewhere")),
                         data + QStringLiteral("/process"));
         },
         {},
         {}},
        {"the data folder a file",
         [](const QString& data) {
             // When the data folder itself is the trouble, the reason stands alone with no entry
             // name before it.
             QDir(data).removeRecursively();
             fw::writeWholeFile(fw::Path::fromCarried(data), "x");
         },
         notAFolder, notAFolder},
        {"no data folder", [](const QString& data) { QDir(data).removeRecursively(); }, missing,
         missing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from the full set of sub-folders, so only its own damage can be the
        // cause. If the folders cannot be made, the test stops.
        for (const QString& name : df::subFolderNames()) {
            ASSERT_TRUE(QDir().mkpath(data() + QLatin1Char('/') + name));
        }
        row.arrange(data());
        // Made only after the damage, so it describes the folder as the row left it.
        const fw::FolderItemPtr folder = fw::FolderItem::fromPath(fw::Path::fromCarried(data()));
        EXPECT_EQ(df::unusableReason(folder, false), row.before);
        EXPECT_EQ(df::unusableReason(folder, true), row.after);
        // One row leaves a plain file at this path, which the first call removes; the second
        // clears the folder the other rows leave. A leftover file would keep the next row from
        // making its folders.
        QFile::remove(data());
        QDir(data()).removeRecursively();
    }
    EXPECT_EQ(df::unusableText(QStringLiteral("/h/Documents/Skyloom"), notAFolder),
              QStringLiteral("Skyloom cannot use its data folder /h/Documents/Skyloom (") +
                  notAFolder + QStringLiteral("), so it does not start."));
}
