#pragma once
// The category panel's rules as plain functions: the picture menu's items and how a chosen item
// is told apart, the texts stored for the settings fields, and the names and records that the
// folder import makes.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace skyloom::categorypanel {

// The separator row of a menu item list.
inline const QString kMenuSeparator = QStringLiteral("-");

// The picture list's menu for the column-0 text of the first selected row ("Nothing" when none
// is): the five file commands with a separator before "Delete image" unless the text is a web
// address, then a separator, "Assign to monitor <n>" and "Change on monitor <n>" for n from 1
// to monitorCount.
QStringList pictureMenuItems(const QString& selection, int monitorCount);

enum class MenuCommand {
    None,
    OpenImage,
    OpenImageWith,
    OpenContainingFolder,
    CreateDescriptionFile,
    DeleteImage,
    OpenImageFromLog,
    OpenContainingFolderFromLog,
    DeleteImageFromLog,
    AssignToMonitor,
    ChangeOnMonitor,
    AssignLogImageToMonitor,
    AssignLogImageToChangeMonitor,
};

struct ChosenCommand {
    MenuCommand command = MenuCommand::None;
    int monitor = 0; // the monitor commands' number (the value of the text after the prefix)
};

// The command of a menu item, letter case ignored; None for an item that matches nothing.
ChosenCommand menuCommand(const QString& item);

// Whether a monitor command's number names a monitor slot (1 to 10).
bool isMonitorSlot(int monitor);

// The monitor list of the ten boxes: "k," for every ticked box k, in box order.
QString monitorListText(const std::array<bool, 10>& ticked);

// A text with every "{" and "}" removed.
QString withoutBraces(const QString& text);

// Whether a chosen folder can be stored as a record field: its path holds neither "{}" nor a
// line break.
bool storableFolder(const QString& path);

// Whether today lies outside a category's schedule from start to end (both days included).
bool outsideSchedule(const QDate& today, const QDate& start, const QDate& end);

// Whether a path names a picture the program takes: its extension (after the last ".", letter
// case ignored) is one of extensions.
bool hasPictureExtension(const QString& path, const QStringList& extensions);

// The category name made from a sub-folder's path: its last name (a final "/" dropped) without
// blanks, then made fit as a name from outside (categories::cleanOutsideName); "" when nothing
// is left.
QString importedCategoryName(const QString& folderPath);

// The record of an imported folder:
// <name>{}<1|0>{}0{}{}<folder>{}<1|0>{}{}{}{}{}
QString importedRecord(const QString& name, bool enabled, const QString& folder, bool subFolders);

} // namespace skyloom::categorypanel
