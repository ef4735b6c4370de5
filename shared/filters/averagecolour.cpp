/*
 * Samples a sparse grid of pixels to get a picture's mean colours, and paints a gradient between
 * two colours. The three samplers differ only in the rows, columns and steps they hand to one
 * shared loop, which adds up pixels and divides at the end. The list of sampled rows repeats the
 * samplers' row numbers by hand, so a change to either must be made in both.
 */
#include "shared/filters/averagecolour.h"

#include <QImage>
#include <algorithm>

namespace Filters {

namespace {

// Running totals in 64 bits; the division waits for the end so that rounding does not build up.
struct Sums {
    qint64 red = 0;
    qint64 green = 0;
    qint64 blue = 0;
    qint64 count = 0;

    void add(QRgb pixel) {
        // Stored channels are premultiplied: a half-transparent pure red holds about 128 and
        // counts as 255 here. A fully transparent pixel comes out as black and still counts.
        const QRgb p = qUnpremultiply(pixel);
        red += qRed(p);
        green += qGreen(p);
        blue += qBlue(p);
        ++count;
    }
    QColor mean() const {
        if (count == 0) {
            return QColor(0, 0, 0);
        }
        const auto channel = [&](qint64 sum) {
            // The cast truncates: a sum of 509 over 2 points is 254.5 and gives 254.
            return std::clamp(static_cast<int>(double(sum) / double(count)), 0, 255);
        };
        return QColor(channel(red), channel(green), channel(blue));
    }
};

// Only valid for images with 32-bit pixels, as the row is read as QRgb.
const QRgb* row(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Rows first through last, columns from firstColumn every columnStep up to lastColumn, each
// point inside the picture.
QColor sample(const fw::Picture& picture, int firstRow, int lastRow, int rowStep, int firstColumn,
              int lastColumn, int columnStep) {
    const QImage& image = picture.image();
    Sums sums;
    if (image.isNull()) {
        return sums.mean();
    }
    // Clipping the ends here and skipping negative positions below lets callers pass bands that do
    // not fit a small picture.
    lastRow = std::min(lastRow, image.height() - 1);
    lastColumn = std::min(lastColumn, image.width() - 1);
    for (int y = firstRow; y <= lastRow; y += rowStep) {
        // A negative row is stepped over, not moved to 0, so the sampling grid keeps its phase.
        if (y < 0) {
            continue;
        }
        const QRgb* pixels = row(image, y);
        for (int x = firstColumn; x <= lastColumn; x += columnStep) {
            if (x >= 0) {
                sums.add(pixels[x]);
            }
        }
    }
    return sums.mean();
}

} // namespace

QColor averageColour(const fw::Picture& picture) {
    return sample(picture, 0, picture.Height() - 1, 20, 1, picture.Width() - 1, 20);
}

QColor topAverageColour(const fw::Picture& picture) {
    return sample(picture, 1, 5, 1, 1, picture.Width() - 2, 10);
}

QColor bottomAverageColour(const fw::Picture& picture) {
    const int h = picture.Height();
    // With a height of 100 these are rows 92 to 96; with a height of 6 they start at -2 and the
    // loop drops the negative ones.
    return sample(picture, h - 8, h - 4, 1, 2, picture.Width() - 2, 10);
}

std::vector<int> sampledRows(int height, bool average, bool bands) {
    std::vector<int> rows;
    for (int y = 0; y < height; ++y) {
        // Tested per row, so a row wanted by both groups is listed once. Height 30 with both on
        // gives 0, 1 to 5, 20 and 22 to 26.
        const bool sampled =
            (average && y % 20 == 0) ||
            (bands && ((y >= 1 && y <= 5) || (y >= height - 8 && y <= height - 4)));
        if (sampled) {
            rows.push_back(y);
        }
    }
    return rows;
}

void drawVerticalGradient(fw::Picture& target, const QColor& top, const QColor& bottom) {
    QImage& image = target.image();
    const int h = image.height();
    const int w = image.width();
    if (h <= 0 || w <= 0) {
        return;
    }
    const auto step = [&](int from, int to) {
        // Divided by the height, not height - 1: from 0 to 100 over 4 rows the step is 25 and the
        // rows are 0, 25, 50 and 75.
        return from == to ? 0.0 : double(to - from) / h;
    };
    const double stepRed = step(top.red(), bottom.red());
    const double stepGreen = step(top.green(), bottom.green());
    const double stepBlue = step(top.blue(), bottom.blue());
    double red = top.red();
    double green = top.green();
    double blue = top.blue();
    const auto channel = [](double v) {
        return std::clamp(static_cast<int>(v), 0, 255);
    };
    for (int y = 0; y < h; ++y) {
        const QRgb colour = qRgb(channel(red), channel(green), channel(blue));
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(pixels, pixels + w, colour);
        red += stepRed;
        green += stepGreen;
        blue += stepBlue;
    }
}

} // namespace Filters
