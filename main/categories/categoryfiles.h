#pragma once
// Where the category store keeps its files: <data folder>/categories/categories.lst and, for
// each category, cat_<name>.lst (its pictures) and cat_<name>.cat (its summary).

#include "platform/core/folderitem.h"

#include <QString>

namespace skyloom::Module1 {

// <data folder>/categories; nullptr while there is no data folder.
fw::FolderItemPtr categoriesFolder();
// <data folder>/categories/categories.lst; nullptr while there is no data folder.
fw::FolderItemPtr categoryListFile();

// The one way from a category name to one of its files: categories/cat_<name><extension>, the
// name spelt as the record of categoryList that carries it (letter case ignored; the name itself
// when no record does), the file found ignoring letter case, so "sea" and "Sea" reach one file.
// nullptr when no file can be named: no data folder, or a name holding "/" or NUL.
fw::FolderItemPtr categoryFile(const QString& name, const QString& extension);
// cat_<name>.lst
fw::FolderItemPtr pictureListFile(const QString& name);

} // namespace skyloom::Module1
