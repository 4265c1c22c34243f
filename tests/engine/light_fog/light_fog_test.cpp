// The engine's light and fog sets: defaults, setters and refusals, the
// per-frame push, a set applied to a pass with the sun and area-preset
// modes, and fog sets in a pass's attribute record.
#include <gtest/gtest.h>

#include <memory>

#include "engine/light_fog/light_mgr.h"
#include "engine/light_fog/scene_fog.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "tests/support/lit_sign_part.h"
#include "tests/support/bg_ctrl_rig.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/light/hy_light.h"
#include "graphics/objects/light/hy_light_set.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "tests/support/gl_graphics.h"

namespace {

// Tests that tell the target pass from the current one switch to another number, so this only has
// to be a pass RenderPassMgr holds.
constexpr int32_t kPass = 4;

// GL comes up first, then the pass manager, then lights and fog, and TearDown undoes this in
// reverse because the later objects are made on top of the earlier ones.
class LightFogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_gl = std::make_unique<GlGraphics>(64, 64);
        // A skip or a failed assertion leaves SetUp before the managers exist, yet gtest still
        // calls TearDown, so the Destroy calls there also run with nothing created.
        if (!m_gl->Window().Skip().empty()) GTEST_SKIP() << m_gl->Window().Skip();
        ASSERT_TRUE(m_gl->Started());
        RenderPassMgr_Create();
        ASSERT_EQ(LightMgr_Create(), 1);
        ASSERT_EQ(SceneFog_Create(), 1);
        RenderPassMgr_SetCurrent(kPass);
    }
    void TearDown() override {
        // This global outlives the fixture; left set, it would carry one test's pointer into the
        // next.
        g_CtrlGenerate = nullptr;
        SceneFog_Destroy();
        LightMgr_Destroy();
        RenderPassMgr_Destroy();
        m_gl.reset();
    }
    static HyDrawContext* Pass() { return RenderPassMgr_Get(kPass); }
    // Reads the stored record, not the light object. There is no null check, so s must be 0 to 10,
    // and the reference lasts only as long as the light manager.
    static const LightValues& Current(int32_t s, int32_t n) { return LightMgr_GetSet(s)->records[n].current; }
    // Reads the light object itself. Sun fading and area presets change this colour while the
    // record keeps its own, so tests pick the side they mean.
    static void Colour(const HyLight* light, float out[4]) { light->GetColor(out); }

    std::unique_ptr<GlGraphics> m_gl;
};

TEST_F(LightFogTest, ResetWritesTheDefaults) {
    // Set 10 is the last one. Each record holds saved, copy and current values, and the checks
    // below sample each kind on a different record.
    const LightSet* set = LightMgr_GetSet(10);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->attrParam, -2.0f);
    EXPECT_EQ(set->records[2].saved.vector[1], 1.0f);
    EXPECT_EQ(set->records[3].copy.farDist, 1000.0f);
    EXPECT_EQ(set->records[0].current.colour[2], 1.0f);
    EXPECT_EQ(set->lights[0], nullptr);
    EXPECT_EQ(LightMgr_GetMode(), 0);
    const FogSet* fog = SceneFog_Get(0);
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->on, 0);
    EXPECT_EQ(fog->alpha, 1.0f);
    EXPECT_EQ(fog->end, 1000.0f);
}

