/*
 * Checks where messages and questions go and who answers them: standard error with the default
 * answer when there is no display, or a recorder or scoped sink while one is alive. The sinks work
 * by scope, so each test's blocks decide which one is asked, and the one outside takes over again
 * when the inner one ends. Further tests cover the per-thread hook that runs before a message, and
 * the gathering of failures into one box for the length of a press. That gathering can be shared
 * with a thread body, which then holds the box open until it ends too.
 */
#include "platform/ui/messagebox.h"

#include "platform/ui/controls_buttons.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "tests/platform/core/fnthread.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using fw::MessageKind;

// Runs fn with standard error going to a temporary file; returns what was written.
QString captureStandardError(const std::function<void()>& fn) {
    // The temporary file is deleted when this object goes, so its text has to be read before the
    // function returns.
    QTemporaryFile capture;
    if (!capture.open()) {
        ADD_FAILURE() << "no temporary file";
        return {};
    }
    // Anything buffered earlier must go to the real standard error, or it would turn up in the
    // captured text.
    std::fflush(stderr);
    // The duplicate keeps the real standard error open, because dup2 closes the descriptor it
    // replaces.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    fn();
    // Flushed once more while the descriptor still points at the file, so that no tail of the
    // output escapes the capture.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The file is opened a second time by name to read from its start: the descriptor used for
    // writing shares its position with the redirected one and stands at the end.
    QFile written(capture.fileName());
    if (!written.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "capture unreadable";
        return {};
    }
    return QString::fromUtf8(written.readAll());
}

TEST(MessageBox, WithoutADisplayTheTextGoesToStandardErrorWithTheDefaultAnswer) {
    // The cases below hold only without a real display; with one, the calls would open boxes and
    // wait.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    struct Case {
        const char* name;
        std::function<bool()> call;
        // For the questions this equals the default answer passed in, which is true where the call
        // leaves it out.
        bool expected;
        const char* text;
    };
    const Case cases[] = {
        {"notice",
         [] {
             // A notice has no answer, so the case returns true itself to fit the common
             // signature.
             fw::MsgBox(QStringLiteral("Failed to open file"));
             return true;
         },
         true, "Failed to open file"},
        {"ok/cancel, OK", [] { return fw::askOkCancel(QStringLiteral("Delete it?")); }, true,
         "Delete it?"},
        {"ok/cancel, Cancel",
         [] { return fw::askOkCancel(QStringLiteral("Quit and update?"), false); }, false,
         "Quit and update?"},
        {"yes/no, Yes", [] { return fw::askYesNo(QStringLiteral("Replace the profile?")); }, true,
         "Replace the profile?"},
        {"yes/no, No", [] { return fw::askYesNo(QStringLiteral("Überschreiben?"), false); }, false,
         "Überschreiben?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of what is expected, so a call that never ran cannot pass as a
        // right answer.
        bool answer = !c.expected;
        const QString err = captureStandardError([&] { answer = c.call(); });
        EXPECT_EQ(answer, c.expected);
        // The text is looked for inside the output because the program's name stands before it.
        // The case with an umlaut also checks that the output is UTF-8.
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.text))) << err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("Skyloom"))) << err.toStdString();
    }
}

TEST(MessageBox, ARecorderTakesEveryMessageAndSuppliesTheAnswer) {
    QString err;
    {
        fw::MessageRecorder recorder;
        // The capture wraps all calls made under the recorder, so that an empty result shows
        // nothing slipped past it to standard error.
        err = captureStandardError([&] {
            fw::MsgBox(QStringLiteral("No wallpapers available for monitor 2"));
            EXPECT_FALSE(fw::askYesNo(QStringLiteral("Continue?"), false)); // default answer
            // Until setAnswer is called the recorder gives each question its own default. From
            // here on the set answer replaces it.
            recorder.setAnswer(false);
            // The default here is true, so false can come only from setAnswer. The next question
            // turns this round, with default false and answer true.
            EXPECT_FALSE(fw::askOkCancel(QStringLiteral("Delete?")));
            recorder.setAnswer(true);
            EXPECT_TRUE(fw::askYesNo(QStringLiteral("Apply?"), false));
        });
        // An ASSERT, since the indexed reads below would run past the end of a shorter list.
        ASSERT_EQ(recorder.messages().size(), 4u);
        EXPECT_EQ(recorder.messages()[0].kind, MessageKind::Notice);
        EXPECT_EQ(recorder.messages()[0].text,
                  QStringLiteral("No wallpapers available for monitor 2"));
        EXPECT_EQ(recorder.messages()[1].kind, MessageKind::YesNo);
        // What is recorded is the default the caller passed, not the answer that was given.
        EXPECT_FALSE(recorder.messages()[1].defaultAnswer);
        EXPECT_EQ(recorder.messages()[2].kind, MessageKind::OkCancel);
        EXPECT_EQ(recorder.messages()[2].text, QStringLiteral("Delete?"));
        EXPECT_EQ(recorder.messages()[3].kind, MessageKind::YesNo);
    }
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // The recorder is gone: standard error again.
    err = captureStandardError([] { fw::MsgBox(QStringLiteral("after")); });
    EXPECT_TRUE(err.contains(QStringLiteral("after")));
}

