#include "processor/decodescale.h"

#include "platform/core/conversions.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"
#include "platform/pictures/codecs.h"
#include "processor/fitting.h"
#include "processor/module1.h"
#include "processor/picturelimits.h"
#include "processor/profilereader.h"
#include "processor/rules/spanrules.h"
#include "shared/filters/averagecolour.h"
#include "shared/filters/fitgeometry.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <system_error>
#include <vector>

namespace slproc {

namespace {

QString lineOf(const QStringList& lines, int number) {
    return number >= 1 && number <= lines.size() ? lines[number - 1] : QString();
}

bool larger(QSize picture, QSize box) {
    return picture.width() > box.width() || picture.height() > box.height();
}

} // namespace

std::optional<QRect> shownPart(const ProfileFit& fit, FitLayout layout, QSize box,
                               QSize pictureSize) {
    const bool spread = layout != FitLayout::Monitor;
    const bool crop = fit.resizeNone;
    const bool tile = fit.tileImage && !spread;
    // Anything that scales the picture, reads all of it (a background made from it, a mosaic)
    // or moves the box leaves the whole picture to the pass.
    // The average colours read only the rows decodeRows adds.
    // A background drawn from the picture is stretched from a decode of its own when a
    // smaller one covers the box (stretchSource); otherwise the one decode serves both.
    const bool drawnBackground =
        fit.backgroundImage && fw::jpegScaledDecodeSize(pictureSize, box) == pictureSize;
    const bool otherwise = fit.resizeStretch || fit.resizeAspect || fit.resizeLarger ||
                           fit.resizeAspectFill || fit.mosaic || fit.resizeSmall ||
                           fit.resizeTaskbar || fit.resizeMax || drawnBackground ||
                           fit.altBackground;
    // A spread picture that no step resizes (tiling is a monitor's own) is placed on the
    // desktop at its own size; its effects and borders are made before that, over all of it.
    const bool placed = spread && !crop && !fit.imageProcess && !fit.imageBorder && !fit.drawBorder;
    if ((crop == tile && !placed) || otherwise || box.isEmpty() || pictureSize.isEmpty()) {
        return std::nullopt;
    }
    const QRect whole(QPoint(0, 0), pictureSize);
    QRect shown;
    if (placed) {
        const QPoint at = Filters::placementOnFullSize(fit.position, box.width(), box.height(),
                                                       pictureSize.width(), pictureSize.height());
        shown = QRect(-at, box) & whole;
    } else if (crop) {
        if (!larger(pictureSize, box)) {
            return std::nullopt; // drawn whole, as it is
        }
        // Drawn centred on the box, as the crop draws it.
        const int x = fw::truncToInt(box.width() / 2.0 - pictureSize.width() / 2.0);
        const int y = fw::truncToInt(box.height() / 2.0 - pictureSize.height() / 2.0);
        shown = QRect(-x, -y, box.width(), box.height()) & whole;
    } else {
        // The first tile, at the top-left corner, is all of the picture that shows.
        shown = QRect(QPoint(0, 0), pictureSize.boundedTo(box));
    }
    if (shown.isEmpty() || shown == whole) {
        return std::nullopt;
    }
    return shown;
}

ProfileFit profileFit(const QStringList& lines) {
    const auto flag = [&](int n) {
        return profileBool(lineOf(lines, n));
    };
    const auto number = [&](int n) {
        return profileInteger(lineOf(lines, n));
    };
    ProfileFit fit;
    fit.resizeNone = flag(1);
    fit.resizeStretch = flag(2);
    fit.resizeAspect = flag(3);
    fit.resizeLarger = flag(4);
    fit.ignoreResize = flag(5);
    fit.ignoreResizeWidth = number(6);
    fit.resizeMax = flag(7);
    fit.resizeMaxWidth = number(8);
    fit.resizeMaxHeight = number(9);
    fit.resizeTaskbar = flag(10);
    fit.backgroundImage = flag(18);
    fit.tileImage = flag(58);
    fit.resizeAspectFill = flag(68);
    fit.imageProcess = flag(23);
    fit.imageBorder = flag(28);
    fit.drawBorder = flag(38);
    // An empty task-bar line takes the pass's current height, which is not known here.
    const QString taskBar = lineOf(lines, 78).trimmed();
    fit.taskBarSize = taskBar.isEmpty() ? -1 : std::max(0, number(78));
    fit.mosaic = flag(98);
    fit.resizeSmall = flag(110);
    fit.resizeSmallX = number(111);
    fit.resizeSmallY = number(112);
    fit.altBackground = flag(114);
    fit.backgroundAuto = flag(16);
    fit.backgroundGradient = flag(17);
    fit.position = lineOf(lines, 11);
    return fit;
}

QSize decodeTarget(const ProfileFit& fit, FitLayout layout, QSize box, QSize pictureSize) {
    if (box.isEmpty() || pictureSize.isEmpty() || layout == FitLayout::SpanGrid || fit.mosaic ||
        fit.resizeNone || (layout == FitLayout::Monitor && fit.tileImage)) {
        return {};
    }
    if (fit.resizeSmall &&
        (pictureSize.width() < fit.resizeSmallX || pictureSize.height() < fit.resizeSmallY)) {
        return {};
    }
    // The box the resizing fits into. Without a known task-bar height the full height stands
    // in: every size drawn for the lower box is covered by what is drawn for the full one.
    QSize target = box;
    bool exact = true;
    if (fit.resizeTaskbar) {
        if (fit.taskBarSize < 0) {
            exact = false;
        } else if (box.height() - fit.taskBarSize > 0) {
            target.setHeight(box.height() - fit.taskBarSize);
        } else if (layout == FitLayout::Monitor) {
            return {};
        }
    }
    if (fit.resizeMax) {
        if (fit.resizeMaxWidth <= 0 || fit.resizeMaxHeight <= 0) {
            if (layout == FitLayout::Monitor) {
                return {};
            }
        } else {
            target = QSize(fit.resizeMaxWidth, fit.resizeMaxHeight);
            exact = true;
        }
    }
    const QSize fitted =
        exact ? fitSize(target.width(), target.height(), pictureSize.width(), pictureSize.height())
              : target;
    const bool isLarger = larger(pictureSize, target);
    QSize need;
    if (fit.resizeLarger && isLarger) {
        need = fitted;
    }
    const bool skip = fit.ignoreResize && pictureSize.width() < fit.ignoreResizeWidth;
    if (!skip && need.isEmpty()) {
        if (fit.resizeAspect) {
            need = fitted;
        } else if (fit.resizeStretch) {
            need = target;
        } else if (fit.resizeAspectFill) {
            if (layout == FitLayout::Monitor) {
                // Fitted first when larger; a smaller picture is enlarged to cover the box.
                need = isLarger ? fitted : QSize();
            } else {
                const Filters::CoverSize cover = Filters::coveringSize(
                    target.width(), target.height(), pictureSize.width(), pictureSize.height());
                need = QSize(int(std::ceil(cover.width)), int(std::ceil(cover.height)));
            }
        }
    }
    if (need.isEmpty()) {
        return {};
    }
    // A background made from the picture is drawn over the whole box.
    if (fit.backgroundImage && !fit.altBackground) {
        need = need.expandedTo(box);
    }
    return need;
}

std::optional<QSize> firstFitBox(const ProfileFit& fit, QSize monitorBox, QSize pictureSize) {
    // Whatever reads or changes the picture before the resizing, or changes the box it is
    // fitted to, is left to the chain.
    if (fit.mosaic || fit.backgroundAuto || fit.backgroundGradient || fit.backgroundImage ||
        fit.tileImage || fit.resizeTaskbar || fit.resizeMax || fit.resizeSmall ||
        fit.ignoreResize || monitorBox.isEmpty() || pictureSize.isEmpty()) {
        return std::nullopt;
    }
    const bool isLarger = larger(pictureSize, monitorBox);
    if ((fit.resizeLarger && isLarger) || fit.resizeAspect ||
        (!fit.resizeStretch && fit.resizeAspectFill && isLarger)) {
        const QSize size = fitSize(monitorBox.width(), monitorBox.height(), pictureSize.width(),
                                   pictureSize.height());
        if (size.isEmpty() || !pictureSizeAllowed(size.width(), size.height())) {
            return std::nullopt;
        }
        return monitorBox;
    }
    return std::nullopt;
}

int decodeScale(const ProfileFit& fit, FitLayout layout, QSize box, QSize pictureSize) {
    const QSize target = decodeTarget(fit, layout, box, pictureSize);
    if (target.isEmpty()) {
        return 8;
    }
    const QSize decoded = fw::jpegScaledDecodeSize(pictureSize, target);
    return pictureSize.width() > 0 ? int(qint64(decoded.width()) * 8 / pictureSize.width()) : 8;
}

DecodeRows decodeRows(const ProfileFit& fit, FitLayout layout, QSize box, QSize pictureSize,
                      QSize decodedSize) {
    const DecodeRows all{0, decodedSize.height()};
    if (decodedSize == pictureSize) {
        if (const std::optional<QRect> shown = shownPart(fit, layout, box, pictureSize)) {
            const bool everyColumn = shown->left() == 0 && shown->width() == pictureSize.width();
            DecodeRows rows{shown->top(), shown->bottom() + 1, everyColumn ? 0 : shown->left(),
                            everyColumn ? 0 : shown->right() + 1};
            // The background's colours are sampled before the crop, over the whole picture.
            if (fit.backgroundAuto || fit.backgroundGradient) {
                for (const int y : Filters::sampledRows(pictureSize.height(), fit.backgroundAuto,
                                                        fit.backgroundGradient)) {
                    if (!everyColumn || y < rows.first || y >= rows.last) {
                        rows.wholeRows.push_back(y);
                    }
                }
            }
            return rows;
        }
    }
    const bool onlyCovers = layout == FitLayout::SpanSideBySide && fit.resizeAspectFill &&
                            !fit.resizeNone && !fit.resizeStretch && !fit.resizeAspect &&
                            !fit.resizeLarger && !fit.ignoreResize && !fit.resizeMax &&
                            !fit.resizeTaskbar && !fit.resizeSmall && !fit.tileImage && !fit.mosaic;
    const bool backgroundFromPicture =
        fit.backgroundAuto || fit.backgroundGradient || fit.backgroundImage || fit.altBackground;
    if (!onlyCovers || backgroundFromPicture || box.isEmpty() || pictureSize.isEmpty() ||
        decodedSize.isEmpty()) {
        return all;
    }
    const Filters::CoverSize cover =
        Filters::coveringSize(box.width(), box.height(), pictureSize.width(), pictureSize.height());
    if (cover.width <= 0) {
        return all;
    }
    const QPoint at =
        Filters::proportionalFillPosition(fit.position, box.width(), box.height(), cover);
    const QSize shrunk(fw::roundToInt(cover.width), fw::roundToInt(cover.height));
    DecodeRows rows = all;
    if (const auto band = Filters::coverBand(decodedSize, shrunk, at.y(), box.height())) {
        rows = {band->sourceFirst, band->sourceFirst + band->sourceRows};
    } else if (const auto read = Filters::coverRows(decodedSize, shrunk, at.y(), box.height())) {
        // No band the shrink can take alone: the whole picture is shrunk, and only the rows it
        // reads for what lands need to be made.
        rows = {read->first, read->last};
    }
    // Every column is shrunk, band or not; those that do not land need not be made.
    if (const auto read = Filters::coverColumns(decodedSize, shrunk, at.x(), box.width())) {
        rows.firstColumn = read->first;
        rows.lastColumn = read->last;
    }
    return rows;
}

} // namespace slproc

