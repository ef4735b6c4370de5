#include "main/app/menuicons.h"

#include "main/app/statuspictures.h"
#include "platform/statusitem.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace skyloom::pictures {

using namespace Qt::StringLiterals;

namespace {

constexpr int kSize = 16;

QImage drawn(const std::function<void(QPainter&)>& draw) {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

QImage statusPicture(const fw::PicturePtr& picture) {
    return fw::maskedImage(picture->image(), Skyloom2mk()->image())
        .scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage gear() {
    return drawn([](QPainter& p) {
        const QPointF centre(8, 8);
        QPainterPath teeth;
        for (int i = 0; i < 8; ++i) {
            const qreal a = qDegreesToRadians(i * 45.0);
            const QPointF at = centre + QPointF(std::cos(a), std::sin(a)) * 6.0;
            teeth.addEllipse(at, 1.8, 1.8);
        }
        teeth.addEllipse(centre, 5.5, 5.5);
        QPainterPath hole;
        hole.addEllipse(centre, 2.2, 2.2);
        p.fillPath(teeth.simplified().subtracted(hole), QColor(95, 105, 120));
    });
}

QImage about() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(20, 70, 160), 1));
        p.setBrush(QColor(60, 130, 220));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 3.5, 2, 2));
        p.drawRoundedRect(QRectF(7, 6.5, 2, 6), 0.8, 0.8);
    });
}

QImage exitDoor() {
    return drawn([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 95, 50));
        p.drawRect(QRectF(2, 1, 8, 14));
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QRectF(7, 7.5, 1.6, 1.6));
        p.setPen(QPen(QColor(200, 40, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(9, 8), QPointF(15, 8));
        p.drawLine(QPointF(12.5, 5.5), QPointF(15, 8));
        p.drawLine(QPointF(12.5, 10.5), QPointF(15, 8));
    });
}

// Picture cards, one lying over another: a category of pictures.
QImage views() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(70, 70, 80), 1));
        p.setBrush(QColor(230, 230, 235));
        p.drawRect(QRectF(4.5, 1.5, 10, 8));
        p.setBrush(QColor(90, 160, 230));
        p.drawRect(QRectF(1.5, 5.5, 10, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 150, 70));
        QPainterPath hill;
        hill.moveTo(2, 13);
        hill.lineTo(5.5, 9);
        hill.lineTo(8, 11);
        hill.lineTo(11, 8.5);
        hill.lineTo(11, 13);
        hill.closeSubpath();
        p.drawPath(hill);
    });
}

QImage magicWand() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(60, 50, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 14), QPointF(10, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 190, 30));
        QPainterPath star;
        const QPointF centre(11.5, 4.5);
        for (int i = 0; i < 10; ++i) {
            const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
            const qreal r = i % 2 == 0 ? 4.2 : 1.7;
            const QPointF at = centre + QPointF(std::cos(a), std::sin(a)) * r;
            i == 0 ? star.moveTo(at) : star.lineTo(at);
        }
        star.closeSubpath();
        p.drawPath(star);
    });
}

} // namespace

QImage menuIcon(const QString& name) {
    static const QHash<QString, QImage> icons = {
        {u"Skyloom2"_s, statusPicture(Skyloom2())},
        {u"Skyloom2active"_s, statusPicture(Skyloom2active())},
        {u"Gear"_s, gear()},
        {u"About"_s, about()},
        {u"Exit1"_s, exitDoor()},
        {u"views16_h"_s, views()},
        {u"MagicWand"_s, magicWand()},
    };
    return icons.value(name);
}

} // namespace skyloom::pictures
