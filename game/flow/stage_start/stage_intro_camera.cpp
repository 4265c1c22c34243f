// The versus intro flight of both players' cameras.
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/fade/fade.h"
#include "engine/screen_overlay/screen_overlay.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/stage_start/stage_start.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_state.h"
#include "game/stage/camera/camera_task.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

constexpr int32_t kIntroFlightState = 16;

// The item of the cache entry holding a scene, or -1.
int32_t CachedItemOf(const CAvpDiamante* scene) {
    for (int32_t i = 0; i < OBJ_CACHE_ENTRIES; ++i) {
        const ObjCacheEntry* entry = ObjCache_GetEntry(i);
        // Entries are matched by scene pointer, and the first match wins.
        if (entry != nullptr && entry->scene == scene) return entry->item;
    }
    return -1;
}

}  // namespace

TStageIntroCamera::TStageIntroCamera(MlTask* parent, int32_t stage, int32_t variant)
    : ApTask(parent), m_stage(stage), m_variant(variant) {
    // The ship door is made here but opened only in BeginFlight, so Main has to wait until it is
    // ready. The destructor removes it again.
    if (TBGCtrl* background = TBGCtrl::GetInstance()) {
        background->CreateShipDoor();
        background->StopBgObject();
    }
    GimMgrStopAll();
}

TStageIntroCamera::~TStageIntroCamera() {
    // Without the set-up task the cameras are left alone, but the clean-up after this block still
    // runs.
    if (g_CtrlGenerate != nullptr) {
        for (int32_t i = 0; i < 2; ++i) {
            TCamera* camera = GetCameraTask(i);
            if (camera == nullptr) continue;
            // TStageStart may kill this task on a start press in mid-flight. The state still
            // holding the camera is marked finished before the camera is asked for state 4.
            if (TCameraState* busy = camera->GetExclusiveState()) {
                busy->SetStatusWord(busy->GetStatusWord() | ML_TASK_STATUS_FINISHED);
            }
            if (HyCamera* scene = camera->GetSceneCamera(4)) scene->SetFovy(TCamera::kStandardFovy);
            camera->RequestState(4, 0, 0);
            // State 1 of Main stops the cameras for a while; if the task is killed then, this sets
            // them going again.
            TaskTree::Restart(camera);
        }
    }
    if (TBGCtrl* background = TBGCtrl::GetInstance()) background->RemoveShipDoor();
    GimMgrMarkAll();
    ScreenOverlay_Play(0, 1, 0);
    ReleaseDressingScene();
}

// The dressing goes first: its effect reads the scene's data set as it ends.
void TStageIntroCamera::ReleaseDressingScene() {
    DeleteChildren();
    // The dressing was a child of this task, so the pointer is dead once the children are deleted.
    m_dressing = nullptr;
    // An item of -1 means no cache entry was acquired. Resetting it after the release keeps
    // acquire and release paired, even if this runs twice.
    if (m_dressingItem < 0) return;
    ObjCache_Release(kDesertBank, m_dressingItem);
    m_dressingItem = -1;
}

void TStageIntroCamera::BeginFlight() {
    ScreenOverlay_Play(1, m_variant, 0);
    // The null check on m_dressing keeps a second call from making another draw task and acquiring
    // the entry again.
    if (m_stage == kDesertStage && m_dressing == nullptr) {
        CAvpDiamante* scene = ObjCache_Find(kDesertBank, -1);
        if (scene != nullptr && scene->GetDataSet() != nullptr) {
            m_dressing = TDrawTask::CreateLoop(this, scene->GetDataSet(), kDressingNumber);
            // One more user of the entry in use (so no load: the resource item is not read).
            m_dressingItem = CachedItemOf(scene);
            if (m_dressingItem >= 0) ObjCache_Acquire(kDesertBank, m_dressingItem, -1);
        }
    }
    if (TBGCtrl* background = TBGCtrl::GetInstance()) background->OpenShipDoor();
}

// State 0 waits for the door and both cameras, state 1 holds the flight back while the screen is
// covered, and state 2 watches for its end. Each early return in state 0 simply tries again on the
// next frame.
void TStageIntroCamera::Main() {
    switch (m_state) {
        case 0: {
            const TBGCtrl* background = TBGCtrl::GetInstance();
            if (background != nullptr && background->IsShipDoorReady() == 0) return;
            m_cameras[0] = GetCameraTask(0);
            m_cameras[1] = GetCameraTask(1);
            for (const TCamera* camera : m_cameras) {
                // Both cameras are checked before either gets a request, so one never sets off
                // without the other.
                if (camera == nullptr || (camera->GetStatusWord() & ML_TASK_STATUS_READY) == 0) return;
            }
            for (TCamera* camera : m_cameras) camera->RequestState(kIntroFlightState, m_stage, 0);
            // Under a cover the cameras already have their request but are held in state 1, so the
            // flight is not spent unseen.
            if (Fade_IsCoverOn() != 0) {
                m_state = 1;
            } else {
                BeginFlight();
                m_state = 2;
            }
            m_frames = 0;
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            break;
        }
        case 1:
            // m_frames tells the two passes apart: the first stops the cameras, the second
            // restarts them and begins the flight. The second can come much later, because
            // TStageStart stops this task while the cover is on.
            if (m_frames == 0) {
                for (TCamera* camera : m_cameras) TaskTree::Stop(camera);
                ++m_frames;
            } else {
                for (TCamera* camera : m_cameras) TaskTree::Restart(camera);
                BeginFlight();
                m_state = 2;
            }
            break;
        case 2:
            // Camera 0 alone decides the end for both. A missing camera counts as the end too, so
            // the stage start is not left waiting.
            if (GetCameraTask(0) == nullptr || GetCameraTask(0)->GetExclusiveKind() == 0) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 3;
            }
            break;
        default:
            break;
    }
}
