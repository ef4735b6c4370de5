/*
 * Pairs a chain of settings with the sink that carries it out on one picture. Each sink lives for
 * a single call and works through the caller's pointer, which ends up holding the final result.
 */
#include "shared/filters/chains.h"

namespace Filters {

void processPictureChain(fw::PicturePtr& picture, const EffectChain& chain, const QString& grayText,
                         const Coin& coin) {
    PictureEffects effects(picture, coin, grayText);
    runEffectChain(chain, effects);
}

void processBandChain(fw::PicturePtr& picture, BandSizes band, EffectChain chain) {
    BandEffects effects(picture, band);
    // The chain is a by-value copy, so the caller's rules stay as they were.
    chain.rules.randomFlip = false;
    runEffectChain(chain, effects);
}

void processBackgroundChain(fw::PicturePtr& picture, const EffectChain& chain,
                            const QString& grayText, const Coin& coin) {
    PictureEffects effects(picture, coin, grayText);
    runBackgroundChain(chain, effects);
}

} // namespace Filters
