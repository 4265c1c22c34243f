// The gimmicks' effect task.
#include "game/gimmick/effect_task/gim_effect_task.h"

#include <cmath>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/effect_scene/scene_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

namespace {

constexpr int32_t kLightEnv = 6;
constexpr int32_t kWarehouseBank = 475;  // "stage_souko": its effect 0 sits 35 lower

void Translated(QvMatrix* m, const QvVector4& p) {
    const QvVector v{p.x, p.y, p.z};
    qvMtxTranslate(m, &kQvMtxIdentity, &v);
}

}  // namespace

// Each early return leaves m_effect null, which the other methods test before use. The started bit
// is set only once the effect is bound and emitting, so its absence tells an owner that nothing
// plays.
TGimEffectTask::TGimEffectTask(MlTask* owner, const GimEffectRequest* request, int32_t autoKill)
    : ApTask(owner) {
    m_request = *request;
    m_bank = request->bank;
    m_drawOn = 1;
    m_pos = request->position;
    m_angX = request->angles[0];
    m_angY = request->angles[1];
    m_angZ = request->angles[2];
    // The vector is copied once; later changes to the caller's vector do not reach this task. The
    // default has x and y at 0, which makes Draw keep the requested angles.
    m_dir = request->direction != nullptr ? *request->direction : QvVector4{0.0f, 0.0f, 0.0f, 1.0f};
    m_autoKill = autoKill;
    m_life = request->life;
    m_number = request->number;
    CAvpDiamante* scene = m_bank >= 0 ? ObjCache_Find(m_bank, -1) : nullptr;
    if (scene == nullptr || scene->GetDataSet() == nullptr) return;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    m_effect = new CSceneEffect;
    if (m_effect == nullptr) return;
    // Data that cannot be bound is kept as no effect: the task idles.
    if (m_effect->Bind(scene->GetDataSet(), uint32_t(m_number), nullptr, nullptr) == 0) {
        DropEffect();
        return;
    }
    m_effect->StartEmitter(-1, 1);
    // This first matrix holds the position only; the angles enter when Draw rebuilds it.
    Translated(&m_effectMatrix, m_pos);
    m_effect->SetMatrix(&m_effectMatrix);
    SetStatusWord(GetStatusWord() | kStatusStarted);
}

TGimEffectTask::~TGimEffectTask() { DropEffect(); }

// May be called repeatedly: deleting null does nothing, so the destructor can follow a drop made
// by Main.
void TGimEffectTask::DropEffect() {
    delete m_effect;
    m_effect = nullptr;
}

// The matrix lasts only until the next Draw that gets through, which sets the task's own one
// again.
void TGimEffectTask::SetMatrix(const QvMatrix* matrix) {
    if (m_effect != nullptr && matrix != nullptr) m_effect->SetMatrix(matrix);
}

void TGimEffectTask::StopEmitters() {
    if (m_effect != nullptr) m_effect->StopEmitter(-1, 1);
}

void TGimEffectTask::Main() {
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (m_effect == nullptr) return;
    const float step = CFrameTimer::GetScaledStep();
    m_effect->Advance(step);
    // A life of 2.5 at a step of 1 goes to 1.5, 0.5 and -0.5, so the effect ends in the third
    // frame. It is dropped even without auto-kill; the task then idles until its owner removes it.
    if (m_life > 0.0f) {
        m_life -= step;
        if (m_life <= 0.0f) {
            SetStatusWord(GetStatusWord() | kStatusFinished);
            DropEffect();
            if (m_autoKill != 0) Kill();
        }
    }
    if (m_effect == nullptr) return;
    // Either sign is enough to end it. Without auto-kill the effect is kept and the finished bit
    // is simply set again each frame.
    if (m_effect->IsEmitterAlive(-1) == 0 || m_effect->IsFinished() != 0) {
        SetStatusWord(GetStatusWord() | kStatusFinished);
        if (m_autoKill != 0) {
            DropEffect();
            Kill();
        }
    }
}

void TGimEffectTask::Draw() {
    if (m_drawOn == 0 || !GimMgrCanDrawEffects() || m_effect == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    context->PushMatrix();
    // A direction along z alone keeps the current angles. Passing this test also means that the
    // length is not 0, so the division holds.
    if (m_dir.x != 0.0f || m_dir.y != 0.0f) {
        const float len = std::sqrt(m_dir.x * m_dir.x + m_dir.y * m_dir.y + m_dir.z * m_dir.z);
        const float x = m_dir.x / len, y = m_dir.y / len, z = m_dir.z / len;
        const QvAngle yaw = qvAtan2(x, z);
        float s;
        QvAngle pitch;
        // A full turn is 0x10000. Adding an eighth and testing 0x4000 tells whether yaw lies
        // nearer the z axis or the x axis: yaw 0 gives 0x2000 and takes the cosine, 0x4000 gives
        // 0x6000 and takes the sine. The divisor-like factor s thus stays away from 0.
        if (((yaw + 0x2000) & 0x4000) == 0) {
            s = qvCos(yaw);
            pitch = qvAtan2(-y * s, z);
        } else {
            s = qvSin(yaw);
            pitch = qvAtan2(-y * s, x);
        }
        // A negative s flips both arguments of the arctangent and turns pitch by half a turn,
        // which is taken back here. For direction (0, 1, -1), s is -1 and pitch comes out as
        // 0x6000; less 0x8000 that is -0x2000, an eighth of a turn upwards.
        if (s < 0.0f) pitch = int16_t(uint16_t(uint32_t(pitch - 0x8000) & 0xFFFFu));
        m_angX = pitch;
        m_angY = yaw;
        m_angZ = 0;
    }
    // The shift is made on a copy; on m_pos it would add up frame after frame.
    QvVector4 at = m_pos;
    if (m_bank == kWarehouseBank && m_number == 0) at.y -= 35.0f;
    Translated(&m_effectMatrix, at);
    qvMtxRotateZYXSelf(&m_effectMatrix, m_angX, m_angY, m_angZ);
    m_effect->SetMatrix(&m_effectMatrix);
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kLightEnv, 0.0f, 0.0f, 0.0f);
    context->LoadMatrix(m_effectMatrix.m);
    m_effect->Draw();
    context->PopMatrix();
}

void TGimEffectTask::Finish() {
    if (m_effect != nullptr) m_effect->Execute();
}

void GimEffectHandle::Set(TGimEffectTask* task) {
    m_owner = task != nullptr ? task->GetParent() : nullptr;
    m_id = task != nullptr ? task->GetId() : 0;
}

// The task is looked up by id on every call, so a killed one gives null. The parent is held as a
// plain pointer and must outlive the handle or be cleared from it.
TGimEffectTask* GimEffectHandle::Get() const {
    if (m_owner == nullptr) return nullptr;
    return static_cast<TGimEffectTask*>(m_owner->FindLiveTask(m_id, m_owner));
}

TGimEffectTask* GimSpawnEffect(CGimBase* owner, const GimEffectRequest* request) {
    return new TGimEffectTask(owner, request, 1);
}
