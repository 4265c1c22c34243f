// Texture-coordinate modules on a quad leaf whose node records the calls:
// the offsets by view direction, scroll and swing, the values drivers feed
// in, and the hold of the value after the window.
#include "effects/modules/texcoord/lck_texcoord_modules.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/driver/lck_driver_blocks.h"
#include "tests/effects/modules/recording_node_rig.h"
#include "tools/formats/effect_driver_blocks.h"

namespace {

// A leaf of kind 8, a textured quad, so the modules have texture coordinates to act on.
RigLeaf CoordQuad() {
    RigLeaf leaf;
    leaf.kind = 8;
    return leaf;
}

// The values of the frame's calls of one operation.
std::vector<std::vector<float>> CoordCalls(const std::vector<NodeCall>& calls, const char* op) {
    // Keeps the calls in the order they were made. In each entry value 0 is the texture layer and
    // the coordinates follow; an empty result means the operation was not called in that frame.
    std::vector<std::vector<float>> out;
    for (const NodeCall& c : calls)
        if (c.op == op) out.push_back(c.values);
    return out;
}

// The u rows are looked up by the yaw of the view and the v rows by its pitch. A row holds the
// angle it starts at, the angle it ends at and a rate for each degree between them.
EffectModuleDesc ViewScroll(int32_t layer, const std::vector<LckViewScrollRow>& u,
                            const std::vector<LckViewScrollRow>& v) {
    return EffectListsModule(300, LckViewScrollBlock{{1.0f, 2.0f, 3.0f}, layer, {}, {}},
                             std::vector<std::vector<LckViewScrollRow>>{u, v}, 16);
}

TEST(LckTexCoordTest, TheViewDirectionPicksTheOffsetThroughTheRateTables) {
    // One row over the whole half turn at 1/180 a degree, so 45 degrees gives 0.25 and 180 gives
    // 1. A negative angle is looked up by its size and taken from 1: -45 gives 0.75.
    const std::vector<LckViewScrollRow> half = {{0.0f, 180.0f, 1.0f / 180.0f}};
    struct Case {
        float eye[3];
        float u, v;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 1.0f}, 0.25f, 0.0f},   // yaw 45
        {{-1.0f, 0.0f, 1.0f}, 0.75f, 0.0f},  // yaw -45: 1 - 0.25
        {{0.0f, 1.0f, 1.0f}, 0.0f, 0.75f},   // pitch -45
        {{0.0f, 0.0f, -1.0f}, 1.0f, 0.0f},   // yaw 180
    };
    for (const Case& c : cases) {
        // These tests have no fixture, so the rig is built before the current camera is asked for.
        NodeCallRig rig({ViewScroll(2, half, half)}, CoordQuad());
        LckCamera* camera = LckCurrentCamera();
        ASSERT_NE(camera, nullptr);
        camera->SetTarget(0.0f, 0.0f, 0.0f);
        camera->SetEye(c.eye[0], c.eye[1], c.eye[2]);
        const auto offsets = CoordCalls(rig.Frame(), "AddTexOffset");
        ASSERT_EQ(offsets.size(), 1u);
        EXPECT_EQ(offsets[0][0], 2.0f);
        EXPECT_NEAR(offsets[0][1], c.u, 1e-3f) << c.eye[0];
        EXPECT_NEAR(offsets[0][2], c.v, 1e-3f) << c.eye[1];
    }
    // Rows walked in order: the rates of rows below the angle add up; an
    // angle past every row gives 0.
    const std::vector<LckViewScrollRow> steps = {{0.0f, 30.0f, 0.01f}, {30.0f, 60.0f, 0.002f}};
    // The first row is used up at 45 degrees (30 x 0.01) and the second only in part. At 135
    // degrees the result is 0 and not the full sum of 0.36.
    NodeCallRig rig({ViewScroll(0, steps, steps)}, CoordQuad());
    LckCamera* camera = LckCurrentCamera();
    camera->SetTarget(0.0f, 0.0f, 0.0f);
    camera->SetEye(1.0f, 0.0f, 1.0f);  // 45 degrees: 0.3 + 15 x 0.002
    EXPECT_NEAR(CoordCalls(rig.Frame(), "AddTexOffset")[0][1], 0.33f, 1e-3f);
    camera->SetEye(1.0f, 0.0f, -1.0f);  // 135 degrees
    EXPECT_NEAR(CoordCalls(rig.Frame(), "AddTexOffset")[0][1], 0.0f, 1e-6f);
}

TEST(LckTexCoordTest, WithoutRowsOrCameraTheViewScrollDoesNothing) {
    // One empty list is enough to stop the module, even though u has a row. It is stopped before
    // the first frame has run.
    NodeCallRig empty({ViewScroll(0, {{0.0f, 180.0f, 1.0f}}, {})}, CoordQuad());
    EXPECT_TRUE(empty.As<LckModUVCD300>()->IsStopped());
    EXPECT_TRUE(CoordCalls(empty.Frame(), "AddTexOffset").empty());

    NodeCallRig rig({ViewScroll(0, {{0.0f, 180.0f, 1.0f / 180.0f}}, {{0.0f, 180.0f, 1.0f}})}, CoordQuad());
    LckView* view = LckGetCurrentView();
    // Without a current view there is no camera to take a direction from. The module still makes
    // its call, with a u offset of 0.
    LckSetCurrentView(nullptr);
    const auto offsets = CoordCalls(rig.Frame(), "AddTexOffset");
    // The view is put back before any check, since a failing ASSERT returns at once and would
    // leave later tests without a view.
    LckSetCurrentView(view);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(offsets[0][1], 0.0f);
}

