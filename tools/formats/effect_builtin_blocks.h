// Module records of the built-in modules whose blocks hold more than their
// fields: the lens flare (613) and its element table. The other built-in and
// game-made blocks (lck_builtin_blocks.h, lck_game_blocks.h) are written with
// EffectBlockModule.
#pragma once

#include <vector>

#include "effects/modules/builtin/lck_builtin_blocks.h"
#include "tools/formats/effect_block_writer.h"

// The block with its element table (the pointer word at +36) behind it.
EffectModuleDesc EffectLensFlareModule(const LckLensFlareBlock& block,
                                       const std::vector<LckFlareElementRecord>& elements,
                                       float windowStart = 0.0f, float windowEnd = -1.0f,
                                       uint32_t flags = 0);
