/*
 * Plays one effect at a fixed place as a task of its own. PlaceAt builds the matrix, the
 * constructor binds and starts the effect, and Main advances and Draw shows it each frame. Finish
 * ends the task when the effect is over, and the destructor frees the instance.
 */
#include "game/flow/special_mission/door_spark.h"

#include "engine/effect_scene/scene_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/collision/angle/game_angle.h"
#include "game/stage/bg_objects/bg_obj.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/draw_context/hy_draw_context.h"

TDoorSpark::TDoorSpark(MlTask* parent, const QvMatrix& place) : ApTask(parent), m_place(place) {
    m_effect = BGObjBindEffect(kEffectBank, kEffectIndex);
    if (m_effect == nullptr) return;
    m_effect->StartEmitter(-1, 1);
    m_effect->SetMatrix(&m_place);
}

TDoorSpark::~TDoorSpark() { delete m_effect; }

TDoorSpark* TDoorSpark::Create(MlTask* parent, const QvMatrix& place) { return new TDoorSpark(parent, place); }

QvMatrix TDoorSpark::PlaceAt(const QvVector4& point, const QvVector4& direction) {
    static const QvVector4 kForward{0.0f, 0.0f, 1.0f, 1.0f};
    QvQuaternion turn;
    // The turn goes into the matrix first and the translation is set afterwards, so the point
    // itself is not rotated.
    Math::RotationBetween(&turn, &kForward, &direction);
    QvMatrix m;
    qvMtxFromQuat(&m, &turn);
    const QvVector at{point.x, point.y, point.z};
    qvMtxSetTranslation(&m, &at);
    return m;
}

void TDoorSpark::Main() {
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (m_effect == nullptr) return;
    m_effect->SetMatrix(&m_place);
    m_effect->Advance(CFrameTimer::GetScaledStep());
}

void TDoorSpark::Draw() {
    if (m_effect == nullptr) return;
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (pass == nullptr || pass->PushMatrix() == nullptr) return;
    // The effect already carries its place through SetMatrix, so the pass is set to identity;
    // loading the place here too would apply it twice.
    pass->LoadMatrix(kQvMtxIdentity.m);
    m_effect->Draw();
    pass->PopMatrix();
}

void TDoorSpark::Finish() {
    // Without an instance there is nothing to wait for.
    if (m_effect == nullptr || m_effect->IsFinished() != 0) {
        Kill();
        return;
    }
    // Still running: the effect gets its per-frame call, and the task lives on to be asked again.
    m_effect->Execute();
}
