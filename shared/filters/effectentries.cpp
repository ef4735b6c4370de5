/*
 * Cuts an effect list at its commas and drops blank pieces; kept pieces are returned untrimmed,
 * with their spaces.
 */
#include "shared/filters/effectentries.h"

#include "platform/core/strings.h"

namespace Filters {

QStringList backgroundEffectEntries(const QString& effectList) {
    QStringList entries;
    for (const QString& piece : fw::Split(effectList, QStringLiteral(","))) {
        if (!fw::Trim(piece).isEmpty()) {
            entries << piece;
        }
    }
    return entries;
}

} // namespace Filters
