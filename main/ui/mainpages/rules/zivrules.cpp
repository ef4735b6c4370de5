/*
 * Computes the ZiV page's values from plain texts and numbers, without touching a control or
 * keeping state. Loading a profile uses the line readers, while the arrows, the size fields and
 * the guide box use the bounds, minimums and edges.
 */
#include "main/ui/mainpages/rules/zivrules.h"

#include "platform/core/conversions.h"

namespace skyloom::ziv {

QString wholeNumberText(const QString& line) {
    return QString::number(fw::truncToInt(fw::Val(line)));
}

// The comparison is exact: "TRUE" or an empty line leaves the border off.
bool borderLine(const QString& line) {
    return line == QLatin1String("True") || line == QLatin1String("true");
}

QString line(const QStringList& lines, int n) {
    return n >= 1 && n <= lines.size() ? lines.at(n - 1) : QString();
}

std::vector<ArrowPair> zivArrows(int monitorCount) {
    // Up never goes below 0; down keeps its floor and, for the font and border sizes only, its
    // ceiling too.
    const auto up = [](int ceiling) {
        return StepBounds{0, ceiling};
    };
    const auto down = [](int floor) {
        return StepBounds{floor, std::nullopt};
    };
    // Each row holds the arrows' name, the field's name, the bounds for down and then those for
    // up. For the width, down has floor 100 and no ceiling, up has floor 0 and ceiling 1024.
    return {
        {"udZiVFontSize", "spnZivFontSize", StepBounds{0, 72}, up(72)},
        {"udZiVBorderSize1", "spnZiVBorderSize", StepBounds{1, 12}, up(12)},
        {"udZiVMonNum", "spnZiVMonNum", down(1), up(monitorCount)},
        {"udPiPX", "spnPiPX", down(0), up(1600)},
        {"udPiPY", "spnPiPY", down(0), up(1600)},
        {"udPiPW", "spnPiPW", down(100), up(1024)},
        {"udPiPH", "spnPiPH", down(50), up(768)},
    };
}

std::optional<QString> raisedToMinimum(const QString& text, int minimum) {
    if (fw::Val(text) < minimum) {
        return QString::number(minimum);
    }
    return std::nullopt;
}

std::optional<int> guideEdge(const std::array<int, formats::kMonitorCount + 1>& edges,
                             const QString& monitorText, const QString& offsetText) {
    int monitor = fw::truncToInt(fw::Val(monitorText));
    if (monitorText == QLatin1String("0")) {
        monitor = 1;
    }
    if (monitor < 0 || monitor >= int(edges.size())) {
        return std::nullopt;
    }
    // Made whole only after adding: edge -1280 with offset "40.5" gives -1239.5 and so -1239,
    // where cutting the offset first would give -1240.
    return fw::truncToInt(double(edges[std::size_t(monitor)]) + fw::Val(offsetText));
}

} // namespace skyloom::ziv
