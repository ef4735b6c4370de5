#pragma once
// The three effect chains of an effects profile, on a picture held by reference, with every
// value of the profile passed in: the main picture's, the border band's and the background's.
// Both programs run these, so the same picture and values give the same result.

#include "shared/filters/bandeffects.h"
#include "shared/filters/effectlist.h"

#include "platform/pictures/picture.h"

namespace Filters {

// The main picture: the list, then levels and tint. grayText goes to the grayscale filter.
void processPictureChain(fw::PicturePtr& picture, const EffectChain& chain, const QString& grayText,
                         const Coin& coin = tossCoin);
// The border band: the list without "Random HFlip", then, while bordering (chain.shiftAndTint),
// the band's levels and tint.
void processBandChain(fw::PicturePtr& picture, BandSizes band, EffectChain chain);
// The background copy: every entry of the list (runBackgroundChain), then levels and tint.
void processBackgroundChain(fw::PicturePtr& picture, const EffectChain& chain,
                            const QString& grayText, const Coin& coin = tossCoin);

} // namespace Filters
