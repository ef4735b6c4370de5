/*
 * Turns the text of an effect list into calls on a sink, then adds the level shift and colour
 * tint. Parsing walks the list entry by entry against a fixed table of names, and the chain
 * runners feed the calls to the sink in that order. The sink for whole pictures maps each call to
 * one filter, each working on the result of the one before.
 */
#include "shared/filters/effectlist.h"

#include "shared/filters/effectentries.h"
#include "shared/filters/filters.h"

#include "platform/core/conversions.h"
#include "platform/core/strings.h"

#include <QRandomGenerator>
#include <array>
#include <cmath>
#include <optional>

namespace Filters {

namespace {

struct EffectEntry {
    Effect effect;
    const char* name;
    std::optional<int> defaultValue; // only the effects that take a number
};

// The order must match the Effect enum, because effectName uses the enum value as an index. It
// also sets the order in which one entry's several names are applied.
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

std::vector<EffectCall> parseEffectList(const QString& list, const EffectListRules& rules) {
    QStringList entries = fw::Split(list, QStringLiteral(","));
    // Drops the last piece whatever it holds: "Sepia:40,Emboss," loses only the empty piece after
    // the final comma, but "Sepia:40,Emboss" loses Emboss.
    if (!rules.lastPiece) {
        entries.removeLast();
    }
    std::vector<EffectCall> calls;
    for (const QString& entry : entries) {
        for (const EffectEntry& e : kEffects) {
            if (e.effect == Effect::RandomHFlip && !rules.randomFlip) {
                continue;
            }
            // Finding the name anywhere in the entry is enough, so spaces and the ":value" part
            // need no stripping. There is no break after a match: "Sepia Emboss:7" gives Sepia
            // with 7 and then Emboss with 0.
            if (!entry.contains(QLatin1String(e.name), Qt::CaseInsensitive)) {
                continue;
            }
            // Effects without a default take no number and get 0, even when the entry has one.
            const int value = e.defaultValue ? getEffectValue(entry, *e.defaultValue) : 0;
            calls.push_back({e.effect, value});
        }
    }
    return calls;
}

bool shiftsLevels(const QString& red, const QString& green, const QString& blue) {
    // Compared as text, not as a number, so only exactly "0" in all three counts as no shift.
    const QString zero = QStringLiteral("0");
    return red != zero || green != zero || blue != zero;
}

bool tintsColour(const QColor& tint) {
    // The tint's alpha is not looked at.
    return tint.red() != 255 || tint.green() != 255 || tint.blue() != 255;
}

namespace {

void shiftAndTint(const EffectChain& chain, EffectSink& sink) {
    if (!chain.shiftAndTint) {
        return;
    }
    // The shift goes first, so the tint works on the shifted colours; either one may be left out
    // on its own.
    if (shiftsLevels(chain.red, chain.green, chain.blue)) {
        sink.shiftLevels(chain.red, chain.green, chain.blue);
    }
    if (tintsColour(chain.tint)) {
        sink.tintColour(chain.tint);
    }
}

} // namespace

void runEffectChain(const EffectChain& chain, EffectSink& sink) {
    // The whole list is parsed before the first filter runs.
    for (const EffectCall& call : parseEffectList(chain.list, chain.rules)) {
        sink.applyEffect(call);
    }
    shiftAndTint(chain, sink);
}

void runBackgroundChain(const EffectChain& chain, EffectSink& sink) {
    for (const QString& entry : backgroundEffectEntries(chain.list)) {
        // Each entry is parsed alone under the default rules. It is its own last piece, so a rule
        // that skips the last piece would drop every entry here.
        for (const EffectCall& call : parseEffectList(entry)) {
            sink.applyEffect(call);
        }
    }
    shiftAndTint(chain, sink);
}

int tossCoin() {
    // A fresh generator per toss, so entries are independent.
    return QRandomGenerator::securelySeeded().bounded(2);
}

// Holds a reference to the caller's pointer, which must outlive this object; the coin and text are
// moved in and owned.
PictureEffects::PictureEffects(fw::PicturePtr& picture, Coin coin, QString grayText)
    : picture_(picture), coin_(std::move(coin)), grayText_(std::move(grayText)) {}

void PictureEffects::applyEffect(const EffectCall& call) {
    // There is no default case, so a compiler can warn when an Effect is added without a branch
    // here.
    switch (call.effect) {
    case Effect::Grayscale:
        grayscalePicture(grayText_, picture_);
        break;
    case Effect::Sepia:
        SepiaPicture(call.value, picture_);
        break;
    case Effect::ZoomBlur:
        blurPicture(call.value, 1, picture_);
        break;
    case Effect::RadialBlur:
        RadialBlurPicture(call.value, 1, picture_);
        break;
    case Effect::RandomHFlip:
        // Tossed once per flip call, so a list with two flip entries can mirror twice and end up
        // unchanged. Passing a fixed coin makes the outcome predictable.
        if (coin_() == 0) {
            FlipH(picture_);
        }
        break;
    case Effect::Pixelate:
        PixelatePicture(call.value, picture_);
        break;
    case Effect::EdgeDetect:
        edgeDetectPicture(picture_);
        break;
    case Effect::OilPaint:
        oilPaintPicture(call.value, picture_);
        break;
    case Effect::Sharpen:
        SharpenPicture(picture_);
        break;
    case Effect::Smooth:
        smoothPicture(call.value, picture_);
        break;
    case Effect::Emboss:
        embossPicture(picture_);
        break;
    case Effect::InverseColour:
        inversePicture(picture_);
        break;
    case Effect::MeanRemoval:
        meanPicture(picture_);
        break;
    case Effect::GaussianBlur:
        GaussianPicture(call.value, picture_);
        break;
    }
}

void PictureEffects::shiftLevels(const QString& red, const QString& green, const QString& blue) {
    ImageTint(red, green, blue, picture_);
}

void PictureEffects::tintColour(const QColor& tint) {
    imageColorAdjust(tint, picture_);
}

int getEffectValue(const QString& entry, int defaultValue) {
    const int colon = static_cast<int>(entry.indexOf(QLatin1Char(':')));
    // Without a colon the whole entry is read. "Sepia:4.9" gives 4, while plain "Sepia" gives 0
    // and not the table's 30.
    const double value = fw::Val(colon < 0 ? entry : entry.mid(colon + 1));
    // Val reads every text; only a number beyond any integer counts as unreadable.
    if (!std::isfinite(value)) {
        // Guards the truncation below, which has no meaningful integer for an infinite value.
        return defaultValue;
    }
    return fw::truncToInt(value);
}

} // namespace Filters
