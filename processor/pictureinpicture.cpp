/*
 * Reads inset profiles from the data folder, pairs them by position with a list of pictures, and
 * draws each pair that belongs to a monitor onto that monitor's picture. loadPips fills lstPips,
 * and the pairing relies on the picture list following the same order. drawMonitorInsets then
 * reads, fits, places, frames and captions one inset after another; a profile or picture that
 * fails is skipped and the rest go on. plannedInsetPictures walks the same steps ahead of time
 * without drawing, and puts lstPips back afterwards.
 */
#include "processor/pictureinpicture.h"

#include "processor/caption.h"
#include "processor/decodescale.h"
#include "processor/frame.h"
#include "processor/overlays.h"
#include "processor/overlaystate.h"
#include "processor/picturelimits.h"

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/core/filenames.h"
#include "platform/core/folderitem.h"
#include "platform/core/strings.h"
#include "platform/core/textstream.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/graphics.h"
#include "platform/ui/messagebox.h"

#include <cmath>
#include <exception>
#include <optional>

namespace slproc {

namespace {

constexpr int kProfileLines = 14;
using formats::kProfileEnding;

// Lines are counted from 1, so line must be at least 1; only the upper end is checked here.
int lineNumber(const QStringList& lines, int line) {
    return line <= lines.size() ? fw::truncToInt(fw::Val(lines[line - 1])) : 0;
}

QColor lineColour(const QStringList& lines, int firstLine) {
    const auto channel = [&](int line) {
        return std::clamp(lineNumber(lines, line), 0, 255);
    };
    return QColor(channel(firstLine), channel(firstLine + 1), channel(firstLine + 2));
}

fw::FolderItemPtr dataFolder() {
    return Module1::dataFolderItem();
}

QStringList readProfileLines(const fw::FolderItemPtr& file) {
    const fw::TextInputStreamPtr stream = fw::TextInputStream::Open(file);
    QStringList lines;
    for (int i = 0; i < kProfileLines; ++i) {
        lines << stream->ReadLine();
    }
    stream->Close();
    return lines;
}

void warn(const QString& text) {
    // The flag works in reverse of its name: messages appear while it is false.
    if (!Module1::SLProcWarnings) {
        fw::MsgBox(text);
    }
}

// The pictures of the insets: process/zivList.cfg's line when the file is there, else those given.
QString insetPictureList(const fw::FolderItemPtr& folder, const QString& given) {
    const fw::FolderItemPtr list = fw::childIgnoringCase(
        fw::childIgnoringCase(folder, QStringLiteral("process")), QStringLiteral("zivList.cfg"));
    // A list file that exists wins even when its first line is empty; the pairing then finds no
    // picture and no inset is drawn.
    if (!list || !list->Exists() || list->Directory()) {
        return given;
    }
    const fw::TextInputStreamPtr stream = fw::TextInputStream::Open(list);
    const QString line = stream->ReadLine();
    stream->Close();
    return line;
}

// An inset profile from its file in the data folder: none when the file is gone since the
// listing, or cannot be read (which the drawing tells, the planning not).
std::optional<PipProfile> readInsetProfile(const fw::FolderItemPtr& folder, const QString& profile,
                                           bool tellFailure) {
    const fw::FolderItemPtr file = fw::childIgnoringCase(folder, profile + kProfileEnding);
    if (!file || !file->Exists()) {
        return std::nullopt;
    }
    try {
        return parsePipProfile(readProfileLines(file));
    } catch (const fw::RuntimeException&) {
        if (tellFailure) {
            warn(QStringLiteral("Cannot load ZiV Settings - ") + profile);
        }
        return std::nullopt;
    }
}

// An inset picture's file, when it is one a pass may open.
fw::FolderItemPtr insetPictureFile(const QString& path) {
    const fw::FolderItemPtr file = fw::FolderItem::fromPath(fw::Path::fromCarried(path));
    // The header's size is checked before anything decodes the picture. A missing file, a folder
    // and an oversized picture all give null, so the caller cannot tell them apart.
    return file && file->Exists() && !file->Directory() &&
                   pictureFileAllowed(file->path().carried())
               ? file
               : nullptr;
}

} // namespace

PipProfile parsePipProfile(const QStringList& lines) {
    PipProfile p;
    p.monitor = lineNumber(lines, 1);
    // Far beyond any picture, yet small enough that the box's edges and centre stay in int.
    const auto boxNumber = [&](int line) {
        // With both numbers at the limit, x + width is 2^29, well below the 2^31 where int ends.
        // Negative sizes pass through here and are refused when the inset is drawn or planned.
        return std::clamp(lineNumber(lines, line), -kMaxPipBoxNumber, kMaxPipBoxNumber);
    };
    p.box = QRect(boxNumber(2), boxNumber(3), boxNumber(4), boxNumber(5));
    p.category = lines.size() >= 6 ? lines[5] : QString();
    const QString flag = lines.size() >= 7 ? lines[6] : QString();
    // Only these two spellings switch the border on; "TRUE" or "1" leaves it off.
    p.border = flag == QLatin1String("True") || flag == QLatin1String("true");
    p.borderSize = lineNumber(lines, 8);
    p.borderColour = lineColour(lines, 9);
    p.backColour = lineColour(lines, 12);
    return p;
}

std::vector<PipAssignment> pairPipPictures(const QString& lstPips, const QString& pictureList) {
    // Two names, each followed by the separator, split into three fields with the last one empty,
    // so the loop below stops after index 1.
    const QStringList names = lstPips.split(Module1::kPipSeparator);
    const QStringList pictures = pictureList.split(Module1::kPipSeparator);
    std::vector<PipAssignment> pairs;
    // Every name is followed by the separator, so the last field is not a name.
    for (qsizetype i = 0; i + 1 < names.size() && i < pictures.size(); ++i) {
        // The index moves on past an empty field, so later names keep their own pictures: with the
        // fields x, empty, z the third name still gets z.
        if (!pictures[i].isEmpty()) {
            pairs.push_back({names[i], pictures[i]});
        }
    }
    return pairs;
}

PipPlacement placeInset(const QRect& box, const QSize& fitted, bool scaleMode) {
    // Halves are kept as fractions until the end: a box 101 wide with a picture 50 wide gives dx =
    // 25.5. A picture larger than the box gives a negative offset.
    const double dx = box.width() / 2.0 - fitted.width() / 2.0;
    const double dy = box.height() / 2.0 - fitted.height() / 2.0;
    PipPlacement placement;
    if (!scaleMode) {
        placement.back = box;
        placement.picture = QPoint(box.x() + fw::truncToInt(dx), box.y() + fw::truncToInt(dy));
        placement.inset = box;
        return placement;
    }
    // Here the sum is truncated, above only the offset, so the two modes can differ by a pixel: x
    // = -100 with dx = 25.5 gives -74 here and -75 above.
    placement.picture = QPoint(fw::truncToInt(box.x() + dx), fw::truncToInt(box.y() + dy));
    placement.inset = QRect(placement.picture, fitted);
    return placement;
}

// An inset at (20, 100) of 200 x 50 with a text 60 wide at size 9 gives x = 120 - 30 = 90 and y =
// 150 - 4.5, cut to 145.
QPoint insetCaptionPosition(const QRect& inset, int textWidth, float fontSize) {
    const int x = fw::truncToInt((inset.x() + inset.width() / 2.0) - textWidth / 2.0);
    const int y = fw::truncToInt(double(inset.y() + inset.height()) - double(fontSize) / 2);
    return QPoint(x, y);
}

void drawInset(fw::Picture& target, fw::PicturePtr picture, const QString& picturePath,
               const PipProfile& profile, bool scaleMode, const InsetFitter& fit,
               const InsetCaptionStyle* caption) {
    const QRect& box = profile.box;
    if (box.width() <= 0 || box.height() <= 0) {
        return;
    }
    // Fitting comes before placing, because the placement needs the fitted size. The pointer was
    // passed by value, so replacing it here leaves the caller's own pointer alone; the fitter may
    // also leave it null.
    fit(box.width(), box.height(), picture);
    if (!picture) {
        return;
    }
    const PipPlacement placement =
        placeInset(box, QSize(picture->Width(), picture->Height()), scaleMode);
    fw::Graphics& g = target.graphics();
    if (placement.back) {
        g.ForeColor = profile.backColour;
        g.FillRect(box.x(), box.y(), box.width(), box.height());
        // The box holds the picture: nothing of it reaches past the box.
        const QRect drawn(placement.picture, QSize(picture->Width(), picture->Height()));
        const QRect shown = drawn & box;
        if (shown != drawn && !shown.isEmpty()) {
            // The visible part is moved into the picture's own coordinates before copying. A 60 x
            // 50 picture in a 50 x 50 box at (100, 100) lands at (95, 100), so the copy starts at
            // (5, 0) and is 50 wide.
            const fw::Picture part(picture->image().copy(shown.translated(-drawn.topLeft())));
            g.DrawPicture(part, shown.x(), shown.y());
        } else if (shown == drawn) {
            g.DrawPicture(*picture, drawn.x(), drawn.y());
        }
    } else {
        // In scale mode nothing is cut at the box, so a fitter that returns a larger picture draws
        // past it.
        g.DrawPicture(*picture, placement.picture.x(), placement.picture.y());
    }

    const QRect& inset = placement.inset;
    if (profile.border) {
        g.ForeColor = profile.borderColour;
        // The outlines come after the picture, so the frame lies on top of its edges.
        for (const QRect& r : nestedOutlines(inset, profile.borderSize)) {
            g.DrawRect(r.x(), r.y(), r.width(), r.height());
        }
    }

    if (!caption) {
        return;
    }
    QString text = insetCaptionName(picturePath);
    // Font and size are set before measuring, since the width of the text depends on both.
    g.TextFont = caption->font;
    g.TextSize = caption->size;
    int tw = fw::truncToInt(g.StringWidth(text));
    // Drops one character at a time from the end until 12 pixels are spare: an inset 100 wide
    // takes a text of up to 88. An inset narrower than 12 pixels ends with an empty text, which is
    // what stops the loop.
    while (tw > inset.width() - 12 && !text.isEmpty()) {
        text.chop(1);
        tw = fw::truncToInt(g.StringWidth(text));
    }
    const QPoint at = insetCaptionPosition(inset, tw, caption->size);
    // The shadow goes first, one pixel right and down, so that the text covers it.
    if (caption->shadow) {
        g.ForeColor = caption->shadowColour;
        g.DrawString(text, at.x() + 1, at.y() + 1);
    }
    g.ForeColor = caption->colour;
    g.DrawString(text, at.x(), at.y());
}

// The monitor's picture must exist before this call, as it is dereferenced at once, and lstPips
// must already hold the profile names.
void drawMonitorInsets(int monitor, const InsetFitter& fit) {
    using namespace Module1;
    fw::Picture& target = *monitorPicture(monitor);
    const fw::FolderItemPtr folder = dataFolder();

    // The chosen list is stored back into the module state, so it stays there after this monitor;
    // the planning keeps its copy local.
    pips = insetPictureList(folder, pips);

    for (const PipAssignment& assignment : pairPipPictures(lstPips, pips)) {
        // The profile is read before its monitor is known, so one that cannot be read is reported
        // for every monitor drawn.
        const std::optional<PipProfile> read = readInsetProfile(folder, assignment.profile, true);
        if (!read) {
            continue;
        }
        const PipProfile& profile = *read;
        // Checked before the picture is opened, so pictures meant for other monitors are not
        // decoded here.
        if (profile.monitor != monitor || profile.box.width() <= 0 || profile.box.height() <= 0) {
            continue;
        }

        fw::PicturePtr picture;
        if (const fw::FolderItemPtr pictureFile = insetPictureFile(assignment.picture)) {
            picture = Module1::openInsetPicture(pictureFile->path().carried(), profile.box.size());
        }
        if (!picture) {
            warn(QStringLiteral("Error loading ZiV image file"));
            continue;
        }

        std::optional<InsetCaptionStyle> caption;
        if (chkZivCaptions) {
            // These defaults are written to the module state and so hold for later insets too.
            if (cboZivFont.isEmpty()) {
                cboZivFont = QStringLiteral("Arial");
            }
            if (spnZivFontSize.isEmpty()) {
                spnZivFontSize = QStringLiteral("9");
            }
            const float size = float(fw::Val(spnZivFontSize));
            caption = InsetCaptionStyle{cboZivFont, std::isfinite(size) && size >= 0 ? size : 9.0f,
                                        colZivTextCol, chkZivShadow, colZiVShadowCol};
        }
        drawInset(target, picture, assignment.picture, profile, chkScalemode, fit,
                  caption ? &*caption : nullptr);
    }
}

std::vector<Module1::InsetPicture> plannedInsetPictures(int monitorCount) {
    std::vector<Module1::InsetPicture> planned;
    const QString listed = Module1::lstPips;
    try {
        // loadPips overwrites lstPips, so the fresh names are copied out and the saved value is
        // put back at once.
        Module1::loadPips();
        const QString names = Module1::lstPips;
        Module1::lstPips = listed;
        const fw::FolderItemPtr folder = dataFolder();
        const QString pictures = insetPictureList(folder, Module1::pips);
        for (const PipAssignment& assignment : pairPipPictures(names, pictures)) {
            const std::optional<PipProfile> profile =
                readInsetProfile(folder, assignment.profile, false);
            if (!profile || profile->monitor < 1 || profile->monitor > monitorCount ||
                profile->box.width() <= 0 || profile->box.height() <= 0) {
                continue;
            }
            if (const fw::FolderItemPtr pictureFile = insetPictureFile(assignment.picture)) {
                // Entries added before an exception are kept, so a failure part of the way through
                // still returns a partial plan.
                planned.push_back({pictureFile->path().carried(), profile->box.size()});
            }
        }
    } catch (const std::exception&) {
        // What cannot be read now is read, and told, when the insets are drawn.
    }
    // Needed when loadPips threw before the restore inside the try block was reached.
    Module1::lstPips = listed;
    return planned;
}

} // namespace slproc

namespace slproc::Module1 {

// The folder's item order fixes each name's index, which decides the picture it gets. Clearing
// first keeps a second call from listing names twice, and the separator after every name is what
// pairPipPictures counts on.
void loadPips() {
    lstPips.clear();
    const fw::FolderItemPtr folder = dataFolder();
    const int count = folder->Count();
    for (int i = 1; i <= count; ++i) {
        const fw::FolderItemPtr item = folder->Item(i);
        if (item && isPipProfileFile(item->Name())) {
            lstPips += pipProfileName(item->Name()) + kPipSeparator;
        }
    }
}

} // namespace slproc::Module1
