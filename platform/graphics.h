#pragma once
// A picture's drawing context with the framework's drawing rules.
// Coordinates are pixels; text sizes are pixels too (72 dpi: one point is one pixel).

#include <QColor>
#include <QString>

class QImage;
class QFont;

namespace fw {

class Picture;

class Graphics {
public:
    explicit Graphics(QImage* target);

    // Drawing state; persists between calls.
    QColor ForeColor = QColor(0, 0, 0);
    QString TextFont = QStringLiteral("System");
    double TextSize = 0; // 0: the framework's default size
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int PenWidth = 1;
    int PenHeight = 1;

    int Width() const;
    int Height() const;

    // Covers columns x .. x + w - 1 and rows y .. y + h - 1; nothing when w or h <= 0.
    void FillRect(int x, int y, int w, int h);
    // The one-pixel edge of the area FillRect would cover.
    void DrawRect(int x, int y, int w, int h);
    void FillOval(int x, int y, int w, int h);
    void DrawOval(int x, int y, int w, int h);
    void DrawLine(int x1, int y1, int x2, int y2);
    // Clears to transparent.
    void ClearRect(int x, int y, int w, int h);

    // At natural size, clipped to the target.
    void DrawPicture(const Picture& source, int x, int y);
    // Scaled into (x, y, w, h) from the source rectangle (sx, sy, sw, sh), clipped.
    void DrawPicture(const Picture& source, int x, int y, int w, int h, int sx, int sy, int sw,
                     int sh);

    // (x, y) is the left end of the baseline. A wrap width > 0 breaks lines at that width.
    void DrawString(const QString& text, double x, double y, double wrapWidth = 0);
    double StringWidth(const QString& text) const;
    int StringHeight(const QString& text, int wrapWidth) const;
    double TextAscent() const;
    double TextHeight() const;

    QFont font() const;

private:
    QImage* target_;
};

} // namespace fw
