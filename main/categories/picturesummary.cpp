#include "main/categories/picturesummary.h"

#include "main/metadata/imagemetadata.h"
#include "main/state/module1.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/thread.h"

#include <QFile>

namespace skyloom::Module1 {

namespace {

// What removeinvalidCharacters keeps but would split the summary or the picture entry.
QString withoutSeparators(QString text) {
    text.remove(u'{');
    text.remove(u'}');
    text.remove(u'|');
    text.remove(u'=');
    return text;
}

} // namespace

QString removeinvalidCharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 32 && c.unicode() <= 125) {
            kept.append(c);
        }
        fw::yieldThread();
    }
    return kept;
}

QString getXMPData(const QString& path) {
    const QString lower = path.toLower();
    if (!frmPreferences()->chkUseXMP()->Value() || lower.startsWith(QStringLiteral("http://")) ||
        !(lower.endsWith(QStringLiteral("jpeg")) || lower.endsWith(QStringLiteral("jpg")))) {
        return {};
    }
    auto reader = std::make_shared<ImageMetaData>();
    tagwell = reader;
    reader->DisableStringReport = true;
    reader->ReadFile(std::filesystem::path(QFile::encodeName(path).toStdString()), false);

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
            const QString value = withoutSeparators(
                removeinvalidCharacters(QString::fromStdString(tiff->StringValue(key))));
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
    if (tagwell == reader) {
        tagwell.reset();
    }
    summary.remove(u'\n');
    summary.remove(u'\r');
    return summary;
}

} // namespace skyloom::Module1
