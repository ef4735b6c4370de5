/*
 * Takes each message to one of three places, an installed sink, standard error or a modal box, and
 * returns the answer. The public calls build a Message for deliver, which either gathers a failure
 * into the innermost open gathering or first tells what is gathered and passes the message to
 * deliverNow. OneNotice opens a gathering on the running stack and closes it again; its text is
 * told when the last holder lets go. The sink, the hooks, the unattended mode and the open
 * gatherings are state shared by the whole program.
 */
#include "platform/ui/messagebox.h"

#include "platform/core/bytetext.h"
#include "platform/core/thread.h"
#include "platform/ui/dialogowner.h"
#include "platform/ui/display.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <thread>
#include <utility>

namespace fw {

namespace {

MessageSink& sink() {
    static MessageSink instance;
    return instance;
}

QString titleOf(const Message& m) {
    return m.title.isEmpty() ? QStringLiteral("Skyloom") : m.title;
}

// A question also shows the answer it is given: title "T", text "Save?" and a default of true
// print "T [Yes/No: Yes]: Save?".
void toStandardError(const Message& m) {
    const char* kind = "";
    switch (m.kind) {
    case MessageKind::Notice:
        break;
    case MessageKind::OkCancel:
        kind = m.defaultAnswer ? " [OK/Cancel: OK]" : " [OK/Cancel: Cancel]";
        break;
    case MessageKind::YesNo:
        kind = m.defaultAnswer ? " [Yes/No: Yes]" : " [Yes/No: No]";
        break;
    }
    std::fprintf(stderr, "%s%s: %s\n", titleOf(m).toUtf8().constData(), kind,
                 bytesFromText(m.text).constData());
    std::fflush(stderr);
}

bool showDialog(const Message& m) {
    QMessageBox box;
    attachToOwner(box);
    box.setWindowTitle(titleOf(m));
    box.setText(m.text);
    switch (m.kind) {
    case MessageKind::Notice:
        box.setIcon(m.informationIcon ? QMessageBox::Information : QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return true;
    case MessageKind::OkCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(m.defaultAnswer ? QMessageBox::Ok : QMessageBox::Cancel);
        // Escape counts as Cancel even when OK is the default button; the Yes/No box treats it as
        // No in the same way.
        box.setEscapeButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok;
    case MessageKind::YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(m.defaultAnswer ? QMessageBox::Yes : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    return m.defaultAnswer;
}

struct Unattended {
    bool on = false;
    std::function<void(const QString&)> log;
};

Unattended& unattended() {
    static Unattended instance;
    return instance;
}

struct ModalWaitHooks {
    std::function<void()> before;
    std::function<void()> after;
};

ModalWaitHooks& modalWaitHooks() {
    static ModalWaitHooks hooks;
    return hooks;
}

struct MessageHook {
    std::function<void()> beforeEach;
    std::thread::id thread;
    // Set while the hook runs, so a message sent from inside it is delivered without calling it
    // again.
    bool running = false;
};

MessageHook& messageHook() {
    static MessageHook hook;
    return hook;
}

void runMessageHook() {
    MessageHook& hook = messageHook();
    if (!hook.beforeEach || hook.running || hook.thread != std::this_thread::get_id()) {
        return;
    }
    // A copy: the hook may replace itself.
    const auto beforeEach = hook.beforeEach;
    hook.running = true;
    try {
        beforeEach();
    } catch (...) {
        // Reset on failure too, or the hook would never run again. The exception then leaves
        // deliverNow before the message is delivered.
        hook.running = false;
        throw;
    }
    hook.running = false;
}

// What one press has to tell: its failures, each once.
struct Gathering {
    std::vector<Message> notices;
    ~Gathering();
};

using GatheringPtr = std::shared_ptr<Gathering>;

// The gatherings open on each stack, innermost last; the key is the running thread body, or
// nullptr for the interface thread's own stack.
std::map<const Thread*, std::vector<GatheringPtr>>& openGatherings() {
    static std::map<const Thread*, std::vector<GatheringPtr>> open;
    return open;
}

// Never returns an empty stack, so callers may use back() unchecked. Off the interface thread it
// returns null without touching the shared map.
std::vector<GatheringPtr>* gatheringsHere() {
    if (!onInterfaceThread()) {
        return nullptr;
    }
    auto& open = openGatherings();
    const auto found = open.find(Thread::Current());
    return found == open.end() || found->second.empty() ? nullptr : &found->second;
}

bool deliverNow(const Message& m);

// One box for what was gathered; the gathering is empty after.
void tellGathered(Gathering& g) {
    if (g.notices.empty()) {
        return;
    }
    // The first notice supplies the kind, title and default answer for all. Texts "A" and "B"
    // become one box with a blank line between them.
    Message one = g.notices.front();
    QStringList texts;
    for (const Message& m : g.notices) {
        texts << m.text;
    }
    one.text = texts.join(QStringLiteral("\n\n"));
    // Emptied before the box opens: events run while it waits, and a failure arriving then must
    // neither be lost nor cause these texts to be told twice.
    g.notices.clear();
    // Not deliver, which would see the failure flag and put the joined text back into an open
    // gathering.
    deliverNow(one);
}

Gathering::~Gathering() {
    if (notices.empty()) {
        return;
    }
    // Ending while a thread body unwinds (its kill): told once no body runs.
    if (std::uncaught_exceptions() > 0) {
        // The notices move to a new holder because this object is gone by the time the callback
        // runs. Once told, that holder is empty and its own destructor does nothing.
        auto later = std::make_shared<Gathering>();
        later->notices.swap(notices);
        whenNoThreadRuns([later] { tellGathered(*later); });
        return;
    }
    // An exception leaving a destructor would end the program.
    try {
        tellGathered(*this);
    } catch (...) {
        // The box's own hooks failed after it closed; what it said has been told.
    }
}

void tellAllHere() {
    if (std::vector<GatheringPtr>* here = gatheringsHere()) {
        // A copy: telling lets events run, which may open or close gatherings.
        const std::vector<GatheringPtr> open = *here;
        // Outermost first, with a separate box for each gathering that holds something.
        for (const GatheringPtr& g : open) {
            tellGathered(*g);
        }
    }
}

bool deliver(const Message& given) {
    // What a box tells is read by a person: a path in it shows in its display form.
    Message m = given;
    m.text = readableText(given.text);
    m.title = readableText(given.title);
    if (std::vector<GatheringPtr>* here = gatheringsHere()) {
        if (m.failure) {
            auto& notices = here->back()->notices;
            // Compared by displayed text within this gathering only: failures "A", "B", "A" are
            // told as "A" and "B".
            const bool told = std::any_of(notices.begin(), notices.end(),
                                          [&](const Message& n) { return n.text == m.text; });
            if (!told) {
                notices.push_back(m);
            }
            return m.defaultAnswer;
        }
        // Earlier failures are told before this message, so a question is never answered ahead of
        // them.
        tellAllHere();
    }
    return deliverNow(m);
}

bool deliverNow(const Message& m) {
    // Runs before the sink is looked up, so a sink installed by the hook already takes this
    // message.
    runMessageHook();
    if (sink()) {
        // A copy: the sink may replace itself.
        const MessageSink current = sink();
        return current(m);
    }
    if (unattended().on || !displayAvailable()) {
        toStandardError(m);
        if (unattended().log) {
            // A copy, as of the sink.
            const auto log = unattended().log;
            log(m.text);
        }
        return m.defaultAnswer;
    }
    // Copied so that the after hook belongs to the same pair as the before hook, even if they are
    // replaced while the box waits.
    const ModalWaitHooks hooks = modalWaitHooks();
    if (hooks.before) {
        hooks.before();
    }
    const bool answer = showDialog(m);
    if (hooks.after) {
        hooks.after();
    }
    return answer;
}

} // namespace

void MsgBox(const QString& text) {
    deliver({MessageKind::Notice, text, true, {}, false});
}

void failureBox(const QString& text) {
    // The last value marks a failure, the only kind of message deliver gathers.
    deliver({MessageKind::Notice, text, true, {}, false, true});
}

void titledMsgBox(const QString& text, const QString& title) {
    deliver({MessageKind::Notice, text, true, title, false});
}

void informationBox(const QString& text, const QString& title) {
    deliver({MessageKind::Notice, text, true, title, true});
}

bool askOkCancel(const QString& text, bool defaultOk, const QString& title) {
    return deliver({MessageKind::OkCancel, text, defaultOk, title, false});
}

bool askYesNo(const QString& text, bool defaultYes, const QString& title) {
    return deliver({MessageKind::YesNo, text, defaultYes, title, false});
}

MessageSink setMessageSink(MessageSink newSink) {
    MessageSink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

void answerUnattended(std::function<void(const QString& text)> log) {
    unattended() = {true, std::move(log)};
}

// Remembers the calling thread, as messages from other threads skip the hook. running is left
// alone, so a hook that replaces itself still counts as running until it returns.
void setMessageHook(std::function<void()> beforeEach) {
    MessageHook& hook = messageHook();
    hook.beforeEach = std::move(beforeEach);
    hook.thread = std::this_thread::get_id();
}

void setModalWaitHooks(std::function<void()> before, std::function<void()> after) {
    modalWaitHooks() = {std::move(before), std::move(after)};
}

namespace {

// Off the interface thread nothing is registered, so failures there are delivered at once.
void openHere(GatheringPtr g) {
    if (onInterfaceThread()) {
        openGatherings()[Thread::Current()].push_back(std::move(g));
    }
}

} // namespace

OneNotice::OneNotice() : OneNotice(Share{}) {}

OneNotice::OneNotice(Share share) {
    // The cast is valid only for a pointer that came from shareNotice; the header hides the type
    // behind void.
    GatheringPtr g = std::static_pointer_cast<Gathering>(share.gathering);
    if (!g) {
        g = std::make_shared<Gathering>();
    }
    gathering_ = g;
    openHere(std::move(g));
}

// Must run on the stack that made the object, since the entry is looked up by the current thread
// body. It leaves the stack before letting go of the gathering, so nothing told at the end can be
// gathered into it.
OneNotice::~OneNotice() {
    if (onInterfaceThread()) {
        auto& open = openGatherings();
        const auto found = open.find(Thread::Current());
        if (found != open.end()) {
            auto& stack = found->second;
            const auto mine = std::find(stack.rbegin(), stack.rend(), gathering_);
            if (mine != stack.rend()) {
                // base() of a reverse iterator points one past its element, so stepping on by one
                // first gives the element itself. Searching from the back removes the innermost
                // entry if a gathering was joined twice.
                stack.erase(std::next(mine).base());
            }
            if (stack.empty()) {
                open.erase(found);
            }
        }
    }
    // The last holder tells (Gathering's destructor).
    gathering_.reset();
}

// The share is itself a holder: while it is kept, the gathering's end, and so its telling, waits.
OneNotice::Share shareNotice() {
    std::vector<GatheringPtr>* here = gatheringsHere();
    return {here ? std::shared_ptr<void>(here->back()) : std::shared_ptr<void>()};
}

void tellGatheredNotices() {
    tellAllHere();
}

} // namespace fw
