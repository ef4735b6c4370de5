/*
 * Draws rectangles, pictures and text onto an image it points to but doesn't own. A drawing call
 * first rejects arguments that would draw nothing, then opens a local painter through begin(),
 * which applies the shared hints and Transparency; the painter ends when the call returns.
 * Rectangles go through fillClipped(), which cuts them to the target. Text drawing and measuring
 * share font(), and wrapped drawing and height measuring also share textFlags() and the line end
 * conversion, so their layouts agree.
 */
#include "platform/pictures/graphics.h"

#include "platform/pictures/masks.h"
#include "platform/pictures/picture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace fw {

namespace {

// Large enough for any text we lay out, small enough to stay exact in floating point.
constexpr double kUnbounded = 1.0e7;
// Applied before rounding, so a huge or infinite TextSize still fits an int.
constexpr int kLargestTextSize = 4096;

// Line ends of every platform become "\n", which Qt's text layout breaks at.
QString withUnixLineEnds(const QString& text) {
    QString result = text;
    // Pairs go first: replacing lone "\r" first would turn "\r\n" into two line ends and add a
    // blank line.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

int textFlags(double wrapWidth) {
    return Qt::AlignLeft | Qt::AlignTop | (wrapWidth > 0 ? Qt::TextWordWrap : 0);
}

} // namespace

// Only the pointer is kept, so the image must outlive this object. A null target is accepted:
// sizes are then 0 and nothing is drawn.
Graphics::Graphics(QImage* target) : target_(target) {}

const QPaintDevice* Graphics::metricsDevice() const {
    return target_ && !target_->isNull() ? target_ : nullptr;
}

int Graphics::Width() const {
    return target_ ? target_->width() : 0;
}

int Graphics::Height() const {
    return target_ ? target_->height() : 0;
}

bool Graphics::begin(QPainter& painter) const {
    if (!target_ || target_->isNull() || !painter.begin(target_)) {
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Transparency 25 gives opacity 0.75. Values outside 0..100 are clamped; NaN would pass
    // through the clamp, so anything not finite counts as opaque.
    const double opacity = std::isfinite(Transparency) ? 1.0 - Transparency / 100.0 : 1.0;
    painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
    return true;
}

// Reads target_ unchecked, so call it only after begin() has succeeded. On a target 100 wide, x =
// -5 and w = 20 fill columns 0 to 14.
void Graphics::fillClipped(QPainter& painter, qint64 x, qint64 y, qint64 w, qint64 h,
                           const QColor& colour) const {
    // Clipping in 64 bits first keeps x + w from overflowing for any int arguments.
    const qint64 left = std::max<qint64>(x, 0);
    const qint64 top = std::max<qint64>(y, 0);
    const qint64 right = std::min<qint64>(x + w, target_->width());
    const qint64 bottom = std::min<qint64>(y + h, target_->height());
    if (w <= 0 || h <= 0 || right <= left || bottom <= top) {
        return;
    }
    painter.fillRect(QRect(int(left), int(top), int(right - left), int(bottom - top)), colour);
}

void Graphics::FillRect(int x, int y, int w, int h) {
    QPainter painter;
    if (w <= 0 || h <= 0 || !begin(painter)) {
        return;
    }
    fillClipped(painter, x, y, w, h, ForeColor);
}

void Graphics::DrawRect(int x, int y, int w, int h) {
    QPainter painter;
    if (w <= 0 || h <= 0 || !begin(painter)) {
        return;
    }
    // Four fills that never overlap, so a translucent colour is laid on each pixel once.
    const qint64 pw = std::clamp(PenWidth, 1, w);
    // The clamp needs h to be at least 1, which the check above ensures. A pen thicker than the
    // rectangle fills it whole.
    const qint64 ph = std::clamp(PenHeight, 1, h);
    // Rows left for the sides: h = 10 with ph = 2 gives 6. With h = 3 it is 0, and the bottom fill
    // shrinks to the one row left.
    const qint64 middle = std::max<qint64>(0, qint64(h) - 2 * ph);
    fillClipped(painter, x, y, w, ph, ForeColor);
    if (h > ph) {
        fillClipped(painter, x, qint64(y) + ph + middle, w, h - ph - middle, ForeColor);
    }
    fillClipped(painter, x, qint64(y) + ph, pw, middle, ForeColor);
    if (w > pw) {
        // Starts no earlier than the left side's end: w = 5 with pw = 3 leaves two columns for the
        // right side, not three.
        const qint64 rightStart = std::max<qint64>(qint64(x) + pw, qint64(x) + w - pw);
        fillClipped(painter, rightStart, qint64(y) + ph, qint64(x) + w - rightStart, middle,
                    ForeColor);
    }
}

void Graphics::DrawPicture(const Picture& source, int x, int y) {
    DrawPicture(source, x, y, source.Width(), source.Height(), 0, 0, source.Width(),
                source.Height());
}

void Graphics::DrawPicture(const Picture& source, int x, int y, int w, int h, int sx, int sy,
                           int sw, int sh) {
    // A shared copy: when a picture is drawn onto itself, the painter detaches the target
    // and this keeps reading the pixels as they were.
    const QImage image = source.image();
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || image.isNull()) {
        return;
    }
    // Clip the source rectangle to the source and move the destination with it.
    const double fx = double(w) / sw;
    const double fy = double(h) / sh;
    const qint64 left = std::max<qint64>(sx, 0);
    const qint64 top = std::max<qint64>(sy, 0);
    const qint64 right = std::min<qint64>(qint64(sx) + sw, image.width());
    const qint64 bottom = std::min<qint64>(qint64(sy) + sh, image.height());
    if (right <= left || bottom <= top) {
        return;
    }
    const QRect area(int(left), int(top), int(right - left), int(bottom - top));
    // For sx = -10, sw = 20 and w = 40, fx is 2: ten source columns remain, drawn 20 wide starting
    // at x + 20.
    const QRectF dest(x + (left - sx) * fx, y + (top - sy) * fy, area.width() * fx,
                      area.height() * fy);
    // Leaves before the masked copy is built; a null target gives an empty rectangle, which
    // intersects nothing.
    if (!dest.intersects(QRectF(target_ ? target_->rect() : QRect()))) {
        return;
    }
    QPainter painter;
    if (!begin(painter)) {
        return;
    }
    // The masked piece holds just the clipped area, so it is read from its own origin; without
    // one, the source is read at area.
    QImage piece = source.Mask() ? maskedImage(source, area) : QImage();
    const QRect pieceArea = piece.isNull() ? area : piece.rect();
    const QImage& from = piece.isNull() ? image : piece;
    const bool scaled = w != sw || h != sh;
    if (!scaled) {
        painter.drawImage(QPointF(dest.x(), dest.y()), from, pieceArea);
        return;
    }
    // The averaging path fills the whole of (x, y, w, h), so it is right only when clipping
    // removed nothing from the source rectangle.
    const bool exactDest = area == QRect(sx, sy, sw, sh);
    if (exactDest && w <= sw && h <= sh) {
        // Shrinking: the image scaler averages areas, where the painter would only sample.
        const QImage part = pieceArea == from.rect() ? from : from.copy(pieceArea);
        painter.drawImage(QPoint(x, y),
                          part.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(dest, from, QRectF(pieceArea));
}

QFont Graphics::font() const {
    QFont f;
    const QString name = TextFont.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0) {
        f.setFamily(QStringLiteral("Sans Serif"));
        f.setStyleHint(QFont::SansSerif);
    } else {
        f.setFamily(name);
    }
    // Zero, negative and NaN sizes fail the comparison and take the default; 0.3 rounds to 0 and
    // is raised to 1 below, as Qt needs a positive pixel size.
    const int size = TextSize > 0 ? int(std::lround(std::min<double>(TextSize, kLargestTextSize)))
                                  : kDefaultTextSize;
    f.setPixelSize(std::max(1, size));
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void Graphics::DrawString(const QString& text, double x, double y, double wrapWidth) {
    QPainter painter;
    if (text.isEmpty() || !std::isfinite(x) || !std::isfinite(y) || !begin(painter)) {
        return;
    }
    const QFont f = font();
    painter.setFont(f);
    painter.setPen(ForeColor);
    const QString lines = withUnixLineEnds(text);
    // A single line needs no layout: this drawText overload takes the baseline point itself.
    if (wrapWidth <= 0 && !lines.contains(QLatin1Char('\n'))) {
        painter.drawText(QPointF(x, y), lines);
        return;
    }
    // The layout puts the first baseline one ascent below the rectangle's top.
    const double ascent = QFontMetricsF(f, metricsDevice()).ascent();
    const double width = wrapWidth > 0 ? wrapWidth : kUnbounded;
    painter.drawText(QRectF(x, y - ascent, width, kUnbounded), textFlags(wrapWidth), lines);
}

double Graphics::StringWidth(const QString& text) const {
    return QFontMetricsF(font(), metricsDevice()).horizontalAdvance(text);
}

int Graphics::StringHeight(const QString& text, int wrapWidth) const {
    const QFontMetricsF metrics(font(), metricsDevice());
    // Laying out an empty text would give no line height, so the font's own is used.
    if (text.isEmpty()) {
        return int(std::ceil(metrics.height()));
    }
    const double width = wrapWidth > 0 ? wrapWidth : kUnbounded;
    const QRectF box = metrics.boundingRect(QRectF(0, 0, width, kUnbounded), textFlags(wrapWidth),
                                            withUnixLineEnds(text));
    return int(std::ceil(box.height()));
}

} // namespace fw
