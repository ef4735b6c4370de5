/*
 * Holds the category panel's decisions as functions of their arguments, without touching windows,
 * files or Module1. Menu texts are made by pictureMenuItems and read back by menuCommand, so the
 * wording of the two has to agree. The other functions prepare or check texts for the category
 * records, whose fields are separated by "{}", and test dates and file extensions.
 */
#include "main/ui/categorypanel/rules/panelrules.h"

#include "main/categories/formats/categoryrecord.h"
#include "main/categories/formats/pictureentry.h"
#include "platform/core/conversions.h"
#include "platform/core/strings.h"

namespace skyloom::categorypanel {

using namespace Qt::StringLiterals;

QStringList pictureMenuItems(const QString& selection, int monitorCount) {
    QStringList items;
    if (!categories::isRemotePicture(selection)) {
        items << u"Open image"_s << u"Open image with..."_s << u"Open containing folder"_s
              << u"Create description file"_s << kMenuSeparator << u"Delete image"_s;
    }
    // For a web address this separator is the first item, since the file commands were left out.
    items << kMenuSeparator;
    for (int n = 1; n <= monitorCount; ++n) {
        items << u"Assign to monitor "_s + QString::number(n);
    }
    for (int n = 1; n <= monitorCount; ++n) {
        items << u"Change on monitor "_s + QString::number(n);
    }
    return items;
}

ChosenCommand menuCommand(const QString& item) {
    struct Fixed {
        QString text;
        MenuCommand command;
    };
    static const Fixed fixed[] = {
        {u"open image"_s, MenuCommand::OpenImage},
        {u"open image with..."_s, MenuCommand::OpenImageWith},
        {u"open containing folder"_s, MenuCommand::OpenContainingFolder},
        {u"Create description file"_s, MenuCommand::CreateDescriptionFile},
        {u"delete image"_s, MenuCommand::DeleteImage},
        {u"open image from log"_s, MenuCommand::OpenImageFromLog},
        {u"open containing folder from log"_s, MenuCommand::OpenContainingFolderFromLog},
        {u"Delete image from log"_s, MenuCommand::DeleteImageFromLog},
    };
    // The whole text has to match, so "Open image from log" is not taken for "Open image".
    for (const Fixed& f : fixed) {
        if (fw::textEquals(item, f.text)) {
            return {f.command, 0};
        }
    }
    struct Prefix {
        QString text;
        MenuCommand command;
    };
    static const Prefix prefixes[] = {
        {u"Assign to monitor"_s, MenuCommand::AssignToMonitor},
        {u"Change on monitor"_s, MenuCommand::ChangeOnMonitor},
        {u"Assign log image to monitor"_s, MenuCommand::AssignLogImageToMonitor},
        {u"Assign log image to change monitor"_s, MenuCommand::AssignLogImageToChangeMonitor},
    };
    for (const Prefix& p : prefixes) {
        // The prefix may stand anywhere in the item. For "Assign to monitor 3" it is found at 0,
        // its removal leaves " 3", the blank is dropped and CLong gives 3. The number is not
        // limited here; isMonitorSlot does that for the caller.
        const int at = int(item.indexOf(p.text, 0, Qt::CaseInsensitive));
        if (at < 0) {
            continue;
        }
        QString rest = item;
        rest.remove(at, p.text.size());
        if (at < rest.size() && rest.at(at) == u' ') {
            rest.remove(at, 1);
        }
        return {p.command, fw::CLong(rest)};
    }
    return {};
}

bool isMonitorSlot(int monitor) {
    return monitor >= 1 && monitor <= 10;
}

QString monitorListText(const std::array<bool, 10>& ticked) {
    QString text;
    for (int k = 1; k <= 10; ++k) {
        // Box k is at index k - 1: with the first and third ticked the text is "1,3,", comma at
        // the end included, and with none it is empty.
        if (ticked[static_cast<size_t>(k - 1)]) {
            text += QString::number(k) + u',';
        }
    }
    return text;
}

QString withoutBraces(const QString& text) {
    QString clean = text;
    // The two signs are removed one by one, because taking out only the pair "{}" would turn
    // "{{}}" into a new "{}".
    clean.remove(u'{');
    clean.remove(u'}');
    return clean;
}

bool storableFolder(const QString& path) {
    return !path.contains(categories::kFieldSeparator) && !path.contains(u'\n') &&
           !path.contains(u'\r');
}

bool outsideSchedule(const QDate& today, const QDate& start, const QDate& end) {
    // A start later than the end puts every day outside.
    return today < start || today > end;
}

bool hasPictureExtension(const QString& path, const QStringList& extensions) {
    // Only the last name is searched, so a dot in a folder does not count: "/a.png/readme" has no
    // extension. "x.tar.JPG" is judged by "JPG".
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const int dot = int(name.lastIndexOf(u'.'));
    if (dot < 0) {
        return false;
    }
    const QString extension = name.mid(dot + 1);
    for (const QString& e : extensions) {
        if (!e.isEmpty() && fw::textEquals(e, extension)) {
            return true;
        }
    }
    return false;
}

QString importedCategoryName(const QString& folderPath) {
    QString path = folderPath;
    if (path.endsWith(u'/')) {
        path.chop(1);
    }
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // "/p/My Pics/" loses its final "/", gives "My Pics" and becomes "MyPics" before the cleaning.
    name.remove(u' ');
    return categories::cleanOutsideName(name);
}

QString importedRecord(const QString& name, bool enabled, const QString& folder, bool subFolders) {
    // The position of each field matters, so empty ones keep their separators. "Sea", true,
    // "/p/Sea" and false give "Sea{}1{}0{}{}/p/Sea{}0{}{}{}{}{}": eleven fields, with the folder
    // fifth. The texts go in as given, so they must already be free of "{}".
    const QString sep = categories::kFieldSeparator;
    return name + sep + (enabled ? u"1"_s : u"0"_s) + sep + u"0"_s + sep + sep + folder + sep +
           (subFolders ? u"1"_s : u"0"_s) + sep + sep + sep + sep + sep;
}

} // namespace skyloom::categorypanel
