#include "processor/backgrounds.h"
#include "processor/effectentries.h"

#include "platform/effects.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/messagebox.h"
#include "platform/strings.h"
#include "processor/filters/averagecolour.h"
#include "processor/filters/filters.h"
#include "processor/module1.h"
#include "processor/overlays.h"

#include <random>

namespace slproc::Module1 {

namespace {

fw::PicturePtr storedPicture(int monitor) {
    return monitor >= 1 && monitor < kSlots ? imageStore[static_cast<size_t>(monitor)] : nullptr;
}

fw::PicturePtr& backgroundSlot(int monitor) {
    if (monitor < 1 || monitor >= kSlots) {
        throw fw::OutOfBoundsException(QStringLiteral("monitor out of range"));
    }
    return background[static_cast<size_t>(monitor)];
}

QColor guardedSample(int monitor, const char* routine, QColor (*sampler)(const fw::Picture&)) {
    const fw::PicturePtr picture = storedPicture(monitor);
    if (!picture) {
        return QColor(0, 0, 0);
    }
    try {
        return sampler(*picture);
    } catch (const std::exception&) {
        fw::MsgBox(QStringLiteral("Exception: Monitor: ") + QString::number(monitor) +
                   QStringLiteral(" (") + QLatin1String(routine) + QStringLiteral(")"));
        return QColor(0, 0, 0);
    }
}

bool contains(const QString& entry, const char* name) {
    return fw::InStr(entry, QLatin1String(name)) > 0;
}

void applyBackgroundEntry(const QString& entry, fw::PicturePtr& picture) {
    if (contains(entry, "Grayscale")) {
        Filters::grayscalePicture(spnImageProcessBlue, picture);
    }
    if (contains(entry, "Sepia")) {
        Filters::SepiaPicture(getEffectValue(entry, 30), picture);
    }
    if (contains(entry, "Zoom Blur")) {
        Filters::blurPicture(getEffectValue(entry, 4), 1, picture);
    }
    if (contains(entry, "Radial Blur")) {
        Filters::RadialBlurPicture(getEffectValue(entry, 4), 1, picture);
    }
    if (contains(entry, "Random HFlip")) {
        std::random_device seed;
        std::mt19937 generator(seed());
        if (std::uniform_int_distribution<int>(0, 1)(generator) == 0) {
            Filters::FlipH(picture);
        }
    }
    if (contains(entry, "Pixelate")) {
        Filters::PixelatePicture(getEffectValue(entry, 5), picture);
    }
    if (contains(entry, "Edge Detect")) {
        Filters::edgeDetectPicture(picture);
    }
    if (contains(entry, "Oil Paint")) {
        Filters::oilPaintPicture(getEffectValue(entry, 4), picture);
    }
    if (contains(entry, "Sharpen")) {
        Filters::SharpenPicture(picture);
    }
    if (contains(entry, "Smooth")) {
        Filters::smoothPicture(getEffectValue(entry, 4), picture);
    }
    if (contains(entry, "Emboss")) {
        Filters::embossPicture(picture);
    }
    if (contains(entry, "Inverse Colour")) {
        Filters::inversePicture(picture);
    }
    if (contains(entry, "Mean Removal")) {
        Filters::meanPicture(picture);
    }
    if (contains(entry, "Gaussian Blur")) {
        Filters::GaussianPicture(getEffectValue(entry, 5), picture);
    }
}

} // namespace

QColor getAverageColor(int monitor) {
    return guardedSample(monitor, "getAverageColor", &Filters::averageColour);
}

QColor getTopAverageColor(int monitor) {
    const fw::PicturePtr picture = storedPicture(monitor);
    return picture ? Filters::topAverageColour(*picture) : QColor(0, 0, 0);
}

QColor getBottomAverageColor(int monitor) {
    return guardedSample(monitor, "getBottomColor", &Filters::bottomAverageColour);
}

void drawGradient(int monitor) {
    QColor top(0, 0, 0);
    try {
        top = getTopAverageColor(monitor);
    } catch (const std::exception&) {
    }
    const QColor bottom = getBottomAverageColor(monitor);
    Filters::drawVerticalGradient(fw::deref(backgroundSlot(monitor), "no background"), top, bottom);
}

void drawBackgroundImage(int monitor, bool spanning) {
    fw::PicturePtr& target = backgroundSlot(monitor);
    const int width = spanning ? desktopFullWidth : ADDesktopWidth[static_cast<size_t>(monitor)];
    const int height = spanning ? desktopFullheight : ADDesktopHeight[static_cast<size_t>(monitor)];
    const fw::PicturePtr main = storedPicture(monitor);
    const fw::Picture& source = fw::deref(main, "no main picture");
    if (chkHighQuality) {
        fw::PicturePtr scaled = fw::ScaleEffect::BilinearScale(main, width, height);
        fw::deref(scaled, "background cannot be scaled");
        target = scaled;
    } else {
        fw::deref(target, "no background")
            .graphics()
            .DrawPicture(source, 0, 0, width, height, 0, 0, source.Width(), source.Height());
    }
    fw::PicturePtr working = target;
    for (const QString& entry : backgroundEffectEntries(cboBackgroundImage)) {
        applyBackgroundEntry(entry, working);
        fw::deref(working, "a background effect gave no picture");
    }
    if (spnBackgroundRed != QLatin1String("0") || spnBackgroundGreen != QLatin1String("0") ||
        spnBackgroundBlue != QLatin1String("0")) {
        Filters::ImageTint(spnBackgroundRed, spnBackgroundGreen, spnBackgroundBlue, working);
    }
    if (colBackTint.red() != 255 || colBackTint.green() != 255 || colBackTint.blue() != 255) {
        Filters::imageColorAdjust(colBackTint, working);
    }
    fw::deref(working, "a background effect gave no picture");
    target = working;
}

} // namespace slproc::Module1
