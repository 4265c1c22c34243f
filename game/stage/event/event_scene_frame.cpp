// An event scene's frame: the effects stepped (countdown, skip), the game
// camera following the scene's camera, the characters posed by the scene,
// the queueing of the draws and the full-screen picture of off-screen events.
#include "board/backup/backup_mgr.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/model_node/lck_object_node.h"
#include "engine/effect_scene/scene_effect.h"
#include "engine/fade/fade.h"
#include "engine/light_fog/light_mgr.h"
#include "engine/post_effect/post_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/motion/motion_player.h"
#include "game/fighter/parts/zp_part_model.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/event/event_scene.h"
#include "game/stage/event_actor/event_actor.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/pose/hy_pose.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

constexpr int32_t kSkipSubSteps = 10;
constexpr int32_t kCameraGroup = 1000;
constexpr int32_t kSpriteGroup = 1100;
constexpr int32_t kFirstReaction = 57;
constexpr int32_t kSecondReaction = 58;
constexpr uint16_t kPicturePriority = 0xfffe;
constexpr float kPictureDepth = -1.787f;
constexpr int32_t kPictureProgram = 1;

// The scene camera that the event's effect data animates.
LckCamera* SceneCamera() {
    HyDrawContext* context = RenderPassMgr_Get(RENDER_PASS_GAME);
    LckView* view = context != nullptr ? context->GetView() : nullptr;
    return view != nullptr ? view->GetCamera() : nullptr;
}

}  // namespace

void TEventScene::PlaceEffects(const float* world) {
    const auto* m = reinterpret_cast<const LckMatrix*>(world);
    if (m_fxA != nullptr) m_fxA->SetMatrix(m);
    if (m_fxB != nullptr) m_fxB->SetMatrix(m);
}

void TEventScene::AdvanceEffects(float step) {
    for (CSceneEffect* fx : {m_fxA, m_fxB, m_fxC}) {
        if (fx != nullptr) fx->Advance(step);
    }
}

void TEventScene::ExecuteEffects() {
    for (CSceneEffect* fx : {m_fxA, m_fxB, m_fxC}) {
        if (fx != nullptr) fx->Execute();
    }
}

void TEventScene::FollowCamera() {
    LckCamera* source = SceneCamera();
    if (source == nullptr) return;
    HyCamera* target = ViewMgr_GetPassCamera(m_offscreen != 0 ? kOffscreenPass : RENDER_PASS_GAME);
    if (target == nullptr) return;
    LckVec3 eye, at, up;
    source->GetEye(&eye);
    source->GetTarget(&at);
    source->GetUp(&up);
    const QvVector e = {eye.x, eye.y, eye.z}, t = {at.x, at.y, at.z}, u = {up.x, up.y, up.z};
    target->SetPosition(&e);
    target->SetTarget(&t);
    target->SetUpVector(&u);
    target->SetFovy(source->viewAngle);
    target->SetNear(source->nearDist);
    target->SetFar(source->farDist);
}

