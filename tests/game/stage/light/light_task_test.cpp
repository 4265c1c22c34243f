// The stage light task: configurations into light sets 0 to 5, the patch
// variants, the character specials and the flashes.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/light_fog/light_mgr.h"
#include "framework/task/task.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/event/event_scene.h"
#include "game/stage/light/light_task.h"
#include "tests/support/gl_pass_fixture.h"

namespace {

// Checks the stage light task by reading back the values it leaves in the light manager's sets 0
// to 5. SetUp creates the manager before the task, because constructing the task already loads
// stage 0 into the sets. The tests then load stages with patch variants, apply a configuration
// directly or start a flash, and compare the sets' current records. A flash finds the task through
// the global g_CtrlGenerate, which therefore has to be set by the test and cleared afterwards.
class LightTaskTest : public GlPassFixture {
protected:
    void SetUp() override {
        GlPassFixture::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be tested here before the manager and task are built.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(LightMgr_Create(), 1);
        m_light = TLight::Create(m_root);
    }
    void TearDown() override {
        g_CtrlGenerate = nullptr;
        EventSceneSetWinVariant(0);
        // The task tree goes while the light manager still exists, since the light task works on
        // its sets.
        delete m_root;
        m_root = nullptr;
        LightMgr_Destroy();
        GlPassFixture::TearDown();
    }
    static const LightValues& Current(int32_t s, int32_t n) { return LightMgr_GetSet(s)->records[n].current; }
    // Light sets 0 to 5 as they stand.
    static std::vector<LightValues> Sets() {
        // Flattened by set, then light: light n of set s is element 5 * s + n, so element 1 is
        // light 1 of set 0 and element 16 is light 1 of set 3.
        std::vector<LightValues> all;
        for (int32_t s = 0; s < 6; ++s)
            for (int32_t n = 0; n < 5; ++n) all.push_back(Current(s, n));
        return all;
    }
    static bool Same(const std::vector<LightValues>& a, const std::vector<LightValues>& b) {
        // The size test comes first so that memcmp stays inside both vectors. The comparison is
        // bytewise, hence exact, with no float tolerance.
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
    }
    static void ExpectTriple(const float* v, float x, float y, float z) {
        EXPECT_FLOAT_EQ(v[0], x);
        EXPECT_FLOAT_EQ(v[1], y);
        EXPECT_FLOAT_EQ(v[2], z);
    }

