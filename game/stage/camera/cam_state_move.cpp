// The move view: behind the running character looking ahead, then, once it
// runs its loop, swinging toward the side it runs to.
#include <cmath>

#include "engine/maths/math_vec_helpers.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/duel_views.h"
#include "graphics/lib/math/qv_matrix.h"

namespace {

constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

// v turned by degrees about the vertical axis (-90 gives (-z, y, x)).
QvVector4 TurnAboutY(const QvVector4& v, float degrees) {
    const float c = std::cos(degrees * kRadiansPerDegree), s = std::sin(degrees * kRadiansPerDegree);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c, 1.0f};
}

// Drops the height, so eye and target offsets built from it stay level with the point they are
// added to.
QvVector4 Flat(const QvVector4& v) { return {v.x, 0.0f, v.z, 1.0f}; }

}  // namespace

TCamStateMove::TCamStateMove(TCamera* owner) : TCameraState(owner, 9) {
    const CZp* own = GetOwnChara();
    const int32_t id = own != nullptr ? own->GetActionState() : 0;
    // The phase is chosen from the action at construction: 2 swings at once, 1 and 3 stay behind
    // the character until its run loop starts.
    m_startPhase = id == ZpAction::MoveRecover ? 2 : (id == ZpAction::MoveTurn ? 3 : 1);
}

void TCamStateMove::Update() {
    // Holds the phase this update works with. The first update always uses 1, even if m_startPhase
    // is 2, so a swing begins on the second update, after the camera has been placed behind the
    // character once.
    int32_t work = m_phase;
    if (m_phase == 0) {
        StartOnce();
        m_phase = m_startPhase;
        work = 1;
    }
    const CZp* own = GetOwnChara();
    QvVector4 p;
    GetDefaultEye(&p, 2);
    // Outside the swing, character type 2 uses another default eye, lowered by 10, during these
    // two defense actions.
    if ((work == 1 || work == 3) && own != nullptr && own->GetCharaType() == 2 &&
        (own->GetActionState() == ZpAction::JumpDefense || own->GetActionState() == ZpAction::CounterDefense)) {
        GetDefaultEye(&p, 0);
        p.y -= 10.0f;
    }
    if (work == 2) {
        Swing(p);
    } else {
        BehindAndAhead(p);
    }
}

void TCamStateMove::BehindAndAhead(const QvVector4& p) {
    QvVector4 current;
    GetEye(&current);
    // The heading runs from the current eye to the character's eye point, so the camera trails the
    // path actually run and needs no facing direction. The goals are 100 ahead and 32 behind along
    // it, both at the height of p.
    const QvVector4 h = CamVec::Normalize(CamVec::Sub(p, current));
    const QvVector4 target = CamVec::Add(p, Flat(CamVec::Scale(h, 100.0f)));
    const QvVector4 eye = CamVec::Add(p, Flat(CamVec::Scale(h, -32.0f)));
    Blend(&eye, &target, 1, 0.25f, 1, 0.25f, 0.0f);
    const CZp* own = GetOwnChara();
    // Tested in phases 1 and 3 alike: the run loop starts the swing, with its angle reset to 0.
    if (own != nullptr && own->GetActionState() == ZpAction::MoveLoop) {
        m_swing = 0.0f;
        m_phase = 2;
    }
}

void TCamStateMove::Swing(const QvVector4& p) {
    const CZp* own = GetOwnChara();
    // Both directions default to +z, so without a character the view still has a valid heading.
    QvVector4 f = CamVec::Make(0, 0, 1.0f);
    QvVector4 r = CamVec::Make(0, 0, 1.0f);
    if (own != nullptr) {
        QvMatrix world;
        own->GetWorldMatrix(&world);
        const QvVector4 axis{0, 0, 1.0f, 0};
        qvMtxTransformVector(&f, &world, &axis);
        // The facing comes from the world matrix, while p and the camera points are in area terms,
        // so it must be converted before they are combined.
        VectorToLocal(&f);
        const QvVector4* side = own->GetAreaNo() == 1 ? GimMgrGetPlayer1Vector() : GimMgrGetPlayer2Vector();
        if (side != nullptr) r = *side;
    }
    // Picks the turning sense by which half the facing lies in relative to the player's side
    // vector: at 90 degrees or more apart it turns by -m_swing, otherwise by +m_swing.
    f = TurnAboutY(f, MathVecAngleDeg(&r, &f) >= 90.0f ? -m_swing : m_swing);
    const QvVector4 targetGoal = CamVec::Add(p, Flat(CamVec::Scale(f, 100.0f)));
    const QvVector4 eyeGoal = CamVec::Add(p, Flat(CamVec::Scale(f, -32.0f)));
    QvVector4 eyeNow, targetNow, e1, t1;
    GetEye(&eyeNow);
    GetTarget(&targetNow);
    StepToward(&e1, &eyeNow, &eyeGoal, 0.125f);
    StepToward(&t1, &targetNow, &targetGoal, 0.0625f);
    // The eased eye supplies only a direction. The final eye is set again at exactly 32 from p,
    // because easing in a straight line would let that distance change during the swing.
    const QvVector4 eye = CamVec::Add(p, CamVec::Scale(CamVec::Normalize(CamVec::Sub(targetNow, e1)), -32.0f));
    ApplyEyeTarget(&eye, &t1, 0);
    // Grows by one degree per update, not scaled by the frame step, and reaches its limit of 15
    // after 15 updates.
    if (m_swing < 15.0f) m_swing += 1.0f;
    // A turn goes back to the behind view through phase 3, and the next run loop starts a new
    // swing from 0.
    if (own != nullptr && own->GetActionState() == ZpAction::MoveTurn) {
        m_swing = 0.0f;
        m_phase = 3;
    }
}
