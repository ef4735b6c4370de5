#pragma once
// The status item: the program's icon in the system tray, with a picture, a tooltip,
// a menu and click events. Without a tray it is absent and every call does nothing.

#include "platform/pictures/picture.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace fw {

class StatusItem {
public:
    // Makes the item when there is a tray (needs a QApplication); it shows in the tray once
    // setImage has given it a picture.
    StatusItem();
    ~StatusItem();
    StatusItem(const StatusItem&) = delete;
    StatusItem& operator=(const StatusItem&) = delete;

    // Whether the item is in the tray.
    bool exists() const { return icon_ != nullptr; }

    // The picture; the mask's white pixels are transparent, its black ones opaque.
    void setImage(const QImage& image, const QImage& mask = {});
    void setImage(const PicturePtr& picture, const PicturePtr& mask = nullptr);
    void setTitle(const QString& title); // shown as the tooltip
    QString title() const { return title_; }
    // The menu the tray opens on a context click; not owned.
    void setMenu(QMenu* menu);

    // Called on the main thread for a click, a double click and a context (right) click. The
    // context handler runs once the click's own event has ended, so it may open a menu.
    void onAction(std::function<void()> handler) { action_ = std::move(handler); }
    void onDoubleAction(std::function<void()> handler) { doubleAction_ = std::move(handler); }
    void onContextAction(std::function<void()> handler) { contextAction_ = std::move(handler); }

    // Takes the item out of the tray; later calls do nothing.
    void Close();

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    QString title_;
    std::function<void()> action_;
    std::function<void()> doubleAction_;
    std::function<void()> contextAction_;
};

// The picture with the mask applied as alpha (white transparent, black opaque, greys
// between). A mask of another size is scaled to the picture; a null mask keeps the
// picture as it is.
QImage maskedImage(const QImage& image, const QImage& mask);

} // namespace fw
