// The effect classes of the background objects.
#include "game/stage/bg_objects/bg_obj_effects.h"

#include "engine/effect_scene/scene_effect.h"
#include "framework/core/frame_timer.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

QvMatrix EffectTranslation(float x, float y, float z) {
    QvMatrix m;
    qvMtxTranslateXYZ(&m, &kQvMtxIdentity, x, y, z);
    return m;
}

}  // namespace

// Keeps bank and index as members because TBGObjEffectLoop binds the same effect again later. The
// effect goes into slot 0, the slot that the subclasses place.
TBGObjEffect::TBGObjEffect(MlTask* parent, int32_t bank, int32_t index, int32_t pass)
    : TBGObj(parent, 0, 1), m_bank(bank), m_index(index) {
    m_pass = pass;
    BindEffect(0, bank, index);
}

void TBGObjEffectStage::Main() {
    PlaceEffect(0, BGObjStageMatrix());
    TBGObj::Main();
}

void TBGObjEffectCamera::Main() {
    // Starts at the origin, so the effect sits there when player 0 has no camera. Only the eye's
    // position is taken; the effect does not turn with the camera.
    QvVector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    if (const HyCamera* camera = GetPlayerCamera0()) camera->GetPosition(&eye);
    PlaceEffect(0, EffectTranslation(eye.x, eye.y, eye.z));
    TBGObj::Main();
}

TBGObjEffectPlaced::TBGObjEffectPlaced(MlTask* parent, int32_t bank, int32_t index, int32_t pass,
                                       const QvVector4* position, const QvAngleVector* angles)
    : TBGObjEffect(parent, bank, index, pass) {
    if (position != nullptr) SetEffectPos(0, position->x, position->y, position->z);
    if (angles != nullptr) SetEffectAngles(0, angles->x, angles->y, angles->z);
}

void TBGObjEffectPlaced::Main() {
    // Without a bound effect there is no slot 0 to read a position from, so placement is skipped
    // and only the base runs.
    if (m_effectCount > 0) {
        const QvVector4& p = GetEffectPos(0);
        const QvAngleVector& a = m_angles[m_modelCount];
        QvMatrix m = EffectTranslation(p.x, p.y, p.z);
        // Rotating after the translation turns the effect about its own position rather than
        // swinging it around the origin.
        qvMtxRotateZYX(&m, &m, a.x, a.y, a.z);
        PlaceEffect(0, m);
    }
    TBGObj::Main();
}

TBGObjEffectRail::TBGObjEffectRail(MlTask* parent, int32_t bank, int32_t index, int32_t pass,
                                   const QvVector4* position, const QvAngleVector* angles, int32_t rail)
    : TBGObjEffectPlaced(parent, bank, index, pass, position, angles), m_rail(rail) {}

void TBGObjEffectRail::Main() {
    const float v = float(TBGCtrl::GetSectionCount(m_rail));
    const int32_t parts = TBGCtrl::GetPartCount();
    // Computed afresh from the section count, so nothing accumulates: two sections give -3000 with
    // three parts and -4000 with four. With another part count the last offset stays, which is 0
    // at first.
    if (parts == 3) m_offsetZ = v * -1500.0f;
    if (parts == 4) m_offsetZ = v * -2000.0f;
    if (m_effectCount > 0) {
        const QvVector4& p = GetEffectPos(0);
        // The offset goes only into the matrix. Writing it back to the stored position would add
        // it again on each frame.
        PlaceEffect(0, EffectTranslation(p.x, p.y, p.z + m_offsetZ));
    }
    TBGObj::Main();
}

void TBGObjEffectOrigin::Main() {
    PlaceEffect(0, kQvMtxIdentity);
    TBGObj::Main();
}

TBGObjEffectStagePos::TBGObjEffectStagePos(MlTask* parent, int32_t bank, int32_t index, int32_t pass,
                                           const QvVector4& position)
    : TBGObjEffect(parent, bank, index, pass) {
    SetEffectPos(0, position.x, position.y, position.z);
}

void TBGObjEffectStagePos::Main() {
    if (m_effectCount > 0) {
        const QvVector4& p = GetEffectPos(0);
        QvMatrix m;
        // The position is applied within the stage matrix, so the effect follows the stage when
        // that matrix moves.
        qvMtxTranslateXYZ(&m, &BGObjStageMatrix(), p.x, p.y, p.z);
        PlaceEffect(0, m);
    }
    TBGObj::Main();
}

TBGObjEffectTimed::TBGObjEffectTimed(MlTask* parent, int32_t bank, int32_t index, int32_t pass, float lifetime)
    : TBGObjEffect(parent, bank, index, pass), m_lifetime(lifetime) {}

void TBGObjEffectTimed::Main() {
    PlaceEffect(0, BGObjStageMatrix());
    TBGObj::Main();
    // The test comes before the subtraction: a lifetime of 60 with steps of 1 reaches 0 in the
    // 60th call, and the 61st kills the object. A step of 0 holds the lifetime where it is.
    if (m_lifetime <= 0.0f) {
        Kill();
        return;
    }
    m_lifetime -= CFrameTimer::GetScaledStep();
}

void TBGObjEffectLoop::Main() {
    CSceneEffect* effect = GetEffect(0);
    // Rebinding ahead of the base call lets the new instance advance in the same frame, leaving no
    // idle frame between loops. With no effect in the slot nothing is bound or counted.
    if (effect != nullptr && effect->IsFinished() != 0) {
        BindEffect(0, m_bank, m_index);
        ++m_restarts;
    }
    TBGObj::Main();
}
