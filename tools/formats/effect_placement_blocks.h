// Parameter blocks of the leaf placement modules that hold a key list away
// from their start (the path of type 63); the others are written with
// EffectBlockModule and EffectKeyedModule.
#pragma once

#include <vector>

#include "effects/modules/placement/lck_placement_blocks.h"
#include "tools/formats/effect_block_writer.h"

// A path module (type 63) over its points; the block's pointer word is set.
EffectModuleDesc EffectPathModule(const LckPathBlock& block, const std::vector<LckPathPointRecord>& points,
                                  float windowStart = 0.0f, float windowEnd = -1.0f, uint32_t flags = 0);
