/*
 * Paints the main window's small pictures with QPainter code, so no image files are loaded. A
 * picture function passes a pixel size and a painting lambda to drawn, which creates the picture,
 * sets up a painter on it, runs the lambda and hands back the shared pointer. That pointer is kept
 * in a function-local static, so the painting happens on the first call and later calls return the
 * same picture. Coordinates in a lambda are plain pixels of the size given to drawn, so changing a
 * size means reworking the numbers inside as well.
 */
#include "main/ui/mainwindow/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

using namespace Qt::StringLiterals;

namespace skyloom::pictures {

fw::PicturePtr drawn(int width, int height, const std::function<void(QPainter&)>& draw,
                     bool clear) {
    auto picture = fw::Picture::create(width, height);
    // A null result is returned before image() is touched. A caller that keeps the result in a
    // static then holds that null for the rest of the run, as its initializer is not run again.
    if (!picture) {
        return picture;
    }
    if (clear) {
        picture->image().fill(Qt::transparent);
    }
    // The painter is declared after picture and so is destroyed first, which ends painting while
    // the image still exists.
    QPainter p(&picture->image());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
    return picture;
}

QFont sans(int pixels, bool bold) {
    QFont f(u"Sans Serif"_s);
    // The size is set in pixels, not points, so text keeps its proportion to the fixed rectangles
    // whatever the screen's resolution.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

namespace {

// A flat screen on a stand, its screen area filled with the given brush.
void monitorGlyph(QPainter& p, const QRectF& screen, const QBrush& fill) {
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(fill);
    p.drawRoundedRect(screen, 3, 3);
    const double mid = screen.center().x();
    p.setBrush(QColor(40, 40, 40));
    // The neck hangs from the screen's bottom edge and the foot from the neck. For the screen of
    // noMonitor, at 36,16 and 61 x 42, mid is 66.5 and the bottom is 58, so the neck covers y 58
    // to 64 and the foot y 64 to 67.
    p.drawRect(QRectF(mid - 3, screen.bottom(), 6, 6));
    p.drawRoundedRect(QRectF(mid - 14, screen.bottom() + 6, 28, 3), 1.5, 1.5);
}

// The gradient is fixed to the coordinates of r, not to the shape later filled with it, so shapes
// sharing one gradient show matching colours at the same height.
QLinearGradient skyGradient(const QRectF& r) {
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(38, 104, 186));
    sky.setColorAt(1, QColor(156, 204, 240));
    return sky;
}

} // namespace

fw::PicturePtr noMonitor() {
    static const fw::PicturePtr picture = drawn(133, 100, [](QPainter& p) {
        p.fillRect(0, 0, 133, 100, QColor(218, 218, 218));
        monitorGlyph(p, QRectF(36, 16, 61, 42), QColor(150, 150, 150));
        p.setPen(QPen(QColor(200, 60, 60), 3));
        // The cross shares the screen's centre: x 56 to 77 and y 27 to 47 have their middle at
        // 66.5,37, as does the 61 x 42 screen at 36,16.
        p.drawLine(QPointF(56, 27), QPointF(77, 47));
        p.drawLine(QPointF(77, 27), QPointF(56, 47));
        p.setPen(QColor(90, 90, 90));
        p.setFont(sans(10, false));
        p.drawText(QRectF(0, 70, 133, 14), Qt::AlignCenter, u"No monitor"_s);
    });
    return picture;
}

fw::PicturePtr multi() {
    static const fw::PicturePtr picture = drawn(133, 100, [](QPainter& p) {
        p.fillRect(0, 0, 133, 100, QColor(232, 238, 246));
        // The screens cover x 14 to 64 and 69 to 119, so the gradient's rectangle is 105 wide,
        // including the 5-pixel gap.
        const QRectF left(14, 18, 50, 36);
        const QRectF right(69, 18, 50, 36);
        // One sky spread over both screens.
        const QLinearGradient sky = skyGradient(QRectF(14, 18, 105, 36));
        monitorGlyph(p, left, sky);
        monitorGlyph(p, right, sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        // The cloud is painted after both screens and spans x 48 to 86, so it bridges the gap.
        p.drawEllipse(QRectF(48, 28, 38, 14));
        p.drawEllipse(QRectF(58, 22, 22, 14));
    });
    return picture;
}

fw::PicturePtr SL6Splash() {
    static const fw::PicturePtr picture = drawn(619, 260, [](QPainter& p) {
        const QRectF all(0, 0, 619, 260);
        p.fillRect(all, skyGradient(all));
        // A low sun and a few clouds.
        QRadialGradient sun(QPointF(500, 70), 60);
        // Beyond the radius of 60 the gradient continues with its last colour, which has alpha 0,
        // so filling the whole picture changes only the disc around 500,70.
        sun.setColorAt(0, QColor(255, 244, 200));
        sun.setColorAt(1, QColor(255, 244, 200, 0));
        p.fillRect(all, sun);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        for (const QRectF& puff :
             {QRectF(60, 150, 120, 36), QRectF(95, 132, 80, 40), QRectF(380, 170, 150, 34),
              QRectF(420, 150, 80, 36), QRectF(250, 60, 90, 24), QRectF(270, 48, 50, 26)}) {
            p.drawEllipse(puff);
        }
        // Rolling hills along the bottom.
        QPainterPath hills(QPointF(0, 260));
        hills.lineTo(0, 225);
        // The handles on either side of the join at 380,220 have slopes of -30/120 and -22/90,
        // nearly equal, which keeps the ridge free of a visible kink.
        hills.cubicTo(150, 190, 260, 250, 380, 220);
        hills.cubicTo(470, 198, 560, 215, 619, 205);
        hills.lineTo(619, 260);
        p.setBrush(QColor(70, 130, 80));
        p.drawPath(hills);
        p.setPen(QColor(255, 255, 255));
        p.setFont(sans(54, true));
        p.drawText(QRectF(0, 60, 619, 70), Qt::AlignCenter, u"Skyloom 6"_s);
        p.setFont(sans(16, false));
        p.drawText(QRectF(0, 124, 619, 24), Qt::AlignCenter, u"your desktop, woven from the sky"_s);
    });
    return picture;
}

fw::PicturePtr flickryahoologo() {
    static const fw::PicturePtr picture = drawn(183, 34, [](QPainter& p) {
        // No background is painted here, so the mark stands on the ground that drawn leaves when
        // clear is false.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 99, 220));
        p.drawEllipse(QRectF(8, 9, 16, 16));
        p.setBrush(QColor(255, 0, 132));
        p.drawEllipse(QRectF(26, 9, 16, 16));
        p.setPen(QColor(60, 60, 60));
        p.setFont(sans(20, true));
        p.drawText(QRectF(50, 0, 133, 34), Qt::AlignVCenter | Qt::AlignLeft, u"flickr"_s);
    });
    return picture;
}

fw::PicturePtr px() {
    static const fw::PicturePtr picture = drawn(105, 51, [](QPainter& p) {
        p.fillRect(0, 0, 105, 51, QColor(34, 34, 34));
        p.setPen(QColor(255, 255, 255));
        p.setFont(sans(24, true));
        p.drawText(QRectF(0, 0, 105, 51), Qt::AlignCenter, u"500px"_s);
    });
    return picture;
}

} // namespace skyloom::pictures
