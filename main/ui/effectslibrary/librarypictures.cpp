/*
 * Paints the splash picture in layers, each covering part of the one before: a dark band, the
 * scene, its white outline, the calendar, then the text. The helpers draw with the caller's
 * painter and leave their pen, brush and font set on it, so the code sets its own again after each
 * call. The result is built once and shared by later callers.
 */
#include "main/ui/effectslibrary/librarypictures.h"

#include "main/ui/mainwindow/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

using namespace Qt::StringLiterals;

namespace skyloom::pictures {

namespace {

void drawScene(QPainter& p, const QRectF& area) {
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(24, 58, 120));
    sky.setColorAt(0.6, QColor(232, 140, 90));
    sky.setColorAt(1, QColor(250, 206, 130));
    p.fillRect(area, sky);
    // Past its radius the gradient keeps its last stop, whose alpha is 0, so filling the whole
    // area tints only a disc around the sun. For the 332 x 204 scene the centre falls at (240,
    // 178).
    QRadialGradient sun(QPointF(area.center().x() + 60, area.bottom() - 40), 70);
    sun.setColorAt(0, QColor(255, 240, 190));
    sun.setColorAt(1, QColor(255, 240, 190, 0));
    p.fillRect(area, sun);
    // The outline climbs the left edge, crosses in two curves that meet at left + 230, and drops
    // down the right edge. The offsets are pixels, not fractions, so a scene of another width
    // needs new ones.
    QPainterPath hills(area.bottomLeft());
    hills.lineTo(area.left(), area.bottom() - 34);
    hills.cubicTo(area.left() + 80, area.bottom() - 60, area.left() + 150, area.bottom() - 18,
                  area.left() + 230, area.bottom() - 36);
    hills.cubicTo(area.left() + 270, area.bottom() - 46, area.right() - 20, area.bottom() - 30,
                  area.right(), area.bottom() - 40);
    hills.lineTo(area.bottomRight());
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 40, 70));
    p.drawPath(hills);
}

// A month grid of dots in the upper right, as a profile's calendar would lie there.
void drawCalendar(QPainter& p, const QRectF& box) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(QColor(255, 255, 255));
    p.setFont(sans(9, true));
    p.drawText(QRectF(box.left(), box.top() + 2, box.width(), 12), Qt::AlignCenter, u"MONTH"_s);
    // Four pixels stay free on each side: a box 66 wide gives (66 - 8) / 7, about 8.29 a column.
    // The last row lies at top + 56, inside the box's height of 62.
    const double cell = (box.width() - 8) / 7;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 7; ++col) {
            const QPointF centre(box.left() + 4 + cell * (col + 0.5), box.top() + 20 + row * 9.0);
            // Row 2, column 3 is the middle of the 5 by 7 grid, so a single dot is yellow.
            p.setBrush(row == 2 && col == 3 ? QColor(255, 230, 0) : QColor(255, 255, 255, 200));
            p.setPen(Qt::NoPen);
            p.drawEllipse(centre, 1.8, 1.8);
        }
    }
}

} // namespace

fw::PicturePtr SL6EffectsSplash() {
    // The static runs the lambda on the first call only; if create fails, the null result is kept
    // as well.
    static const fw::PicturePtr picture = [] {
        auto made = fw::Picture::create(360, 232);
        if (!made) {
            return made;
        }
        QPainter p(&made->image());
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF all(0, 0, 360, 232);
        // The border band a profile can lay round the picture.
        p.fillRect(all, QColor(30, 30, 36));
        const QRectF scene(14, 14, 332, 204);
        drawScene(p, scene);
        p.setPen(QPen(QColor(255, 255, 255), 2));
        // drawScene leaves its hill colour as the brush, with which drawRect would fill over the
        // scene.
        p.setBrush(Qt::NoBrush);
        p.drawRect(scene);
        drawCalendar(p, QRectF(270, 24, 66, 62));

        // drawCalendar ends with no pen, and text is drawn with the pen, so it is set again here.
        p.setPen(QColor(255, 255, 255));
        p.setFont(sans(30, true));
        p.drawText(QRectF(14, 54, 332, 40), Qt::AlignCenter, u"Skyloom 6"_s);
        p.setFont(sans(15, false));
        p.drawText(QRectF(14, 92, 332, 22), Qt::AlignCenter, u"Effects Library"_s);
        // A caption along the bottom, in its drop shadow.
        p.setFont(sans(10, false));
        const QRectF caption(22, 198, 316, 14);
        // The dark copy, one pixel right and down, goes first so that the white text lands on top
        // of it.
        p.setPen(QColor(0, 0, 0, 160));
        p.drawText(caption.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter,
                   u"Choose a profile to see its sample picture"_s);
        p.setPen(QColor(255, 255, 255));
        p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                   u"Choose a profile to see its sample picture"_s);
        return made;
    }();
    return picture;
}

} // namespace skyloom::pictures
