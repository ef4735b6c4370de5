#pragma once
// Fixtures that the tests make with ImageMagick and exiftool in a temporary folder, and
// exiftool's own reading of a file (-j -n -G1) as the oracle.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace fixtures {

// Runs a program with arguments (no shell); its standard output, or a null array on failure.
QByteArray run(const QString& program, const QStringList& arguments);

class Folder {
public:
    Folder();
    QString path(const QString& name) const { return dir_.filePath(name); }
    // convert <arguments...> <name>; the file's path.
    QString convert(const QString& name, const QStringList& arguments) const;
    // exiftool -q -overwrite_original <arguments...> <file>; true on success.
    bool exiftool(const QString& file, const QStringList& arguments) const;
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

// exiftool -j -n -G1 of the file: group:tag to value.
QJsonObject exif(const QString& file);
// exiftool -validate -warning -a: its warning lines (empty for a file without fault).
QStringList validationWarnings(const QString& file);

std::string bytes(const QByteArray& data);

// Empties a Windows text tag (such as 0x9C9E, XPKeywords) that exiftool wrote into the file as
// the one letter "x": its value becomes the terminator alone, or with noBytes a value of count
// 0, as Windows and other tools leave an emptied tag. False when the entry is not found.
bool emptyWindowsTag(const Folder& folder, const QString& name, quint16 tag, bool noBytes);

} // namespace fixtures
