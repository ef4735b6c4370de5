#pragma once
// Message boxes, one call per kind, titled "Skyloom" unless given a title of their own. With a
// display they are modal Qt dialogs (shown from whichever thread asks, see thread.h). With no
// display (the offscreen or minimal platform, or no QApplication at all) the text goes to standard
// error and the call returns at once with the default answer. A message sink, when installed, takes
// every message instead and supplies the answer; tests use it so that none ever waits on a dialog.
// Each route gets the text as readableText shows it (bytetext.h): a path named in a message
// reads in its display form (path.h).

#include "platform/core/scopedinstall.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace fw {

enum class MessageKind { Notice, OkCancel, YesNo };

struct Message {
    MessageKind kind = MessageKind::Notice;
    QString text;
    bool defaultAnswer = true; // what a notice or a headless question returns
    QString title;             // the box's title; empty: "Skyloom"
    bool informationIcon = false;
    bool failure = false; // a notice of what could not be done (failureBox)
};

// A notice with an OK button.
void MsgBox(const QString& text);
// A notice of what could not be done (a save, a change): within a press it is told with the
// press's other failures, in one box (OneNotice); elsewhere as MsgBox.
void failureBox(const QString& text);
// A notice with an OK button under a title of its own.
void titledMsgBox(const QString& text, const QString& title);
// A notice with an OK button, the information icon and its own title.
void informationBox(const QString& text, const QString& title);
// OK and Cancel with the question icon; true for OK. An empty title is "Skyloom".
bool askOkCancel(const QString& text, bool defaultOk = true, const QString& title = {});
// Yes and No with the question icon; true for Yes. An empty title is "Skyloom".
bool askYesNo(const QString& text, bool defaultYes = true, const QString& title = {});

// Takes every message and returns the answer; an empty sink restores the normal display.
// Returns the sink it replaces.
using MessageSink = std::function<bool(const Message&)>;
MessageSink setMessageSink(MessageSink sink);

// From now on no message waits for a person: each goes to standard error, as without a display,
// and to log, and the call returns its default answer at once. For a program that must end on
// its own, as on a signal at logout when nobody may be there to answer. An installed sink
// still takes every message first.
void answerUnattended(std::function<void(const QString& text)> log);

// Called just before and just after every modal box that waits for a person (not for the
// sink or standard error), so a program can let go of what it holds while nobody answers.
// `after` may throw; the box is closed by then. Empty functions remove the hooks.
void setModalWaitHooks(std::function<void()> before, std::function<void()> after);

// Called before each message is delivered (to the sink, standard error or a box), when the
// message comes from the thread that installed it and not from within the hook itself: a
// program can first report what it still owes, so that the messages keep their order. An
// empty function removes it.
void setMessageHook(std::function<void()> beforeEach);

// One notice for one press. While a OneNotice lives, the failures (failureBox) told on the
// stack that made it (the interface thread's, or the thread body's) are gathered, and told
// together in one box, each once and in their order, when it ends: a press whose saves fail one
// after the other says so once. Any other message, a modal window or a dialog first tells what
// was gathered, so the user sees it in its order and never answers before seeing it. Every push
// button's and menu item's press runs in one (controls_buttons.h, menu.h). Gatherings nest: a
// failure goes to the innermost on its stack. Elsewhere than on the interface thread nothing
// is gathered.
class OneNotice {
public:
    OneNotice();
    // Joins the gathering that share holds (see shareNotice) on the running stack: its notices
    // are told with that press's, once both have ended. An empty share gathers anew.
    struct Share {
        std::shared_ptr<void> gathering;
    };
    explicit OneNotice(Share share);
    ~OneNotice();
    OneNotice(const OneNotice&) = delete;
    OneNotice& operator=(const OneNotice&) = delete;

private:
    std::shared_ptr<void> gathering_;
};

// The innermost gathering open on the running stack, for work that carries the press on
// elsewhere (a thread body it starts) to join; empty when none is open.
OneNotice::Share shareNotice();
// Tells now, in one box, what the gatherings open on the running stack hold (before the
// program quits, for instance); they go on gathering.
void tellGatheredNotices();

// Installs a sink for its lifetime and puts the previous one back after.
using ScopedMessageSink = fw::ScopedInstall<MessageSink, &setMessageSink>;

// A sink that records each message and answers with the default answer, or with the
// answer set by setAnswer.
class MessageRecorder {
public:
    MessageRecorder()
        : guard_([this](const Message& m) {
              messages_.push_back(m);
              return answerSet_ ? answer_ : m.defaultAnswer;
          }) {}

    const std::vector<Message>& messages() const { return messages_; }
    // The texts of the messages, in their order.
    QStringList texts() const {
        QStringList all;
        for (const Message& m : messages_) {
            all << m.text;
        }
        return all;
    }
    void setAnswer(bool answer) {
        answer_ = answer;
        answerSet_ = true;
    }

private:
    std::vector<Message> messages_;
    bool answer_ = true;
    bool answerSet_ = false;
    ScopedMessageSink guard_; // last: installed once the members above exist
};

} // namespace fw
