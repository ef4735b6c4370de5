/*
 * Builds the caption line of a monitor's picture and draws it into that picture. The drawing
 * method gathers the profile's switches and texts into one set of parts, has them joined, and
 * places the result from its measured size. The name, joining and placing helpers work on their
 * arguments alone, while the drawing method reads and partly fills in the shared profile settings.
 */
#include "processor/caption.h"

#include "processor/overlays.h"
#include "processor/overlaystate.h"
#include "shared/formats/descriptionfile.h"

#include "platform/core/conversions.h"
#include "platform/core/date.h"
#include "platform/core/exceptions.h"
#include "platform/core/folderitem.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/pictures/graphics.h"

namespace slproc {

QString captionName(const QString& path) {
    if (path == QLatin1String(":")) {
        return {};
    }
    // Without a "/" the index is -1, so the whole path is kept. Cutting the folders first keeps
    // their dots out of the search below.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const auto dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    name.replace(QLatin1Char('+'), QLatin1Char(' '));
    name.replace(QLatin1Char('-'), QLatin1Char(' '));
    return name;
}

QString insetCaptionName(const QString& path) {
    // Replaced text isn't scanned again, so three blanks become two, not one.
    return captionName(path).replace(QLatin1String("  "), QLatin1String(" "));
}

std::optional<QString> readDescription(const QString& picturePath) {
    const fw::FolderItemPtr file =
        fw::FolderItem::fromPath(fw::Path::fromCarried(formats::descriptionFilePath(picturePath)));
    if (!file || !file->Exists() || file->Directory()) {
        return std::nullopt;
    }
    try {
        const fw::TextInputStreamPtr stream = fw::TextInputStream::Open(file);
        QString line = stream->ReadLine();
        stream->Close();
        // An empty first line is still a present description and so blanks out the name.
        return line;
    } catch (const fw::RuntimeException&) {
        return std::nullopt;
    }
}

QString captionText(const CaptionParts& parts) {
    QString text = parts.showName ? captionName(parts.path) : QString();
    // Not tied to showName: a description appears even when only the date was asked for.
    if (parts.description) {
        text = *parts.description;
    }
    const QString dash = QStringLiteral(" - ");
    if (parts.showDate) {
        text += dash + parts.longDate;
    }
    if (parts.showComment) {
        text += dash + parts.comment;
    }
    return text;
}

int captionLeft(int pictureWidth, int textWidth) {
    // Halved as doubles, so odd sizes count: 100 and 51 give 50 - 25.5 = 24.5, hence 24.
    return fw::truncToInt(pictureWidth / 2.0 - textWidth / 2.0);
}

int captionBaseline(const QString& position, int pictureHeight, int textHeight, int offset) {
    if (fw::textEquals(position, QStringLiteral("Bottom of display"))) {
        // A larger offset moves the caption up here and down in the other case: height 1080 with
        // offset 10 gives 1050.
        return fw::truncToInt(double(pictureHeight) - 20 - offset);
    }
    return fw::truncToInt(double(textHeight) + offset);
}

} // namespace slproc

namespace slproc::Module1 {

void displayInformation(int monitor) {
    fw::Picture& picture = *monitorPicture(monitor);
    const auto m = static_cast<std::size_t>(monitor);
    const fw::Date now;

    CaptionParts parts;
    parts.showName = chkDisplayFilename;
    parts.path = Papers[m];
    parts.description = readDescription(Papers[m]);
    parts.showDate = chkDisplayDate;
    parts.longDate = now.LongDate();
    parts.showComment = chkDisplayComment;
    parts.comment = imageComment[m];
    const QString text = captionText(parts);

    if (cboFont.isEmpty()) {
        // The default is written back to the shared setting, so later readers see it too.
        cboFont = QStringLiteral("Arial");
    }
    if (spnFontSize.isEmpty()) {
        spnFontSize = QStringLiteral("9");
    }
    fw::Graphics& g = picture.graphics();
    g.TextFont = cboFont;
    g.TextSize = fw::Val(spnFontSize);

    // Measured only after font and size are set, since both widths and heights depend on them.
    const int tw = fw::truncToInt(g.StringWidth(text));
    const int th = g.StringHeight(text, picture.Width());
    const int x = captionLeft(picture.Width(), tw);
    const int y = captionBaseline(cboDisplayPosition, picture.Height(), th, spnCapOffset);
    // The shadow goes first, one pixel right and down, so that the text covers it.
    if (chkDisplayShadow) {
        g.ForeColor = colDisplayShadow;
        g.DrawString(text, x + 1, y + 1);
    }
    g.ForeColor = colDisplayColour;
    g.DrawString(text, x, y);
}

} // namespace slproc::Module1
