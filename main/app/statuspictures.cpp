/*
 * Paints the status item's two skies and their common mask with QPainter, so no image files are
 * needed. The accessors hand out the same shared picture on each call, so a caller that paints on
 * one changes it for all its users.
 */
#include "main/app/statuspictures.h"

#include <QPainter>
#include <QPainterPath>

namespace skyloom::pictures {

namespace {

constexpr int kSize = 18;

fw::PicturePtr sky(QColor top, QColor bottom) {
    fw::PicturePtr picture = fw::Picture::create(kSize, kSize);
    QPainter p(&picture->image());
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, kSize);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(0, 0, kSize, kSize, gradient);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(3, 8, 7, 6));
    p.drawEllipse(QRectF(6, 5, 8, 8));
    p.drawEllipse(QRectF(10, 8, 6, 6));
    // Fills the gaps under the three ellipses and gives the cloud a flat base at y 14, where the
    // outer two end.
    p.drawRect(QRectF(5, 11, 9, 3));
    return picture;
}

} // namespace

fw::PicturePtr Skyloom2() {
    static const fw::PicturePtr picture = sky(QColor(40, 110, 210), QColor(140, 200, 250));
    return picture;
}

fw::PicturePtr Skyloom2active() {
    static const fw::PicturePtr picture = sky(QColor(200, 80, 30), QColor(250, 190, 90));
    return picture;
}

fw::PicturePtr Skyloom2mk() {
    // Only the black shape is painted; the white corners are the new picture's own background.
    static const fw::PicturePtr mask = [] {
        fw::PicturePtr m = fw::Picture::create(kSize, kSize);
        QPainter p(&m->image());
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 4, 4);
        p.fillPath(rounded, Qt::black);
        return m;
    }();
    return mask;
}

} // namespace skyloom::pictures
