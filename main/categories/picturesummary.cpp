/*
 * Turns a local JPEG's tags into one line of "Name=value|" fields that a picture entry can hold.
 * getXMPData reads the file with its own reader, takes four Windows tags by their display names,
 * then adds the size and the EXIF date. Tag text passes through removeinvalidCharacters and
 * withoutSeparators before it is joined, because a stray "|" or "=" would shift the fields. When
 * the Windows keywords are blank, pictureKeywords merges the IPTC keywords with the subjects that
 * collectSubjects gathers from the XMP tree. While the call runs, its reader is also reachable
 * through the shared tagwell.
 */
#include "main/categories/picturesummary.h"

#include "main/metadata/imagemetadata.h"
#include "main/metadata/iptcdata.h"
#include "main/metadata/xml.h"
#include "main/state/module1.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/bytetext.h"
#include "platform/core/thread.h"

namespace skyloom::Module1 {

namespace {

// A tag whose values hold no byte names nothing, whatever its display text says ("Unknown ").
bool holdsNoBytes(const TIFFDataObject& tags, const std::string& key) {
    for (const TagValue& value : tags.values(key)) {
        if (!metadata::toText(value).empty()) {
            return false;
        }
    }
    return true;
}

// What removeinvalidCharacters keeps but would split the summary or the picture entry.
QString withoutSeparators(QString text) {
    text.remove(u'{');
    text.remove(u'}');
    text.remove(u'|');
    text.remove(u'=');
    return text;
}

// Walks the tree depth first, so items come out in document order. inSubject stays true for
// everything below a dc:subject, which lets the li elements be found inside whatever container
// wraps them. An li's own text nodes are joined into one item; text of elements nested in it is
// left out, and an empty li adds an empty item, which pictureKeywords drops later.
void collectSubjects(const metadata::xml::Node& node, bool inSubject, QStringList& items) {
    using metadata::xml::Node;
    if (node.kind != Node::Kind::Element) {
        return;
    }
    if (inSubject && node.localName() == "li") {
        QString item;
        for (const auto& child : node.children) {
            if (child->kind == Node::Kind::Text) {
                item += QString::fromStdString(child->value);
            }
        }
        items.append(item);
        return;
    }
    const bool subject = inSubject || (node.prefix() == "dc" && node.localName() == "subject");
    for (const auto& child : node.children) {
        collectSubjects(*child, subject, items);
    }
}

} // namespace

QString pictureKeywords(const QString& windows, const QStringList& iptc, const QStringList& xmp,
                        const QString& delimiter) {
    // Blank Windows keywords, such as "  ", count as none; otherwise the text is returned
    // untrimmed and iptc, xmp and delimiter play no part.
    if (!windows.trimmed().isEmpty()) {
        return windows;
    }
    QStringList all;
    for (const QStringList* list : {&iptc, &xmp}) {
        for (const QString& item : *list) {
            const QString word = item.trimmed();
            // The first spelling wins, also within one list: iptc {"Sea", " sea "} and xmp {"SEA",
            // "Sky"} with delimiter "," give "Sea,Sky".
            if (!word.isEmpty() && !all.contains(word, Qt::CaseInsensitive)) {
                all.append(word);
            }
        }
    }
    return all.join(delimiter);
}

QStringList xmpSubjects(const metadata::xml::Document& packet) {
    QStringList items;
    for (const auto& node : packet.nodes()) {
        collectSubjects(*node, false, items);
    }
    return items;
}

QString removeinvalidCharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        // The upper limit 125 is "}", so "~" (126) goes, as do control characters, line breaks and
        // accented letters: "Café~1" becomes "Caf1".
        if (c.unicode() >= 32 && c.unicode() <= 125) {
            kept.append(c);
        }
        fw::yieldThread();
    }
    return kept;
}

QString getXMPData(const QString& path) {
    const QString lower = path.toLower();
    // When one of these tests fails, the file is not opened and tagwell is left alone. The endings
    // are compared in lower case, so "A.JPG" passes.
    if (!frmPreferences()->chkUseXMP()->Value() || lower.startsWith(QStringLiteral("http://")) ||
        !(lower.endsWith(QStringLiteral("jpeg")) || lower.endsWith(QStringLiteral("jpg")))) {
        return {};
    }
    auto reader = std::make_shared<ImageMetaData>();
    tagwell = reader;
    reader->DisableStringReport = true;
    reader->ReadFile(std::filesystem::path(fw::bytesFromText(path).toStdString()), false);

    QString subject;
    QString keywords;
    QString comments;
    QString title;
    if (const auto& tiff = reader->TIFFData) {
        for (std::int32_t i = 0; i < tiff->Count(); ++i) {
            const std::string key = tiff->Key(i);
            const QString name = QString::fromStdString(tiff->TagName(key));
            if (name.startsWith(QStringLiteral("unknown"), Qt::CaseInsensitive)) {
                continue;
            }
            const QString value = holdsNoBytes(*tiff, key)
                                      ? QString()
                                      : withoutSeparators(removeinvalidCharacters(
                                            QString::fromStdString(tiff->StringValue(key))));
            // If two tags share a display name, the later one wins, even when its value is empty.
            if (name == QStringLiteral("Windows® Title")) {
                title = value;
            } else if (name == QStringLiteral("Windows® Comment")) {
                comments = value;
            } else if (name == QStringLiteral("Windows® Keywords")) {
                keywords = value;
            } else if (name == QStringLiteral("Windows® Subject")) {
                subject = value;
            }
            fw::yieldThread();
        }
    }
    // Pictures tagged on other systems carry their keywords as IPTC keywords or XMP subjects.
    if (keywords.trimmed().isEmpty()) {
        QStringList iptc;
        if (reader->IPTCData) {
            if (const TagValues* words = reader->IPTCData->Keywords()) {
                for (const TagValue& word : *words) {
                    iptc.append(QString::fromStdString(metadata::toText(word)));
                }
            }
        }
        const QStringList xmp = reader->XMP ? xmpSubjects(*reader->XMP) : QStringList();
        keywords = withoutSeparators(removeinvalidCharacters(
            pictureKeywords(keywords, iptc, xmp, frmPreferences()->txtMetaDelimiter()->Text())));
    }
    QString summary = QStringLiteral("Subject=") + subject.trimmed() + QStringLiteral("|") +
                      QStringLiteral("Keywords=") + keywords.trimmed() + QStringLiteral("|") +
                      QStringLiteral("Comments=") + comments.trimmed() + QStringLiteral("|") +
                      QStringLiteral("Title=") + title.trimmed() + QStringLiteral("|");
    // A file the reader could not read has no picture summary: its size counts as 0.
    const int width = reader->ImageSummary ? reader->ImageSummary->Width : 0;
    const int height = reader->ImageSummary ? reader->ImageSummary->Height : 0;
    summary += QStringLiteral("Width=") + QString::number(width) + QStringLiteral("|") +
               QStringLiteral("Height=") + QString::number(height) + QStringLiteral("|");
    if (reader->ExifData) {
        const std::optional<Date> taken = reader->ExifData->DateTimeOriginal();
        const QString text =
            taken && taken->valid() ? QString::fromStdString(taken->isoText()) : QString();
        summary += QStringLiteral("DateTaken=") + text + QStringLiteral("|");
    }
    // The yields above let other threads run, and another call may have put its own reader into
    // tagwell meanwhile; only this call's reader is taken out.
    if (tagwell == reader) {
        tagwell.reset();
    }
    summary.remove(u'\n');
    summary.remove(u'\r');
    return summary;
}

} // namespace skyloom::Module1
