#include "main/categories/createcategories.h"

#include "main/categories/categoryfiles.h"
#include "main/categories/categorylist.h"
#include "main/categories/formats/categoryrecord.h"
#include "main/state/module1.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/filewriter.h"
#include "platform/core/storedlines.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"

#include <QSet>

namespace skyloom::Module1 {

void appendRecord(const QString& record) {
    const fw::FolderItemPtr file = categoryListFile();
    if (!file) {
        throw fw::NilObjectException(QStringLiteral("no data folder"));
    }
    const QByteArray bytes = file->Exists() ? fw::readWholeFile(file->path()) : QByteArray();
    // An empty line first ends a last record that has no line end of its own.
    QStringList lines;
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r')) {
        lines.append(QString());
    }
    lines.append(record);
    // Through the line encoder, which refuses a record with a line break in it; a failed append
    // leaves the file as it was.
    fw::appendStoredLines(file->path(), lines);
}

void createCategories(const QStringList& names, bool suppressReload) {
    QSet<QString> known; // lower-case names
    fw::ListBox* list = frmSkyloom()->lstCategories();
    for (int row = 0; row < list->ListCount(); ++row) {
        known.insert(list->Cell(row, 0).toLower());
    }
    for (const QString& record : categoryList) {
        if (!record.isEmpty()) {
            known.insert(categories::recordField(record, categories::kName).toLower());
        }
    }

    for (const QString& candidate : names) {
        const QString name = categories::cleanOutsideName(candidate);
        if (name.isEmpty() || known.contains(name.toLower())) {
            continue;
        }
        appendRecord(categories::nameRecord(name));
        known.insert(name.toLower());
        if (!suppressReload) {
            LoadCategories();
        }
    }
}

} // namespace skyloom::Module1
