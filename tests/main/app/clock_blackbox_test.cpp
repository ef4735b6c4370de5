// Black box: the program (clockscenario) on an X server with a window manager and a tray host,
// a minute of its countdown made short, changing the root window through SLProc: the change at
// start-up alone is the only one, "Change every" unticked and saved says changes are off at
// once, unticked and saved after the change at start-up with both boxes ticked leaves one more
// change, ticked at 1 and saved brings a change within the minute, and a picture clicked before
// a pass's refresh is the one a Remove after it takes out of the list file.
#include "tests/support/desktopfixture.h"
#include "tests/support/files.h"
#include "tests/support/printers.h"
#include "tests/support/xserver.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kScenario = QStringLiteral(SKYLOOM_BIN_DIR "/clockscenario");

using testsupport::writeFile;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped settings with some lines (1-based) replaced.
QByteArray settings(const std::map<int, QString>& lines) {
    QStringList all =
        QString::fromUtf8(readFile(QStringLiteral(SKYLOOM_BIN_DIR "/settings.cfg"))).split(u'\n');
    for (const auto& [line, text] : lines) {
        all[line - 1] = text;
    }
    return all.mid(0, 97).join(u'\n').toUtf8() + '\n';
}

// One category "Sky" of six pictures drawn here.
void prepareHome(const QString& home, const std::map<int, QString>& settingLines) {
    const QString data = home + QStringLiteral("/Documents/Skyloom/");
    writeFile(data + QStringLiteral("categories/categories.lst"),
              "Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n");
    QByteArray list;
    QDir().mkpath(home + QStringLiteral("/pictures"));
    for (int k = 0; k < 6; ++k) {
        const QString path = home + QStringLiteral("/pictures/p%1.png").arg(k);
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(k * 50, 200, 200));
        ASSERT_TRUE(picture.save(path, "PNG"));
        list += path.toUtf8() + "{}{}\n";
    }
    writeFile(data + QStringLiteral("categories/cat_Sky.lst"), list);
    writeFile(data + QStringLiteral("settings.cfg"), settings(settingLines));
}

struct ScenarioRun {
    QString log; // the scenario's standard error
    int exitCode = -1;
    QString data;
    int changes() const {
        return int(readFile(data + QStringLiteral("wallpaper.log")).count('\n')) / 4;
    }
    QStringList said(const QString& kind) const {
        QStringList texts;
        const QString prefix = kind + QStringLiteral(": ");
        for (const QString& line : log.split(u'\n')) {
            if (line.startsWith(prefix)) {
                texts << line.mid(prefix.size());
            }
        }
        return texts;
    }
};

class ClockBlackBox : public testsupport::DesktopFixture {
protected:
    void SetUp() override {
        if (!QFile::exists(kScenario)) {
            GTEST_SKIP() << "needs clockscenario";
        }
        if (session_ == nullptr) {
            GTEST_SKIP() << "needs Xvfb, openbox and tint2: " << skipReason_.toStdString();
        }
        ASSERT_TRUE(home_.isValid());
    }

    ScenarioRun run(const QString& scenario, const std::map<int, QString>& settingLines,
                    int minuteMs) {
        prepareHome(home_.path(), settingLines);
        QProcess program;
        QProcessEnvironment env = testsupport::homeEnvironment(x_->display(), home_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        env.insert(QStringLiteral("SKYLOOM_TEST_MINUTE_MS"), QString::number(minuteMs));
        program.setProcessEnvironment(env);
        program.start(kScenario, {scenario});
        ScenarioRun result;
        result.data = home_.filePath(QStringLiteral("Documents/Skyloom/"));
        if (!program.waitForStarted(10000)) {
            return result;
        }
        if (!program.waitForFinished(180000)) {
            program.kill();
            program.waitForFinished(5000);
        }
        result.log = QString::fromLocal8Bit(program.readAllStandardError());
        result.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        return result;
    }

    // No status text counts down to a change that is not ahead: none below 1.
    static void expectNoSpentCountdown(const ScenarioRun& r) {
        static const QRegularExpression spent(QStringLiteral("cycle in (0|-\\d+) "));
        for (const QString& text : r.said(QStringLiteral("status"))) {
            EXPECT_FALSE(spent.match(text).hasMatch()) << text.toStdString();
        }
    }

    QTemporaryDir home_;
};

TEST_F(ClockBlackBox, TheChangeAtStartUpAloneIsTheOnlyOne) {
    const ScenarioRun r = run(
        QStringLiteral("startup"),
        {{1, QStringLiteral("True=ChangeOnStart")}, {13, QStringLiteral("1=InitialChangeAfter")}},
        1000);
    ASSERT_EQ(r.exitCode, 0) << r.log.toStdString();
    EXPECT_EQ(r.changes(), 1) << r.log.toStdString();
    EXPECT_EQ(r.said(QStringLiteral("countdown running")), QStringList{QStringLiteral("no")});
    expectNoSpentCountdown(r);
    const QStringList statuses = r.said(QStringLiteral("status"));
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.first(), QStringLiteral("Start up wallpaper cycle in 1 minute(s)"));
    EXPECT_EQ(statuses.last(), QStringLiteral("Automatic wallpaper changes are off"));
}

