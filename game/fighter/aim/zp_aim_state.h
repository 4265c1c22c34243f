// A fighting character's look and aim state: the look target and its
// smoothed point, the stored aim angles with their side lock and blend, the
// firing pose.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

struct ZpAimState {
    static constexpr int32_t kSideFree = 2;

    int32_t lookValid = 0;
    QvVector4 lookTarget{0, 0, 0, 1.0f};
    QvVector4 lookPoint{0, 0, 0, 1.0f};      // smoothed
    QvVector4 lookPrevious{0, 0, 0, 1.0f};   // the smoothed point a step before
    int32_t lookObject = 0;
    int32_t firing = 0;
    int32_t firingKind = 0;
    float firingTimer = 0.0f;
    int32_t blending = 0;
    int32_t side = kSideFree;  // 0 or 1: locked on that side
    float blendTimer = 0.0f;
    float blendFrom = 0.0f, blendTo = 0.0f;
    int32_t pitch = 0;     // this frame's
    int32_t yawDiff = 0;   // this frame's, against the facing yaw
    float storedPitch = 0.0f, storedYaw = 0.0f;
};
