// A fight scene on the sample data set, set up by the real game-play set-up
// and then run frame by frame, for the tests of what stands in a scene
// (gimmicks, bosses, computer players).
//
// Needs the game's device objects started (InitDeviceObjects on a window,
// as GameFrameTest does, with "../fs" holding the sample data). The runner
// puts a task system of its own in place of the game's system 0 (the root
// and its attract cycle stand still meanwhile) and puts it back when it
// goes. The root's resident gimmick manager would stand still with it: the
// runner's root gets the resident manager instead, made before the set-up as
// the game's root makes it, and the game's root gets a new one back when the
// runner goes. Each Frame is one game frame (AppFrame and the frame end) at a fixed
// frame step. Play starts (Release, StartStage) from one fixed seed of the
// graphics library's two random generators, which the device set-up seeds
// from the clock: the computer players, and whatever else draws from them,
// play a scene the same on every run.
//
//   SceneRunner scene;
//   ASSERT_TRUE(scene.StartStory(scene number));    // or StartVersus (...)
//   ASSERT_TRUE(scene.RunToReady());                // the set-up's ready bit
//   scene.Release();                                // play: the subtree runs, the cameras start
//   scene.Frames(60);
//   CZp* player = scene.Fighter(0);                 // slots 0 and 1
//
// StartStory finds a story character and mission position whose stage-table
// entry is the scene; a scene no story row reaches is refused. StartVersus
// sets up a two-player game against the computer: the player's character,
// the versus battle number (the column of the stage and opponent tables).
#pragma once

#include <cstdint>

#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/csd/csd_table.h"
#include "game/flow/app/app_main.h"
#include "game/flow/app/app_task_system.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/game_data/game_data.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/flow/game_data/game_data_ctrl.h"
#include "game/flow/game_main/game_main.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/objects/system/hy_system.h"

class SceneRunner {
public:
    // The frame step every frame is run at.
    explicit SceneRunner(float step = 1.0f) {
        m_previous = AppGetTaskSystem(0);
        AppSetTaskSystem(0, &m_system);
        m_root = new MlTask(&m_system);
        if (CGimmickMgr* resident = GimMgrGet(); resident != nullptr && resident->GetSystem() == m_previous) {
            m_residentParent = resident->GetParent();
            delete resident;
        }
        GimMgrCreate(m_root);
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(step);
        // The character parameter table, as power-on reads it.
        CsdLoad();
        // The power-on's "common" bank, which hide positions wait for.
        DataBank_RequestLoad(kRequester, kCommonBank);
        m_ownsGameData = GameDataCtrlCreate() != 0;
        m_ownsLifeBullet = LifeBullet::Create() != 0;
    }
    ~SceneRunner() {
        m_system.KillAll();
        m_system.DeleteKilled();
        DataBank_RequestRelease(kRequester, kCommonBank);
        CJobQue::DoAllJobs();
        AppSetTaskSystem(0, m_previous);
        if (m_residentParent != nullptr && GimMgrGet() == nullptr) GimMgrCreate(m_residentParent);
        if (m_ownsLifeBullet) LifeBullet::Destroy();
        if (m_ownsGameData) {
            GameDataCtrlFreeAll();
            GameDataCtrlDestroy();
        }
        CFrameTimer::Resume();
        SceneReset();
    }
    SceneRunner(const SceneRunner&) = delete;
    SceneRunner& operator=(const SceneRunner&) = delete;

