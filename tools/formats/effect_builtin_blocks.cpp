/*
 * Writes the flare block first, so its field offsets are also block offsets, then links its
 * pointer word to the key list of elements.
 */
#include "tools/formats/effect_builtin_blocks.h"

#include <cstddef>

EffectModuleDesc EffectLensFlareModule(const LckLensFlareBlock& block,
                                       const std::vector<LckFlareElementRecord>& elements,
                                       float windowStart, float windowEnd, uint32_t flags) {
    EffectBlockWriter w;
    w.Put(block);
    w.KeyList(uint32_t(offsetof(LckLensFlareBlock, elements)), elements);
    return w.Module(613, windowStart, windowEnd, flags);
}
