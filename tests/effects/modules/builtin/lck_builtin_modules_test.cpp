// The other built-in modules: the fog's range one draw update late (401),
// the detach (602), the camera placement modes against worked matrices
// (612), and the lens flare's elements, alphas, line walk and glare (613).
#include "effects/modules/builtin/lck_builtin_modules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "graphics/lib/view/qv_fog.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/effects/modules/node_module_rig.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/effect_builtin_blocks.h"

namespace {

// Runs single effect modules in small rigs and compares what they leave behind with worked
// numbers. A test builds a module from its block, runs a frame or two, then reads the GL fog
// state, the leaf's matrix and flags, or the strip vertices queued on a quad node. The base
// fixture keeps the effect runtime alive around the whole test, so a rig is made and dropped
// within it. The flare fixture adds a texture list that has to outlive the rig using it.
class LckBuiltinTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies use the runtime without
    // checking it again.
    void SetUp() override { ASSERT_TRUE(m_runtime.Ok()); }
    LckRuntimeScope m_runtime;
};

// One frame of a rig whose leaf also runs its draw phase.
LckMatrix DrawnFrame(ModuleLeafRig& rig) {
    rig.Leaf()->Update(&rig.parent);
    // Copied between Update and Draw, so the caller gets the matrix as this frame's update left
    // it, whatever the step does afterwards.
    const LckMatrix world = rig.Leaf()->world;
    rig.Leaf()->Draw();
    rig.Leaf()->Step();
    // The clock moves one unit after the step, so the first frame still runs at the rig's starting
    // time.
    rig.emitter.time += 1.0f;
    return world;
}

TEST_F(LckBuiltinTest, TheFogTakesItsAbsoluteRangeAtTheNextDrawUpdate) {
    GlxTestWindow window(32, 32);
    REQUIRE_GLX_WINDOW(window);
    // Puts a known range in place, so the first frame can show that GL still gets the stored range
    // and not the block's.
    qvFogSetLinear(0.0f, 1.0f);
    // The start is given as -10 while the settings are expected to hold 10: the sign is dropped
    // before the range is stored.
    ModuleLeafRig rig({EffectBlockModule(401, LckFogBlock{1, -10.0f, 100.0f, {0.25f, 0.5f, 1.0f}})});
    DrawnFrame(rig);
    // The starts of -1 match no expected value, so a query that wrote nothing would show.
    float start = -1.0f, end = -1.0f, colour[4] = {};
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    EXPECT_EQ(start, 0.0f);  // switched on with the range stored before
    EXPECT_EQ(end, 1.0f);
    EXPECT_EQ(qvFogSettings()->start, 10.0f);
    EXPECT_EQ(qvFogSettings()->end, 100.0f);
    // The first frame stored 10 to 100 after GL had been given 0 to 1; this second frame passes
    // the stored range on.
    DrawnFrame(rig);
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_COLOR, colour);
    EXPECT_EQ(start, 10.0f);
    EXPECT_EQ(end, 100.0f);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    // The fog settings sit behind free functions, outside the rig, so the test switches fog off
    // itself for whatever runs next.
    qvFogEnable(0);
}

TEST_F(LckBuiltinTest, ADetachAtTimeZeroKeepsTheParentMatrixOfTheFirstUpdateAndRetires) {
    ModuleLeafRig rig({EffectBlockModule(602, LckDetachBlock{0.0f, 0})});
    rig.parent.m[12] = 3.0f;
    EXPECT_EQ(rig.Position().x, 3.0f);
    // The cast gives null if id 602 built some other class.
    auto* detach = dynamic_cast<LckModMDEC602*>(rig.Module());
    ASSERT_NE(detach, nullptr);
    EXPECT_TRUE(detach->IsDone());
    EXPECT_NE(detach->GetFlags() & LCK_OBJECT_ENDED, 0);
    // This flag sits on the leaf's slot and not in the module, so it holds the leaf in place after
    // the module has ended.
    EXPECT_NE(rig.Leaf()->slot.flags & LCK_LEAF_KEEP_SPAWN_MATRIX, 0);
    rig.parent.m[12] = 8.0f;  // the leaf no longer follows
    EXPECT_EQ(rig.Position().x, 3.0f);

    // With a detach time of 2 a single frame is too early, so the leaf still follows its parent.
    ModuleLeafRig later({EffectBlockModule(602, LckDetachBlock{2.0f, 0})});
    later.Frame();
    EXPECT_EQ(later.Leaf()->slot.flags & LCK_LEAF_KEEP_SPAWN_MATRIX, 0);
}

