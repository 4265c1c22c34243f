// A story scene played in process as the game main plays it, the flow's
// target trace of each frame as the whole-story script reads it, and what a
// shot of a fighter through its pixel strikes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/root/system_root.h"
#include "game/flow/stage_start/stage_start.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/scene/scene_table.h"
#include "tests/support/game_main_scope.h"
#include "tests/support/scene_runner.h"

// The game timer of the fight, started with the mission's limit, as the
// fight's start makes it (or with `seconds` when above 0).
inline void StartFightTimer(SceneRunner* scene, int32_t n, float seconds = 0.0f) {
    if (GameTimerIsRunning() == 0) {
        TGameTimer::Create(scene->Root());
        GameTimerSetLimit(seconds > 0.0f ? seconds : float(SceneGetTimeLimit(n) / 60));
        GameTimerStart();
    }
}

// The scene stood up and in play: its prologue over, the play cameras
// released as the game main releases them, the flow trace on, player 0's
// camera directed by a game main in play each frame.
class PlayedScene {
public:
    static constexpr int kReadyFrames = 1200;  // the set-up's loads under load

    ~PlayedScene() { AppSetTraceFlow(0); }
    bool Start(int32_t scene) {
        if (!m_scene.StartStory(scene) || !m_scene.RunToReady(kReadyFrames)) return false;
        m_scene.StartStage();
        if ((SceneGetFlags(scene) & kParksTheSecond) != 0) {
            // The opening event plays with both fighters on the stage; the
            // stage start parks the second after it.
            m_scene.Frames(kEventFrames);
            TStageStart::ParkSecondCharacter();
        }
        m_main = std::make_unique<GameMainScope>(kGameMainPlay);
        SceneRunner::SetPlayCameras();
        SetSceneResultArg(1);
        AppSetTraceFlow(1);
        return true;
    }
    void Frame() {
        Frame([] {});
    }
    // The frame with `look` run on its picture (SceneRunner::Frame).
    template <class Look>
    void Frame(Look&& look) {
        m_scene.Frame(look);
        m_main->Get()->DirectCamera(0);
        if (m_judged) m_main->Get()->Prepare();
    }
    // The fight's timer running from the mission's limit (or `seconds`), the
    // game main's story checks judging each frame from now on, and the stage's
    // moving parts (the factory's line, the ship's waves) running as the
    // play's release starts them, unless the mission keeps them still (flag
    // 0x80) or `stageMoves` is false.
    void StartTheClock(int32_t scene, float seconds = 0.0f, bool stageMoves = true) {
        StartFightTimer(&m_scene, scene, seconds);
        m_judged = true;
        TBGCtrl* background = TBGCtrl::GetInstance();
        if (stageMoves && background != nullptr && (SceneGetMission(scene)->flags & kStillStage) == 0)
            background->StartSound();
    }
    // The scene's target point as an earlier mission of a story leaves it
    // (a new scene keeps it): far off the stage.
    static void LeaveAFarTargetPoint() {
        const float far[4] = {-1000.0f, 18.0f, 0.0f, 1.0f};
        SceneSetTargetPos(far);
    }
    // The fighters take their controllers' input from now on, as the game
    // main lets them when play is released.
    static void ActivateFighters() {
        for (int32_t slot = 0; slot < 3; ++slot)
            if (CZp* fighter = SceneRunner::Fighter(slot)) fighter->SetActive(1);
    }

    // Scene flags: the stage keeps still; the stage start parks the second
    // fighter after the opening event (kEventFrames).
    static constexpr int32_t kStillStage = 0x80;
    static constexpr int32_t kParksTheSecond = 0x100;
    static constexpr int kEventFrames = 30;

private:
    static constexpr int32_t kGameMainPlay = 12;
    SceneRunner m_scene;
    std::unique_ptr<GameMainScope> m_main;
    bool m_judged = false;
};

struct TracedTarget {
    int x = -1, y = -1, bullets = 0;  // x, y -1 when nothing shows
    std::string line;
};

// Runs the trace (on while the caller has AppSetTraceFlow(1)) and reads its line.
inline TracedTarget TraceTargetNow() {
    TracedTarget t;
    testing::internal::CaptureStdout();
    GameMainTraceTarget();
    t.line = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::sscanf(t.line.c_str(), "flow: target %d %d %d", &t.x, &t.y, &t.bullets), 3) << t.line;
    return t;
}

// The collider a shot of the fighter through window pixel (x, y) strikes
// (its pick, not broadcast), null when none; the point struck in *point.
inline CHitCollider* ShotStrikes(CZp* shooter, int x, int y, QvVector4* point = nullptr) {
    SHitQuery query;
    shooter->BuildAttackRecord(&query);
    SHitResult result{};
    CHitCollider* struck = nullptr;
    if (shooter->PickGun(float(x), float(y), &query, &struck, &result) == 0) return nullptr;
    if (point != nullptr) *point = result.point;
    return struck;
}
