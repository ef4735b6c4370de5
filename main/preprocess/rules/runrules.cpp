/*
 * Turns profile texts, paths and counts into the plain values and messages a run works with. The
 * functions keep no state between calls; the set of used names belongs to the caller, who passes
 * the same one for the whole run. Whether a file may be overwritten builds on the format chosen
 * from its ending, so the two answers stay in step.
 */
#include "main/preprocess/rules/runrules.h"

#include "main/effects/rules/profileformat.h"
#include "platform/core/conversions.h"

namespace skyloom::preprocess {

// The fixed limit of 10 holds even with more monitors in use: with 12 of them, "Monitor 11" still
// gives 0.
int chosenMonitor(const QString& choice, int monitorCount) {
    const int monitor = effects::monitorOfProfileName(choice);
    return monitor >= 1 && monitor <= 10 && monitor <= monitorCount ? monitor : 0;
}

// With 4 entries the step is 137.25, so the first gives 137 and the fourth the full 549. No
// entries gives 0 and avoids the division.
int progressWidth(int begun, int entries) {
    if (entries <= 0) {
        return 0;
    }
    const float step = float(kProgressLength) / float(entries);
    return fw::roundToInt(double(begun) * double(step));
}

QSize targetSize(QSize canvas, bool resizeMax, const QString& maxWidth, const QString& maxHeight) {
    if (!resizeMax) {
        return canvas;
    }
    return {fw::truncToInt(fw::Val(maxWidth)), fw::truncToInt(fw::Val(maxHeight))};
}

SaveFormat saveFormatFor(const QString& path) {
    const auto endsWith = [&](const char* ending) {
        return path.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
    };
    if (endsWith(".jpg") || endsWith(".jpeg")) {
        return SaveFormat::Jpeg;
    }
    if (endsWith(".bmp")) {
        return SaveFormat::Bmp;
    }
    if (endsWith(".png")) {
        return SaveFormat::Png;
    }
    return SaveFormat::None;
}

// A format added to saveFormatFor becomes replaceable in place too, unless it is excluded here as
// ".jpeg" is.
bool replacesInPlace(const QString& path) {
    return saveFormatFor(path) != SaveFormat::None &&
           !path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

QString fileNameOf(const QString& path) {
    // Without a "/" lastIndexOf gives -1, so mid starts at 0 and the whole text is the name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString distinctName(const QString& fileName, QSet<QString>& used) {
    QString name = fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the last dot splits, so "a.b.jpg" becomes "a.b (2).jpg". A name whose only dot comes
    // first has no extension here: ".jpg" becomes ".jpg (2)".
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    // Numbered names are tested as well: when "sea.jpg" and a picture really called "sea (2).jpg"
    // are both taken, the next "sea.jpg" becomes "sea (3).jpg".
    for (int n = 2; used.contains(name); ++n) {
        name = stem + QStringLiteral(" (%1)").arg(n) + extension;
    }
    used.insert(name);
    return name;
}

QString originalSizeText(int width, int height) {
    return QStringLiteral("Original Size: %1  x %2").arg(width).arg(height);
}

QString completionText(int processed, int notSaved, int skipped) {
    QString text =
        QStringLiteral("Pre-Processing has been completed - %1 images processed").arg(processed);
    if (notSaved > 0) {
        text += QStringLiteral("\nImages not saved: %1").arg(notSaved);
    }
    if (skipped > 0) {
        text += QStringLiteral("\nImages skipped: %1").arg(skipped);
    }
    return text;
}

} // namespace skyloom::preprocess