TEST_F(ClockBlackBox, ChangeEveryUntickedAndSavedSaysChangesAreOffAtOnce) {
    const ScenarioRun r = run(
        QStringLiteral("untick"),
        {{3, QStringLiteral("True=ChangeEvery")}, {4, QStringLiteral("5=ChangeEveryValue")}}, 1000);
    ASSERT_EQ(r.exitCode, 0) << r.log.toStdString();
    EXPECT_EQ(r.said(QStringLiteral("after save")),
              QStringList{QStringLiteral("Automatic wallpaper changes are off")});
    // Nothing counts down after the save, and the countdown that ran out changes nothing.
    const QStringList statuses = r.said(QStringLiteral("status"));
    const qsizetype off =
        statuses.lastIndexOf(QStringLiteral("Automatic wallpaper changes are off"));
    ASSERT_GE(off, 0) << r.log.toStdString();
    EXPECT_EQ(off, statuses.size() - 1) << statuses.join(u'|').toStdString();
    EXPECT_EQ(r.changes(), 0);
    expectNoSpentCountdown(r);
}

TEST_F(ClockBlackBox, BothTickedThenChangeEveryUntickedAfterTheStartUpChangeMakesOneMore) {
    const ScenarioRun r = run(QStringLiteral("lastone"),
                              {{1, QStringLiteral("True=ChangeOnStart")},
                               {3, QStringLiteral("True=ChangeEvery")},
                               {4, QStringLiteral("2=ChangeEveryValue")},
                               {13, QStringLiteral("1=InitialChangeAfter")}},
                              1000);
    ASSERT_EQ(r.exitCode, 0) << r.log.toStdString();
    const QStringList saved = r.said(QStringLiteral("after save"));
    ASSERT_EQ(saved.size(), 1) << r.log.toStdString();
    EXPECT_TRUE(saved.first().startsWith(QStringLiteral("Next wallpaper cycle in")))
        << saved.first().toStdString();
    // The count runs out once more: one change, then the countdown stops.
    EXPECT_EQ(r.changes(), 2) << r.log.toStdString();
    EXPECT_EQ(r.said(QStringLiteral("countdown running")), QStringList{QStringLiteral("no")});
    const QStringList statuses = r.said(QStringLiteral("status"));
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.last(), QStringLiteral("Automatic wallpaper changes are off"));
    expectNoSpentCountdown(r);
}

TEST_F(ClockBlackBox, ChangeEveryTickedAtOneAndSavedChangesWithinTheMinute) {
    constexpr int kMinute = 3000;
    const ScenarioRun r = run(QStringLiteral("tickone"), {}, kMinute);
    ASSERT_EQ(r.exitCode, 0) << r.log.toStdString();
    EXPECT_EQ(r.said(QStringLiteral("after save")),
              QStringList{QStringLiteral("Next wallpaper cycle in 1 minute(s)")});
    const QStringList after = r.said(QStringLiteral("changed after ms"));
    ASSERT_EQ(after.size(), 1) << r.log.toStdString();
    // The tick at the minute's end, then SLProc's pass to the change log.
    EXPECT_LT(after.first().toInt(), kMinute + 10000);
    expectNoSpentCountdown(r);
}

TEST_F(ClockBlackBox, APictureClickedBeforeAPassIsTheOneRemovedAfterIt) {
    const ScenarioRun r = run(
        QStringLiteral("remove"),
        {{3, QStringLiteral("True=ChangeEvery")}, {4, QStringLiteral("1=ChangeEveryValue")}}, 1500);
    ASSERT_EQ(r.exitCode, 0) << r.log.toStdString();
    const QStringList selected = r.said(QStringLiteral("selected"));
    ASSERT_EQ(selected.size(), 1) << r.log.toStdString();
    const QByteArray list = readFile(r.data + QStringLiteral("categories/cat_Sky.lst"));
    EXPECT_EQ(list.count('\n'), 5) << list.constData();
    EXPECT_FALSE(list.contains(selected.first().toUtf8())) << list.constData();
    EXPECT_EQ(r.said(QStringLiteral("removed")), QStringList{QStringLiteral("5")});
}

} // namespace