TEST(LckTexCoordTest, ScrollAndSwingFollowTheClock) {
    NodeCallRig scroll({EffectBlockModule(301, LckScrollBlock{{0.25f, -0.5f}, 1, 0})}, CoordQuad());
    std::vector<std::vector<float>> u;
    // Each frame is one time unit, so the index into u is the time t.
    for (int t = 0; t < 5; ++t) u.push_back(CoordCalls(scroll.Frame(), "AddTexOffset").at(0));
    EXPECT_FLOAT_EQ(u[1][1], 0.25f);  // t = 1
    EXPECT_FLOAT_EQ(u[1][2], -0.5f);
    // 4 x 0.25 = 1 wraps to 0, while the -0.5 above stays negative: the wrap drops whole turns and
    // keeps the sign.
    EXPECT_FLOAT_EQ(u[4][1], 0.0f);   // t = 4
    EXPECT_EQ(u[4][0], 1.0f);

    struct Case {
        float period;
        float u[3];  // t = 0, 1, 2
    };
    const Case cases[] = {{4.0f, {0.5f, 1.0f, 0.5f}}, {0.0f, {0.5f, 0.5f, 0.5f}}};
    for (const Case& c : cases) {
        // The swing starts in the middle of each pair, (0.5, 3), and goes to the second bound
        // first, (1, 4) at t 1. The sine blocks of the rotation and scale modules go to their
        // first bound. A period of 0 stays in the middle.
        NodeCallRig swing({EffectBlockModule(302, LckSwingBlock{c.period, {0.0f, 1.0f}, {2.0f, 4.0f}, 0.0f, 0})},
                          CoordQuad());
        for (int t = 0; t < 3; ++t) {
            const auto offsets = CoordCalls(swing.Frame(), "AddTexOffset");
            ASSERT_EQ(offsets.size(), 1u);
            EXPECT_EQ(offsets[0][0], 0.0f);
            EXPECT_NEAR(offsets[0][1], c.u[t], 1e-3f) << c.period << " t " << t;
            // The v range is twice as wide as u and centred on 3, so its expected value follows
            // from u: for u = 1 it is 3 + 0.5 x 2 = 4.
            EXPECT_NEAR(offsets[0][2], 3.0f + (c.u[t] - 0.5f) * 2.0f, 1e-3f) << c.period << " t " << t;
        }
    }
}

TEST(LckTexCoordTest, TheOffsetIsKeptAfterTheWindowOnlyUnderTheHold) {
    struct Case {
        uint32_t flags;
        bool kept;
    };
    const Case cases[] = {{0, false}, {LCK_MODULE_HOLD, false}, {LCK_MODULE_HOLD | LCK_MODULE_DATA_FLAG2, true}};
    for (const Case& c : cases) {
        NodeCallRig rig({EffectBlockModule(301, LckScrollBlock{{0.25f, 0.0f}, 0, 0}, 0.0f, 2.0f, c.flags)},
                        CoordQuad());
        // The window from 0 to 2 includes both ends, so t 0, 1 and 2 each make one call. The next
        // frame is the first outside it, and only the hold together with flag 2 still makes the
        // call there.
        for (int t = 0; t < 3; ++t) EXPECT_EQ(CoordCalls(rig.Frame(), "AddTexOffset").size(), 1u);
        EXPECT_EQ(CoordCalls(rig.Frame(), "AddTexOffset").size(), c.kept ? 1u : 0u) << c.flags;
    }
}

TEST(LckTexCoordTest, DrivenCoordinatesTakeTheDriversSumForOneFrame) {
    struct Case {
        int32_t rectangle;
        const char* op;
        std::vector<float> values;
    };
    const Case cases[] = {{0, "SetTexOffset", {3.0f, 0.75f, 0.5f}}, {1, "SetTexRect", {3.0f, 0.75f, 0.5f, 0.0f, 0.0f}}};
    for (const Case& c : cases) {
        // The drivers stand before the module they feed. Parameter 0 gets 0.25 + 0.5 = 0.75 and
        // parameter 1 gets 0.5; the rectangle form takes two more, which no driver feeds and which
        // stay 0.
        NodeCallRig rig({EffectDriverModule(700, LckDriverConstBlock{{}, 0.25f}, {0}),
                         EffectDriverModule(700, LckDriverConstBlock{{}, 0.5f}, {0, 1}),
                         EffectBlockModule(303, LckDrivenCoordsBlock{c.rectangle, 3})},
                        CoordQuad());
        // Several frames with the same result show that the sum starts afresh each time; if it
        // were carried over, the second frame would give 1.5.
        for (int frame = 0; frame < 3; ++frame) {
            const auto calls = CoordCalls(rig.Frame(), c.op);
            ASSERT_FALSE(calls.empty());
            // The last call of the frame is the one that counts, as the operation may be called
            // earlier in it. The sums are exact in binary, so they are compared without a
            // tolerance.
            EXPECT_EQ(calls.back(), c.values) << c.op << " frame " << frame;
        }
    }
}

}  // namespace
