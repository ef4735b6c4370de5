#pragma once
// The entries of an effect list that the background picture applies.

#include <QString>
#include <QStringList>

namespace Filters {

// The entries of a background effect list that are applied, in order: every piece between
// "," that is not blank, the last one included when it has no closing ",".
QStringList backgroundEffectEntries(const QString& effectList);

} // namespace Filters
