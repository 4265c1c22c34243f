/*
 * Checks forward differencing of quadratic curves and a fixed-size matrix stack. The stepping
 * records are set up from three control points, a start and a step width; each step then moves on
 * by additions and hands back the place it left, which is compared with the directly evaluated
 * curve. The matrix stack is driven to both its ends and through a failed allocation.
 */
#include "effects/runtime/curve/lck_quad_diff.h"

#include <gtest/gtest.h>

#include "effects/base/maths/lck_matrix_stack.h"
#include "effects/runtime/curve/lck_curve.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// Stepping matches the curve evaluated at each parameter.
TEST(LckQuadDiffTest, StepsFollowTheCurve) {
    const float p[3] = {1.0f, 7.0f, -2.0f};
    // x repeats the scalar curve, so one expected value serves both. The w of the first point is
    // carried along unchanged, not evaluated: the other points have 0 and it stays 9.
    const LckVec3 points[3] = {{1.0f, 0.0f, 4.0f, 9.0f}, {7.0f, 2.0f, 4.0f, 0.0f}, {-2.0f, 8.0f, 4.0f, 0.0f}};
    const float t0 = 0.25f, h = 0.125f;
    LckQuadDiff d;
    LckQuadDiffInit(&d, p, t0, h);
    LckQuadDiff3 v;
    LckQuadDiffInit3(&v, points, t0, h);
    for (int i = 0; i < 6; ++i) {
        const float t = t0 + float(i) * h;
        const float expected = LckBezier2(p[0], p[1], p[2], t);
        EXPECT_NEAR(d.value, expected, 1e-4f) << i;
        // The step returns the value before moving, so it matches the same t as the line above.
        EXPECT_NEAR(LckQuadDiffStep(&d), expected, 1e-4f) << i;
        const LckVec3* previous = LckQuadDiffStep3(&v);
        EXPECT_NEAR(previous->x, expected, 1e-4f) << i;
        EXPECT_NEAR(previous->y, LckBezier2(0.0f, 2.0f, 8.0f, t), 1e-4f) << i;
        EXPECT_NEAR(previous->z, 4.0f, 1e-4f) << i;
        EXPECT_EQ(previous->w, 9.0f);
    }
}

// The segment record starts on the curve with the scaled derivatives; a step
// adds them and keeps the position it left.
TEST(LckQuadDiffTest, SegmentAtAParameter) {
    const LckVec3 points[3] = {{0.0f, 0.0f, 1.0f, 5.0f}, {2.0f, 4.0f, 1.0f, 0.0f}, {4.0f, 0.0f, 1.0f, 0.0f}};
    LckQuadDiff3 seg;
    LckQuadSegment(&seg, points, 0.5f, 0.25f);
    EXPECT_FLOAT_EQ(seg.position.x, 2.0f);  // the middle of the arch
    EXPECT_FLOAT_EQ(seg.position.y, 2.0f);
    EXPECT_FLOAT_EQ(seg.first.x, 4.0f * 0.25f);   // dx/da = 4 everywhere
    EXPECT_FLOAT_EQ(seg.first.y, 0.0f);           // the apex
    EXPECT_FLOAT_EQ(seg.second.x, 0.0f);
    // The second derivative of y is 2 * (0 - 2 * 4 + 0) = -16, scaled by the step squared, 0.25^2.
    EXPECT_FLOAT_EQ(seg.second.y, -16.0f * 0.0625f);
    EXPECT_EQ(seg.previous.w, 5.0f);
    const LckVec3* previous = LckQuadSegmentStep(&seg);
    EXPECT_FLOAT_EQ(previous->x, 2.0f);
    EXPECT_FLOAT_EQ(seg.position.x, 3.0f);
    // The step adds the second difference to the first: 0 + -1.
    EXPECT_FLOAT_EQ(seg.first.y, -1.0f);
    EXPECT_EQ(previous->w, 5.0f);
}

TEST(LckMatrixStackTest, PushesUpToTheCapacityAndPopsToTheBottom) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    // The capacity counts the bottom matrix, so four places allow three pushes.
    LckMatrixStack* stack = new LckMatrixStack(4);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetTag(), PlMakeTag("SPMS"));
    LckMatrix* bottom = stack->Top();
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->m[0], 1.0f);
    EXPECT_EQ(bottom->m[15], 1.0f);
    bottom->m[12] = 5.0f;
    EXPECT_EQ(stack->Pop(), nullptr);  // depth 0
    for (int i = 1; i <= 3; ++i) {
        LckMatrix* top = stack->Push();
        // The matrices lie side by side, and a push moves up by one.
        ASSERT_EQ(top, bottom + i);
        EXPECT_EQ(top->m[12], 5.0f);  // copied from below
    }
    EXPECT_EQ(stack->Push(), nullptr);  // a fourth push
    EXPECT_EQ(stack->GetDepth(), 3);
    // Pop returns the new top, not the matrix it dropped.
    EXPECT_EQ(stack->Pop(), bottom + 2);
    delete stack;

    LckMatrixStack* failed = new LckMatrixStack(1 << 20);  // more than the heap holds
    ASSERT_NE(failed, nullptr);
    // A failed allocation is told by this flag, not by a null object; the calls then return null,
    // and the object still has to be deleted.
    EXPECT_EQ(failed->GetFlags() & LCK_OBJECT_FAILED, LCK_OBJECT_FAILED);
    EXPECT_EQ(failed->Top(), nullptr);
    EXPECT_EQ(failed->Push(), nullptr);
    EXPECT_EQ(failed->Pop(), nullptr);
    delete failed;
}

}  // namespace
