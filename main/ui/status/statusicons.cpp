/*
 * Supplies small icons, nearly all of them painted in code on a 16 x 16 canvas. A painted icon is
 * held in a function-level static, so it is drawn at the first call and the same picture is
 * returned from then on. Skyloom2 and Skyloom2active instead return what setApplicationPictures
 * stored, so that call has to come first. Within a drawing the order of the calls matters: later
 * shapes cover earlier ones, and a pen or brush stays in force until it is replaced.
 */
#include "main/ui/status/statusicons.h"

#include "main/ui/mainwindow/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace skyloom::statusicons {

namespace {

constexpr int kSize = 16;

// Gives every painted icon the same size, so the drawings can use fixed coordinates from 0 to 16.
fw::PicturePtr icon(const std::function<void(QPainter&)>& draw) {
    return pictures::drawn(kSize, kSize, draw, true);
}

struct ApplicationPictures {
    fw::PicturePtr normal;
    fw::PicturePtr active;
};

// Created at the first call, so the store is ready however early setApplicationPictures runs.
ApplicationPictures& applicationPictures() {
    static ApplicationPictures pictures;
    return pictures;
}

const QColor kInk(50, 50, 60);

// Fills the triangle without an outline: fillPath ignores the painter's pen, so the thick pen of
// an arrow's shaft does not swell its head.
void arrowHead(QPainter& p, QPointF tip, QPointF back1, QPointF back2, const QColor& colour) {
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(back1);
    head.lineTo(back2);
    head.closeSubpath();
    p.fillPath(head, colour);
}

} // namespace

// Replaces both pictures together. The two getters read the store at each call, so they give the
// new pair at once.
void setApplicationPictures(fw::PicturePtr normal, fw::PicturePtr active) {
    applicationPictures() = {std::move(normal), std::move(active)};
}

fw::PicturePtr Skyloom2() {
    return applicationPictures().normal;
}

fw::PicturePtr Skyloom2active() {
    return applicationPictures().active;
}

fw::PicturePtr Skyloom2Disabled() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        QPainterPath frame;
        // The half-pixel offsets put the edges in the middle of pixels, where a pen one pixel wide
        // covers exactly one row or column. The outlines in the other icons rely on this too.
        frame.addRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
        QLinearGradient grey(0, 0, 0, kSize);
        grey.setColorAt(0, QColor(120, 120, 125));
        grey.setColorAt(1, QColor(200, 200, 205));
        p.fillPath(frame, grey);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 245, 245));
        // Three overlapping ellipses and a bar make a cloud. They share one colour and have no
        // pen, so no seams show, and the bar gives them a flat base at y 12.
        p.drawEllipse(QRectF(2.5, 7, 6, 5));
        p.drawEllipse(QRectF(5, 4.5, 7, 7));
        p.drawEllipse(QRectF(9, 7, 5, 5));
        p.drawRect(QRectF(4.5, 9.5, 8, 2.5));
    });
    return picture;
}

fw::PicturePtr Compile() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        // Moves the origin to the centre, so that rotate turns the teeth about the middle of the
        // icon.
        p.translate(8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 115, 130));
        // Eight turns of 45 degrees make a full circle. Each tooth reaches from 7.5 to 3.5 off the
        // centre, and the disc of radius 5.5 drawn next covers its inner end, leaving 2 to stick
        // out.
        for (int tooth = 0; tooth < 8; ++tooth) {
            p.drawRect(QRectF(-1.5, -7.5, 3, 4));
            p.rotate(45);
        }
        p.drawEllipse(QRectF(-5.5, -5.5, 11, 11));
        // The hub is a pale disc painted on top, not a transparent hole.
        p.setBrush(QColor(235, 235, 240));
        p.drawEllipse(QRectF(-2.2, -2.2, 4.4, 4.4));
    });
    return picture;
}

fw::PicturePtr views16_h() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        p.setPen(QPen(QColor(120, 120, 130), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 1.5, 15, 13));
        for (int row = 0; row < 3; ++row) {
            // The three lines lie at y 4.5, 8 and 11.5; the middle one gets a red cross, the
            // others a green tick.
            const double y = 4.5 + row * 3.5;
            const bool on = row != 1;
            p.setPen(QPen(on ? QColor(40, 150, 60) : QColor(200, 60, 50), 1.6));
            if (on) {
                p.drawLine(QPointF(2.5, y), QPointF(3.8, y + 1.3));
                p.drawLine(QPointF(3.8, y + 1.3), QPointF(6, y - 1.2));
            } else {
                p.drawLine(QPointF(2.6, y - 1), QPointF(5, y + 1.2));
                p.drawLine(QPointF(5, y - 1), QPointF(2.6, y + 1.2));
            }
            // Back to the ink colour, or the line beside the mark would take the mark's green or
            // red.
            p.setPen(QPen(kInk, 1.2));
            p.drawLine(QPointF(8, y), QPointF(13.5, y));
        }
    });
    return picture;
}

