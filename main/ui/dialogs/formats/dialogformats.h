#pragma once
// What the dialogs that create categories, groupings and picture-in-picture profiles and edit
// the multi-monitor exclusions write and refuse: pure functions, no window, no file.

#include <QColor>
#include <QString>
#include <QStringList>

namespace skyloom::dialogs {

// --- New category ---------------------------------------------------------------------------

struct NewCategory {
    QString name; // cleaned
    bool enabled = true;
    QString watchFolder;
    bool subFolders = false;
    QString searchTags;
    QString photoCategory;
    bool flickr = false; // decides before px500
    bool px500 = false;
};

// The record appended to categories.lst: the Flickr layout (20 fields) when flickr, else the
// 500px layout (23 fields) when px500, else the standard-or-folder layout (20 fields). Every
// layout carries the name, the enabled flag, the watch folder and the sub-folders flag; tags and
// photo category go through recordValue.
QString newCategoryRecord(const NewCategory& category);
// The photo service's 26 categories, as the category lists offer them; the first is chosen at
// first.
QStringList photoServiceCategories();
// Whether creating the category starts its first update: a watch folder, Flickr or 500px.
bool startsUpdate(const NewCategory& category);

// The message that refuses a cleaned category name, "" when it is accepted: empty, "force"
// (letter case ignored), a name that would not stay the same as a file name, or one of the
// listed names (letter case ignored).
QString categoryNameRefusal(const QString& name, const QStringList& listedNames);
// The message that refuses a watch folder, "" when it is accepted: one holding the field
// separator "{}" or a line break cannot be stored in a record.
QString watchFolderRefusal(const QString& folder);
// A text made fit for one record field: every "{}", CR and LF removed.
QString recordValue(const QString& text);

// --- Groupings and picture-in-picture profiles ------------------------------------------------

// The message that refuses a cleaned name for <name>.grp or <name>.ziv, "" when it is accepted:
// emptyMessage for an empty name, another for a name that fw::safeFileName would change.
QString fileNameRefusal(const QString& name, const QString& emptyMessage);
// The message for a file that could not be written, with the reason (none when empty).
QString writeFailure(const QString& fileName, const QString& reason = {});

struct ZivProfile {
    QString monitor;
    QString x;
    QString y;
    QString width;
    QString height;
    QString category;
    bool border = false;
    QString borderSize;
    QColor borderColour;
    QColor backgroundColour;
};

// The 11 lines of a new profile: no monitor, 100, 100, 300 x 200, no category, a yellow border of
// size 1.
QStringList newZivLines();
// The 14 lines of a profile: monitor, x, y, width, height, category, "True"/"False", border size,
// border red, green, blue, background red, green, blue.
QStringList zivLines(const ZivProfile& profile);

// --- Multi-monitor exclusions ---------------------------------------------------------------

// The text area's text as the joined list: every line ending (CR, LF, CR LF) becomes "|", then one
// trailing "|" is removed.
QString exclusionsFromText(const QString& text);
// The joined list as the text area shows it: every "|" a carriage return.
QString exclusionsText(const QString& exclusions);

} // namespace skyloom::dialogs
