// The sign parts' tables: the items of bank 470 each neon or plain sign
// takes, the offsets the signs hang by, the timed bursts of their fall and
// the lamp boxes' places.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

// A sign class 0..3 at a part index: intact object, loop motion (-1: none)
// and the frame it starts at, collider item, object motion of areas 1 and
// 2, broken object.
struct GimSignResource {
    int32_t object;
    int32_t loopMotion;
    float loopStart;
    int32_t collider;
    int32_t motion[2];
    int32_t broken;
};
// Null for a class or part index outside the tables.
const GimSignResource* GimSignResourceOf(int32_t signClass, int32_t index);
// The hanging offset after the signboard matrix; (0, 0, 0) outside the tables.
QvVector GimSignOffsetOf(int32_t signClass, int32_t index);

// A fall's timed bursts: frames ending with -1, a stage point for each.
struct GimSignSchedule {
    const float* frames;
    const QvVector4* points;
};
// Null where a class, area or part has none (areas other than 1 and 2, class 1).
const GimSignSchedule* GimSignScheduleOf(int32_t signClass, int32_t area, int32_t index);

inline constexpr int32_t GIM_LAMP_BOXES = 6;
// A lamp box's stage position (index 0..5; the first otherwise).
QvVector4 GimLampPositionOf(int32_t index);
