#pragma once
// Whether every caption of a window fits the box it is drawn in, with the font it is drawn in:
// labels, check boxes, radio buttons, push buttons and group boxes, on every page in view.

#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace screenshots {

// One line per caption that does not fit: "<control>: \"<text>\" needs <n> px, has <m>".
// Controls named in mayElide (texts longer than their box by nature) are left out.
QStringList captionsThatDoNotFit(const QWidget& window, const QSet<QString>& mayElide);

} // namespace screenshots
