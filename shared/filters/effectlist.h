#pragma once
// Effect lists: the comma-separated filter entries of an effects profile ("Sepia:40,Emboss,"),
// how they are matched to filters, and the chain of filters, colour shift and colour tint
// that a list and its profile values make. The chain runs against an EffectSink, so the
// order of calls can be checked without pictures.

#include "platform/pictures/picture.h"

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

namespace Filters {

// In the order entries are tested.
enum class Effect {
    Grayscale,
    Sepia,
    ZoomBlur,
    RadialBlur,
    RandomHFlip,
    Pixelate,
    EdgeDetect,
    OilPaint,
    Sharpen,
    Smooth,
    Emboss,
    InverseColour,
    MeanRemoval,
    GaussianBlur,
};

struct EffectCall {
    Effect effect;
    int value = 0; // the entry's number for effects that take one, else 0
    friend bool operator==(const EffectCall&, const EffectCall&) = default;
};

// The name an entry must contain (ignoring case) to apply the effect.
QString effectName(Effect effect);

struct EffectListRules {
    // The border band has no "Random HFlip".
    bool randomFlip = true;
    // Whether the piece after the last "," is looked at; the background list skips it.
    bool lastPiece = true;
};

// Each entry (split at ",") is tested against every name in table order, each test on its own:
// filters follow the list's order, and an entry holding several names applies each of them.
// An entry's value is getEffectValue(entry, the effect's default).
std::vector<EffectCall> parseEffectList(const QString& list, const EffectListRules& rules = {});

// A level text other than "0" asks for a colour shift ("00" and "" do too).
bool shiftsLevels(const QString& red, const QString& green, const QString& blue);
// Every colour but pure white asks for a colour tint.
bool tintsColour(const QColor& tint);

// What a chain does to a picture, one call per step.
class EffectSink {
public:
    virtual ~EffectSink() = default;
    virtual void applyEffect(const EffectCall& call) = 0;
    virtual void shiftLevels(const QString& red, const QString& green, const QString& blue) = 0;
    virtual void tintColour(const QColor& tint) = 0;
};

struct EffectChain {
    QString list;
    QString red = QStringLiteral("0");
    QString green = QStringLiteral("0");
    QString blue = QStringLiteral("0");
    QColor tint = QColor(255, 255, 255);
    // Whether the colour shift and tint are considered after the filters.
    bool shiftAndTint = true;
    EffectListRules rules;
};

// The list's filters in order, then the colour shift and the colour tint when asked for.
void runEffectChain(const EffectChain& chain, EffectSink& sink);

// 0 or 1 with equal chance; "Random HFlip" mirrors on 0.
using Coin = std::function<int()>;
int tossCoin();

// The number after the first ":" of an entry, truncated (the whole entry without ":", so 0 for
// "Sepia"); the default only for a number beyond any integer.
int getEffectValue(const QString& entry, int defaultValue);

// The background's list: every entry of backgroundEffectEntries in order, then the colour
// shift and tint when asked for (chain.rules are not used).
void runBackgroundChain(const EffectChain& chain, EffectSink& sink);

// The whole-picture filters on a picture held by reference.
class PictureEffects : public EffectSink {
public:
    // grayText is handed to the grayscale filter, which does not use it.
    explicit PictureEffects(fw::PicturePtr& picture, Coin coin = tossCoin, QString grayText = {});
    void applyEffect(const EffectCall& call) override;
    void shiftLevels(const QString& red, const QString& green, const QString& blue) override;
    void tintColour(const QColor& tint) override;

private:
    fw::PicturePtr& picture_;
    Coin coin_;
    QString grayText_;
};

} // namespace Filters
