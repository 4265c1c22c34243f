// Degrees of module data to 16-bit angles, and the sine swing between two
// bounds that the translation, rotation and scale families share.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"

// trunc(degrees x 182.04445) reduced modulo 65536 first (the same low 16
// bits), so a long-running clock or a huge datum cannot overflow; NaN and
// infinities give 0.
int32_t LckModDegToAngle(float degrees);

// value = centre + amplitude x sin(speed x T + phase), per component.
struct LckModWave {
    float speed = 0.0f;  // degrees per time unit
    LckVec3 centre{};
    LckVec3 amplitude{};

    // Speed 360 / period (0 for a period of 0: the swing stands at its
    // phase); amplitude |bound 1 - bound 2| / 2 about their middle.
    void Set(float period, const LckVec3& bound1, const LckVec3& bound2);
    void Value(LckVec3* out, float time, float phase) const;
};
