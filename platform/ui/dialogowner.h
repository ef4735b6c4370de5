#pragma once
// Which window a dialog belongs to: the window that opened it, so that the window manager keeps
// the dialog over it and the task bar lists the two as one. Message boxes, the standard
// dialogs and the framework's dialog windows all ask here.

class QWidget;

namespace fw {

// The window a dialog opened now belongs to: the active window, else the window brought to the
// front last (shown or activated) that is still on screen; never `dialog` itself nor a window
// that belongs to it. nullptr when no window of the program is on screen.
QWidget* dialogOwner(const QWidget* dialog = nullptr);

// Records that a top-level window came to the front; windows call it when shown and when
// activated.
void noteFrontWindow(QWidget* window);

// Makes dialog transient for its owner (dialogOwner) from its next showing; a dialog with no
// owner is left as it is. Whether it has an owner.
bool attachToOwner(QWidget& dialog);

} // namespace fw
