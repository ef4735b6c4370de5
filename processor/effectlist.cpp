/*
 * Turns a comma-separated text of effects into calls and runs them on a picture. runEffectChain
 * parses the list, sends each call to an EffectSink in list order, and then, if the chain asks for
 * it, sends the level shift and the tint. PictureEffects carries those calls out with the Filters
 * functions, each of which replaces the picture, so every step works on the result of the one
 * before. One table supplies the names and default numbers for parsing and for effectName.
 */
#include "processor/effectlist.h"

#include "processor/filters/filters.h"
#include "processor/overlays.h"

#include "platform/conversions.h"
#include "platform/strings.h"

#include <QRandomGenerator>
#include <array>
#include <cmath>
#include <optional>

namespace slproc {

namespace {

struct EffectEntry {
    Effect effect;
    const char* name;
    std::optional<int> defaultValue; // only the effects that take a number
};

// Each row must stand at the index equal to its Effect value, because effectName indexes the table
// directly. Row order also decides which effect comes first when one entry names several.
constexpr std::array<EffectEntry, 14> kEffects{{
    {Effect::Grayscale, "Grayscale", std::nullopt},
    {Effect::Sepia, "Sepia", 30},
    {Effect::ZoomBlur, "Zoom Blur", 4},
    {Effect::RadialBlur, "Radial Blur", 4},
    {Effect::RandomHFlip, "Random HFlip", std::nullopt},
    {Effect::Pixelate, "Pixelate", 5},
    {Effect::EdgeDetect, "Edge Detect", std::nullopt},
    {Effect::OilPaint, "Oil Paint", 4},
    {Effect::Sharpen, "Sharpen", std::nullopt},
    {Effect::Smooth, "Smooth", 4},
    {Effect::Emboss, "Emboss", std::nullopt},
    {Effect::InverseColour, "Inverse Colour", std::nullopt},
    {Effect::MeanRemoval, "Mean Removal", std::nullopt},
    {Effect::GaussianBlur, "Gaussian Blur", 5},
}};

} // namespace

QString effectName(Effect effect) {
    return QLatin1String(kEffects[static_cast<std::size_t>(effect)].name);
}

// Matching is loose: an entry counts if it contains an effect's name anywhere, in either case, and
// an entry that names none is dropped silently. "Emboss Sepia:20" gives two calls in table order,
// Sepia with 20 and then Emboss with 0.
std::vector<EffectCall> parseEffectList(const QString& list, const EffectListRules& rules) {
    QStringList entries = fw::Split(list, QStringLiteral(","));
    if (!rules.lastPiece) {
        // Without lastPiece, whatever follows the last comma is discarded: "Sepia:40,Emboss" keeps
        // only Sepia, while "Sepia:40,Emboss," keeps both.
        entries.removeLast();
    }
    std::vector<EffectCall> calls;
    for (const QString& entry : entries) {
        for (const EffectEntry& e : kEffects) {
            if (e.effect == Effect::RandomHFlip && !rules.randomFlip) {
                continue;
            }
            if (!entry.contains(QLatin1String(e.name), Qt::CaseInsensitive)) {
                continue;
            }
            // Effects without a default carry 0, which applyEffect does not read.
            const int value = e.defaultValue ? Module1::getEffectValue(entry, *e.defaultValue) : 0;
            calls.push_back({e.effect, value});
        }
    }
    return calls;
}

// The comparison is on text, not on numbers: "00" or an empty text also counts as a shift.
bool shiftsLevels(const QString& red, const QString& green, const QString& blue) {
    const QString zero = QStringLiteral("0");
    return red != zero || green != zero || blue != zero;
}

// White is the neutral tint, and the alpha value plays no part.
bool tintsColour(const QColor& tint) {
    return tint.red() != 255 || tint.green() != 255 || tint.blue() != 255;
}

void runEffectChain(const EffectChain& chain, EffectSink& sink) {
    for (const EffectCall& call : parseEffectList(chain.list, chain.rules)) {
        sink.applyEffect(call);
    }
    // The order matters: the shift and the tint act on the picture after all listed effects, and
    // the tint acts on shifted levels.
    if (!chain.shiftAndTint) {
        return;
    }
    if (shiftsLevels(chain.red, chain.green, chain.blue)) {
        sink.shiftLevels(chain.red, chain.green, chain.blue);
    }
    if (tintsColour(chain.tint)) {
        sink.tintColour(chain.tint);
    }
}

int tossCoin() {
    // A fresh generator per toss, so entries are independent.
    return QRandomGenerator::securelySeeded().bounded(2);
}

PictureEffects::PictureEffects(fw::PicturePtr& picture, Coin coin, QString grayText)
    : picture_(picture), coin_(std::move(coin)), grayText_(std::move(grayText)) {}

void PictureEffects::applyEffect(const EffectCall& call) {
    switch (call.effect) {
    case Effect::Grayscale:
        Filters::grayscalePicture(grayText_, picture_);
        break;
    case Effect::Sepia:
        Filters::SepiaPicture(call.value, picture_);
        break;
    case Effect::ZoomBlur:
        Filters::blurPicture(call.value, 1, picture_);
        break;
    case Effect::RadialBlur:
        Filters::RadialBlurPicture(call.value, 1, picture_);
        break;
    case Effect::RandomHFlip:
        // The coin is tossed when the call runs, not when the list is parsed, so two flip entries
        // toss twice and may cancel out. With tossCoin, 0 comes up half the time.
        if (coin_() == 0) {
            Filters::FlipH(picture_);
        }
        break;
    case Effect::Pixelate:
        Filters::PixelatePicture(call.value, picture_);
        break;
    case Effect::EdgeDetect:
        Filters::edgeDetectPicture(picture_);
        break;
    case Effect::OilPaint:
        Filters::oilPaintPicture(call.value, picture_);
        break;
    case Effect::Sharpen:
        Filters::SharpenPicture(picture_);
        break;
    case Effect::Smooth:
        Filters::smoothPicture(call.value, picture_);
        break;
    case Effect::Emboss:
        Filters::embossPicture(picture_);
        break;
    case Effect::InverseColour:
        Filters::inversePicture(picture_);
        break;
    case Effect::MeanRemoval:
        Filters::meanPicture(picture_);
        break;
    case Effect::GaussianBlur:
        Filters::GaussianPicture(call.value, picture_);
        break;
    }
}

void PictureEffects::shiftLevels(const QString& red, const QString& green, const QString& blue) {
    Filters::ImageTint(red, green, blue, picture_);
}

void PictureEffects::tintColour(const QColor& tint) {
    Filters::imageColorAdjust(tint, picture_);
}

} // namespace slproc

namespace slproc::Module1 {

// Reads what follows the first colon: "Sepia:45" gives 45. Without a colon the whole entry goes to
// Val. The default is returned only when the number read is not finite.
int getEffectValue(const QString& entry, int defaultValue) {
    const int colon = static_cast<int>(entry.indexOf(QLatin1Char(':')));
    const double value = fw::Val(colon < 0 ? entry : entry.mid(colon + 1));
    // Val reads every text; only a number beyond any integer counts as unreadable.
    if (!std::isfinite(value)) {
        return defaultValue;
    }
    return fw::truncToInt(value);
}

} // namespace slproc::Module1
