/*
 * Wraps a Qt tray icon whose pointer doubles as the state: it is null when no tray was found and
 * again after Close, and the methods that touch the tray check it first. Pictures pass through
 * maskedImage on their way to the icon, and the first usable one makes it visible. Tray
 * activations are routed to the stored handlers, which are looked up at the moment of the click
 * and so may be set or replaced at any time.
 */
#include "platform/ui/statusitem.h"

#include "platform/core/handlerfailure.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

namespace fw {

QImage maskedImage(const QImage& image, const QImage& mask) {
    if (image.isNull() || mask.isNull()) {
        return image;
    }
    // ARGB32 keeps colour and alpha separate, so the loop can lower alpha without touching the
    // colours.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = (mask.size() == image.size() ? mask : mask.scaled(image.size()))
                            .convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        const uchar* m = grey.constScanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            // The mask scales the alpha the picture already has: alpha 200 under mask value 51
            // gives 200 * 204 / 255 = 160.
            const int alpha = qAlpha(row[x]) * (255 - m[x]) / 255;
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha);
        }
    }
    return result;
}

StatusItem::StatusItem() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        !QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    icon_ = std::make_unique<QSystemTrayIcon>();
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger && action_) {
                             runTellingFailures(action_);
                         } else if (reason == QSystemTrayIcon::DoubleClick && doubleAction_) {
                             runTellingFailures(doubleAction_);
                         } else if (reason == QSystemTrayIcon::Context && contextAction_) {
                             // The tray reports the press while it still holds the pointer;
                             // a menu opened there would lose its grab.
                             QTimer::singleShot(0, icon_.get(), [this] {
                                 // Checked again because the handler may have been cleared since
                                 // the click.
                                 if (contextAction_) {
                                     runTellingFailures(contextAction_);
                                 }
                             });
                         }
                     });
    // Shown once it has a picture: a tray shows an item without one as an empty space.
}

StatusItem::~StatusItem() {
    Close();
}

void StatusItem::setImage(const QImage& image, const QImage& mask) {
    if (icon_) {
        icon_->setIcon(QIcon(QPixmap::fromImage(maskedImage(image, mask))));
        // A null picture leaves a hidden item hidden, and an item already showing is not shown
        // again.
        if (!icon_->isVisible() && !icon_->icon().isNull()) {
            icon_->show();
        }
    }
}

void StatusItem::setImage(const PicturePtr& picture, const PicturePtr& mask) {
    // A null pointer turns into a null image, which for the mask means that none is applied.
    setImage(picture ? picture->image() : QImage(), mask ? mask->image() : QImage());
}

void StatusItem::setTitle(const QString& title) {
    // Kept even without a tray, so title() still returns it.
    title_ = title;
    if (icon_) {
        icon_->setToolTip(title);
    }
}

void StatusItem::setMenu(QMenu* menu) {
    if (icon_) {
        icon_->setContextMenu(menu);
    }
}

void StatusItem::Close() {
    // Makes a second call harmless, as when the destructor follows an explicit Close.
    if (icon_) {
        icon_->hide();
        icon_.reset();
    }
}

} // namespace fw