TEST_F(LckBuiltinTest, CameraPlacementModesAgainstWorkedMatrices) {
    // Worked for a distance of 4: mode 0 goes from x 10 toward the origin, 10 - 4 = 6, with +Z
    // along (-1, 0, 0). Mode 3 lands on the same point with +Z turned back to the eye, so both
    // axes change sign. Mode 2 adds the offset to the eye and then holds y: 0 + 5 becomes 3, and 0
    // - 5 becomes -1. Mode 4 leaves the identity.
    struct Case {
        const char* name;
        LckCameraPlaceBlock block;
        LckVec3 position;
        LckVec3 zAxis;
        LckVec3 xAxis;
    };
    // Eye (10, 0, 0), target the origin.
    const Case cases[] = {
        {"0: toward the target, +Z turned onto it", {0, 4.0f, {}, 0, 0}, {6, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}},
        {"1: toward a point", {1, 4.0f, {10, 0, 10}, 0, 0}, {10, 0, 4, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}},
        {"2: an offset, y held below", {2, 0.0f, {1, 5, 2}, -1, 3}, {11, 3, 2, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}},
        {"2: an offset, y held above", {2, 0.0f, {0, -5, 0}, -1, 3}, {10, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}},
        {"3: camera-aligned", {3, 4.0f, {}, 0, 0}, {6, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}},
        {"4: nothing", {4, 4.0f, {}, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}},
    };
    LckCamera* camera = LckCurrentCamera();
    ASSERT_NE(camera, nullptr);
    // The camera comes from the runtime and is shared by the cases; it has to be placed before a
    // rig runs its frame.
    camera->SetEye(10.0f, 0.0f, 0.0f);
    camera->SetTarget(0.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        // A fresh rig for each case, so no placement carries over from the mode before.
        ModuleLeafRig rig({EffectBlockModule(612, c.block)});
        const LckMatrix m = rig.Frame();
        LckVec3 z, x;
        LckMtxGetAxis(&z, &m, 2);
        LckMtxGetAxis(&x, &m, 0);
        EXPECT_NEAR(m.m[12], c.position.x, 1e-5f) << c.name;
        EXPECT_NEAR(m.m[13], c.position.y, 1e-5f) << c.name;
        EXPECT_NEAR(m.m[14], c.position.z, 1e-5f) << c.name;
        // Only x and z of the axes are compared, since each expected axis has y 0.
        EXPECT_NEAR(z.x, c.zAxis.x, 1e-5f) << c.name;
        EXPECT_NEAR(z.z, c.zAxis.z, 1e-5f) << c.name;
        EXPECT_NEAR(x.x, c.xAxis.x, 1e-5f) << c.name;
        EXPECT_NEAR(x.z, c.xAxis.z, 1e-5f) << c.name;
    }
}

// One element: texture 0, line position 0.5 moving 0.1 a step from time 1,
// size 1 at q 0 to 3 at q 1, alpha 1 inside 0.1, 0.5 at 0.5, 0.2 from 0.9;
// colour (1, 0.5, 0).
LckFlareElementRecord FlareElement() {
    // The alpha bands are stored from the outermost inwards, position before alpha: (0.9, 0.2),
    // (0.5, 0.5), (0.1, 1).
    return {0, 0.5f, 0.1f, 1.0f, {0.0f, 1.0f}, {1.0f, 3.0f}, 0.9f, 0.2f, 0.5f, 0.5f, 0.1f, 1.0f,
            {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}};
}

// The block is the same for each flare test, so only the elements and the source's place differ.
// Its 0.8 is the glare's alpha with the source on the centre.
EffectModuleDesc FlareModule(const std::vector<LckFlareElementRecord>& elements) {
    const LckLensFlareBlock block = {0.5f, 0.8f, 0.0f, 0.0f, 1.0f, 1000.0f, 1.0f, 0.0f, 0, {}};
    return EffectLensFlareModule(block, elements);
}

// Start takes the element list, which differs by test, so it cannot run from SetUp. A test calls
// it first; until then m_flare is null and Element must not be used.
class LckLensFlareTest : public LckBuiltinTest {
protected:
    // The identity projection and view matrix: world (x, y) maps to pixel
    // (512 + 512 x, 384 - 384 y) of the 1024 x 768 view.
    void Start(const std::vector<LckFlareElementRecord>& elements) {
        // The 32 x 16 texture is the pixel size of an element at size factor 1; factor 1.5 gives
        // 48 x 24.
        m_texture = std::make_unique<TestTexList>(std::vector<uint32_t>{0}, 32, 16);
        m_rig = std::make_unique<NodeModuleRig>(FlareModule(elements), m_texture.get());
        m_flare = m_rig->As<LckModMLFL613>();
        ASSERT_NE(m_flare, nullptr);
    }
    void TearDown() override {
        // The rig goes first because it was given a raw pointer to the texture list.
        m_rig.reset();
        m_texture.reset();
    }
    // Gives null for an index at which the flare has no element.
    const LckScreenStripsCommand* Element(uint32_t i) const {
        const LckModMLFL613::Quad* q = m_flare->Element(i);
        return q != nullptr ? &q->command : nullptr;
    }
    std::unique_ptr<TestTexList> m_texture;
    std::unique_ptr<NodeModuleRig> m_rig;
    // Points into m_rig and owns nothing, so it is not to be used once the rig is reset.
    LckModMLFL613* m_flare = nullptr;
};