    // Story play of the scene; false when no story row reaches it.
    bool StartStory(int32_t scene) {
        for (int32_t row = 0; row < SCENE_ROWS; ++row) {
            for (int32_t step = 0; step < SCENE_STEPS; ++step) {
                if (SceneNoLookup(row, step) != scene) continue;
                SetStatus(GAME_STATUS_VERSUS, 0);
                SetStatus(GAME_STATUS_PLAY_MODE, 0);
                SetStatus(GAME_STATUS_LINK_BATTLE, 0);
                SetStatus(GAME_STATUS_CHARACTER, row);
                SetStatus(GAME_STATUS_COSTUME, 0);
                SetStatus(GAME_STATUS_MISSION_COLUMN, step);
                return Create();
            }
        }
        return false;
    }
    // Two-player play against the computer without the link.
    bool StartVersus(int32_t character, int32_t battle) {
        SetStatus(GAME_STATUS_VERSUS, 1);
        SetStatus(GAME_STATUS_PLAY_MODE, 1);
        SetStatus(GAME_STATUS_LINK_BATTLE, 0);
        SetStatus(GAME_STATUS_CHARACTER, character);
        SetStatus(GAME_STATUS_COSTUME, 0);
        SetStatus(GAME_STATUS_BATTLE_INDEX, battle);
        SetStatus(GAME_STATUS_BATTLE_NUMBER, 1);
        return Create();
    }

    // Frames until the set-up raises its ready bit (at most `limit`).
    bool RunToReady(int limit = 600) {
        for (int i = 0; i < limit && !IsReady(); ++i) Frame();
        return IsReady();
    }
    bool IsReady() const {
        return m_setUp != nullptr && (m_setUp->GetStatusWord() & ML_TASK_STATUS_READY) != 0;
    }
    // Lets the frozen scene run and starts the cameras, as the game main
    // does when play begins; cameras not started stay where a test puts them.
    void Release(bool startCameras = true) {
        if (m_setUp == nullptr) return;
        SeedRandom(kPlaySeed);
        m_setUp->SetFlags(m_setUp->GetFlags() & ~TCtrlGenerate::kFreezeBits);
        for (TCamera* camera : m_setUp->cameras) {
            if (!startCameras) break;
            if (camera != nullptr) camera->SetStartFlag();
        }
    }
    // Lets the scene run and starts the stage as the game main does: the
    // fighters at their start records, the play cameras following them.
    void StartStage() {
        Release(false);
        GameMainPlaceFightersAndCameras();
    }
    // Play released as the game main releases it: the cameras snapped behind
    // their fighters, the start's snap and no-wall flags lifted (until then
    // no wall stops an eye).
    static void SetPlayCameras() { GameMainSetPlayCameras(); }
    // Ends the stage as the game main ends a round: the set-up and all it
    // made go; StartVersus or StartStory then sets up the next one (a
    // versus round 2 swaps the sides' areas).
    void EndStage() {
        if (m_setUp != nullptr) m_setUp->Kill();
        m_setUp = nullptr;
        Frames(2);
        LifeBullet::ResetAll();
    }
    void Frame() {
        Frame([] {});
    }
    // One frame with `look` run after its drawing, before its end (the back
    // buffer holds the frame's picture).
    template <class Look>
    void Frame(Look&& look) {
        AppFrame();
        look();
        HyFrameEnd();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Both generators of the graphics library from a seed, in the order of
    // the device set-up (B, then A).
    static void SeedRandom(uint32_t seed) {
        qvRandomSwapStateB(seed, 0);
        qvRandomSwapStateA(seed, 0);
    }
    static constexpr uint32_t kPlaySeed = 1;

    TCtrlGenerate* SetUp() const { return m_setUp; }
    // The character of player slot 0..2, or null.
    static CZp* Fighter(int32_t slot) { return CCharaMgr::GetPlayerChara(slot); }
    MlTask* Root() const { return m_root; }

private:
    static constexpr const char* kRequester = "scene runner";
    static constexpr int32_t kCommonBank = 161;
    static void SetStatus(int32_t n, int32_t value) { GameDataSetStatus(n, value); }
    bool Create() {
        m_setUp = TCtrlGenerate::Create(m_root);
        return m_setUp != nullptr;
    }

    CAppTaskSystem m_system;
    CAppTaskSystem* m_previous = nullptr;
    MlTask* m_root = nullptr;
    MlTask* m_residentParent = nullptr;  // the game root whose gimmick manager was taken
    TCtrlGenerate* m_setUp = nullptr;
    bool m_ownsGameData = false;
    bool m_ownsLifeBullet = false;
};
