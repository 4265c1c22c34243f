// Camera tasks over the pass table's Game cameras, with bare fighting
// characters of the character manager as the players' characters (their body parts all at their
// position), a background control and the game-play set-up's pointer, and
// stage colliders made by the hit-mesh writer.
#pragma once

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/camera/camera_state.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/light/light_task.h"
#include "game/stage/scene/scene_table.h"
#include "game/stage/scene_fx/scene_effect_ctrl.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "tests/game/fighter/csd/csd_file.h"
#include "tools/formats/csd_writer.h"
#include "tools/formats/hit_mesh_writer.h"

namespace CameraFixture {

// A character whose action state, exposure, stance, cover side, pose and
// remain value the test sets.
class TestChara : public CZp {
public:
    TestChara(MlTask* parent, int32_t type, int32_t slot, int32_t area)
        : CZp(parent, {0, type, slot, slot, area, 0, 0}, MotionSetupRecord{}, nullptr) {}

    int32_t action = ZpAction::BaseWait;
    int32_t GetActionState() const override { return action; }
    void SetExposure(int32_t on) { m_exposure = on; }
    void SetStance(int32_t mode) { m_phase = mode; }
    void SetCoverSide(int32_t side) { m_coverSide = side; }
    void SetPose(int32_t pose) { m_poseKind = pose; }
    void SetRemain(float value) { m_damageCount = value; }
    void Place(float x, float y, float z) { SetLocalPosition({x, y, z, 1.0f}); }
    // The input record's screen point.
    void SetAim(int16_t x, int16_t y) {
        m_input.x = x;
        m_input.y = y;
    }
};

// A state that only counts its updates.
class ProbeState : public TCameraState {
public:
    ProbeState(TCamera* owner, int32_t kind) : TCameraState(owner, kind) {}
    void Update() override {
        StartOnce();
        ++updates;
    }
    int32_t updates = 0;
};

class CameraTest : public ::testing::Test {
protected:
    static constexpr float kFixFrames = 3.0f, kFadeFrames = 4.0f, kZoomFrames = 10.0f, kSwayFrames = 20.0f;

    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, 640);
        ASSERT_EQ(HyObjectManager_Create(nullptr), 1);
        ViewMgr_CreatePassTable();
        std::vector<CsdRecord> records = CsdSampleTable();
        records[0].damageCountUnit = 1.0f;  // remain count = 1 + remain value
        for (float* times : records[0].partOffset) {  // the zoom timings: fix, fade-in, zoom, sway
            times[0] = kFixFrames;
            times[1] = kFadeFrames;
            times[2] = kZoomFrames;
            times[3] = kSwayFrames;
        }
        m_csd.Load(CsdWrite(records));
        CCollMgr::RemoveAll(31);
        m_setUp.sceneEffect = &m_sceneEffect;
        g_CtrlGenerate = &m_setUp;
        m_root = new MlTask(&m_system);
        m_charaRoot = new MlTask(&m_charaSystem);  // deleted before the manager
        ASSERT_NE(CCharaMgr::Create(new MlTask(&m_charaSystem)), nullptr);
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        m_charaSystem.KillAll();
        m_charaSystem.DeleteKilled();
        CCollMgr::RemoveAll(31);
        g_CtrlGenerate = nullptr;
        ViewMgr_DestroyPassTable();
        ReleaseResources();
        // Whatever is still live now would outlive its manager.
        EXPECT_EQ(HyObjectManager_CountLive(), 0u);
        HyObjectManager_Destroy();
    }
    // Releases the test's own resources once the tasks are gone.
    virtual void ReleaseResources() {}

    // Story play in the first story mission whose view looks at the scene's
    // target point (flag 2), that point at `point`; the synchronisation
    // block made for it and the scene state put back when `StoryMission`
    // goes. False when no mission has the flag.
    struct StoryMission {
        ~StoryMission() {
            PlayerSync::Destroy();
            SceneReset();
        }
    };
    static bool LookAtTheScenePoint(const float point[4]) {
        int32_t scene = -1;
        for (int32_t n = 0; n < 132 && scene < 0; ++n) {
            if (SceneIsFlag2(n) != 0) scene = n;
        }
        if (scene < 0) return false;
        SetSceneNo(scene);
        PlayerSync::Destroy();
        if (PlayerSync::Create() != 1) return false;
        const uint8_t story = 0;
        PlayerSync::WriteStatus(&story, PLAYER_STATUS_PLAY_TYPE, 1, 0);
        SceneSetTargetPos(point);
        return true;
    }

    // Player slot's character of the type at (x, y, z), registered with the
    // manager; its motion-request word 1 (0 holds the cameras).
    TestChara* AddChara(int32_t slot, float x, float y, float z, int32_t type = 0, int32_t area = 0) {
        auto* chara = new TestChara(m_charaRoot, type, slot, area);
        chara->Place(x, y, z);
        chara->SetMotionRequest(1);
        return chara;
    }
    // A started camera task of the slot, kept by the set-up task.
    TCamera* AddCamera(int32_t slot, bool start = true) {
        TCamera* camera = TCamera::Create(m_root, slot);
        m_setUp.cameras[slot] = camera;
        if (start) camera->SetStartFlag();
        return camera;
    }
    void Frame() {
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunFinish();
        m_system.DeleteKilled();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Sets the Game camera and keeps it as the camera task's last view.
    static void PlaceCamera(TCamera* camera, const QvVector4& eye, const QvVector4& target) {
        camera->GetGameCamera()->SetUpVectorXYZ(0, 1.0f, 0);
        camera->GetGameCamera()->SetPositionTarget(CamVecAs(eye), CamVecAs(target));
        camera->Finish();
    }
    static const QvVector* CamVecAs(const QvVector4& v) { return reinterpret_cast<const QvVector*>(&v); }
    // Marks a state finished, as it does itself when it ends.
    static void FinishState(TCameraState* state) {
        state->SetStatusWord(state->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
    // Live camera states under the camera task.
    static int LiveStates(const TCamera* camera) {
        int n = 0;
        for (MlTask* t = camera->GetFirstChild(); t != nullptr; t = t->GetNext()) n += t->IsKilled() ? 0 : 1;
        return n;
    }
    // A square of half-size 50 in collision list mask: a floor at height h
    // (facing up), or a wall across z = h facing -z.
    void AddFloor(float h) { Add(8, {-50, h, 50, 1}, {50, h, 50, 1}, {50, h, -50, 1}, {-50, h, -50, 1}); }
    void AddWall(float z) { Add(4, {-50, -50, z, 1}, {50, -50, z, 1}, {50, 50, z, 1}, {-50, 50, z, 1}); }

    MlTaskSystem m_effectTasks;  // holds the post-effect control's parent
    TSceneEffectCtrl m_sceneEffect{new MlTask(&m_effectTasks)};
    TCtrlGenerate m_setUp{nullptr};
    MlTask* m_charaRoot = nullptr;  // the characters' parent

private:
    void Add(uint32_t mask, QvVector4 a, QvVector4 b, QvVector4 c, QvVector4 d) {
        m_blocks.push_back(WriteHitMesh({HitMeshQuad(a, b, c, d, 1)}));
        std::vector<uint8_t>& block = m_blocks.back();
        SHitMesh* mesh = HitMesh::Prepare(block.data(), uint32_t(block.size()));
        ASSERT_NE(mesh, nullptr);
        CCollMgr::Add(mask, new CCollMgr::NearestCollider(mesh));
    }

    CsdFile m_csd;
    std::list<std::vector<uint8_t>> m_blocks;
    MlTaskSystem m_system;
    MlTaskSystem m_charaSystem;
    MlTask* m_root = nullptr;
};

inline QvVector4 Eye(HyCamera* camera) {
    QvVector4 v;
    camera->GetPosition(&v);
    return v;
}

inline QvVector4 Target(HyCamera* camera) {
    QvVector4 v;
    camera->GetTarget(&v);
    return v;
}

}  // namespace CameraFixture
