/*
 * Builds the texts that the creation dialogs write and the messages with which they refuse input.
 * The refusal functions return an empty string for acceptance, so a caller checks the input first
 * and builds the record or lines afterwards. Category records are single lines with "{}" between
 * fields, which is why free text must hold neither that pair nor a line break.
 */
#include "main/ui/dialogs/formats/dialogformats.h"

#include "platform/core/filenames.h"

using namespace Qt::StringLiterals;

namespace skyloom::dialogs {

namespace {

QString flag(bool on) {
    return on ? u"1"_s : u"0"_s;
}

} // namespace

QString newCategoryRecord(const NewCategory& c) {
    // The head fills fields 0 to 5: name, enabled, "0", empty, watch folder, sub-folders. Name and
    // folder go in unchanged, so a folder must have passed watchFolderRefusal; a "{}" inside it
    // would shift the fields after it.
    const QString head = c.name + u"{}"_s + flag(c.enabled) + u"{}0{}{}"_s + c.watchFolder +
                         u"{}"_s + flag(c.subFolders);
    if (c.flickr) {
        // Five separators lead from field 5 to the "1" in field 10, the tags follow in field 11,
        // and eight more separators leave 12 to 19 empty.
        return head + u"{}{}{}{}{}1{}"_s + recordValue(c.searchTags) + u"{}{}{}{}{}{}{}{}"_s;
    }
    if (c.px500) {
        // Seven separators put the "1" in field 12, so "Popular" is 13, "only" 14 and the photo
        // category 15; fields 16 to 22 stay empty.
        return head + u"{}{}{}{}{}{}{}1{}Popular{}only{}"_s + recordValue(c.photoCategory) +
               u"{}{}{}{}{}{}{}"_s;
    }
    return head + u"{}{}{}{}{}{}{}{}{}{}{}{}{}{}"_s;
}

QStringList photoServiceCategories() {
    return {u"Abstract"_s,
            u"Animals"_s,
            u"Black and White"_s,
            u"Celebrities"_s,
            u"City and Architecture"_s,
            u"Commercial"_s,
            u"Concert"_s,
            u"Family"_s,
            u"Fashion"_s,
            u"Film"_s,
            u"Fine Art"_s,
            u"Food"_s,
            u"Journalism"_s,
            u"Landscapes"_s,
            u"Macro"_s,
            u"Nature"_s,
            u"People"_s,
            u"Performing Arts"_s,
            u"Sport"_s,
            u"Still Life"_s,
            u"Street"_s,
            u"Transportation"_s,
            u"Travel"_s,
            u"Underwater"_s,
            u"Urban Exploration"_s,
            u"Wedding"_s};
}

bool startsUpdate(const NewCategory& c) {
    return !c.watchFolder.isEmpty() || c.flickr || c.px500;
}

QString categoryNameRefusal(const QString& name, const QStringList& listedNames) {
    if (name.isEmpty()) {
        return u"You must specify a name for the category"_s;
    }
    if (name.compare(u"force"_s, Qt::CaseInsensitive) == 0) {
        return u"You cannot have a category with that name. Please choose another."_s;
    }
    if (fw::safeFileName(name) != name) {
        return u"That name cannot be used for a file. Please choose another."_s;
    }
    for (const QString& listed : listedNames) {
        // With "Nature" listed, "nature" is refused too.
        if (listed.compare(name, Qt::CaseInsensitive) == 0) {
            return u"A category with that name already exists"_s;
        }
    }
    return {};
}

QString watchFolderRefusal(const QString& folder) {
    if (folder.contains(u"{}"_s) || folder.contains(u'\r') || folder.contains(u'\n')) {
        return u"The watch folder cannot hold \"{}\" or a line break. Please choose another "
               u"folder."_s;
    }
    return {};
}

QString recordValue(const QString& text) {
    QString value = text;
    value.remove(u'\r');
    value.remove(u'\n');
    // Removing a CR or LF can bring "{" and "}" together, so they go last, until none is left.
    while (value.contains(u"{}"_s)) {
        // One call removes only the pairs present when it starts: "{{}}" becomes "{}", which needs
        // a second round.
        value.remove(u"{}"_s);
    }
    return value;
}

QString fileNameRefusal(const QString& name, const QString& emptyMessage) {
    if (name.isEmpty()) {
        return emptyMessage;
    }
    if (fw::safeFileName(name) != name) {
        return u"That name cannot be used for a file. Please choose another."_s;
    }
    return {};
}

QString writeFailure(const QString& fileName, const QString& reason) {
    const QString message = u"An error occurred whilst attempting to write "_s + fileName;
    return reason.isEmpty() ? message : message + u"\n\n"_s + reason;
}

QStringList newZivLines() {
    // These lines stop after the border colour, so they are three shorter than those of zivLines,
    // which adds the background colour.
    return {u""_s,     u"100"_s, u"100"_s, u"300"_s, u"200"_s, u""_s,
            u"True"_s, u"1"_s,   u"255"_s, u"255"_s, u"0"_s};
}

QStringList zivLines(const ZivProfile& p) {
    return {p.monitor,
            p.x,
            p.y,
            p.width,
            p.height,
            p.category,
            p.border ? u"True"_s : u"False"_s,
            p.borderSize,
            QString::number(p.borderColour.red()),
            QString::number(p.borderColour.green()),
            QString::number(p.borderColour.blue()),
            QString::number(p.backgroundColour.red()),
            QString::number(p.backgroundColour.green()),
            QString::number(p.backgroundColour.blue())};
}

QString exclusionsFromText(const QString& text) {
    QString joined = text;
    // CR LF must be replaced first, or each such ending would become two bars. "a\r\nb\n" turns
    // into "a|b|" and, after the chop, "a|b".
    joined.replace(u"\r\n"_s, u"|"_s);
    joined.replace(u'\r', u'|');
    joined.replace(u'\n', u'|');
    if (joined.endsWith(u'|')) {
        joined.chop(1);
    }
    return joined;
}

QString exclusionsText(const QString& exclusions) {
    QString text = exclusions;
    text.replace(u'|', u'\r');
    return text;
}

} // namespace skyloom::dialogs
