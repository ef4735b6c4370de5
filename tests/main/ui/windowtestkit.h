#pragma once
// What the window tests share: where a control lies (container, tab page, box), counting
// controls by kind, and sending the mouse and keys to a widget.

#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <string>
#include <typeinfo>

namespace windowtest {

// The tab panel a control lies on (through its containers) and the page there; ("", -1) when
// it lies on no tab panel.
struct PageRef {
    QString panel;
    int page = -1;
    bool operator==(const PageRef&) const = default;
};

inline PageRef pageOf(const fw::Control* c) {
    for (; c; c = c->Parent()) {
        if (c->PanelIndex() >= 0 && c->Parent()) {
            return {c->Parent()->Name(), c->PanelIndex()};
        }
    }
    return {};
}

inline QString parentName(const fw::Control* c) {
    return c->Parent() ? c->Parent()->Name() : QString();
}

// Where the widget really is, in the window's content coordinates.
inline QRect onScreenBox(const fw::Control* c) {
    return QRect(c->widget()->mapTo(c->window()->content(), QPoint(0, 0)), c->widget()->size());
}

// The readable name of a control's kind ("fw::Label").
inline std::string kindName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    return result;
}

// Number of controls per kind, the members of a control array counted once.
inline std::map<std::string, int> countKinds(const fw::Window& w) {
    std::map<std::string, int> counts;
    for (const fw::Control* c : w.controls()) {
        if (c->Index() <= 1) {
            counts[kindName(typeid(*c))] += 1;
        }
    }
    return counts;
}

// The tab bar of a tab panel is laid out: as high as its tabs need, and all of them shown.
inline bool tabBarShown(const fw::Control* tabPanel) {
    auto* bar = tabPanel->widget()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar && bar->count() > 0 && bar->height() >= bar->sizeHint().height() &&
           bar->height() > 0;
}

inline void sendKeys(QWidget* target, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &release);
    }
}

inline void click(QWidget* target, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(target, &release);
}

// Drops text from another program onto target (a list's viewport) at its centre, as a move.
inline void dropText(QWidget* target, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    // The drop goes where the drag entered and was taken, as from the window system.
    QDragEnterEvent enter(target->rect().center(), Qt::CopyAction | Qt::MoveAction, &mime,
                          Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(target->rect().center()), Qt::CopyAction | Qt::MoveAction, &mime,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace windowtest
