#pragma once
// The picture-in-picture list for SLProc: process/zivList.cfg, one line holding one field per
// profile listed in frmSkyloom.lstPips, in list order, each followed by "¬" (U+00AC); a field is
// the path of the inset's picture, empty for a profile without one. SLProc pairs the fields
// with its own listing of the profiles by position and skips empty fields.

#include <QString>
#include <QStringList>

namespace skyloom::status {

inline const QString kZivSeparator = QString(QChar(0x00AC));

// The line for these fields.
QString zivListLine(const QStringList& fields);

// The suffix of the local copy of row's web picture: process/flrPaperziv<row>.jpg, apart from
// the monitors' own copies process/flrPaper<n>.jpg.
QString zivCopySuffix(int row);

} // namespace skyloom::status

namespace skyloom::Module1 {

// Draws one random picture of each listed profile's category (line 6 of <name>.ziv) and writes
// process/zivList.cfg anew. A profile without a category, or whose file cannot be read, gets an
// empty field. When the list cannot be completed (a listed profile's file is missing: message
// box "Cannot load ZiV Settings - <name>"; a category yields no picture) the file is written
// anew with an empty line, so no inset shows an earlier change's picture. Raises
// fw::IOException when the file cannot be written.
void displayZIV();

} // namespace skyloom::Module1
