/*
 * Turns a leaf's batch index and clock into a seed, and a seed or the system generator into a
 * value between two bounds.
 */
#include "effects/modules/common/lck_random_draw.h"

#include "effects/base/maths/lck_maths_types.h"
#include "effects/base/maths/lck_number.h"
#include "effects/runtime/curve/lck_rand_table.h"
#include "effects/runtime/module/lck_module.h"

int32_t LckModRandomSeed(const LckModule& module, int32_t kind) {
    if (kind != 0 && kind != 1) return 0;
    const double clock = kind == 0 ? module.GetLocalTime() : double(module.GetTime(1));
    const int32_t index = module.Slot() != nullptr ? module.Slot()->batchIndex : 0;
    // Unsigned addition wraps where a signed sum could overflow; index 3 at clock 12.7 gives 15.
    return int32_t(uint32_t(index) + uint32_t(LckTruncToInt(clock)));
}

float LckModRandomDraw(int32_t kind, int32_t seed, int32_t k, float lo, float hi) {
    switch (kind) {
        case 0:
        // With lo 2, hi 6 and a unit value of 0.25 this gives 3.
        case 1: return lo + LckRandUnit(int32_t(uint32_t(seed) + uint32_t(k))) * (hi - lo);
        case 2:
        case 3: return lo + LckRandSpread(hi - lo);
        default: return 0.0f;
    }
}