TEST(MessageBox, ANoticeMayCarryATitleOfItsOwn) {
    {
        fw::MessageRecorder recorder;
        fw::titledMsgBox(QStringLiteral("Files created"), QStringLiteral("Skyloom 6"));
        fw::MsgBox(QStringLiteral("plain"));
        ASSERT_EQ(recorder.messages().size(), 2u);
        EXPECT_EQ(recorder.messages()[0].kind, MessageKind::Notice);
        EXPECT_EQ(recorder.messages()[0].title, QStringLiteral("Skyloom 6"));
        // An untitled message is recorded with an empty title; the program's name appears only in
        // the text sent to standard error.
        EXPECT_TRUE(recorder.messages()[1].title.isEmpty());
    }
    const QString err = captureStandardError(
        [] { fw::titledMsgBox(QStringLiteral("Files created"), QStringLiteral("Skyloom 6")); });
    EXPECT_TRUE(err.startsWith(QStringLiteral("Skyloom 6: Files created"))) << err.toStdString();
}

// Title and default are stored per message, so a titled question leaves nothing behind for the
// untitled one after it.
TEST(MessageBox, QuestionsCarryTheirTitleOrNone) {
    fw::MessageRecorder recorder;
    fw::askYesNo(QStringLiteral("q1"), true, QStringLiteral("Skyloom 6"));
    fw::askOkCancel(QStringLiteral("q2"), false, QStringLiteral("Skyloom 4"));
    fw::askYesNo(QStringLiteral("q3"));
    ASSERT_EQ(recorder.messages().size(), 3u);
    EXPECT_EQ(recorder.messages()[0].title, QStringLiteral("Skyloom 6"));
    EXPECT_EQ(recorder.messages()[1].title, QStringLiteral("Skyloom 4"));
    EXPECT_FALSE(recorder.messages()[1].defaultAnswer);
    EXPECT_TRUE(recorder.messages()[2].title.isEmpty());
}

TEST(MessageBox, ScopedSinksNestAndRestore) {
    int outer = 0;
    int inner = 0;
    fw::ScopedMessageSink a([&](const fw::Message&) {
        ++outer;
        return true;
    });
    {
        fw::ScopedMessageSink b([&](const fw::Message&) {
            ++inner;
            return false;
        });
        // The default is true, so false shows that the inner sink answered. After the block the
        // default is false and the answer true, which shows the outer sink is back.
        EXPECT_FALSE(fw::askOkCancel(QStringLiteral("q")));
    }
    EXPECT_TRUE(fw::askOkCancel(QStringLiteral("q"), false));
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

} // namespace

// The hook runs before each message of the thread that set it, and not for a message it shows
// itself nor for one from another thread.
TEST(MessageBox, TheHookRunsFirstForItsOwnThreadsMessagesOnly) {
    std::vector<QString> seen;
    fw::ScopedMessageSink sink([&](const fw::Message& m) {
        seen.push_back(m.text);
        return true;
    });
    int runs = 0;
    // Trace: "first" starts run 1, which shows "owed" without starting the hook again, and then
    // "first" itself is shown. The other thread's message passes by the hook, and "second" starts
    // run 2, which shows nothing of its own.
    fw::setMessageHook([&] {
        if (++runs == 1) {
            fw::MsgBox(QStringLiteral("owed"));
        }
    });
    fw::MsgBox(QStringLiteral("first"));
    // Joined at once, which fixes the order of the messages and keeps two threads from touching
    // the list together.
    std::thread([] { fw::MsgBox(QStringLiteral("other thread")); }).join();
    fw::MsgBox(QStringLiteral("second"));
    // The hook refers to a local of this test, so it has to be cleared before the test returns.
    fw::setMessageHook({});
    fw::MsgBox(QStringLiteral("unhooked"));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("owed"), QStringLiteral("first"),
                                          QStringLiteral("other thread"), QStringLiteral("second"),
                                          QStringLiteral("unhooked")}));
}

