// The timed subway train's head-light on the generated scene 78, whose
// set-up caches bank 477's effect scene: once a train runs with its first
// effect (477/2) alive, light 3 of set 3 (the stage's light set) is a point
// light riding 10 above the train's light point, following it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/light_fog/light_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/train/gim_train.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/game/gimmick/frame_picture.h"

namespace {

constexpr int32_t kLitTrainScene = 78;
constexpr int32_t kLitLightSet = 3, kLitLightSlot = 3;

class TrainHeadLightTest : public GameFrameTest {
protected:
    // Scene 78 set up and released with the game timer the timetable reads
    // (the runner has no game flow).
    bool Start(GimmickStage& stage) {
        if (!stage.Start(kLitTrainScene)) return false;
        SetSceneResultArg(1);
        TGameTimer::Create(stage.Runner().Root());
        GameTimerSetLimit(99.0f);
        GameTimerStart();
        return true;
    }
    // The RGB of the world point's pixel in the next frame, drawn with
    // player 0's camera on the "Game" pass's screen; empty off screen.
    static std::vector<int> TrackColour(const QvVector4& p) {
        float sx = 0.0f, sy = 0.0f;
        const QvVector point{p.x, p.y, p.z};
        HyCamera* camera = GetPlayerCamera0();
        if (camera == nullptr ||
            camera->ProjectPoint(&point, &sx, &sy, ViewMgr_GetPassScreen(RENDER_PASS_GAME)) != 1)
            return {};
        const int x = int(sx), y = kH - 1 - int(sy);
        if (x < 0 || x >= kW || y < 0 || y >= kH) return {};
        const std::vector<uint8_t> rgba = GimFramePicture(kW, kH);
        const size_t at = (size_t(y) * kW + size_t(x)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }
    static CGimTrain* Moving() {
        for (CGimTrain* train : GimRegistered<CGimTrain>())
            if (train->IsMoving()) return train;
        return nullptr;
    }
};

TEST_F(TrainHeadLightTest, ARunningTrainWithItsFirstEffectCarriesThePointLight) {
    GimmickStage stage;
    ASSERT_TRUE(Start(stage));
    const LightSet* set = LightMgr_GetSet(kLitLightSet);
    ASSERT_NE(set, nullptr);
    const LightValues& light = set->records[kLitLightSlot].current;
    CGimTrain* lit = nullptr;
    for (int f = 0; f < 600 && lit == nullptr; ++f) {
        EXPECT_EQ(light.enable, 0) << "no light before a train runs, frame " << f;
        stage.Frame();
        for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i) {
            auto* train = dynamic_cast<CGimTrain*>(GimMgrGetAt(i));
            if (train != nullptr && train->IsMoving()) {
                ASSERT_NE(train->GetEffect(0).IsEmitterAlive(-1), 0) << "bank 477's effect 2 is bound and alive";
                lit = train;
            }
        }
    }
    ASSERT_NE(lit, nullptr);
    EXPECT_NE(light.enable, 0);
    for (int f = 0; f < 30; ++f) {
        const QvMatrix& head = lit->GetLightMatrix();
        EXPECT_NEAR(light.vector[0], head.m[12], 0.01f);
        EXPECT_NEAR(light.vector[1], head.m[13] + 10.0f, 0.01f);
        EXPECT_NEAR(light.vector[2], head.m[14], 0.01f);
        stage.Frame();
    }
}

// The run's end does not switch the light off: it stays on where the train
// stopped, at the train's last light point, until a train runs again.
TEST_F(TrainHeadLightTest, TheHeadLightStaysOnWhereTheRunEnded) {
    GimmickStage stage;
    ASSERT_TRUE(Start(stage));
    const LightValues& light = LightMgr_GetSet(kLitLightSet)->records[kLitLightSlot].current;
    CGimTrain* train = nullptr;
    for (int f = 0; f < 600 && train == nullptr; ++f) {
        stage.Frame();
        train = Moving();
    }
    ASSERT_NE(train, nullptr);
    stage.Frame();
    ASSERT_NE(light.enable, 0);
    // Long frame steps take the train to its path's end in a few frames.
    CFrameTimer::SetPausedStep(20.0f);
    QvVector4 last{};
    for (int f = 0; f < 200 && Moving() != nullptr; ++f) {
        last = {light.vector[0], light.vector[1], light.vector[2], 1.0f};
        stage.Frame();
    }
    ASSERT_EQ(Moving(), nullptr) << "the run ended";
    CFrameTimer::SetPausedStep(1.0f);
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        EXPECT_NE(light.enable, 0);
        EXPECT_NEAR(light.vector[0], last.x, 0.01f);
        EXPECT_NEAR(light.vector[1], last.y, 0.01f);
        EXPECT_NEAR(light.vector[2], last.z, 0.01f);
        ASSERT_EQ(Moving(), nullptr);
        stage.Frame();
    }
}

TEST_F(TrainHeadLightTest, TheHeadLightBrightensTheTrackAheadOfTheRunningTrain) {
    GimmickStage stage;
    ASSERT_TRUE(Start(stage));
    // A point of the track on the stage floor, ahead of the trains waiting
    // at the tunnel's end, seen from above and behind it; its pixel lies
    // clear of the 256-pixel square at the frame's top left, which the game
    // frame under Xvfb leaves black.
    const QvVector4 track{-440.0f, 0.0f, 20.0f, 1.0f};
    ASSERT_TRUE(stage.LookAt({-380.0f, 40.0f, 80.0f, 1.0f}, {-450.0f, 0.0f, 0.0f, 1.0f}));
    stage.Frame();
    ASSERT_EQ(Moving(), nullptr);
    const LightValues& light = LightMgr_GetSet(kLitLightSet)->records[kLitLightSlot].current;
    ASSERT_EQ(light.enable, 0);
    const std::vector<int> dark = TrackColour(track);
    ASSERT_EQ(dark.size(), 3u);

    CGimTrain* train = nullptr;
    for (int f = 0; f < 600 && train == nullptr; ++f) {
        stage.Frame();
        train = Moving();
    }
    ASSERT_NE(train, nullptr);
    stage.Frames(30);
    ASSERT_NE(light.enable, 0);
    // The light reaches 300 units: run on until the pixel's point lies well
    // within that, the light point still well short of it.
    for (int f = 0; f < 600 && train->GetLightMatrix().m[12] < track.x - 150.0f; ++f) stage.Frame();
    ASSERT_EQ(Moving(), train);
    EXPECT_LT(train->GetLightMatrix().m[12], track.x - 100.0f);
    const std::vector<int> lit = TrackColour(track);
    ASSERT_EQ(lit.size(), 3u);
    for (size_t c = 0; c < 3; ++c) EXPECT_GT(lit[c], dark[c] + 8) << "channel " << c;
    // Unlit, the floor still shows its colour under the stage's lights.
    for (size_t c = 0; c < 3; ++c) EXPECT_GT(dark[c], 40) << "channel " << c;
}

}  // namespace
