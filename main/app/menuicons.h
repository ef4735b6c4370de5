#pragma once
// The menu bar's item pictures, drawn here, 16 x 16, found by the names the menu table gives.

#include <QImage>
#include <QString>

namespace skyloom::pictures {

// The picture named by a menu item; a null image for a name without one.
QImage menuIcon(const QString& name);

} // namespace skyloom::pictures
