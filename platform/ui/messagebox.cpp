#include "platform/ui/messagebox.h"

#include "platform/core/bytetext.h"
#include "platform/ui/dialogowner.h"
#include "platform/ui/display.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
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
        hook.running = false;
        throw;
    }
    hook.running = false;
}

bool deliver(const Message& given) {
    // What a box tells is read by a person: a path in it shows in its display form.
    Message m = given;
    m.text = readableText(given.text);
    m.title = readableText(given.title);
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

void setMessageHook(std::function<void()> beforeEach) {
    MessageHook& hook = messageHook();
    hook.beforeEach = std::move(beforeEach);
    hook.thread = std::this_thread::get_id();
}

void setModalWaitHooks(std::function<void()> before, std::function<void()> after) {
    modalWaitHooks() = {std::move(before), std::move(after)};
}

} // namespace fw