TEST_F(LightFogTest, NumbersOutsideTheTablesAndMissingObjectsAreRefused) {
    // The two numbers sit just outside the range 0 to 10, one on each side.
    for (int32_t s : {-1, 11}) {
        EXPECT_EQ(LightMgr_GetSet(s), nullptr);
        EXPECT_EQ(LightMgr_CreateLights(s, 2, 1), 0);
        EXPECT_EQ(LightMgr_EnableLight(s, 0), 0);
        EXPECT_EQ(LightMgr_SetAmbient(s, 1, 1, 1), 0);
        EXPECT_EQ(LightMgr_SetSetParam(s, 1.0f), 0);
        // Each position of the copy gets the bad number in turn, paired with a valid 0.
        EXPECT_EQ(LightMgr_CopySet(s, 0), 0);
        EXPECT_EQ(LightMgr_CopySet(0, s), 0);
        EXPECT_EQ(LightMgr_ApplyToPass(kPass, s, 0, 0, 0), 0);
        EXPECT_EQ(SceneFog_Set(s, 1, 1, 1, 1, 2), 0);
        EXPECT_EQ(SceneFog_Enable(s), 0);
        EXPECT_EQ(SceneFog_Get(s), nullptr);
        EXPECT_EQ(SceneFog_ApplyToPass(kPass, s), 0);
    }
    for (int32_t n : {-1, 5}) {
        EXPECT_EQ(LightMgr_EnableLight(0, n), 0);
        EXPECT_EQ(LightMgr_SaveLight(0, n), 0);
        EXPECT_EQ(LightMgr_SetParallel(0, n, 1, 1, 1, 0, 0, 1), 0);
        EXPECT_EQ(LightMgr_SetPoint(0, n, 1, 1, 1, 0, 0, 0, 1, 2), 0);
    }
    // Without light objects: parallel and point write nothing; ambient
    // writes its records and answers 0.
    EXPECT_EQ(LightMgr_SetParallel(0, 1, 0.5f, 0.5f, 0.5f, 0, 0, 1), 0);
    // Still the default; a write would have stored the 0 passed for y.
    EXPECT_EQ(Current(0, 1).vector[1], 1.0f);
    EXPECT_EQ(LightMgr_SetAmbient(0, 0.25f, 0.5f, 0.75f), 0);
    EXPECT_EQ(Current(0, 0).colour[0], 0.25f);
    EXPECT_EQ(LightMgr_GetSet(0)->records[0].copy.colour[2], 0.75f);

    // With the managers gone the calls must still answer 0. That includes a second Destroy, which
    // TearDown relies on after this test.
    SceneFog_Destroy();
    EXPECT_EQ(SceneFog_Enable(0), 0);
    EXPECT_EQ(SceneFog_IsEnabled(0), 0);
    EXPECT_EQ(SceneFog_ApplyToPass(kPass, 0), 0);
    EXPECT_EQ(SceneFog_Destroy(), 0);
    LightMgr_Destroy();
    EXPECT_EQ(LightMgr_GetSet(0), nullptr);
    EXPECT_EQ(LightMgr_Apply(), 0);
    EXPECT_EQ(LightMgr_Destroy(), 0);
}

TEST_F(LightFogTest, ANegativeColourChangesOnlyTheDirection) {
    ASSERT_EQ(LightMgr_CreateLights(0, 1, 0), 1);
    ASSERT_EQ(LightMgr_SetParallel(0, 1, 0.5f, 0.25f, 1.0f, 0, 0, 1), 1);
    // The colour of -1 is skipped while the direction is taken, so green stays 0.25 in both the
    // record and the light object.
    ASSERT_EQ(LightMgr_SetParallel(0, 1, -1, -1, -1, -1, -2, -3), 1);
    const LightValues& v = Current(0, 1);
    EXPECT_EQ(v.colour[1], 0.25f);
    EXPECT_EQ(v.vector[0], -1.0f);
    EXPECT_EQ(v.vector[2], -3.0f);
    EXPECT_EQ(LightMgr_GetSet(0)->records[1].copy.vector[1], -2.0f);
    QvVector d;
    LightMgr_GetSet(0)->lights[1]->GetDirection(&d);
    EXPECT_EQ(d.y, -2.0f);
    float c[4];
    Colour(LightMgr_GetSet(0)->lights[1], c);
    EXPECT_EQ(c[1], 0.25f);
    EXPECT_EQ(c[3], 1.0f);
}

