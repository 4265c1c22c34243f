/*
 * Checks spline evaluation on short key lists: values at and between keys, clamping outside the
 * key range, end tangents with and without a loop flag, calls without usable keys, and the segment
 * ease. Keys builds positions whose y and z are fixed multiples of x; X evaluates one time, checks
 * those multiples and returns x, so the tests compare a single number per time.
 */
#include "effects/runtime/curve/lck_spline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<LckSplineKey> Keys(std::initializer_list<std::pair<float, float>> timeAndX) {
    std::vector<LckSplineKey> keys(timeAndX.size());
    size_t i = 0;
    for (const auto& [t, x] : timeAndX) {
        LckSplineKey::Set(&keys[i++], t, x, 2.0f * x, -x, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    return keys;
}

float X(const LckSpline& s, float time) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    s.Evaluate(time, &x, &y, &z);
    EXPECT_FLOAT_EQ(y, 2.0f * x);
    EXPECT_FLOAT_EQ(z, -x);
    return x;
}

TEST(LckSplineTest, EvenlySpacedKeysOnALineGiveTheLine) {
    for (const auto& keys : {Keys({{0, 0}, {10, 10}}), Keys({{0, 0}, {10, 10}, {20, 20}, {30, 30}})}) {
        LckSpline s(keys.data(), int32_t(keys.size()));
        ASSERT_EQ(s.IsValid(), 1);
        for (float t : {0.0f, 2.5f, 9.0f, 10.0f, 12.5f, 17.0f}) {
            // The two-key list is therefore tried at 0, 2.5 and 9, the four-key list at all six
            // times.
            if (t >= keys.back().time) continue;
            EXPECT_NEAR(X(s, t), t, 1e-4f) << t;
        }
    }
}

TEST(LckSplineTest, PassesThroughItsKeysAndClampsTheEnds) {
    const auto keys = Keys({{0, 0}, {10, 10}, {20, 40}});
    LckPath path(keys.data(), 3);
    EXPECT_EQ(path.GetValid(), 1);
    EXPECT_EQ(path.GetTag(), PlMakeTag("LCIK"));
    EXPECT_NEAR(X(path, 10.0f), 10.0f, 1e-4f);
    EXPECT_NEAR(X(path, -5.0f), 0.0f, 1e-6f);
    // At 25: just before the last key, with or without a loop flag.
    EXPECT_NEAR(X(path, 25.0f), 40.0f, 1e-2f);
    path.SetLoop(0, 1);
    EXPECT_NEAR(X(path, 25.0f), 40.0f, 1e-2f);
    EXPECT_NEAR(X(path, 10.0f), 10.0f, 1e-4f);
}

TEST(LckSplineTest, EndTangentsFromTheQuadraticOrTheLoop) {
    const auto keys = Keys({{0, 0}, {10, 10}, {20, 0}});
    LckSpline open(keys.data(), 3);
    EXPECT_EQ(open.GetTag(), PlMakeTag("PLIK"));
    // For these keys the end tangents are 1.5 times the change of x over the end segment: 10 gives
    // 15 and -10 gives -15.
    EXPECT_FLOAT_EQ(open.GetKeys()[0].out[0], 15.0f);
    EXPECT_FLOAT_EQ(open.GetKeys()[2].in[0], -15.0f);
    LckSpline loop;
    // Set before SetKeys, so the tangents read below belong to a looped curve.
    loop.SetLoop(1, 0);
    ASSERT_EQ(loop.SetKeys(keys.data(), 3), 1);
    // The first and last key are one point at the top of a symmetric curve.
    EXPECT_FLOAT_EQ(loop.GetKeys()[0].out[0], 0.0f);
    EXPECT_FLOAT_EQ(loop.GetKeys()[2].in[0], 0.0f);
}

TEST(LckSplineTest, WithoutValidKeysTheOutputsStay) {
    LckSpline none;
    float x = 7.0f, y = 7.0f, z = 7.0f;
    none.Evaluate(3.0f, &x, &y, &z);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(none.SetKeys(nullptr, 3), 0);
    EXPECT_EQ(none.IsValid(), 0);
    // Null is refused with a count of 3 but accepted with a count of 0, which leaves nothing to
    // evaluate.
    ASSERT_EQ(none.SetKeys(nullptr, 0), 1);
    none.Evaluate(3.0f, &x, &y, &z);
    EXPECT_EQ(z, 7.0f);
    const auto one = Keys({{4, 3}});
    ASSERT_EQ(none.SetKeys(one.data(), 1), 1);
    // A single key gives its own position at any later time, here 9 against a key at 4.
    EXPECT_FLOAT_EQ(X(none, 9.0f), 3.0f);
}

TEST(LckSplineTest, SegmentEase) {
    // With both ease lengths at 0.5 the first half follows 2 * t * t, so 0.25 gives 0.125.
    EXPECT_FLOAT_EQ(LckSplineEase(0.25f, 0.5f, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(LckSplineEase(0.5f, 0.5f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(LckSplineEase(0.3f, 0.0f, 0.0f), 0.3f);
    EXPECT_FLOAT_EQ(LckSplineEase(1.0f, 0.4f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(LckSplineEase(0.25f, 1.0f, 1.0f), 0.125f);  // scaled down to 0.5 each
}

}  // namespace
