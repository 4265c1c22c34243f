// Parameter blocks of the trail and strip modules over the effect block
// writer: the ribbon trail's colour keys (102), the corner quad's four
// corner lists (611), and the jittered strip's entries and control points
// (600). The blade trail (120) and the facing ribbon (122) hold no pointers
// and are written with EffectBlockModule.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "effects/modules/trail/lck_trail_blocks.h"
#include "tools/formats/effect_data_writer.h"

using TrailColourKey = std::array<float, 5>;  // duration, R, G, B, A

EffectModuleDesc RibbonTrailModule(const LckRibbonBlock& block, const std::vector<TrailColourKey>& keys,
                                   float windowStart = 0.0f, float windowEnd = -1.0f);
// One key (the corner record) per corner list.
EffectModuleDesc CornerQuadModule(const LckCornerQuadBlock& block, const std::array<LckCornerRecord, 4>& corners,
                                  float windowStart = 0.0f, float windowEnd = -1.0f);

struct StripDesc {
    LckStripBlock block{};  // its pointer words are set by the writer
    LckStripWidth width{};
    LckStripStyle style[3] = {};  // head, body, tail
    LckStripPeriod period{};
    LckStripFade fade{};
    std::vector<LckStripPoint> points;
};
EffectModuleDesc JitteredStripModule(const StripDesc& desc, float windowStart = 0.0f, float windowEnd = -1.0f);
