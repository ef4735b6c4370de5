/*
 * Paints the two small pictures of the about box through the shared helper drawn, which supplies
 * the image and an antialiased painter. Each result sits in a function-local static, so its lambda
 * runs once and later calls return the same pointer. Shapes are painted from back to front,
 * because later ones cover earlier ones.
 */
#include "main/ui/preferences/aboutpictures.h"

#include "main/ui/mainwindow/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace skyloom::pictures {

fw::PicturePtr Logoapp() {
    // A screen showing a sky over hills, with a thread woven across it: the loom of the name.
    static const fw::PicturePtr picture = drawn(85, 77, [](QPainter& p) {
        p.fillRect(0, 0, 85, 77, Qt::white);
        const QRectF screen(6, 6, 73, 52);
        QLinearGradient sky(screen.topLeft(), screen.bottomLeft());
        sky.setColorAt(0, QColor(30, 96, 180));
        sky.setColorAt(1, QColor(160, 208, 245));
        p.setPen(QPen(QColor(45, 45, 50), 3));
        p.setBrush(sky);
        p.drawRoundedRect(screen, 4, 4);

        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 226, 120));
        p.drawEllipse(QRectF(55, 13, 14, 14));
        QPainterPath hills;
        // The hills keep to x 8 to 77 and end at y 56, just within the inner edge of the 3-pixel
        // frame at 7.5, 77.5 and 56.5, so they do not paint over it.
        hills.moveTo(8, 50);
        hills.cubicTo(22, 34, 34, 36, 44, 46);
        hills.cubicTo(54, 36, 66, 34, 77, 44);
        hills.lineTo(77, 56);
        hills.lineTo(8, 56);
        hills.closeSubpath();
        p.setBrush(QColor(70, 150, 80));
        p.drawPath(hills);

        QPainterPath thread;
        thread.moveTo(10, 26);
        thread.cubicTo(28, 14, 44, 38, 75, 22);
        p.setPen(QPen(QColor(255, 255, 255, 230), 2.5));
        // Without this the green brush of the hills would still be set and would fill the area
        // under the curve.
        p.setBrush(Qt::NoBrush);
        p.drawPath(thread);

        // The stand.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(45, 45, 50));
        // The neck starts at y 59, half a pixel inside the frame's outer edge at 59.5, and
        // overlaps the foot by one pixel, so no gap shows.
        p.drawRect(QRectF(37, 59, 11, 9));
        p.drawRoundedRect(QRectF(24, 67, 37, 5), 2.5, 2.5);
    });
    return picture;
}

fw::PicturePtr Hyperlink() {
    // Two links of a chain, aslant, on a globe-blue disc.
    static const fw::PicturePtr picture = drawn(16, 16, [](QPainter& p) {
        p.fillRect(0, 0, 16, 16, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 200));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        // The origin moves to the disc's centre before the turn, so the links can be laid out
        // along a level axis around 0. Turning first would carry the centre away from 8,8. The
        // links span -6.5 to 0.5 and -0.5 to 6.5 and so overlap by one pixel.
        p.translate(8, 8);
        p.rotate(-45);
        p.setPen(QPen(Qt::white, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(-6.5, -2.2, 7, 4.4), 2.2, 2.2);
        p.drawRoundedRect(QRectF(-0.5, -2.2, 7, 4.4), 2.2, 2.2);
    });
    return picture;
}

} // namespace skyloom::pictures