TEST_F(LightFogTest, ADisabledLightIsMissingFromThePassButStillUpdated) {
    // Two parallel lights and one point light: 0 is the ambient light, 1 and 2 are parallel, 3 is
    // the point light, and 4 stays empty.
    ASSERT_EQ(LightMgr_CreateLights(3, 2, 1), 1);
    const LightSet* set = LightMgr_GetSet(3);
    EXPECT_EQ(set->lights[4], nullptr);
    LightMgr_EnableLight(3, 0);
    LightMgr_EnableLight(3, 2);
    LightMgr_SetPoint(3, 3, 0.5f, 0.5f, 0.5f, 1, 2, 3, 4, 8);
    ASSERT_EQ(LightMgr_ApplyToPass(kPass, 3, 0, 0, 0), 1);
    const HyLightSet* record = Pass()->CurrentLight();
    EXPECT_EQ(record->ambient, set->lights[0]);
    EXPECT_EQ(record->lights[0], nullptr);  // light 1 disabled
    // The ambient light has its own field, so light n sits in slot n - 1, and a disabled light
    // leaves its slot null instead of closing the gap.
    EXPECT_EQ(record->lights[1], set->lights[2]);
    EXPECT_EQ(record->lights[2], nullptr);  // light 3 disabled

    // The per-frame push still reaches the disabled point light.
    LightSet* writable = const_cast<LightSet*>(set);
    // Written straight into the record, past the setters, so only LightMgr_Apply can bring 99 to
    // the light object.
    writable->records[3].current.farDist = 99.0f;
    ASSERT_EQ(LightMgr_Apply(), 1);
    EXPECT_EQ(set->lights[3]->GetFar(), 99.0f);
    EXPECT_EQ(set->lights[3]->GetKind(), HY_LIGHT_POINT);
    EXPECT_EQ(set->lights[0]->GetKind(), HY_LIGHT_AMBIENT);
}

TEST_F(LightFogTest, TheAttributeParameterGoesToTheCurrentContext) {
    LightMgr_SetSetParam(2, 0.75f);
    // The current pass (6) now differs from the pass given to the call (4), which shows which of
    // the two contexts receives the parameter.
    RenderPassMgr_SetCurrent(6);
    ASSERT_EQ(LightMgr_ApplyToPass(kPass, 2, 0, 0, 0), 1);
    EXPECT_EQ(RenderPassMgr_Get(6)->CurrentAttr()->spareFloat[0], 0.75f);
    EXPECT_NE(Pass()->CurrentAttr()->spareFloat[0], 0.75f);
}

TEST_F(LightFogTest, TheSunFadesWithDistanceAndLeavesThingsAtItsPlace) {
    ASSERT_EQ(LightMgr_CreateLights(0, 1, 0), 1);
    LightMgr_SetMode(1);
    LightMgr_SetParallel(0, 1, 1.0f, 0.5f, 1.0f, 0, -1, 0);
    const HyLight* sun = LightMgr_GetSet(0)->lights[1];
    float c[4];

    // The sun is at (0, 44, 180), so z = 55 is 125 away. With the fade ending at 250 the factor is
    // 1 - 125/250 = 0.5, turning red 1.0 into 0.5 and green 0.5 into 0.25.
    LightMgr_ApplyToPass(kPass, 0, 0.0f, 44.0f, 180.0f - 125.0f);  // half way to the fade's end
    Colour(sun, c);
    EXPECT_NEAR(c[0], 0.5f, 1e-5f);
    EXPECT_NEAR(c[1], 0.25f, 1e-5f);
    EXPECT_EQ(Current(0, 1).vector[2], -1.0f) << "from the sun toward the position";
    QvVector direction;
    sun->GetDirection(&direction);
    EXPECT_NEAR(direction.z, -1.0f, 1e-5f);

    // At 250 the factor reaches 0: the colour goes black but alpha stays 1.
    LightMgr_ApplyToPass(kPass, 0, 0.0f, 44.0f, 180.0f - 250.0f);
    Colour(sun, c);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(c[3], 1.0f);

    // The applies above overwrote the record's direction, so it is set again to give the next
    // check a known value.
    LightMgr_SetParallel(0, 1, 1.0f, 1.0f, 1.0f, 0, -1, 0);
    // Only 0.005 from the sun, too close for a usable direction. Recomputing it would give y = +1,
    // so the -1 below shows that the stored one was left alone.
    LightMgr_ApplyToPass(kPass, 0, 0.0f, 44.005f, 180.0f);
    Colour(sun, c);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(Current(0, 1).vector[1], -1.0f);

    // Sets above 2 are never adjusted.
    ASSERT_EQ(LightMgr_CreateLights(5, 1, 0), 1);
    LightMgr_SetParallel(5, 1, 1.0f, 1.0f, 1.0f, 0, -1, 0);
    // Mode 1 is still on and this point is 1180 from the sun, far past the fade's end, so an
    // adjusted set would be black.
    LightMgr_ApplyToPass(kPass, 5, 0.0f, 44.0f, -1000.0f);
    Colour(LightMgr_GetSet(5)->lights[1], c);
    EXPECT_EQ(c[0], 1.0f);
}

