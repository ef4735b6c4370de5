/*
 * Converts between the text of an effect list and the ticks and numbers the filter palette works
 * with. Both directions walk the same filter table, and a filter's index in that table is also its
 * index in the tick and value arrays. Reading is lenient, since it looks for names inside each
 * part; writing produces one fixed form.
 */
#include "main/ui/effectseditor/effectlist.h"

#include "platform/core/conversions.h"
#include "platform/core/strings.h"

#include <cmath>
#include <limits>

namespace skyloom {

const std::array<FilterEntry, kFilterCount>& paletteFilters() {
    // The order is a contract: EffectsSelectorWindow lists its boxes and sliders by the same
    // index, so moving a row here means moving it there too.
    static const std::array<FilterEntry, kFilterCount> filters{{
        {"GrayScale", "Grayscale", false, 0},
        {"Sepia", "Sepia", true, 30},
        {"Zoom Blur", "Zoom Blur", true, 4},
        {"Radial Blur", "Radial Blur", true, 4},
        {"Random HFlip", "Random HFlip", false, 0},
        {"Edge Detect", "Edge Detect", false, 0},
        {"Oil Paint", "Oil Paint", true, 4},
        {"Pixelate", "Pixelate", true, 4},
        {"Sharpen", "Sharpen", false, 0},
        {"Smooth", "Smooth", true, 4},
        {"Emboss", "Emboss", false, 0},
        {"Inverse Colour", "Inverse Colour", false, 0},
        {"Mean Removal", "Mean Removal", false, 0},
        {"Gaussian Blur", "Gaussian Blur", true, 5},
    }};
    return filters;
}

int getEffectValue(const QString& entry, int fallback) {
    const int colon = entry.indexOf(QLatin1Char(':'));
    const double value = fw::Val(colon >= 0 ? entry.mid(colon + 1) : entry);
    const double whole = std::trunc(value);
    // The check comes before the cast because converting a double outside the int range is
    // undefined. Dropping the fraction first lets 2147483647.9 still fit.
    if (!std::isfinite(whole) || whole < std::numeric_limits<int>::min() ||
        whole > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return static_cast<int>(whole);
}

EffectSelection readEffectList(const QString& list) {
    EffectSelection selection;
    const auto& filters = paletteFilters();
    for (const QString& part : fw::Split(list, QStringLiteral(","))) {
        for (int f = 0; f < kFilterCount; ++f) {
            // InStr gives 0 when the name is not found. The loop goes on after a match, so one
            // part can tick several filters.
            if (fw::InStr(part, QString::fromLatin1(filters[f].searched)) == 0) {
                continue;
            }
            selection.ticked[f] = true;
            if (filters[f].valued) {
                selection.values[f] = getEffectValue(part, filters[f].fallback);
            }
        }
    }
    return selection;
}

QString writeEffectList(const std::array<bool, kFilterCount>& ticked,
                        const std::array<int, kFilterCount>& values) {
    QString list;
    const auto& filters = paletteFilters();
    for (int f = 0; f < kFilterCount; ++f) {
        if (!ticked[f]) {
            continue;
        }
        list += QString::fromLatin1(filters[f].written);
        if (filters[f].valued) {
            list += QLatin1Char(':') + QString::number(values[f]);
        }
        // The last entry gets its comma too: Sepia at 30 and Sharpen give "Sepia:30,Sharpen,", and
        // no ticks give an empty text.
        list += QLatin1Char(',');
    }
    return list;
}

} // namespace skyloom
