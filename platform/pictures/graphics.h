#pragma once
// A picture's drawing context with the framework's drawing rules.
// Coordinates are pixels; text sizes are pixels too (72 dpi: one point is one pixel).
// Every operation opens and ends its own painter on the target (about half a microsecond
// each), so the picture's pixels may be read and written directly between calls.

#include <QColor>
#include <QString>

class QImage;
class QFont;
class QPaintDevice;
class QPainter;

namespace fw {

class Picture;

class Graphics {
public:
    // The size of text when TextSize is 0.
    static constexpr int kDefaultTextSize = 12;

    explicit Graphics(QImage* target);

    // Drawing state; persists between calls.
    QColor ForeColor = QColor(0, 0, 0);
    // "System" or an empty name is the default sans font; an unknown name falls back
    // through the font configuration (Arial becomes a metric-compatible sans, and so on).
    QString TextFont = QStringLiteral("System");
    double TextSize = 0; // pixels, rounded; 0: kDefaultTextSize
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    // Thickness of DrawRect's sides and of lines and oval outlines (at least 1).
    int PenWidth = 1;
    int PenHeight = 1;
    // 0 (opaque) to 100 (invisible); applies to everything drawn.
    double Transparency = 0;

    int Width() const;
    int Height() const;

    // Covers columns x .. x + w - 1 and rows y .. y + h - 1; nothing when w or h <= 0.
    // Never antialiased.
    void FillRect(int x, int y, int w, int h);
    // The one-pixel edge (PenWidth / PenHeight thick, inward) of the area FillRect would cover.
    void DrawRect(int x, int y, int w, int h);

    // At natural size with its top-left corner at (x, y), clipped to the target.
    void DrawPicture(const Picture& source, int x, int y);
    // Scaled into (x, y, w, h) from the source rectangle (sx, sy, sw, sh), clipped; smooth
    // when scaled. Nothing when a width or height is <= 0. The source's mask, when it has
    // one, decides what is drawn: white transparent, black opaque, greys in between. An opaque
    // source without a mask drawn whole over a rectangle that holds the target leaves none of
    // the target's pixels as they were.
    void DrawPicture(const Picture& source, int x, int y, int w, int h, int sx, int sy, int sw,
                     int sh);

    // (x, y) is the left end of the (first) baseline. A wrap width > 0 breaks lines at that
    // width; line ends in the text always break. Antialiased.
    void DrawString(const QString& text, double x, double y, double wrapWidth = 0);
    // The advance of the text as one line.
    double StringWidth(const QString& text) const;
    // The height of the text wrapped at wrapWidth (no wrapping when <= 0), rounded up;
    // one line's height for an empty text.
    int StringHeight(const QString& text, int wrapWidth) const;

    // The font the text settings stand for.
    QFont font() const;

private:
    // Opens a painter with the common settings, or returns false for an empty target.
    bool begin(QPainter& painter) const;
    // The target when it can measure text (a null image cannot).
    const QPaintDevice* metricsDevice() const;
    void fillClipped(QPainter& painter, qint64 x, qint64 y, qint64 w, qint64 h,
                     const QColor& colour) const;

    QImage* target_;
};

} // namespace fw
