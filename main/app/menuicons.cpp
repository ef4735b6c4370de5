/*
 * Supplies the menu pictures from three sources: the status item's pictures scaled down with their
 * mask, pictures shared with the status menu, and shapes painted here. The first call of menuIcon
 * makes them all and keeps them in a static hash for later calls.
 */
#include "main/app/menuicons.h"

#include "main/app/statuspictures.h"
#include "main/ui/status/statusicons.h"
#include "platform/ui/statusitem.h"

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
    // A new QImage has uninitialised pixels, so it is cleared before anything is painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

QImage statusPicture(const fw::PicturePtr& picture) {
    // Picture and mask are joined at full size and scaled together afterwards.
    return fw::maskedImage(picture->image(), Skyloom2mk()->image())
        .scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage gear() {
    return drawn([](QPainter& p) {
        const QPointF centre(8, 8);
        QPainterPath teeth;
        for (int i = 0; i < 8; ++i) {
            const qreal a = qDegreesToRadians(i * 45.0);
            // The teeth sit 45 degrees apart on a radius of 6; i = 2 gives (8, 14), the bottom
            // one, as y grows downwards. The farthest reach is 8 + 6 + 1.8 = 15.8, just inside the
            // image.
            const QPointF at = centre + QPointF(std::cos(a), std::sin(a)) * 6.0;
            teeth.addEllipse(at, 1.8, 1.8);
        }
        teeth.addEllipse(centre, 5.5, 5.5);
        QPainterPath hole;
        hole.addEllipse(centre, 2.2, 2.2);
        p.fillPath(teeth.simplified().subtracted(hole), QColor(95, 105, 120));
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
            // Even points are the tips and odd ones the notches, which makes five points; i = 0 is
            // the top tip at (11.5, 0.3).
            const qreal r = i % 2 == 0 ? 4.2 : 1.7;
            const QPointF at = centre + QPointF(std::cos(a), std::sin(a)) * r;
            // A new path starts at (0, 0), so beginning with lineTo would add an edge from the
            // image's corner.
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
        // The pictures the status menu also shows are drawn once, there.
        {u"About"_s, statusicons::About()->image()},
        {u"Exit1"_s, statusicons::Exit1()->image()},
        {u"views16_h"_s, statusicons::views16_h()->image()},
        {u"MagicWand"_s, magicWand()},
    };
    return icons.value(name);
}

} // namespace skyloom::pictures
