#pragma once
// The rules of a pre-processing run that need no window: which monitor a choice names, the
// progress bar, the target size, the written file's format and name, and the texts shown.

#include <QSet>
#include <QSize>
#include <QString>

namespace skyloom::preprocess {

// Width of the full progress bar.
inline constexpr int kProgressLength = 549;

// The monitor a choice names: n for "Monitor n" (letter case ignored) when 1 <= n <= monitors in
// use; 0 for any other text ("Monitor Multi", a monitor not in use, typed text).
int chosenMonitor(const QString& choice, int monitorCount);

// The bar's width when entry `begun` (counting from 1) of `entries` begins: the nearest whole
// number to begun times the step 549 / entries, the step held in single precision.
int progressWidth(int begun, int entries);

// The size pictures are fitted to: the canvas, or the profile's maximum size when that is
// ticked (each the number its text begins with).
QSize targetSize(QSize canvas, bool resizeMax, const QString& maxWidth, const QString& maxHeight);

enum class SaveFormat { None, Jpeg, Bmp, Png };
// By the path's extension, letter case ignored: ".jpg" and ".jpeg" JPEG, ".bmp" BMP, ".png" PNG;
// any other ending is not written.
SaveFormat saveFormatFor(const QString& path);
// Whether a picture may be written over its own source: only the three four-character endings
// ".jpg", ".bmp" and ".png" (letter case ignored); a ".jpeg" source is left as it is.
bool replacesInPlace(const QString& path);

// The picture's file name: the path's text after its last "/".
QString fileNameOf(const QString& path);
// A name not yet written in this run: the name itself the first time, then "sea (2).jpg",
// "sea (3).jpg" ... (the number before the extension); the name returned is added to used.
QString distinctName(const QString& fileName, QSet<QString>& used);

// "Original Size: <w>  x <h>".
QString originalSizeText(int width, int height);
// The completion message, with the line "Images not saved: <n>" when any were not and the line
// "Images skipped: <n>" when the options skipped any.
QString completionText(int processed, int notSaved, int skipped = 0);

} // namespace skyloom::preprocess
