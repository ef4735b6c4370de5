/*
 * Tells whether dialogs can be shown; the cast gives null both without an application and for one
 * without widgets.
 */
#include "platform/ui/display.h"

#include <QApplication>
#include <QGuiApplication>

namespace fw {

bool displayAvailable() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

} // namespace fw