namespace onenotice {

// Runs the event loop until done() or a generous deadline.
bool pumpUntil(const std::function<bool()>& done) {
    // The limit counts rounds, not time: 5 is the most milliseconds one round goes on processing,
    // and a round with nothing pending returns right away.
    for (int i = 0; i < 20000 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Asks once more, so that a condition met in the last round still counts as met.
    return done();
}

// One press, one box: the failures its work tells are joined in their order, each once; any
// other message (a question, a notice) shows what came before it first; a press within a press
// keeps its own; a push button's and a menu item's press each gather.
TEST(OneNotice, APressTellsItsFailuresInOneBoxEachOnce) {
    const fw::MessageRecorder boxes;
    {
        const fw::OneNotice press;
        fw::failureBox(QStringLiteral("settings not saved"));
        fw::failureBox(QStringLiteral("exclusions not saved"));
        fw::failureBox(QStringLiteral("settings not saved"));
        // Nothing is shown while the press is open; the box comes when the block ends and its
        // object is destroyed.
        EXPECT_TRUE(boxes.messages().empty());
    }
    ASSERT_EQ(boxes.messages().size(), 1u);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("settings not saved\n\nexclusions not saved")});
    EXPECT_TRUE(boxes.messages().front().failure);

    {
        // Trace: the question pushes out "first", the inner press tells "inner" at its own end,
        // the notice pushes out "after", and tellGatheredNotices shows "last" without waiting for
        // the end of the block.
        const fw::OneNotice press;
        fw::failureBox(QStringLiteral("first"));
        EXPECT_TRUE(fw::askYesNo(QStringLiteral("go on?")));
        {
            const fw::OneNotice inner;
            fw::failureBox(QStringLiteral("inner"));
        }
        fw::failureBox(QStringLiteral("after"));
        fw::MsgBox(QStringLiteral("a notice"));
        fw::failureBox(QStringLiteral("last"));
        fw::tellGatheredNotices();
        // Skips the one box left by the first block.
        EXPECT_EQ(boxes.texts().mid(1),
                  (QStringList{QStringLiteral("first"), QStringLiteral("go on?"),
                               QStringLiteral("inner"), QStringLiteral("after"),
                               QStringLiteral("a notice"), QStringLiteral("last")}));
    }
    // One box from the first press and six from the second.
    EXPECT_EQ(boxes.messages().size(), 7u); // told already: nothing more at the end

    fw::Window w(120, 60);
    auto* button = w.add<fw::PushButton>(QStringLiteral("btnSave"), {5, 5, 60, 22});
    button->Action = [] {
        fw::failureBox(QStringLiteral("one"));
        fw::failureBox(QStringLiteral("two"));
    };
    button->Push();
    auto root = std::make_shared<fw::MenuItem>();
    root->Append(QStringLiteral("File"))->Append(QStringLiteral("Save"))->Action = [] {
        fw::failureBox(QStringLiteral("three"));
        fw::failureBox(QStringLiteral("four"));
        return true;
    };
    w.setMenuBar(root);
    // Goes through the real QAction, so it is the menu bar's own handling of a press that has to
    // gather the two failures.
    w.menuBarWidget()->actions().at(0)->menu()->actions().at(0)->trigger();
    EXPECT_EQ(boxes.texts().mid(7),
              (QStringList{QStringLiteral("one\n\ntwo"), QStringLiteral("three\n\nfour")}));
    fw::failureBox(QStringLiteral("outside a press"));
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("outside a press"));
}

// Work that a press hands to a thread body joins the press's box: it is told once both have
// ended, whichever ends last; the body's notices alone gather nowhere else.
TEST(OneNotice, AThreadBodyThatJoinsAPressTellsInItsBox) {
    const fw::MessageRecorder boxes;
    // Declared outside the press and taken by reference, because it is filled only after the body
    // has been defined.
    fw::OneNotice::Share share;
    testutil::FnThread body([&share] {
        // Moved in, so that the share lives in the body and is let go when the body ends, rather
        // than staying in the test's variable.
        const fw::OneNotice joined(std::move(share));
        fw::failureBox(QStringLiteral("settings not saved"));
        fw::sleepThread(0);
        fw::failureBox(QStringLiteral("wallpaper not changed"));
    });
    {
        const fw::OneNotice press;
        fw::failureBox(QStringLiteral("settings not saved"));
        // Has to come before Run, as the body takes the share when it starts. The text already
        // told by the press is the same as the body's first one, and so appears once.
        share = fw::shareNotice();
        body.Run();
    }
    EXPECT_TRUE(boxes.messages().empty()); // the body still holds the press's box
    ASSERT_TRUE(pumpUntil([&] { return body.State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("settings not saved\n\nwallpaper not changed")});
    // With no press open, the share that comes back is marked as not gathering.
    EXPECT_FALSE(fw::shareNotice().gathering); // none open here
}

} // namespace onenotice