    TLight* m_light = nullptr;
};

TEST_F(LightTaskTest, ConstructionLoadsStageZeroIntoSetsZeroToFive) {
    const StageLightConfig& c = *StageLightGetConfig(0);
    EXPECT_EQ(LightMgr_GetMode(), 1);
    for (int32_t s = 0; s < 6; ++s) {
        EXPECT_EQ(Current(s, 0).enable, 1);
        ExpectTriple(Current(s, 0).colour, c.groups[s][0].p[0], c.groups[s][0].p[1], c.groups[s][0].p[2]);
        ExpectTriple(Current(s, 1).vector, c.groups[s][1].p[3], c.groups[s][1].p[4], c.groups[s][1].p[5]);
        EXPECT_EQ(Current(s, 3).enable, 0);
    }
    // Every light of set 0 to 2 has its object; set 7 none.
    EXPECT_NE(LightMgr_GetSet(0)->lights[3], nullptr);
    EXPECT_EQ(LightMgr_GetSet(7)->lights[1], nullptr);
    // Set 3 received its values in the loop above, yet has no object for this light: records and
    // light objects are separate things.
    EXPECT_EQ(LightMgr_GetSet(3)->lights[2], nullptr);
}

TEST_F(LightTaskTest, PatchVariantsOneAndTwoChangeOnlyTheHeaderOnStagesZeroToEight) {
    for (int32_t stage = 0; stage <= 8; ++stage) {
        TLight::LoadStageSet(m_light, stage, -1);
        const std::vector<LightValues> plain = Sets();
        EXPECT_EQ(LightMgr_GetMode(), 1);
        for (int32_t variant : {1, 2}) {
            TLight::LoadStageSet(m_light, stage, variant);
            EXPECT_TRUE(Same(Sets(), plain)) << stage << " " << variant;
            EXPECT_EQ(LightMgr_GetMode(), 0);
        }
    }
    // On stage 9 variant 1 does reach the sets: it zeroes the colour of light 0 in set 0 and the
    // direction of light 1 in set 1, while set 2 keeps the configured direction.
    TLight::LoadStageSet(m_light, 9, 1);
    ExpectTriple(Current(0, 0).colour, 0, 0, 0);
    ExpectTriple(Current(1, 1).vector, 0, 0, 0);
    ExpectTriple(Current(2, 1).vector, StageLightGetConfig(9)->groups[2][1].p[3],
                 StageLightGetConfig(9)->groups[2][1].p[4], StageLightGetConfig(9)->groups[2][1].p[5]);
}

TEST_F(LightTaskTest, VariantZeroPatchesThePlayersGroup) {
    // No player 0 character: group 0.
    TLight::LoadStageSet(m_light, 1, -1);
    const std::vector<LightValues> plain = Sets();
    TLight::LoadStageSet(m_light, 0, 0);
    ExpectTriple(Current(0, 0).colour, 0.2f, 0.2f, 0.2f);
    ExpectTriple(Current(0, 1).colour, 2.009f, 2.009f, 1.709f);
    ExpectTriple(Current(0, 1).vector, -0.773f, 0.349f, 0.53f);
    ExpectTriple(Current(0, 2).colour, 0.7f, 0.7f, 0.4f);
    ExpectTriple(Current(0, 2).vector, -0.134f, 0.244f, -0.961f);
    TLight::LoadStageSet(m_light, 1, 0);
    std::vector<LightValues> patched = Sets();
    ExpectTriple(patched[1].vector, -0.007f, -0.409f, 0.913f);
    ExpectTriple(patched[2].vector, -0.241f, 0.433f, -0.869f);
    // Put the two unpatched directions back; any other value the patch had touched would then
    // still differ in the full comparison.
    std::memcpy(patched[1].vector, plain[1].vector, sizeof plain[1].vector);
    std::memcpy(patched[2].vector, plain[2].vector, sizeof plain[2].vector);
    EXPECT_TRUE(Same(patched, plain)) << "only the two directions of group 0";
}

TEST_F(LightTaskTest, APatchComponentAtMinusOneThousandKeepsTheValue) {
    float target[3] = {1.0f, 2.0f, 3.0f};
    // Values on both sides of the limit: -1000 and -1000.5 leave 1 and 3 alone, while -999.99 is
    // just above it and replaces 2.
    const float patch[3] = {-1000.0f, -999.99f, -1000.5f};
    StageLightPatchTriple(target, patch);
    ExpectTriple(target, 1.0f, -999.99f, 3.0f);
}

TEST_F(LightTaskTest, DisabledLightsAreDisabledAndSaved) {
    // Value initialisation zeroes the whole configuration, so every light in it has enable 0.
    StageLightConfig dark{};
    TLight::ApplyConfig(dark);
    for (int32_t s = 0; s < 6; ++s)
        for (int32_t n = 0; n < 5; ++n) {
            EXPECT_EQ(Current(s, n).enable, 0);
            EXPECT_EQ(LightMgr_GetSet(s)->records[n].saved.enable, 0);
        }
}

TEST_F(LightTaskTest, AFlashIsRestoredOnTheThirdMainAndNeedsTheSetUp) {
    const float direction[3] = {0.0f, 0.0f, -1.0f};
    TLight::SetChannel(1, 3, direction);  // no set-up
    EXPECT_EQ(m_light->IsFlashing(3), 0);
    TCtrlGenerate setUp{nullptr};
    g_CtrlGenerate = &setUp;
    TLight::SetChannel(1, 3, direction);  // set-up without a light task
    EXPECT_EQ(m_light->IsFlashing(3), 0);
    setUp.light = m_light;
    // Taken after the two calls that had no effect, so this is the state the flash must give back.
    const LightValues before = Current(3, 1);
    TLight::SetChannel(1, 3, direction);
    EXPECT_EQ(m_light->IsFlashing(3), 1);
    ExpectTriple(Current(3, 1).colour, 3.0f, 3.0f, 3.0f);
    ExpectTriple(Current(3, 1).vector, 0.0f, 0.0f, -1.0f);
    // The flash survives Mains 1 and 2 and ends in Main 3.
    for (int frame = 1; frame <= 3; ++frame) {
        m_light->Main();
        EXPECT_EQ(m_light->IsFlashing(3), frame < 3 ? 1 : 0) << frame;
    }
    // The whole record must return, not just the colour and direction checked above.
    EXPECT_EQ(std::memcmp(&Current(3, 1), &before, sizeof before), 0);
    EXPECT_NE(m_light->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    EXPECT_EQ(m_light->IsStarted(), 1);
    // Mode 2: colour 5.0 along the set's stored direction; a second flash restarts the countdown.
    TLight::SetChannel(2, 0, nullptr);
    ExpectTriple(Current(0, 1).colour, 5.0f, 5.0f, 5.0f);
    m_light->Main();
    TLight::SetChannel(2, 0, nullptr);
    // The Main in between ran the countdown once; without a restart it would no longer stand at 2.
    EXPECT_FLOAT_EQ(m_light->GetFlashCountdown(0), 2.0f);
}

}  // namespace
