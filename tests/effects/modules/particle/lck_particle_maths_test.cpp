// The particle emitters' maths helpers: the quaternion between two unit
// vectors and the random table range.
#include "effects/modules/particle/lck_particle_maths.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effects/runtime/curve/lck_rand_table.h"

namespace {

// Two opposite vectors have a zero cross product and so no axis to turn about; the expected answer
// is the identity, not a half turn.
TEST(LckParticleMathsTest, QuatFromTo) {
    struct Case {
        const char* name;
        LckVec3 a, b;
        LckQuat q;
    };
    // Sine and cosine of 45 degrees, the half angle a quaternion stores for a quarter turn.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"equal: identity", {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
        {"opposite: identity", {0, 0, 1, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}},
        {"z onto x: a quarter turn about y", {0, 0, 1, 0}, {1, 0, 0, 0}, {0, h, 0, h}},
        {"x onto y: a quarter turn about z", {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, h, h}},
    };
    for (const Case& c : cases) {
        LckQuat q;
        LckQuatFromTo(&q, &c.a, &c.b);
        EXPECT_NEAR(q.x, c.q.x, 1e-3f) << c.name;
        EXPECT_NEAR(q.y, c.q.y, 1e-3f) << c.name;
        EXPECT_NEAR(q.z, c.q.z, 1e-3f) << c.name;
        EXPECT_NEAR(q.w, c.q.w, 1e-3f) << c.name;
    }
}

// The first draw only learns which value comes next; resetting the cursors again makes the range
// call draw that same value.
TEST(LckParticleMathsTest, RandTableRangeUsesTheSharedCursor) {
    LckRandResetCursors();
    const float u = LckRandUnit(1);
    LckRandResetCursors();
    EXPECT_EQ(LckRandTableRange(2.0f, 6.0f), 2.0f + u * 4.0f);
    // With equal bounds the width is 0, so the drawn value has no effect.
    EXPECT_EQ(LckRandTableRange(5.0f, 5.0f), 5.0f);
}

}  // namespace
