// The mosaic tile picture of a monitor, from the tile list the main program wrote.

#include "platform/core/textstream.h"
#include "platform/pictures/codecs.h"
#include "platform/pictures/graphics.h"
#include "platform/pictures/masks.h"
#include "platform/ui/messagebox.h"
#include "processor/composition.h"
#include "processor/datafiles.h"
#include "processor/download.h"
#include "processor/module1.h"
#include "processor/monitorslot.h"
#include "processor/mosaicgeometry.h"
#include "processor/picturelimits.h"
#include "shared/formats/mosaicrule.h"

#include <optional>

namespace slproc::Module1 {

namespace {

// The list's writer never writes more than 20 x 20 lines; more are not read.
constexpr int kMaxListLines = kMaxMosaicTiles * kMaxMosaicTiles + 1;

bool sameText(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The lines of the tile list, or nothing when there is no list.
std::optional<QStringList> readTileList(int monitor) {
    const auto file = processFile(formats::mosaicFileName(monitor));
    if (!file || !file->Exists()) {
        return std::nullopt;
    }
    QStringList lines;
    const auto stream = fw::TextInputStream::Open(file);
    while (!stream->EndOfFile() && lines.size() < kMaxListLines) {
        lines.push_back(stream->ReadLine());
    }
    stream->Close();
    return lines;
}

// A picture file by the opener its name's last three letters choose, the generic one for
// any other name and when the chosen one gives nothing. A decoding size only serves JPEGs.
fw::PicturePtr openTile(const QString& path, bool allowDamaged, QSize decodeFor) {
    if (!fw::FolderItem::fromPath(fw::Path::fromCarried(path)) || !pictureFileAllowed(path)) {
        return nullptr;
    }
    const QString ending = path.right(3).toLower();
    fw::PicturePtr picture;
    if (ending == QLatin1String("png")) {
        if (auto png = fw::OpenAsPNG(fw::Path::fromCarried(path))) {
            picture = fw::combinePictureWithMask(*png);
        }
    } else if (ending == QLatin1String("jpg")) {
        picture = fw::OpenAsJPEG(fw::Path::fromCarried(path), allowDamaged, decodeFor);
    }
    return picture ? picture : fw::OpenAsPicture(fw::Path::fromCarried(path));
}

// Fits a picture to a cell (or the central rectangle) by the profile's method; any other
// method leaves it at its own size.
void fitByMethod(int width, int height, fw::PicturePtr& picture) {
    if (sameText(cboTileMethod, "Stretch to Fill")) {
        ImageStretch1Passed(width, height, picture);
    } else if (sameText(cboTileMethod, "Scale w/ Aspect")) {
        ImageScalePassed(width, height, picture);
    } else if (sameText(cboTileMethod, "Fill w/ Aspect")) {
        ImageOverscalePassed(width, height, picture);
    }
}

bool fitsByMethod() {
    return sameText(cboTileMethod, "Stretch to Fill") ||
           sameText(cboTileMethod, "Scale w/ Aspect") || sameText(cboTileMethod, "Fill w/ Aspect");
}

void warn(const QString& text) {
    if (!SLProcWarnings) {
        fw::MsgBox(text);
    }
}

} // namespace

void createTileImage(int monitor) {
    fw::PicturePtr& entry = monitorSlot(imageStore, monitor);
    const int screenWidth = monitorSlot(ADDesktopWidth, monitor);
    const int screenHeight = monitorSlot(ADDesktopHeight, monitor);
    const auto list = readTileList(monitor);
    if (!list || screenWidth <= 0 || screenHeight <= 0) {
        return;
    }
    const bool remote = formats::holdsWebTile(*list);
    const MosaicGrid grid =
        mosaicGrid(spnTileWide, spnTileHigh, remote, int(list->size()), screenWidth, screenHeight);
    const MosaicLayout layout =
        mosaicLayout(grid, screenWidth, screenHeight, chkTileBorder, chkTileLarge);

    auto canvas = fw::Picture::create(layout.canvas.width(), layout.canvas.height());
    if (!canvas) {
        fw::MsgBox(QStringLiteral("Could not create tile image, insufficient memory?"));
        return;
    }
    fw::Graphics& g = canvas->graphics();
    g.ForeColor = chkTileBorder ? colTileBorder : QColor(0, 0, 0);
    g.FillRect(0, 0, canvas->Width(), canvas->Height());

    // Scaled JPEG decoding only where the tile is fitted afterwards; a tile drawn at its own
    // size must keep it.
    const QSize decodeFor = fitsByMethod() ? QSize(layout.tileWidth, layout.tileHeight) : QSize();
    int k = 0;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column, ++k) {
            if (!layout.cellDrawn(row, column)) {
                continue;
            }
            QString path = k < int(list->size()) ? list->at(k) : QString();
            if (formats::isWebTile(path)) {
                const auto file = downloadFlickrImage(path, k + 11);
                if (file) {
                    path = file->path().carried();
                }
            }
            auto tile = formats::isWebTile(path) ? nullptr : openTile(path, true, decodeFor);
            if (!tile) {
                warn(QStringLiteral("Error: Cannot open mozaic image: ") + path);
                return;
            }
            fitByMethod(layout.tileWidth, layout.tileHeight, tile);
            const QPoint at = layout.cellOrigin(row, column);
            g.DrawPicture(*tile, at.x(), at.y());
        }
    }

    if (layout.central) {
        // The monitor's own picture is the one the pass has already opened (and downloaded).
        fw::PicturePtr own = entry;
        if (!own) {
            warn(QStringLiteral("Error: Cannot open: ") + monitorSlot(Papers, monitor));
            return;
        }
        fitByMethod(layout.centre.width(), layout.centre.height(), own);
        g.DrawPicture(*own, layout.centre.x(), layout.centre.y());
    }

    ImageStretch1Passed(screenWidth, screenHeight, canvas);
    entry = canvas;
    monitorSlot(Papers, monitor) = QStringLiteral(":");
}

} // namespace slproc::Module1
