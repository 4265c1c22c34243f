// The mini life bar's gauges: the life gauge jumps to a new rate at once, the
// drop gauge follows after 90 frame steps at 6.25 a step; a rising rate
// starts no drop, and a rate set before the build is where both start. Its
// three layers face player 1's camera at the world point, half a unit apart,
// and nothing is drawn without that camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/data_bank/data_bank.h"
#include "game/sprite/life_bar/mini_life_bar.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tests/support/player_camera_scope.h"

namespace {

class MiniLifeBarTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetFrameStep(1.0f);
        m_bar = new CMiniLifeBar(m_root);
    }
    // Frames until the bar is built (step 3).
    bool Built() {
        for (int i = 0; i < 10 && m_bar->GetBarStep() < CMiniLifeBar::kIdle; ++i) Frame();
        return m_bar->GetBarStep() == CMiniLifeBar::kIdle;
    }
    float LifeFrame() { return m_bar->GetLifeGauge()->GetFrame(); }
    float DropFrame() { return m_bar->GetDropGauge()->GetFrame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    CMiniLifeBar* m_bar = nullptr;
};

TEST_F(MiniLifeBarTest, BuildsFromBank211WithPrioritiesBelowZ) {
    EXPECT_EQ(m_bar->GetShownValue(), 100.0f);
    EXPECT_EQ(m_bar->GetTargetValue(), 100.0f);
    ASSERT_TRUE(Built());
    EXPECT_EQ(DataBank_GetRefCount(SPR_LIFE_BAR_BANK), 1);
    EXPECT_EQ(m_bar->GetLifeGauge()->GetLayer(), -20);
    EXPECT_EQ(m_bar->GetDropGauge()->GetLayer(), -10);
    EXPECT_EQ(m_bar->GetBackPlate()->GetLayer(), 0);
    EXPECT_EQ(LifeFrame(), 0.0f);
    EXPECT_EQ(DropFrame(), 0.0f);
}

TEST_F(MiniLifeBarTest, ALowerRateShowsAtOnceAndTheDropFollowsAfterTheDelay) {
    ASSERT_TRUE(Built());
    m_bar->SetRate(0.6f);
    EXPECT_FLOAT_EQ(LifeFrame(), 40.0f);
    EXPECT_EQ(m_bar->GetBarStep(), CMiniLifeBar::kDropping);
    EXPECT_EQ(m_bar->GetDropDelay(), 90.0f);
    Frames(90);
    EXPECT_EQ(DropFrame(), 0.0f) << "still waiting";
    Frames(6);
    EXPECT_FLOAT_EQ(DropFrame(), 37.5f) << "six steps of 6.25";
    EXPECT_EQ(m_bar->GetBarStep(), CMiniLifeBar::kDropping);
    Frame();
    EXPECT_FLOAT_EQ(DropFrame(), 40.0f) << "the seventh stops at the target";
    EXPECT_EQ(m_bar->GetBarStep(), CMiniLifeBar::kIdle);

    // A rising rate moves the life gauge back and starts no drop.
    m_bar->SetRate(1.0f);
    EXPECT_FLOAT_EQ(LifeFrame(), 0.0f);
    EXPECT_EQ(m_bar->GetBarStep(), CMiniLifeBar::kIdle);
    Frames(100);
    EXPECT_FLOAT_EQ(DropFrame(), 40.0f);
}

TEST_F(MiniLifeBarTest, ALowerRateWhileDroppingAddsNoDelay) {
    ASSERT_TRUE(Built());
    m_bar->SetRate(0.8f);
    Frames(92);
    EXPECT_FLOAT_EQ(DropFrame(), 12.5f);
    m_bar->SetRate(0.5f);
    EXPECT_EQ(m_bar->GetDropDelay(), 0.0f);
    EXPECT_FLOAT_EQ(LifeFrame(), 50.0f);
    Frame();
    EXPECT_FLOAT_EQ(DropFrame(), 18.75f) << "went on at once";
    Frames(6);
    EXPECT_FLOAT_EQ(DropFrame(), 50.0f);
    EXPECT_EQ(m_bar->GetBarStep(), CMiniLifeBar::kIdle);
}

TEST_F(MiniLifeBarTest, ARateSetBeforeTheBuildIsWhereBothGaugesStart) {
    m_bar->SetRate(0.3f);
    EXPECT_FLOAT_EQ(m_bar->GetShownValue(), 30.0f);
    ASSERT_TRUE(Built());
    EXPECT_FLOAT_EQ(LifeFrame(), 70.0f);
    EXPECT_FLOAT_EQ(DropFrame(), 70.0f);
    Frames(200);
    EXPECT_EQ(m_bar->GetBarStep(), CMiniLifeBar::kIdle) << "no drop";
}

TEST_F(MiniLifeBarTest, DropsFollowTheFrameStepAndTheGameSpeed) {
    ASSERT_TRUE(Built());
    SetFrameStep(2.0f);
    CFrameTimer::SetSpeedScale(0.5f);
    m_bar->SetRate(0.9f);
    Frames(45);  // 90 frame steps of delay
    EXPECT_EQ(DropFrame(), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(DropFrame(), 6.25f) << "step 2 x speed 0.5";
}

TEST_F(MiniLifeBarTest, ThreeLayersFacePlayerOnesCameraAtTheWorldPoint) {
    ASSERT_TRUE(Built());
    EXPECT_EQ(DrawnLists(), 0u) << "no world point yet";
    const float point[4] = {10.0f, 20.0f, 30.0f, 0.0f};
    m_bar->SetTarget(point);
    EXPECT_EQ(DrawnLists(), 0u) << "no camera";
    auto scope = std::make_unique<PlayerCameraScope>();
    HyCamera& camera = *PlayerCameraScope::Camera();
    camera.SetPositionXYZ(30.0f, 40.0f, 80.0f);
    camera.SetTargetXYZ(10.0f, 20.0f, 30.0f);
    camera.SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
    TCSpr::HideAll();  // the bars do not test it
    ASSERT_EQ(DrawnLists(), 3u);
    TCSpr::ShowAll();
    // In the camera's view every corner of a layer lies at one depth, the
    // layers 0.5 apart toward the camera, each centred on the point.
    const QvMatrix* view = camera.GetViewMatrixPtr();
    QvVector4 centre{};
    const QvVector at{point[0], point[1], point[2]};
    qvMtxTransformPoint(&centre, view, &at);
    for (size_t layer = 0; layer < 3; ++layer) {
        const std::vector<HyPrimVertex>& v = m_recorder->lists[layer].batches.at(0).vertices;
        ASSERT_EQ(v.size(), 4u);
        float sx = 0.0f, sy = 0.0f;
        for (const HyPrimVertex& p : v) {
            const QvVector world{p.x, p.y, p.z};
            QvVector4 e{};
            qvMtxTransformPoint(&e, view, &world);
            EXPECT_NEAR(e.z, centre.z + 0.5f * float(layer) + 0.005f, 1e-3f) << layer;
            sx += e.x / 4.0f;
            sy += e.y / 4.0f;
        }
        EXPECT_NEAR(sx, centre.x, 1e-3f) << layer;
        EXPECT_NEAR(sy, centre.y, 1e-3f) << layer;
    }
    scope.reset();
    EXPECT_EQ(DrawnLists(), 0u);
}

}  // namespace