void TEventScene::Main() {
    if ((m_flags & (kFlagEnded | kFlagReleased)) == 0) {
        for (int32_t slot = 0; slot < 2; ++slot) {
            if (CZp* chara = CCharaMgr::GetPlayerChara(slot)) chara->SetFrameIndex(0);
        }
    }
    QvMatrix world;
    const QvMatrix* bg = TBGCtrl::GetMatrix(1);
    qvMtxMultiply(&world, bg != nullptr ? bg : &kQvMtxIdentity, reinterpret_cast<const QvMatrix*>(m_placement));
    LightMgr_CopySet(kLightEvent, 0);
    LightMgr_DisableLight(kLightEvent, 3);
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);

    const bool followCamera = (m_flags & kFlagEnded) == 0 && TEventActor::IsCameraEnabled() != 0;
    if (m_finished == 1) {
        PlaceEffects(world.m);
        if (m_fxA != nullptr) m_fxA->Advance(0.0f);
        if (m_fxB != nullptr) m_fxB->Advance(0.0f);
        if (m_kind == 0 || followCamera) {
            FollowCamera();
        } else if (LckCamera* camera = SceneCamera()) {
            camera->TakeChanged();
        }
        return;
    }
    if (m_stopRequested != 0) {
        End(this);
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
        m_finished = 1;
        return;
    }
    if (m_fxA != nullptr) {
        if (m_fxA->IsFinished() != 0 || (m_countdownOn != 0 && m_countdown < 0.0f)) {
            TEventActor::Reset();
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_finished = 1;
            PlaceEffects(world.m);
            AdvanceEffects(0.0f);
            if (m_kind == 0) FollowCamera();
        } else {
            PlaceEffects(world.m);
            const bool skipping = m_skipRequested != 0 && m_skipTime >= 0.0f && m_skipTime > m_elapsed;
            float step = CFrameTimer::GetScaledStep();
            if (skipping) {
                Fade_Reset();
                for (CSceneEffect* fx : {m_fxA, m_fxB}) {
                    if (fx == nullptr) continue;
                    fx->PauseEmitter(kCameraGroup);
                    fx->PauseEmitter(kSpriteGroup);
                }
                step = m_skipTime - m_elapsed;
            }
            if (m_countdownOn != 0) {
                m_countdown -= step;
                if (m_countdown < 0.0f) step += m_countdown;  // the last advance ends at the duration
                AdvanceEffects(step);
                m_elapsed += step;
            } else if (!skipping) {
                AdvanceEffects(step);
                m_elapsed += step;
            } else {
                SkipStep(step);
            }
            if ((m_flags & kFlagEnded) == 0 && TEventActor::IsCameraEnabled() != 0) {
                FollowCamera();
            } else if (LckCamera* camera = SceneCamera()) {
                camera->TakeChanged();
            }
            m_totalTime += step;
        }
    }
    m_skipRequested = 0;
    TEventActor::Advance();
    if (m_kind == 2 || m_kind == 3) React();
}

void TEventScene::SkipStep(float step) {
    TEventActor::SetFastForward(1);
    if (m_offscreen != 0) {
        TEventActor::EndActor(2);
        TEventActor::EndActor(1);
    }
    const float sub = step / float(kSkipSubSteps);
    AdvanceEffects(sub);
    for (int32_t k = 1; k < kSkipSubSteps; ++k) {
        ExecuteEffects();
        AdvanceEffects(sub);
    }
    TEventActor::SetFastForward(0);
    TEventActor::SetSkipped(1);
    m_elapsed += step;
}

void TEventScene::React() {
    struct Threshold {
        int32_t slot;
        float first;
        float second;
    };
    for (const Threshold& t : {Threshold{0, 500.0f, 600.0f}, Threshold{1, 600.0f, 700.0f}}) {
        CZp* chara = CCharaMgr::GetPlayerChara(t.slot);
        if (chara == nullptr) continue;
        if (m_totalTime > t.second) {
            chara->RequestDefault(kSecondReaction);
        } else if (m_totalTime > t.first) {
            chara->RequestDefault(kFirstReaction);
        }
    }
}

// ---- Drawing -----------------------------------------------------------------------

void TEventScene::MainPost() {
    if (m_stopRequested != 0 || m_ended != 0) return;
    if (m_fxA != nullptr && m_offscreen != 0) {
        RenderPassMgr_SetCurrent(kOffscreenPass);
        LightEnv_ApplyToPass(kOffscreenPass, kLightEventA, 0.0f, 0.0f, 0.0f);
        m_fxA->Draw();
        if (m_fxB != nullptr) {
            LightEnv_ApplyToPass(kOffscreenPass, kLightEventB, 0.0f, 0.0f, 0.0f);
            m_fxB->Draw();
        }
        QueueFullScreenPicture();
    } else if (m_fxA != nullptr) {
        RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
        LightEnv_ApplyToPass(RENDER_PASS_GAME, kLightEvent, 0.0f, 0.0f, 0.0f);
        m_fxA->Draw();
    }
    if (m_fxC != nullptr) {
        RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
        m_fxC->Draw();
    }
}

