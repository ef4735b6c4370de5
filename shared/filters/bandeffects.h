#pragma once
// The border band of an effects profile: its four sizes, and the band twins of the filters as
// an EffectSink.

#include "shared/filters/effectlist.h"

#include "platform/pictures/picture.h"

#include <QString>

namespace Filters {

struct BandSizes {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const BandSizes&, const BandSizes&) = default;
};

// Each text's number (an empty text is 0); with overscale, each becomes trunc(size + the
// margin's number).
BandSizes borderBandSizes(const QString& left, const QString& right, const QString& top,
                          const QString& bottom, bool overscale = false,
                          const QString& margin = {});

// The border-band filters on a picture held by reference. "Random HFlip" has no band twin.
class BandEffects : public EffectSink {
public:
    BandEffects(fw::PicturePtr& picture, BandSizes band);
    void applyEffect(const EffectCall& call) override;
    void shiftLevels(const QString& red, const QString& green, const QString& blue) override;
    void tintColour(const QColor& tint) override;

private:
    fw::PicturePtr& picture_;
    BandSizes band_;
};

} // namespace Filters
