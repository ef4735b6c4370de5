// Each way of binding a handler past the framework, marked where it must be refused; what binds
// nothing passes.
#include <QAction>
#include <QList>
#include <QMenu>
#include <QMetaObject>
#include <QObject>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

void save() {}

struct Saver : QObject {
    void saveNow() {}
};

} // namespace

void bind(QAction* action, QTimer& timer, QMenu& menu, Saver* saver, QList<int>& numbers) {
    QObject::connect(action, &QAction::triggered, [] { save(); }); // refused
    QObject::connect(action, &QAction::triggered, saver,           // refused
                     &Saver::saveNow);
    QObject::connect(action, SIGNAL(triggered()), saver, SLOT(saveNow())); // refused
    QTimer::singleShot(0, [] { throw 1; });                                // refused
    QTimer::singleShot(0, &save);                                          // refused
    timer.callOnTimeout([] { throw 1; });                                  // refused
    QMetaObject::invokeMethod(saver, [] { save(); });                      // refused
    menu.addAction(QStringLiteral("Save"), [] { save(); });                // refused
    const std::function<void()> later = save;
    QTimer::singleShot(0, saver, later);                                          // refused
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), &menu, // refused
                                   [] { save(); });

    // Nothing here binds a handler.
    QObject::disconnect(action, nullptr, nullptr, nullptr);
    numbers.removeIf([](int n) { return n < 0; });
    std::sort(numbers.begin(), numbers.end(), [](int a, int b) { return a > b; });
    timer.start(10);
    menu.addAction(QStringLiteral("Open"));
    shortcut->setEnabled(false);
}
