// The alternative background picture of a monitor, named by the main program.

#include "platform/codecs.h"
#include "platform/effects.h"
#include "platform/graphics.h"
#include "platform/messagebox.h"
#include "platform/textstream.h"
#include "processor/composition.h"
#include "processor/datafiles.h"
#include "processor/filters/filters.h"
#include "processor/module1.h"
#include "processor/monitorslot.h"
#include "processor/overlays.h"
#include "processor/picturelimits.h"

#include <QRandomGenerator>

namespace slproc::Module1 {

namespace {

bool holds(const QString& entry, const char* name) {
    return entry.contains(QLatin1String(name), Qt::CaseInsensitive);
}

// One effect-list entry: every filter name it holds applies, in the list's fixed order.
void applyEffectEntry(const QString& entry, fw::PicturePtr& picture) {
    if (holds(entry, "Grayscale")) {
        Filters::grayscalePicture(entry, picture);
    }
    if (holds(entry, "Sepia")) {
        Filters::SepiaPicture(getEffectValue(entry, 30), picture);
    }
    if (holds(entry, "Zoom Blur")) {
        Filters::blurPicture(getEffectValue(entry, 4), 1, picture);
    }
    if (holds(entry, "Radial Blur")) {
        Filters::RadialBlurPicture(getEffectValue(entry, 4), 1, picture);
    }
    if (holds(entry, "Random HFlip") && QRandomGenerator::global()->bounded(2) == 0) {
        Filters::FlipH(picture);
    }
    if (holds(entry, "Pixelate")) {
        Filters::PixelatePicture(getEffectValue(entry, 5), picture);
    }
    if (holds(entry, "Edge Detect")) {
        Filters::edgeDetectPicture(picture);
    }
    if (holds(entry, "Oil Paint")) {
        Filters::oilPaintPicture(getEffectValue(entry, 4), picture);
    }
    if (holds(entry, "Sharpen")) {
        Filters::SharpenPicture(picture);
    }
    if (holds(entry, "Smooth")) {
        Filters::smoothPicture(getEffectValue(entry, 4), picture);
    }
    if (holds(entry, "Emboss")) {
        Filters::embossPicture(picture);
    }
    if (holds(entry, "Inverse Colour")) {
        Filters::inversePicture(picture);
    }
    if (holds(entry, "Mean Removal")) {
        Filters::meanPicture(picture);
    }
    if (holds(entry, "Gaussian Blur")) {
        Filters::GaussianPicture(getEffectValue(entry, 5), picture);
    }
}

QString backgroundPath(int monitor) {
    const auto file = processFile(QStringLiteral("background%1.cfg").arg(monitor));
    if (!file || !file->Exists()) {
        return {};
    }
    const auto stream = fw::TextInputStream::Open(file);
    const QString path = stream->ReadLine();
    stream->Close();
    return path;
}

} // namespace

void loadBackgroundInfo(int monitor) {
    fw::PicturePtr& target = monitorSlot(background, monitor);
    const int width = monitorSlot(ADDesktopWidth, monitor);
    const int height = monitorSlot(ADDesktopHeight, monitor);

    const QString path = backgroundPath(monitor);
    fw::PicturePtr picture = fw::FolderItem::fromPath(path) && pictureFileAllowed(path)
                                 ? fw::OpenAsPicture(path)
                                 : nullptr;
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) {
        if (!SLProcWarnings) {
            fw::MsgBox(QStringLiteral("Error loading alternative background image file"));
        }
        return;
    }

    if (width <= 0 || height <= 0) {
        return;
    }
    // Scaled to the monitor either way; high quality only picks the better scaling. The
    // plain way draws into the caller's black background, which shows through transparency.
    fw::PicturePtr fitted =
        chkHighQuality ? fw::ScaleEffect::BilinearScale(picture, width, height) : nullptr;
    if (!fitted) {
        if (!target || target->Width() != width || target->Height() != height) {
            target = std::make_shared<fw::Picture>(width, height);
            target->graphics().ForeColor = QColor(0, 0, 0);
            target->graphics().FillRect(0, 0, width, height);
        }
        target->graphics().DrawPicture(*picture, 0, 0, width, height, 0, 0, picture->Width(),
                                       picture->Height());
        fitted = target;
    }
    target = fitted;

    fw::PicturePtr working = target;
    for (const QString& entry : cboBackgroundImage.split(QLatin1Char(','))) {
        if (!entry.isEmpty()) {
            applyEffectEntry(entry, working);
        }
    }
    if (spnBackgroundRed != QLatin1String("0") || spnBackgroundGreen != QLatin1String("0") ||
        spnBackgroundBlue != QLatin1String("0")) {
        Filters::ImageTint(spnBackgroundRed, spnBackgroundGreen, spnBackgroundBlue, working);
    }
    if (colBackTint.red() != 255 || colBackTint.green() != 255 || colBackTint.blue() != 255) {
        Filters::imageColorAdjust(colBackTint, working);
    }
    target = working;
}

} // namespace slproc::Module1