TEST_F(LightFogTest, AreaPresetsFollowTheAreaCode) {
    // Hong Kong: the area is the light code of a signboard part at the
    // origin (7: none), or 6 for points off the street (z < 0).
    BGCtrlRig background;
    background.Build(1);
    LitSignPart sign(QvVector4{0.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_EQ(LightMgr_CreateLights(1, 2, 0), 1);
    LightMgr_SetParallel(1, 1, 1, 1, 1, 0, 0, 1);
    const LightSet* set = LightMgr_GetSet(1);
    // Expected values are the red of the ambient light, the red of light 1 and the green of light
    // 2. In mode 2, codes 0, 5 and 7 share one preset, and code 3 shows that a colour may exceed
    // 1.
    struct Case {
        int32_t mode, code;
        float ambientR, firstR, secondG;
    } cases[] = {
        {2, 7, 0.15f, 0.75f, 0.3f}, {2, 0, 0.15f, 0.75f, 0.3f}, {2, 6, 0.05f, 0.85f, 0.1f},
        {2, 3, 0.15f, 1.25f, 0.3f}, {2, 5, 0.15f, 0.75f, 0.3f}, {3, 3, 0.1f, 0.9f, 0.5f},
        {3, 2, 0.25f, 1.0f, 0.5f},  {3, 7, 0.1f, 0.5f, 0.6f},
    };
    for (const Case& c : cases) {
        LightMgr_SetMode(c.mode);
        sign.SetLightCode(c.code);
        // Code 6 comes from the position, hence z = -10; the other codes are read at the sign's
        // own place.
        LightMgr_ApplyToPass(kPass, 1, 0, 0, c.code == 6 ? -10.0f : 0.0f);
        float a[4], f[4], s[4];
        Colour(set->lights[0], a);
        Colour(set->lights[1], f);
        Colour(set->lights[2], s);
        EXPECT_EQ(a[0], c.ambientR) << c.mode << " " << c.code;
        EXPECT_EQ(f[0], c.firstR) << c.mode << " " << c.code;
        EXPECT_EQ(s[1], c.secondG) << c.mode << " " << c.code;
        QvVector d;
        set->lights[2]->GetDirection(&d);
        // Light 2 was never given a direction here, so z = 1 can only come from light 1.
        EXPECT_EQ(d.z, 1.0f);  // light 1's direction
    }
    // The last case put 0.5 on the light object, yet the record still holds 1.0: presets go to the
    // objects only and do not build up from one apply to the next.
    EXPECT_EQ(Current(1, 1).colour[0], 1.0f);  // the records stay
}

TEST_F(LightFogTest, EqualFogDistancesKeepTheOldOnesButFlagAndColourChange) {
    // The first apply puts a valid pair, 10 and 90, into the attribute record for the second to
    // keep.
    SceneFog_Set(2, 1.0f, 0.5f, 0.0f, 10.0f, 90.0f);
    SceneFog_Enable(2);
    ASSERT_EQ(SceneFog_ApplyToPass(kPass, 2), 1);
    const HyRenderAttr* attr = Pass()->CurrentAttr();
    EXPECT_EQ(attr->fogFar, 90.0f);
    EXPECT_EQ(attr->fogNear, 10.0f);
    EXPECT_EQ(attr->fogNearValue, 0.0f);
    EXPECT_EQ(attr->fogFarValue, 1.0f);
    // Packed as alpha, red, green, blue. Green 0.5 * 255 = 127.5 is cut to 0x7F, not rounded up.
    EXPECT_EQ(attr->fogColour, 0xFFFF7F00u);
    EXPECT_NE(attr->flags & HY_ATTR_FOG, 0u);

    // Near and far are equal, leaving no range to spread the fog over, so this pair must not reach
    // the attribute record.
    SceneFog_Set(2, 0.0f, 0.0f, 1.0f, 50.0f, 50.0f);
    SceneFog_Disable(2);
    ASSERT_EQ(SceneFog_ApplyToPass(kPass, 2), 1);
    // Fetched again, since the second apply need not leave the same record current.
    attr = Pass()->CurrentAttr();
    EXPECT_EQ(attr->fogFar, 90.0f);
    EXPECT_EQ(attr->fogNear, 10.0f);
    EXPECT_EQ(attr->fogColour, 0xFF0000FFu);
    EXPECT_EQ(attr->flags & HY_ATTR_FOG, 0u);
}

}  // namespace
