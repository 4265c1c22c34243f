/*
 * Puts the path block first, then its points as a key list linked from the block's pointer word,
 * wherever that field lies.
 */
#include "tools/formats/effect_placement_blocks.h"

#include <cstddef>

EffectModuleDesc EffectPathModule(const LckPathBlock& block, const std::vector<LckPathPointRecord>& points,
                                  float windowStart, float windowEnd, uint32_t flags) {
    EffectBlockWriter w;
    w.Put(block);
    w.KeyList(uint32_t(offsetof(LckPathBlock, points)), points);
    return w.Module(63, windowStart, windowEnd, flags);
}