void TEventScene::QueueFullScreenPicture() {
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    if (context == nullptr) return;
    uint32_t sw = 0, sh = 0;
    CBackupMgr::GetScreenSize(&sw, &sh);
    const float w = float(sw), h = float(sh);
    const HyPrimVertex quad[4] = {{0.0f, 0.0f, kPictureDepth, 0.0f, 1.0f, 0xffffffffu},
                                  {w, 0.0f, kPictureDepth, 1.0f, 1.0f, 0xffffffffu},
                                  {0.0f, h, kPictureDepth, 0.0f, 0.0f, 0xffffffffu},
                                  {w, h, kPictureDepth, 1.0f, 0.0f, 0xffffffffu}};
    context->PushAttr();
    if (HyRenderAttr* attr = context->WritableAttr()) attr->priority = kPicturePriority;
    context->PushMatrix();
    context->LoadMatrix(kQvMtxIdentity.m);
    if (HyPrimBegin() == 1) {
        HyPrimSetModeA(6);
        HyPrimSetModeB(3);
        HyPrimSetType(21, 0);
        HyPrimSetTexture(RenderPassMgr_GetTexture(kOffscreenPass));
        if (const PostEffectProgram* program = PostEffect_GetProgram(kPictureProgram)) HyPrimSetParams(program);
        HyPrimAddBatch(quad, 4, 4, nullptr);
        HyPrimEnd();
    }
    context->PopMatrix();
    context->PopAttr();
}

void TEventScene::Draw() {
    if (m_stopRequested == 0 && (m_flags & kFlagReleased) == 0) ApplyPoses();
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    TEventActor::Draw();
}

void TEventScene::ApplyPoses() {
    if (m_fxA == nullptr) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kLightEvent, 0.0f, 0.0f, 0.0f);
    if (m_kind == 0 || m_finished == 0) {
        CZp* a = ActorChara(m_actorIndexA);
        CZp* b = ActorChara(m_actorIndexB);
        for (int32_t i = 0; i < kObjects; ++i) {
            LckObjectNode* object = m_objects[i];
            if (object == nullptr) continue;
            object->PoseNodes();
            if (object->model == nullptr || object->nodeMatrices == nullptr) continue;
            HyNodeMatrices record = {};
            record.nodeCount = object->model->nodeCount;
            record.matrices = object->nodeMatrices;
            CZp* chara = i == 0 ? a : i == 1 ? b : nullptr;
            if (chara != nullptr) {
                chara->SetFaceFrame(m_elapsed);
                chara->SetWorldTransform(&object->matrix);
                chara->GetMotionPlayer()->SetNodeMatrices(&record);
            }
            CZpPartModel* part = nullptr;
            if (i == 4 || i == 6) part = Attachment(a, (i - 4) / 2);
            if (i == 5 || i == 7) part = Attachment(b, (i - 5) / 2);
            if (part != nullptr) {
                part->SetFrame(object->matrix.m);
                part->ApplyNodeAttr(&record);
            }
        }
    }
    if (CCharaMgr* mgr = CCharaMgr::Get()) mgr->RunAllPasses();
}

void TEventScene::Finish() { ExecuteEffects(); }

// ---- Off-screen pass -----------------------------------------------------------------

void TEventScene::SetupOffscreenPass(int32_t pass, int32_t width, int32_t height, int32_t targetWidth,
                                     int32_t targetHeight, float aspect) {
    if (HyScreen* screen = ViewMgr_GetPassScreen(pass)) {
        screen->SetViewport(0.0f, 0.0f, float(width), float(height));
        screen->SetCenter(float(width) / 2.0f, float(height) / 2.0f);
    }
    RenderPassMgr_CreateTargets(pass, targetWidth, targetHeight, 0);
    if (HyCamera* camera = ViewMgr_GetPassCamera(pass)) {
        camera->SetPositionXYZ(0.0f, 0.0f, 200.0f);
        camera->SetTargetXYZ(0.0f, 0.0f, 0.0f);
        camera->SetRoll(0);
        camera->SetUpVectorXYZ(0.0f, 1.0f, 0.0f);
        camera->SetAspect(aspect);
    }
}

void TEventScene::ReleaseOffscreenPass(int32_t pass) { RenderPassMgr_ReleaseTargets(pass); }
