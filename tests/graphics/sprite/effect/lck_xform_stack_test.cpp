// The 2-D transform stack: depth limits, the operations on A, B and C, the
// combines under the global switches, the 8-bit colour multiply.
#include "graphics/sprite/effect/lck_xform_stack.h"

#include <gtest/gtest.h>

namespace {

// Points are treated as columns: the translation sits in the third column, which is why the
// combine test can read an offset straight from m[0][2] or m[1][2].
void MapPoint(const LckMatrix3& m, float x, float y, float* ox, float* oy) {
    *ox = m.m[0][0] * x + m.m[0][1] * y + m.m[0][2];
    *oy = m.m[1][0] * x + m.m[1][1] * y + m.m[1][2];
}

// Compares exactly, without a tolerance. That suits matrices that were set to identity or left
// alone, not results of rotation arithmetic.
bool IsIdentity(const LckMatrix3& m) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
        }
    }
    return true;
}

// The transform switches are global, so they are put back to 0, 0 after each test here; otherwise
// the last setting would carry over into tests that run later in the same process.
class XformModes : public ::testing::Test {
protected:
    void TearDown() override { LckSetTransformModes(0, 0); }
};

TEST(LckXformStackTest, PushLimitPopAndPeekWhenEmpty) {
    LckXformStack stack;
    EXPECT_EQ(stack.Pop(), nullptr);
    stack.Translate(5.0f, 6.0f);
    stack.Current()->colour[0] = 9;
    // Pop on an empty stack returns null, but Peek returns a state and resets the current one,
    // which discards the translation and the colour set just above.
    EXPECT_NE(stack.Peek(), nullptr);
    EXPECT_TRUE(IsIdentity(stack.Current()->a)) << "peek on an empty stack resets to identity";
    EXPECT_EQ(stack.Current()->colour[0], 255);
    EXPECT_EQ(stack.Current()->visible, 1);

    for (int i = 0; i < LCK_XFORM_STACK_DEPTH; ++i) {
        // Each level is tagged with its own index before it is pushed, so the pops below can show
        // which level they return. The values 31 and 30 expected there hold for a depth of 32.
        stack.Current()->colour[1] = uint8_t(i);
        ASSERT_NE(stack.Push(), nullptr) << "push " << i;
    }
    // This tag reaches only the current state. The refused Push must not store it, so the top
    // still reads 31 afterwards.
    stack.Current()->colour[1] = 200;
    EXPECT_EQ(stack.Push(), nullptr);
    EXPECT_EQ(stack.GetDepth(), LCK_XFORM_STACK_DEPTH);

    // Peek copies the top without removing it; pops come back in reverse.
    EXPECT_EQ(stack.Peek()->colour[1], 31);
    EXPECT_EQ(stack.GetDepth(), LCK_XFORM_STACK_DEPTH);
    EXPECT_EQ(stack.Pop()->colour[1], 31);
    EXPECT_EQ(stack.Pop()->colour[1], 30);
    stack.Reset();
    EXPECT_EQ(stack.GetDepth(), 0);
    EXPECT_EQ(stack.Pop(), nullptr);
}

TEST(LckXformStackTest, TranslateScaleRotateOnTheirMatrices) {
    LckXformStack stack;
    stack.Translate(10.0f, 0.0f);
    stack.Scale(2.0f, 2.0f);
    float x, y;
    MapPoint(stack.Current()->a, 1.0f, 0.0f, &x, &y);
    // The scale applies to the point first and the translation second: 1 * 2 + 10 = 12. The
    // opposite order would give (1 + 10) * 2 = 22. Scale also goes into B, while C stays
    // untouched.
    EXPECT_FLOAT_EQ(x, 12.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(stack.Current()->b.m[0][0], 2.0f);
    EXPECT_TRUE(IsIdentity(stack.Current()->c));

    LckXformStack turned;
    turned.Rotate(90.0f);
    // R = [[c, s], [-s, c]]: (1, 0) goes to (0, -1).
    MapPoint(turned.Current()->a, 1.0f, 0.0f, &x, &y);
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    EXPECT_NEAR(y, -1.0f, 1e-5f);
    // Rotation is accumulated in A and C and leaves B alone, the counterpart of Scale, which
    // writes A and B.
    EXPECT_NEAR(turned.Current()->c.m[0][1], 1.0f, 1e-5f);
    EXPECT_TRUE(IsIdentity(turned.Current()->b));
    EXPECT_EQ(turned.Current()->colour[3], 255);
}

TEST(LckXformStackTest, ColourMultiplyTruncates) {
    const uint8_t a[4] = {255, 128, 0, 255};
    const uint8_t b[4] = {128, 128, 128, 128};
    uint8_t out[4];
    LckColorMul8(out, a, b);
    // 255 * 128 / 255 = 128, so full white keeps the other factor unchanged; a plain shift by 8
    // would give 127. The next channel is 128 * 128 / 255 = 64.25, cut to 64.
    EXPECT_EQ(out[0], 128);
    EXPECT_EQ(out[1], 64);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 128);
}

TEST_F(XformModes, CombinesFollowTheSwitches) {
    LckXformState a, b, out;
    LckXformIdentity(&a);
    LckXformIdentity(&b);
    LckXformTranslateMatrix(&b.a, 3.0f, 4.0f);
    // The left operand is all identity, so a combined matrix shows the value from b and a skipped
    // one shows 1 or 0. That makes each switch's effect readable from a single element.
    b.b.m[0][0] = 2.0f;
    b.c.m[0][1] = 5.0f;
    b.colour[0] = 128;
    b.visible = 0;

    struct Case {
        int32_t rotation, scale;
        float expectB, expectC;
    };
    // With both switches off, B and C are kept from a. The rotation switch lets C combine, and the
    // scale switch lets both B and C combine. A, the colour and the visible flag combine in all
    // four cases.
    const Case cases[] = {{0, 0, 1.0f, 0.0f}, {1, 0, 1.0f, 5.0f}, {0, 1, 2.0f, 5.0f}, {1, 1, 2.0f, 5.0f}};
    for (const Case& c : cases) {
        LckSetTransformModes(c.rotation, c.scale);
        LckXformCombineAll(&out, &a, &b);
        EXPECT_FLOAT_EQ(out.a.m[0][2], 3.0f);
        EXPECT_FLOAT_EQ(out.b.m[0][0], c.expectB) << c.rotation << c.scale;
        EXPECT_FLOAT_EQ(out.c.m[0][1], c.expectC) << c.rotation << c.scale;
        EXPECT_EQ(out.colour[0], 128);
        EXPECT_EQ(out.visible, 0);
    }

    // A only: B, C, colour and flag keep a's values.
    LckSetTransformModes(1, 1);
    // Both switches are still on, so B and C staying identity shows that this combine does not
    // consult them.
    LckXformCombineA(&out, &a, &b, 0);
    EXPECT_FLOAT_EQ(out.a.m[1][2], 4.0f);
    EXPECT_TRUE(IsIdentity(out.b));
    EXPECT_TRUE(IsIdentity(out.c));
    EXPECT_EQ(out.colour[0], 255);
    EXPECT_EQ(out.visible, 1);
    // Without B asked, B is kept even with the scale switch on.
    LckXformCombine(&out, &a, &b, 1, 0, 1);
    EXPECT_TRUE(IsIdentity(out.b));
    EXPECT_FLOAT_EQ(out.c.m[0][1], 5.0f);
}

}  // namespace
