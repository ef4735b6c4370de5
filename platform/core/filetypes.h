#pragma once
// The framework's file types: a named type stands for one file-name extension (the Mac type and
// creator codes are kept but never matched). Types are registered once by name; lists of
// accepted types name them, each name followed by ";" ("Jpg;PNG;").

#include <QString>
#include <QStringList>
#include <memory>

namespace fw {

struct FileType {
    QString Name;
    QString Extensions; // one extension, lower case, without the point
    QString MacType;
    QString MacCreator;
};
using FileTypePtr = std::shared_ptr<FileType>;

// Registers a type under its name; a later type of the same name (letter case ignored) takes its
// place.
void registerFileType(const FileTypePtr& type);
// The registered type of that name (letter case ignored), nullptr when there is none.
FileTypePtr fileType(const QString& name);

// The extensions of the registered types that a ";"-separated list names, in list order; names
// that are not registered give nothing.
QStringList extensionsOfTypes(const QString& typeList);
// Whether the file's extension (the text after the last "." of its name, letter case ignored)
// is one of the extensions.
bool hasExtension(const QString& path, const QStringList& extensions);

} // namespace fw
