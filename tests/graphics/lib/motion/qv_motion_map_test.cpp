/*
 * Checks how qvMotionMapFrame turns a requested frame into one inside a motion's range, and
 * whether the motion is active there, for the play modes and the range test. A table drives the
 * first test, one call per row. The second changes the end tolerance, a setting that outlives the
 * call, and puts it back to the 1.0 that the range-test rows rely on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/lib/motion/qv_motion.h"

namespace {

TEST(QvMotionMapFrame, PlayModesTable) {
    constexpr float kNoMap = -12345.0f;  // mapped frame not checked
    // Two rows worked through: looping over [5, 15) at 27 is 22 past the start, which leaves 2 and
    // gives 7. Ping-pong at -13 falls 7 into span -2, which is even and so runs forwards, giving
    // 7.
    const struct {
        uint32_t flags;
        float start, end, frame;
        int active;
        // Checked for inactive rows too, where the frame comes back unchanged.
        float mapped;
    } cases[] = {
        // Once: [start, end).
        {QV_MOTION_PLAY_ONCE, 0, 10, 0, 1, 0},
        {QV_MOTION_PLAY_ONCE, 0, 10, 9.5f, 1, 9.5f},
        {QV_MOTION_PLAY_ONCE, 0, 10, 10, 0, 10},
        {QV_MOTION_PLAY_ONCE, 0, 10, -0.5f, 0, -0.5f},
        // Clamp: always active, held at the ends.
        {QV_MOTION_PLAY_CLAMP, 0, 10, -5, 1, 0},
        {QV_MOTION_PLAY_CLAMP, 0, 10, 15, 1, 10},
        {QV_MOTION_PLAY_CLAMP, 0, 10, 10, 1, 10},
        {QV_MOTION_PLAY_CLAMP, 2, 10, 4, 1, 4},
        // Loop: wrapped into [start, end).
        {QV_MOTION_PLAY_LOOP, 0, 10, 25, 1, 5},
        {QV_MOTION_PLAY_LOOP, 0, 10, -3, 1, 7},
        {QV_MOTION_PLAY_LOOP, 0, 10, 10, 1, 0},
        {QV_MOTION_PLAY_LOOP, 0, 10, 3, 1, 3},
        {QV_MOTION_PLAY_LOOP, 5, 15, 27, 1, 7},
        {QV_MOTION_PLAY_LOOP, 5, 15, -10, 1, 10},
        // Ping-pong: odd spans run backwards.
        {QV_MOTION_PLAY_PINGPONG, 0, 10, 15, 1, 5},
        {QV_MOTION_PLAY_PINGPONG, 0, 10, 25, 1, 5},
        {QV_MOTION_PLAY_PINGPONG, 0, 10, 12, 1, 8},
        {QV_MOTION_PLAY_PINGPONG, 0, 10, 4, 1, 4},
        {QV_MOTION_PLAY_PINGPONG, 0, 10, -3, 1, 3},
        {QV_MOTION_PLAY_PINGPONG, 0, 10, -13, 1, 7},
        // Range test with the default tolerance: [start, end + 1), unmapped.
        {QV_MOTION_RANGE_TEST, 0, 10, 10.5f, 1, 10.5f},
        {QV_MOTION_RANGE_TEST, 0, 10, 11, 0, 11},
        {QV_MOTION_RANGE_TEST, 0, 10, -1, 0, -1},
        {QV_MOTION_RANGE_TEST | QV_MOTION_PLAY_LOOP, 0, 10, 10.5f, 1, 10.5f},
        // No play mode, or an unknown one: never active.
        {0, 0, 10, 5, 0, 5},
        {0x100000, 0, 10, 5, 0, 5},
        {0x30000, 0, 10, 5, 0, 5},
        // An empty range cannot be wrapped into: held at the start.
        {QV_MOTION_PLAY_LOOP, 4, 4, 9, 1, 4},
        {QV_MOTION_PLAY_PINGPONG, 4, 4, 9, 1, 4},
        {QV_MOTION_PLAY_LOOP, 10, 0, 5, 1, 10},
        {QV_MOTION_PLAY_ONCE, 4, 4, 4, 0, kNoMap},
    };
    for (const auto& c : cases) {
        float mapped = -1;
        const int active = qvMotionMapFrame(&mapped, c.flags, c.start, c.end, c.frame);
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << std::dec << " [" << c.start
                                        << ", " << c.end << "] at " << c.frame);
        EXPECT_EQ(active, c.active);
        if (c.mapped != kNoMap) {
            EXPECT_NEAR(mapped, c.mapped, 1e-5f);
        }
        // Wrapping divides by the range length, so a zero length could give NaN or infinity; this
        // also covers the row whose mapped value is not compared.
        EXPECT_TRUE(std::isfinite(mapped));
    }
}

TEST(QvMotionMapFrame, EndToleranceIsASetting) {
    // Frame 12.5 is inside 10 + 3 but outside 10 + 1, so the same call flips from active to
    // inactive.
    qvMotionSetEndTolerance(3.0f);
    float mapped;
    EXPECT_EQ(qvMotionMapFrame(&mapped, QV_MOTION_RANGE_TEST, 0, 10, 12.5f), 1);
    qvMotionSetEndTolerance(1.0f);
    EXPECT_EQ(qvMotionMapFrame(&mapped, QV_MOTION_RANGE_TEST, 0, 10, 12.5f), 0);
    EXPECT_EQ(qvMotionGetEndTolerance(), 1.0f);
}

}  // namespace
