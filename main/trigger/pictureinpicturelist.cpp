/*
 * Draws pictures for the listed profiles and writes the results as one line to the list file.
 * displayZIV walks the rows, takes the category from the profile's file, has a picture selected
 * and collects one field per row; the full line is written after the loop. An early stop writes an
 * empty line instead, so a partly filled list is not written.
 */
#include "main/trigger/pictureinpicturelist.h"

#include "main/categories/formats/categoryrecord.h"
#include "main/categories/formats/pictureentry.h"
#include "main/selection/module1selection.h"
#include "main/state/datafolder.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/textstream.h"
#include "platform/core/thread.h"
#include "platform/ui/messagebox.h"

namespace skyloom::status {

namespace {

constexpr int kProfileLines = 11;
constexpr int kCategoryLine = 6;

void writeList(const QString& line) {
    const fw::FolderItemPtr file = fw::childIgnoringCase(
        Module1::dataFile(QStringLiteral("process")), QStringLiteral("zivList.cfg"));
    fw::deref(file, "no process folder");
    const fw::TextOutputStreamPtr out = fw::TextOutputStream::Create(file);
    out->WriteLine(line);
    out->Close();
}

// Line 6 of the profile; "" when the file cannot be read.
QString profileCategory(const fw::FolderItemPtr& file) {
    try {
        const fw::TextInputStreamPtr in = fw::TextInputStream::Open(file);
        QString category;
        for (int line = 1; line <= kProfileLines; ++line) {
            const QString text = in->ReadLine();
            if (line == kCategoryLine) {
                category = text;
            }
        }
        in->Close();
        return category;
    } catch (...) {
        // The catch-all would otherwise swallow the exception that ends a killed thread as well.
        fw::rethrowIfKilled();
        return {};
    }
}

} // namespace

QString zivListLine(const QStringList& fields) {
    QString line;
    for (const QString& field : fields) {
        // The separator follows the last field too, and empty fields keep theirs: "a", "", "b"
        // give "a¬¬b¬".
        line += field + kZivSeparator;
    }
    return line;
}

QString zivCopySuffix(int row) {
    return QStringLiteral("ziv") + QString::number(row);
}

} // namespace skyloom::status

namespace skyloom::Module1 {

void displayZIV() {
    fw::ListBox* profiles = frmSkyloom()->lstPips();
    QStringList fields;
    for (int row = 0; row < profiles->ListCount(); ++row) {
        const QString name = profiles->Cell(row, 0);
        const fw::FolderItemPtr file = dataFile(name + QStringLiteral(".ziv"));
        if (!file || !file->Exists()) {
            fw::MsgBox(QStringLiteral("Cannot load ZiV Settings - ") + name);
            status::writeList(QString());
            return;
        }
        const QString category = status::profileCategory(file);
        if (category.isEmpty()) {
            // The empty field holds this row's place; without it later pictures would move to the
            // wrong profile.
            fields.append(QString());
        } else {
            const QString picture = selectRandomPaper(category, status::zivCopySuffix(row));
            if (picture.isEmpty()) {
                status::writeList(QString());
                return;
            }
            fields.append(categories::entryPicture(picture));
        }
        fw::yieldThread();
    }
    status::writeList(status::zivListLine(fields));
}

} // namespace skyloom::Module1