namespace slproc::Module1 {

namespace {

struct OpenedPicture {
    std::weak_ptr<fw::Picture> picture;
    QSize headerSize;
    QString path;
    fw::PictureOpenOptions options; // as opened: the scale and the rows asked for
};

std::vector<OpenedPicture>& openedPictures() {
    static std::vector<OpenedPicture> opened;
    return opened;
}

void remember(const fw::PicturePtr& picture, QSize headerSize, const QString& path,
              const fw::PictureOpenOptions& options) {
    auto& opened = openedPictures();
    std::erase_if(opened, [](const OpenedPicture& o) { return o.picture.expired(); });
    opened.push_back({picture, headerSize, path, options});
}

void forget(const fw::PicturePtr& picture) {
    std::erase_if(openedPictures(), [&](const OpenedPicture& o) {
        return o.picture.expired() || o.picture.lock() == picture;
    });
}

const OpenedPicture* findOpened(const fw::PicturePtr& picture) {
    for (const OpenedPicture& o : openedPictures()) {
        if (o.picture.lock() == picture) {
            return &o;
        }
    }
    return nullptr;
}

// The rows and columns the picture was opened with; all of them for one opened whole.
DecodeRows rowsMade(const fw::Picture& picture, const fw::PictureOpenOptions& options) {
    const bool band = options.firstRow < options.lastRow &&
                      (options.firstRow > 0 || options.lastRow < picture.Height());
    const bool columns = options.firstColumn < options.lastColumn &&
                         (options.firstColumn > 0 || options.lastColumn < picture.Width());
    DecodeRows made =
        band ? DecodeRows{options.firstRow, options.lastRow} : DecodeRows{0, picture.Height()};
    if (columns) {
        made.firstColumn = options.firstColumn;
        made.lastColumn = options.lastColumn;
    }
    if (band || columns) {
        made.wholeRows = options.wholeRows;
    }
    return made;
}

// Whether made holds every row of needed.wholeRows across every column.
bool holdsWholeRows(const DecodeRows& made, const DecodeRows& needed) {
    const bool everyColumn = made.firstColumn == 0 && made.lastColumn == 0;
    return std::all_of(needed.wholeRows.begin(), needed.wholeRows.end(), [&](int y) {
        return (everyColumn && y >= made.first && y < made.last) ||
               std::binary_search(made.wholeRows.begin(), made.wholeRows.end(), y);
    });
}

// Whether made holds every column of needed (of a picture width wide).
bool holdsColumns(DecodeRows made, DecodeRows needed, int width) {
    const int madeLast = made.lastColumn > 0 ? made.lastColumn : width;
    const int neededLast = needed.lastColumn > 0 ? needed.lastColumn : width;
    return needed.firstColumn >= made.firstColumn && neededLast <= madeLast;
}

} // namespace

QSize ruleSize(const fw::PicturePtr& picture) {
    if (!picture) {
        return {};
    }
    if (const OpenedPicture* o = findOpened(picture)) {
        return o->headerSize;
    }
    return {picture->Width(), picture->Height()};
}

int ruleWidth(const fw::PicturePtr& picture) {
    return ruleSize(picture).width();
}

int ruleHeight(const fw::PicturePtr& picture) {
    return ruleSize(picture).height();
}

namespace {

// The local file of monitor's picture, as the pass opens it; empty for a web picture.
QString localPaper(int monitor) {
    const QString& paper = Papers[static_cast<size_t>(monitor)];
    if (paper.isEmpty() || fw::textEquals(fw::Left(paper, 7), QStringLiteral("http://"))) {
        return {};
    }
    const fw::FolderItemPtr file = fw::FolderItem::fromPath(fw::Path::fromCarried(paper));
    return file && !file->Directory() ? file->path().carried() : QString();
}

// Whether an earlier monitor's picture spreads over the desktop: the spread replaces every
// later monitor's picture, which is then only checked to see that it would open.
bool earlierPictureSpreads(int monitor, const SpanRule& rule) {
    if (chkMultiIgnore) {
        return false;
    }
    for (int m = 1; m < monitor; ++m) {
        const QString path = localPaper(m);
        const QSize size = path.isEmpty() ? QSize() : fw::pictureSize(fw::Path::fromCarried(path));
        if (size.isValid() && pictureSpans(rule, size.width(), size.height())) {
            return true;
        }
    }
    return false;
}

// Whether the spread of an earlier monitor's picture replaces this monitor's picture.
bool replacedBySpread(int monitor, QSize headerSize) {
    return headerSize.isValid() && monitor >= 1 && monitor < kSlots &&
           earlierPictureSpreads(monitor,
                                 spanRule(cboMultiCheck, desktopFullWidth, desktopFullheight));
}

// Whether a picture of headerSize spreads over the desktop.
bool spreads(QSize headerSize) {
    return !chkMultiIgnore &&
           pictureSpans(spanRule(cboMultiCheck, desktopFullWidth, desktopFullheight),
                        headerSize.width(), headerSize.height());
}

// With stretchBox given, it is set to the box a background drawn from the picture is
// stretched to when the options make fewer than all of the picture's rows or columns.
fw::PictureOpenOptions monitorOpenOptions(int monitor, QSize headerSize,
                                          QSize* stretchBox = nullptr) {
    fw::PictureOpenOptions options;
    if (headerSize.isValid() && monitor >= 1 && monitor < kSlots) {
        const size_t n = static_cast<size_t>(monitor);
        const SpanRule rule = spanRule(cboMultiCheck, desktopFullWidth, desktopFullheight);
        const bool spans =
            !chkMultiIgnore && pictureSpans(rule, headerSize.width(), headerSize.height());
        const FitLayout layout = !spans ? FitLayout::Monitor
                                 : usesSideBySideCut(layoutMode, rule.kind)
                                     ? FitLayout::SpanSideBySide
                                     : FitLayout::SpanGrid;
        const QSize box = spans ? QSize(desktopFullWidth, desktopFullheight)
                                : QSize(ADDesktopWidth[n], ADDesktopHeight[n]);
        // A profile that cannot be read leaves the pass's values as they were: decode in full.
        std::optional<QStringList> lines;
        try {
            lines = profileLines(spans ? QStringLiteral("Monitor Multi")
                                       : QStringLiteral("Monitor ") + QString::number(monitor));
        } catch (const std::exception&) {
        }
        if (lines) {
            const ProfileFit fit = profileFit(*lines);
            options.targetSize = decodeTarget(fit, layout, box, headerSize);
            const DecodeRows rows =
                decodeRows(fit, layout, box, headerSize,
                           fw::jpegScaledDecodeSize(headerSize, options.targetSize));
            options.firstRow = rows.first;
            options.lastRow = rows.last;
            options.firstColumn = rows.firstColumn;
            options.lastColumn = rows.lastColumn;
            options.wholeRows = rows.wholeRows;
            const QSize decoded = fw::jpegScaledDecodeSize(headerSize, options.targetSize);
            if (stretchBox && fit.backgroundImage && !fit.altBackground &&
                rows != DecodeRows{0, decoded.height()}) {
                *stretchBox = box;
            }
        }
    }
    return options;
}

// The decode a background drawn from a picture made only where it shows is stretched from,
// started beside the picture's own.
struct StretchDecode {
    std::weak_ptr<fw::Picture> picture;
    QSize box;
    std::future<fw::PicturePtr> source;
};

std::vector<StretchDecode>& stretchDecodes() {
    static std::vector<StretchDecode> started;
    return started;
}

fw::PicturePtr openCovering(const QString& path, QSize box) {
    fw::PictureOpenOptions covering;
    covering.targetSize = box;
    return fw::openPicture(fw::Path::fromCarried(path), covering);
}

// A decode on a worker, and whether the worker also made the chain's first fit of it.
struct Decoded {
    fw::PicturePtr picture;
    bool fitted = false;
};

struct StartedDecode {
    int monitor = 0;
    QString path;
    QSize headerSize;
    fw::PictureOpenOptions options;
    QSize fitBox;
    std::future<Decoded> picture;
    std::function<Decoded()> decode;
};

std::vector<StartedDecode>* g_started = nullptr;

// How many monitors' pictures decode at once, from the one the pass opens on: each holds its
// decode (and its fit) until the pass takes it.
constexpr size_t kDecodesAtOnce = 4;

// Starts the decodes from index first on, up to kDecodesAtOnce of them.
void launchDecodes(size_t first) {
    for (size_t i = first; g_started && i < g_started->size() && i < first + kDecodesAtOnce; ++i) {
        StartedDecode& d = (*g_started)[i];
        if (!d.decode) {
            continue;
        }
        try {
            d.picture = std::async(std::launch::async, d.decode);
        } catch (const std::system_error&) {
            // No thread to spare: it decodes when its monitor is opened.
            d.picture = std::async(std::launch::deferred, std::move(d.decode));
        }
        d.decode = nullptr;
    }
}

// A picture a worker fitted, with what the chain's fit is to ask of it and how to decode its
// source again when it asks for something else.
struct FittedPicture {
    std::weak_ptr<fw::Picture> picture;
    QSize box;
    bool highQuality = false;
    QString path;
    QSize headerSize;
    fw::PictureOpenOptions options;
};

std::vector<FittedPicture>& fittedPictures() {
    static std::vector<FittedPicture> fitted;
    return fitted;
}

} // namespace

fw::PicturePtr openMonitorPicture(int monitor, const QString& path, QSize headerSize) {
    fw::PicturePtr picture;
    fw::PictureOpenOptions options;
    bool taken = false;
    if (g_started) {
        for (size_t i = 0; i < g_started->size() && !taken; ++i) {
            StartedDecode& d = (*g_started)[i];
            if (d.monitor == monitor && d.path == path && d.headerSize == headerSize) {
                launchDecodes(i);
            }
            if (d.monitor == monitor && d.path == path && d.headerSize == headerSize &&
                d.picture.valid()) {
                Decoded decoded = d.picture.get();
                picture = decoded.picture;
                options = d.options;
                taken = true;
                if (picture && decoded.fitted) {
                    // The rules see the file's size until the chain takes the fit.
                    remember(picture, headerSize, path, {});
                    fittedPictures().push_back(
                        {picture, d.fitBox, chkHighQuality, path, headerSize, d.options});
                    return picture;
                }
            }
        }
    }
    if (!taken && replacedBySpread(monitor, headerSize)) {
        // Nothing of it is drawn: a stand-in with its header size for the rules.
        picture = fw::pictureLooksWhole(fw::Path::fromCarried(path)) ? fw::Picture::create(1, 1)
                                                                     : nullptr;
        if (picture) {
            remember(picture, headerSize, path, options);
        }
        return picture;
    }
    if (!taken) {
        QSize stretchBox;
        options = monitorOpenOptions(monitor, headerSize, &stretchBox);
        // The two decodes each read the whole file: side by side, the pass waits for one.
        std::future<fw::PicturePtr> stretched;
        if (stretchBox.isValid()) {
            try {
                stretched = std::async(std::launch::async, [path, stretchBox] {
                    try {
                        return openCovering(path, stretchBox);
                    } catch (const std::exception&) {
                        return fw::PicturePtr();
                    }
                });
            } catch (const std::system_error&) {
                // No thread to spare: the background decodes when it is drawn.
            }
        }
        // The background's decode reads the whole file too and takes longer: it gets the cores.
        fw::PictureOpenOptions own = options;
        own.besideAnother = stretched.valid();
        picture = fw::openPicture(fw::Path::fromCarried(path), own);
        auto& started = stretchDecodes();
        std::erase_if(started, [](const StretchDecode& d) { return d.picture.expired(); });
        if (picture && stretched.valid()) {
            started.push_back({picture, stretchBox, std::move(stretched)});
        }
    }
    // A format the codec does not scale (or band) ignores the options: every row is made.
    if (picture && headerSize.isValid() &&
        QSize(picture->Width(), picture->Height()) !=
            fw::jpegScaledDecodeSize(headerSize, options.targetSize)) {
        options = {};
    }
    if (picture && headerSize.isValid() &&
        (picture->Width() != headerSize.width() || picture->Height() != headerSize.height() ||
         rowsMade(*picture, options) != DecodeRows{0, picture->Height()})) {
        remember(picture, headerSize, path, options);
    }
    return picture;
}

namespace {

// An inset's picture as opened, before it is remembered (which only the pass's thread does).
struct OpenedInset {
    fw::PicturePtr picture;
    QSize header;
    fw::PictureOpenOptions options;
};

OpenedInset openInset(const QString& path, QSize box) {
    OpenedInset opened;
    opened.header = fw::pictureSize(fw::Path::fromCarried(path));
    if (opened.header.isValid()) {
        opened.options.targetSize = Filters::fittedSize(
            box.width(), box.height(), opened.header.width(), opened.header.height());
    }
    opened.picture = fw::openPicture(fw::Path::fromCarried(path), opened.options);
    return opened;
}

struct StartedInset {
    QString path;
    QSize box;
    std::future<OpenedInset> opened;
};

std::vector<StartedInset>* g_insets = nullptr;

} // namespace

fw::PicturePtr openInsetPicture(const QString& path, QSize box) {
    OpenedInset opened;
    bool taken = false;
    if (g_insets) {
        for (StartedInset& started : *g_insets) {
            if (!taken && started.path == path && started.box == box && started.opened.valid()) {
                opened = started.opened.get();
                taken = true;
            }
        }
    }
    if (!taken) {
        opened = openInset(path, box);
    }
    const QSize header = opened.header;
    if (opened.picture && header.isValid() &&
        (opened.picture->Width() != header.width() ||
         opened.picture->Height() != header.height())) {
        remember(opened.picture, header, path, opened.options);
    }
    return opened.picture;
}

InsetDecodes::InsetDecodes(const std::vector<InsetPicture>& insets) {
    if (g_insets || insets.empty()) {
        return;
    }
    auto started = std::make_unique<std::vector<StartedInset>>();
    for (const InsetPicture& inset : insets) {
        try {
            started->push_back(
                {inset.path, inset.box,
                 std::async(std::launch::async, [path = inset.path, box = inset.box] {
                     try {
                         return openInset(path, box);
                     } catch (const std::exception&) {
                         return OpenedInset{};
                     }
                 })});
        } catch (const std::system_error&) {
            break; // no thread to spare: the rest open in turn
        }
    }
    g_insets = started.release();
}

InsetDecodes::~InsetDecodes() {
    delete g_insets;
    g_insets = nullptr;
}

ProfileFit loadedProfileFit() {
    ProfileFit fit;
    fit.resizeNone = rdoResizeNone;
    fit.resizeStretch = rdoResizeStretch;
    fit.resizeAspect = rdoResizeAspect;
    fit.resizeLarger = rdoResizeLarger;
    fit.ignoreResize = chkIgnoreResize;
    fit.resizeMax = chkResizeMax;
    fit.resizeTaskbar = chkResizeTaskbar;
    fit.backgroundImage = rdoBackgroundImage;
    fit.tileImage = rdoTileImage;
    fit.resizeAspectFill = rdoResizeAspectFill;
    fit.imageProcess = chkImageProcess;
    fit.imageBorder = chkImageBorder;
    fit.drawBorder = chkDrawBorder;
    fit.mosaic = chkTileImage;
    fit.resizeSmall = chkResizeSmall;
    fit.altBackground = chkAltBackground;
    fit.backgroundAuto = rdoBackgroundAuto;
    fit.backgroundGradient = rdoBackgroundGradient;
    fit.position = cboPosition;
    return fit;
}

void requireRows(fw::PicturePtr& picture, DecodeRows needed) {
    const OpenedPicture* opened = picture ? findOpened(picture) : nullptr;
    if (!opened) {
        return;
    }
    const DecodeRows made = rowsMade(*picture, opened->options);
    if (needed.first >= made.first && needed.last <= made.last &&
        holdsColumns(made, needed, picture->Width()) && holdsWholeRows(made, needed)) {
        return;
    }
    fw::PictureOpenOptions whole;
    whole.targetSize = opened->options.targetSize;
    const QString path = opened->path;
    const QSize header = opened->headerSize;
    fw::PicturePtr again = fw::openPicture(fw::Path::fromCarried(path), whole);
    if (!again) {
        again = fw::OpenAsPicture(fw::Path::fromCarried(path));
    }
    if (!again) {
        // Gone or changed meanwhile: the rows made are all there is to draw.
        return;
    }
    if (again->Width() != header.width() || again->Height() != header.height()) {
        remember(again, header, path, whole);
    }
    picture = std::move(again);
}

fw::PicturePtr stretchSource(const fw::PicturePtr& picture, QSize box) {
    const OpenedPicture* opened = picture ? findOpened(picture) : nullptr;
    if (!opened || rowsMade(*picture, opened->options) == DecodeRows{0, picture->Height()}) {
        return picture;
    }
    fw::PicturePtr again;
    auto& started = stretchDecodes();
    for (auto it = started.begin(); it != started.end(); ++it) {
        if (it->box == box && it->picture.lock() == picture) {
            again = it->source.get();
            started.erase(it);
            break;
        }
    }
    if (!again) {
        again = openCovering(opened->path, box);
    }
    // Gone or changed meanwhile: the rows made are all there is to draw.
    return again ? again : picture;
}

void requireAllRows(fw::PicturePtr& picture) {
    if (picture) {
        requireRows(picture, {0, picture->Height()});
    }
}

PictureDecodes::PictureDecodes(int monitorCount) {
    if (g_started || monitorCount < 2) {
        return;
    }
    auto started = std::make_unique<std::vector<StartedDecode>>();
    for (int n = 1; n <= monitorCount && n < kSlots; ++n) {
        const QString path = localPaper(n);
        if (path.isEmpty()) {
            continue;
        }
        const QSize header = fw::pictureSize(fw::Path::fromCarried(path));
        if (header.isEmpty() || !pictureSizeAllowed(header.width(), header.height())) {
            continue;
        }
        if (replacedBySpread(n, header)) {
            continue;
        }
        const fw::PictureOpenOptions options = monitorOpenOptions(n, header);
        // A monitor's own picture is fitted on the worker as the chain's first fit would.
        QSize box;
        if (!spreads(header)) {
            try {
                const std::optional<QStringList> lines =
                    profileLines(QStringLiteral("Monitor ") + QString::number(n));
                const std::optional<QSize> fit =
                    !lines ? std::nullopt
                           : firstFitBox(profileFit(*lines),
                                         QSize(ADDesktopWidth[static_cast<size_t>(n)],
                                               ADDesktopHeight[static_cast<size_t>(n)]),
                                         header);
                box = fit.value_or(QSize());
            } catch (const std::exception&) {
                // Unread, the profile leaves the fit to the chain.
            }
        }
        const bool highQuality = chkHighQuality;
        started->push_back(
            {n, path, header, options, box, {}, [path, options, header, box, highQuality] {
                 try {
                     Decoded decoded{fw::openPicture(fw::Path::fromCarried(path), options)};
                     if (decoded.picture && box.isValid()) {
                         decoded.picture = scaledToFit(
                             decoded.picture,
                             fitSize(box.width(), box.height(), header.width(), header.height()),
                             highQuality);
                         decoded.fitted = true;
                     }
                     return decoded;
                 } catch (const std::exception&) {
                     return Decoded{};
                 }
             }});
    }
    g_started = started.release();
    launchDecodes(0);
}

namespace {

// The source of a fitted picture, decoded again as the pass opened it.
void unfit(fw::PicturePtr& picture, const FittedPicture& fitted) {
    fw::PictureOpenOptions options = fitted.options;
    fw::PicturePtr again = fw::openPicture(fw::Path::fromCarried(fitted.path), options);
    if (!again) {
        throw fw::RuntimeException(QStringLiteral("Picture changed during the pass: ") +
                                   fitted.path);
    }
    if (QSize(again->Width(), again->Height()) !=
        fw::jpegScaledDecodeSize(fitted.headerSize, options.targetSize)) {
        options = {};
    }
    if (again->Width() != fitted.headerSize.width() ||
        again->Height() != fitted.headerSize.height() ||
        rowsMade(*again, options) != DecodeRows{0, again->Height()}) {
        remember(again, fitted.headerSize, fitted.path, options);
    }
    picture = std::move(again);
}

std::optional<FittedPicture> takeRecord(const fw::PicturePtr& picture) {
    auto& fitted = fittedPictures();
    std::erase_if(fitted, [](const FittedPicture& f) { return f.picture.expired(); });
    for (auto it = fitted.begin(); it != fitted.end(); ++it) {
        if (picture && it->picture.lock() == picture) {
            FittedPicture record = std::move(*it);
            fitted.erase(it);
            return record;
        }
    }
    return std::nullopt;
}

} // namespace

bool takeFitted(fw::PicturePtr& picture, QSize box, bool highQuality) {
    const std::optional<FittedPicture> record = takeRecord(picture);
    if (!record) {
        return false;
    }
    forget(picture);
    if (record->box == box && record->highQuality == highQuality) {
        return true;
    }
    unfit(picture, *record);
    return false;
}

void requireUnfitted(fw::PicturePtr& picture, const ProfileFit& loaded, QSize monitorBox) {
    auto& fitted = fittedPictures();
    const auto it = std::find_if(fitted.begin(), fitted.end(), [&](const FittedPicture& f) {
        return picture && f.picture.lock() == picture;
    });
    if (it == fitted.end() ||
        firstFitBox(loaded, monitorBox, it->headerSize) == std::optional<QSize>(it->box)) {
        return;
    }
    const std::optional<FittedPicture> record = takeRecord(picture);
    forget(picture);
    unfit(picture, *record);
}

PictureDecodes::~PictureDecodes() {
    // Each future not taken waits for its decode as it goes.
    delete g_started;
    g_started = nullptr;
}

} // namespace slproc::Module1
