/*
 * Drives both the creation of the picture file types and their joined name list from one table, so
 * a new type needs a global and a row there.
 */
#include "main/ui/dialogs/formats/filetypes1.h"

namespace skyloom::FileTypes1 {

fw::FileTypePtr pBitmap;
fw::FileTypePtr pPNG;
fw::FileTypePtr pJpg;
fw::FileTypePtr pJpeg;
fw::FileTypePtr pTif;
fw::FileTypePtr pTiff;

namespace {

struct Row {
    const char* name;
    const char* extension;
    // Address of the global that _Initialize fills for this row.
    fw::FileTypePtr* member;
};

// In the order that All lists them.
const Row kRows[] = {
    {"Bitmap", "bmp", &pBitmap}, {"PNG", "png", &pPNG}, {"Jpg", "jpg", &pJpg},
    {"Jpeg", "jpeg", &pJpeg},    {"Tif", "tif", &pTif}, {"Tiff", "tiff", &pTiff},
};

} // namespace

void _Initialize() {
    for (const Row& row : kRows) {
        auto type = std::make_shared<fw::FileType>();
        type->Name = QString::fromLatin1(row.name);
        type->Extensions = QString::fromLatin1(row.extension);
        type->MacType = QString();
        type->MacCreator = QString();
        *row.member = type;
        fw::registerFileType(type);
    }
}

// Reads only the table's names, so the result is the same before and after _Initialize.
QString All() {
    QString all;
    for (const Row& row : kRows) {
        all += QString::fromLatin1(row.name) + u';';
    }
    return all;
}

} // namespace skyloom::FileTypes1