fw::PicturePtr history_b_16_h() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        p.setPen(QPen(QColor(40, 90, 170), 1.5));
        p.setBrush(QColor(235, 243, 255));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
        // Both hands start at the centre (8, 8). As y grows downwards, the long one points
        // straight up and the short one to about four o'clock.
        p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.8));
    });
    return picture;
}

fw::PicturePtr wallpapers() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        QLinearGradient sky(0, 2, 0, 14);
        sky.setColorAt(0, QColor(50, 120, 210));
        sky.setColorAt(1, QColor(170, 215, 250));
        p.setPen(QPen(QColor(90, 70, 40), 1));
        p.setBrush(sky);
        p.drawRect(QRectF(0.5, 2.5, 15, 11));
        QPainterPath hill;
        // The outline stays within x 1 to 15 and ends at y 13, just inside the frame's line, so
        // the fill does not paint over it.
        hill.moveTo(1, 13);
        hill.lineTo(6, 7);
        hill.lineTo(9, 10);
        hill.lineTo(11, 8);
        hill.lineTo(15, 13);
        hill.closeSubpath();
        p.fillPath(hill, QColor(60, 140, 70));
        // Without this the sun would get the frame's brown outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 80));
        p.drawEllipse(QRectF(10.5, 4, 3, 3));
    });
    return picture;
}

fw::PicturePtr About() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 100, 190));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setBrush(Qt::white);
        // The dot and the bar below it form a white "i"; both start at x 7 and are 2.2 wide, so
        // they line up.
        p.drawEllipse(QRectF(7, 3, 2.2, 2.2));
        p.drawRoundedRect(QRectF(7, 6.5, 2.2, 6.5), 0.8, 0.8);
    });
    return picture;
}

fw::PicturePtr Exit1() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        p.setPen(QPen(QColor(110, 70, 40), 1));
        p.setBrush(QColor(190, 140, 90));
        p.drawRect(QRectF(1.5, 1.5, 8, 13));
        p.setPen(QPen(QColor(200, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
        // The shaft starts inside the door and runs out past its right edge at 9.5. It ends at
        // 12.5, beyond the back of the head at 11.5, so no gap shows between them.
        p.drawLine(QPointF(6, 8), QPointF(12.5, 8));
        arrowHead(p, {15.5, 8}, {11.5, 4.5}, {11.5, 11.5}, QColor(200, 40, 40));
    });
    return picture;
}

fw::PicturePtr Undo() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        const QColor green(40, 140, 70);
        p.setPen(QPen(green, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 100 degrees, just left of the top, and runs 250 degrees to 350, leaving
        // the upper right open. The arrow head covers its start and points left.
        p.drawArc(QRectF(3, 3.5, 10, 10), 100 * 16, 250 * 16);
        arrowHead(p, {2.2, 3.2}, {8, 1.5}, {6.5, 7.5}, green);
    });
    return picture;
}

fw::PicturePtr OpenFolder() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        p.setPen(QPen(QColor(170, 120, 20), 1));
        p.setBrush(QColor(240, 190, 70));
        QPainterPath back;
        // The step from y 3.5 down to 5 forms the folder's tab.
        back.moveTo(0.5, 3.5);
        back.lineTo(5.5, 3.5);
        back.lineTo(7, 5);
        back.lineTo(13.5, 5);
        back.lineTo(13.5, 13.5);
        back.lineTo(0.5, 13.5);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(252, 220, 120));
        QPainterPath front;
        // The front shares the bottom edge of the back, but its top is shifted 2 to the right,
        // which makes the folder look open. It is drawn second so that it covers the back.
        front.moveTo(2.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(13.5, 13.5);
        front.lineTo(0.5, 13.5);
        front.closeSubpath();
        p.drawPath(front);
    });
    return picture;
}

fw::PicturePtr OpenFile() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        p.setPen(QPen(QColor(100, 100, 110), 1));
        p.setBrush(Qt::white);
        QPainterPath sheet;
        sheet.moveTo(2.5, 0.5);
        sheet.lineTo(10, 0.5);
        sheet.lineTo(13.5, 4);
        sheet.lineTo(13.5, 15.5);
        sheet.lineTo(2.5, 15.5);
        sheet.closeSubpath();
        p.drawPath(sheet);
        // These two lines close the cut corner between (10, 0.5) and (13.5, 4) into a folded
        // triangle.
        p.drawLine(QPointF(10, 0.5), QPointF(10, 4));
        p.drawLine(QPointF(10, 4), QPointF(13.5, 4));
        p.setPen(QPen(QColor(60, 120, 200), 1));
        // Gives four text lines, at y 7, 9, 11 and 13. These values are exact in a double, so the
        // last one is not lost to rounding.
        for (double y = 7; y <= 13; y += 2) {
            p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
        }
    });
    return picture;
}

fw::PicturePtr DeleteRecord() {
    static const fw::PicturePtr picture = icon([](QPainter& p) {
        p.setPen(QPen(QColor(150, 30, 30), 1));
        p.setBrush(QColor(220, 60, 50));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        // The two strokes cross at (8, 8), the centre of the red disc.
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    });
    return picture;
}

} // namespace skyloom::statusicons
