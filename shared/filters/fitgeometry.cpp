#include "shared/filters/fitgeometry.h"

#include "platform/core/conversions.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace Filters {

namespace {

// Beyond this many one-pixel steps the covering size jumps in one go. Real boxes need far
// fewer; the jump only keeps absurd sizes from a profile from stalling the pass.
constexpr double kMaxSteps = 1 << 22;

bool hasArea(int width, int height) {
    return width > 0 && height > 0;
}

bool same(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

bool aspectMatchesAtOneDecimal(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight) {
    const double box = double(boxWidth) / double(boxHeight);
    const double picture = double(pictureWidth) / double(pictureHeight);
    return fw::Round(box * 10) == fw::Round(picture * 10);
}

QSize fittedSize(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight) {
    if (!hasArea(boxWidth, boxHeight) || !hasArea(pictureWidth, pictureHeight)) {
        return {};
    }
    if (aspectMatchesAtOneDecimal(boxWidth, boxHeight, pictureWidth, pictureHeight)) {
        return {boxWidth, boxHeight};
    }
    const double pw = pictureWidth;
    const double ph = pictureHeight;
    // A thin picture's short side would drop to nothing; it keeps one pixel.
    const auto side = [](double length) {
        return std::max(1, fw::truncToInt(length));
    };
    const double byHeight = double(boxHeight) / ph;
    if (pw * byHeight <= boxWidth) {
        return {side(pw * byHeight), side(ph * byHeight)};
    }
    const double byWidth = double(boxWidth) / pw;
    return {side(pw * byWidth), side(ph * byWidth)};
}

CoverSize coveringSize(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight,
                       bool mayReduce) {
    if (!hasArea(boxWidth, boxHeight) || !hasArea(pictureWidth, pictureHeight)) {
        return {};
    }
    double d = pictureWidth;
    double e = pictureHeight;
    const double f = double(pictureHeight) / double(pictureWidth);
    const double w = boxWidth;
    const double h = boxHeight;
    if (std::abs(w - d) > kMaxSteps && (mayReduce || d < w)) {
        e += (w - d) * f;
        d = w;
    }
    while (d < w) {
        d = d + 1;
        e = e + f;
    }
    while (mayReduce && d > w) {
        d = d - 1;
        e = e - f;
    }
    if ((h - e) / f > kMaxSteps) {
        const double steps = std::floor((h - e) / f);
        d += steps;
        e += steps * f;
    }
    while (e < h) {
        d = d + 1;
        e = e + f;
    }
    return {d, e};
}

int centredOffset(double length, double size) {
    return fw::truncToInt(length / 2 - size / 2);
}

std::optional<Anchor> parsePosition(const QString& position) {
    using A = Along;
    static constexpr struct {
        const char* name;
        Anchor anchor;
    } kNames[] = {
        {"Top-Left", {A::Start, A::Start}},  {"Top-Centre", {A::Centre, A::Start}},
        {"Top-Right", {A::End, A::Start}},   {"Left-Centre", {A::Start, A::Centre}},
        {"Centred", {A::Centre, A::Centre}}, {"Right-Centre", {A::End, A::Centre}},
        {"Bottom-Left", {A::Start, A::End}}, {"Bottom-Centre", {A::Centre, A::End}},
        {"Bottom-Right", {A::End, A::End}},
    };
    for (const auto& entry : kNames) {
        if (same(position, entry.name)) {
            return entry.anchor;
        }
    }
    return std::nullopt;
}

std::optional<QPoint> anchoredPosition(const QString& position, int boxWidth, int boxHeight,
                                       CoverSize cover) {
    const std::optional<Anchor> anchor = parsePosition(position);
    if (!anchor) {
        return std::nullopt;
    }
    return QPoint(along(anchor->horizontal, 0, centredOffset(boxWidth, cover.width),
                        fw::truncToInt(boxWidth - cover.width)),
                  along(anchor->vertical, 0, centredOffset(boxHeight, cover.height),
                        fw::truncToInt(boxHeight - cover.height)));
}

QPoint proportionalFillPosition(const QString& position, int boxWidth, int boxHeight,
                                CoverSize cover) {
    return anchoredPosition(position, boxWidth, boxHeight, cover)
        .value_or(
            QPoint(centredOffset(boxWidth, cover.width), centredOffset(boxHeight, cover.height)));
}

QPoint placementOnFullSize(const QString& position, int fullWidth, int fullHeight, int pictureWidth,
                           int pictureHeight) {
    const std::optional<Anchor> anchor = parsePosition(position);
    if (!anchor) {
        return {0, 0};
    }
    return {along(anchor->horizontal, 0, centredOffset(fullWidth, pictureWidth),
                  fullWidth - pictureWidth),
            along(anchor->vertical, 0, centredOffset(fullHeight, pictureHeight),
                  fullHeight - pictureHeight)};
}

QSize tileCounts(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight) {
    if (!hasArea(boxWidth, boxHeight) || !hasArea(pictureWidth, pictureHeight)) {
        return {0, 0};
    }
    const auto count = [](int picture, int box) {
        return picture >= box ? 1 : fw::truncToInt(double(box) / picture + 1);
    };
    return {count(pictureWidth, boxWidth), count(pictureHeight, boxHeight)};
}

namespace {

// The rows [first, last) of source shrunk to size that land on a canvas canvasHeight high
// when drawn at atY; none when nothing lands or size is not a shrink in both directions.
std::optional<std::pair<int, int>> landingRows(QSize source, QSize size, int atY,
                                               int canvasHeight) {
    const int width = size.width();
    const int height = size.height();
    // At its own size nothing is scaled (and the scaler would hand back the rows themselves).
    if (width <= 0 || height <= 0 || width > source.width() || height > source.height() ||
        size == source) {
        return std::nullopt;
    }
    const int first = std::max(0, -atY);
    const int last = std::min(height, canvasHeight - atY); // one past
    if (last <= first) {
        return std::nullopt;
    }
    return std::pair{first, last};
}

} // namespace

std::optional<CoverBand> coverBand(QSize source, QSize size, int atY, int canvasHeight) {
    const auto landing = landingRows(source, size, atY, canvasHeight);
    if (!landing) {
        return std::nullopt;
    }
    const auto [first, last] = *landing;
    const int height = size.height();
    const int units = std::gcd(source.height(), height);
    const int q = height / units;
    const int p = source.height() / units;
    const int fromUnit = first / q;
    const int toUnit = (last + q - 1) / q;
    if ((toUnit - fromUnit) * q >= height) {
        return std::nullopt;
    }
    return CoverBand{fromUnit * p, (toUnit - fromUnit) * p, fromUnit * q, (toUnit - fromUnit) * q};
}

namespace {

// The source lines of a side sourceLength long that a smooth shrink to length reads for the
// shrunk lines [first, last); none when that is all of them. Shrunk line y averages the source
// lines from y * s / l to (y + 1) * s / l; the scaler's fixed-point steps reach a line or two
// past either end.
std::optional<SourceRows> readLines(int sourceLength, int length, std::pair<int, int> landing) {
    constexpr int kReach = 3;
    const qint64 lines = sourceLength;
    const qint64 shrunk = length;
    const int from = int(std::max<qint64>(0, landing.first * lines / shrunk - kReach));
    const int to =
        int(std::min<qint64>(lines, (landing.second * lines + shrunk - 1) / shrunk + kReach));
    if (from == 0 && to == lines) {
        return std::nullopt;
    }
    return SourceRows{from, to};
}

} // namespace

std::optional<SourceRows> coverRows(QSize source, QSize size, int atY, int canvasHeight) {
    const auto landing = landingRows(source, size, atY, canvasHeight);
    if (!landing) {
        return std::nullopt;
    }
    return readLines(source.height(), size.height(), *landing);
}

std::optional<SourceRows> coverColumns(QSize source, QSize size, int atX, int canvasWidth) {
    const auto landing = landingRows(source.transposed(), size.transposed(), atX, canvasWidth);
    if (!landing) {
        return std::nullopt;
    }
    return readLines(source.width(), size.width(), *landing);
}

} // namespace Filters