TEST_F(LckLensFlareTest, ASourceOnTheScreenCentrePutsEveryElementThereWithAFullGlare) {
    LckFlareElementRecord far = FlareElement();
    // Line position 1 instead of 0.5: with the source on the centre the line has no length, so
    // both elements must land on the same pixel.
    far.start = 1.0f;
    Start({FlareElement(), far});
    m_rig->Leaf()->m[14] = -50.0f;
    m_rig->Frame();
    ASSERT_EQ(m_flare->ElementCount(), 2u);
    EXPECT_NE(m_rig->quad->renderFlags & LCK_NODE_WORLD_COMMANDS, 0u);
    EXPECT_EQ(m_rig->quad->blendMode, 4);
    for (uint32_t i = 0; i < 2; ++i) {
        const LckStripVertex* v = Element(i)->vertices;
        // Vertices 0 and 3 are opposite corners, so their mean is the quad's centre.
        EXPECT_FLOAT_EQ((v[0].x + v[3].x) / 2, 512.0f) << i;
        EXPECT_FLOAT_EQ((v[0].y + v[3].y) / 2, 384.0f) << i;
        EXPECT_FLOAT_EQ(v[3].x - v[0].x, 32.0f) << i;  // size factor 1 at q 0
        // Red is the top byte and alpha the lowest; green 0.5 x 255 = 127.5 is cut to 0x7F.
        EXPECT_EQ(v[0].colour, 0xFF7F00FFu) << i;      // inside the inner band: full alpha
    }
    const LckStripVertex* glare = m_flare->Glare();
    EXPECT_EQ(glare[0].colour, 0xFFFFFF00u | 204u);  // 0.8 x 255
    EXPECT_EQ(glare[3].x, 1024.0f);
    EXPECT_EQ(glare[3].y, 768.0f);
    // One command for each of the two elements and one for the glare.
    EXPECT_EQ(m_rig->quad->CommandCount(), 3);
}

TEST_F(LckLensFlareTest, AnElementOffCentreIsPlacedSizedAndFadedByItsLinePosition) {
    Start({FlareElement()});
    // The source is 256 pixels right of the centre. Line position 0.5 puts the element at 768 -
    // 128 = 640, which is 128 pixels out, and 128 / 512 gives q 0.25. The size runs from 1 to 3
    // over q, so it is 1 + 2 x 0.25 = 1.5.
    m_rig->Leaf()->m[12] = 0.5f;  // source at pixel (768, 384)
    m_rig->Leaf()->m[14] = -50.0f;
    m_rig->Frame();
    const LckStripVertex* v = Element(0)->vertices;
    // Half way to the centre: x 640, q 0.25, size 1.5: 48 x 24.
    EXPECT_FLOAT_EQ(v[0].x, 616.0f);
    EXPECT_FLOAT_EQ(v[3].x, 664.0f);
    EXPECT_FLOAT_EQ(v[0].y, 372.0f);
    EXPECT_FLOAT_EQ(v[3].y, 396.0f);
    EXPECT_EQ(v[1].u, 0.0f);
    EXPECT_EQ(v[1].v, 1.0f);
    // Between the inner and middle bands: 127.5 + 127 x 0.625.
    EXPECT_EQ(v[0].colour & 0xFF, 206u);
    EXPECT_EQ(m_flare->Glare()[0].colour & 0xFF, 0u);  // 256 px out of a 256 px glare
    EXPECT_FLOAT_EQ(m_flare->LinePosition(0), 0.5f);
    m_rig->Frame();
    EXPECT_FLOAT_EQ(m_flare->LinePosition(0), 0.6f);  // moves from time 1 on
}

TEST_F(LckLensFlareTest, WithoutElementsOrANodeNothingIsDrawn) {
    Start({});
    m_rig->Frame();
    EXPECT_EQ(m_flare->ElementCount(), 0u);
    // Zero means that the glare is left out as well, since it would count as a command of its own.
    EXPECT_EQ(m_rig->quad->CommandCount(), 0);
}

}  // namespace
