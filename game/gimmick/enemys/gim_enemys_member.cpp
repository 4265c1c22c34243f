// The enemy crowd: one member's frame - motion, shot timer, transitions,
// turning, hits and the pose that moves its root.
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/geometry/pl_geom.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/score/score.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/pose/hy_pose.h"
#include "sound/manager/sound_manager.h"

namespace {

// Advances one member by one frame. UpdateMember moves the playing motion on, puts the colliders
// on the body, then either takes a new motion from the state table or turns the member, looks for
// hits and ends with Pose. Root is rebuilt as base times the motion's travel, so base holds the
// place where the running motion began and must be set to root whenever a motion is replaced. Pose
// leaves the body, muzzle, marker and effect matrices that the colliders, shots and drawing read
// afterwards.
constexpr int32_t kAimMotion = 32;
constexpr int32_t kAimState = 16;
constexpr int32_t kHitRow = 5;
constexpr float kAimLead = 80.0f;
constexpr float kAimSpeed = 0.5f;
constexpr float kWalkReach = 20.0f;
constexpr int32_t kHitEffectItem = 10;
constexpr int32_t kLateMargin = 5;
constexpr int32_t kBodyNode = 1, kHeadingNode = 2, kEffectNode = 20, kMarkerNode = 34, kMuzzleNode = 43;

float EndFrame(const HyMotion* motion) { return motion != nullptr ? motion->GetEndFrame() : 0.0f; }

QvVector4 Translation(const QvMatrix& m) { return {m.m[12], m.m[13], m.m[14], 1.0f}; }

LckDataSet* CachedSet(int32_t bank, int32_t item) {
    CAvpDiamante* scene = ObjCache_Find(bank, item);
    return scene != nullptr ? scene->GetDataSet() : nullptr;
}

// The gun's muzzle in the frame of the right hand.
QvMatrix MuzzleOffset() {
    QvMatrix m;
    qvMtxTranslateXYZ(&m, &kQvMtxIdentity, 1.4157f, -0.1876f, 0.1066f);
    qvMtxRotateZYX(&m, &m, 0x4000, -0x4000, 0x4000);
    return m;
}

}  // namespace

void CGimEnemys::UpdateMember(SCrowdMember& m) {
    m.frame += CFrameTimer::GetScaledStep() * m.speed;
    // Pose runs last, so this is the body's place from the frame before.
    const QvVector4 body = Translation(m.bodyMatrix);
    if (m.hit != nullptr) CollQuery::SetPosition(m.hit, &body);
    if (m.bodyColl != nullptr) m.bodyColl->SetPosition(&body);

    // Both calls run before the test because each changes the member: MotionEnded may swap in the
    // aim motion, and RunShotTimer has to count on even when the motion has ended.
    const bool ended = MotionEnded(m);
    const bool due = RunShotTimer(m);
    if (ended || due) {
        if (m.memberState == kDyingState) {
            Remove(m);
            return;
        }
        Transition(m, due);
    } else {
        Turn(m);
    }
    // A dying member takes no more hits, so it counts as one kill.
    if (m.memberState != kDyingState) CheckMemberHits(m);

    const float end = EndFrame(m.motion);
    // Reached by a motion that loops, such as a walk still short of its target. Root still holds
    // the last pose, so the next lap starts there, and the overrun is kept: with an end of 40,
    // frame 40.5 resumes at 0.5.
    if (m.frame > end) {
        m.base = m.root;
        m.frame = m.frame - end > 0.0f ? m.frame - end : 0.0f;
    } else {
        // Pose multiplies root by the travel since the motion's start, so root must go back to
        // base first or the travel would pile up frame after frame.
        m.root = m.base;
    }
    Pose(m);
}

// A walk ends by place, not by frame: within 20 units of the target, or once x is more than 20
// past it. For target x -57.5 that means beyond x -37.5, which stops a member that walks by
// without coming near.
bool CGimEnemys::MotionEnded(SCrowdMember& m) {
    if (GetSceneResultArg() <= 0) return false;
    if ((kCrowdStates[m.memberState].flags & CROWD_WALK_TO_TARGET) != 0) {
        const QvVector4 at = Translation(m.root);
        return PlGeom::Distance(&at, &m.target) < kWalkReach || m.target.x < at.x - kWalkReach;
    }
    if (m.memberState == kAimState) {
        HyMotion* aim = dynamic_cast<HyMotion*>(DataBank_GetItem(kMotionBank, kAimMotion));
        // With less than 80 left on the delay, the aim motion replaces the one playing, at half
        // speed. The state stays 16, so this is not reported as an end.
        if (m.motion != aim && m.shotDelay >= 0.0f && m.shotDelay - m.shotTimer < kAimLead) {
            m.motion = aim;
            m.speed = kAimSpeed;
            m.frame = 0.0f;
            m.base = m.root;
            return false;
        }
    }
    return EndFrame(m.motion) < m.frame;
}

// A negative shotDelay means that none is drawn yet. Outside an aiming state or a running scene
// both values are cleared, so the next aim draws afresh.
bool CGimEnemys::RunShotTimer(SCrowdMember& m) {
    if (!CrowdIsAimingState(m.memberState) || GetSceneResultArg() <= 0 || SceneGetResult() != kSceneRunning) {
        m.shotDelay = -1.0f;
        m.shotTimer = 0.0f;
        return false;
    }
    bool due = false;
    if (m.shotDelay < 0.0f) {
        const bool late = m_killCount >= m_killLimit - kLateMargin;
        const int32_t base = int32_t(late ? m_params->lateDelayBase : m_params->delayBase);
        const int32_t range = int32_t(late ? m_params->lateDelayRange : m_params->delayRange);
        // The draw stays below the range: base 130 and range 200 give 130 to 329. Late, from kill
        // 25 when the limit is 30, base 100 and range 100 give 100 to 199.
        m.shotDelay = float(base + int32_t(qvRandomInt(uint32_t(range))));
        m.shotTimer = 0.0f;
    } else if (m.shotTimer > m.shotDelay) {
        due = true;
    }
    m.shotTimer += CFrameTimer::GetScaledStep();
    return due;
}

// A due shot takes entry 0, the firing one in an aiming row. Otherwise a present entry is drawn
// and a firing one is replaced by entry 1, so no shot comes before its delay. In state 16, draws 0
// and 1 both give motion 31 and draw 2 gives motion 25.
void CGimEnemys::Transition(SCrowdMember& m, bool due) {
    m.base = m.root;
    const SCrowdEntry* entries = kCrowdStates[m.memberState].entries;
    const SCrowdEntry* entry = &entries[0];
    if (!due) {
        int32_t present = 0;
        while (present < 5 && entries[present].present == 0) ++present;
        entry = &entries[qvRandomInt(uint32_t(present))];
        if (CrowdIsFiringState(entry->next)) entry = &entries[1];
    }
    SetMotion(m, entry->motion, entry->next);
    if (CrowdIsFiringState(m.memberState)) PrepareShot(m);
}

void CGimEnemys::Turn(SCrowdMember& m) {
    const int32_t flags = kCrowdStates[m.memberState].flags;
    QvVector4 point;
    if ((flags & CROWD_TURN_TO_PLAYER) != 0) {
        const CZp* player = CCharaMgr::GetPlayerChara(0);
        if (player == nullptr) return;
        point = CrowdPlayerGround(player);
    } else if ((flags & CROWD_TURN_TO_TARGET) != 0) {
        point = m.target;
    } else {
        return;
    }
    QvMatrix inverse, turned, step;
    qvMtxInverse(&inverse, &m.root);
    QvVector4 local;
    qvMtxTransformPoint(&local, &inverse, &point);
    // A tenth of the remaining angle is taken per call, so the turn eases out: 90 degrees off
    // gives 9, then about 8.1.
    const QvAngle a = qvAtan2(local.x, local.z) / 10;
    qvMtxRotateY(&turned, &m.root, a);
    // This is the turn about root's present position, in world space. Applied to base, it swings
    // the motion's start around the member, which so turns on the spot.
    qvMtxMultiply(&step, &turned, &inverse);
    qvMtxMultiply(&m.base, &step, &m.base);
}

void CGimEnemys::CheckMemberHits(SCrowdMember& m) {
    if (GimMgrIsHitLocked() != 0) return;
    const bool crouching = (kCrowdStates[m.memberState].flags & CROWD_CROUCHING) != 0;
    if (m.bodyColl != nullptr && m.bodyColl->IsHit()) {
        QvVector4 at;
        bool front = true;
        if (m.bodyColl->GetHitPoint(&at, nullptr)) {
            QvMatrix inverse;
            qvMtxInverse(&inverse, &m.root);
            QvVector4 local;
            qvMtxTransformPoint(&local, &inverse, &at);
            // Local z from 0 up is the side the member faces; without a hit point the strike
            // counts as frontal.
            front = local.z >= 0.0f;
        }
        const SCrowdEntry* reactions = kCrowdStates[kHitRow].entries;
        int32_t motion;
        if (front) {
            motion = crouching ? reactions[2].motion : qvRandomInt(2) == 0 ? reactions[0].motion : reactions[4].motion;
        } else {
            motion = crouching ? reactions[3].motion : reactions[1].motion;
        }
        KillMember(m, motion);
        return;
    }
    int32_t flag = 0;
    if (m.hit == nullptr || CollQuery::GetFlag(m.hit, &flag) == 0 || flag == 0) return;
    QvVector4 at{};
    CollQuery::GetHitPoint(m.hit, 0, &at);
    if (LckDataSet* set = CachedSet(kHitEffectBank, -1)) {
        QvMatrix place;
        qvMtxTranslateXYZ(&place, &kQvMtxIdentity, at.x, at.y, at.z);
        TDrawTask::CreateLinked(this, set, kHitEffectItem, place);
    }
    SoundPlaySe(kCueHit);
    SoundPlaySe(kCueHitVoice);
    KillMember(m, crouching ? 10 : qvRandomInt(3) == 0 ? 11 : 9);
}

// Callers must read the crouching flag first, since the state is overwritten here. The count also
// brings on the late shot delays. The task gets the member as its matrix source and so can follow
// effectMatrix.
void CGimEnemys::KillMember(SCrowdMember& m, int32_t motion) {
    SetMotion(m, motion, kDyingState);
    m.base = m.root;
    ++m_killCount;
    ScoreAddCount(kKillStatistic, -1);
    if (LckDataSet* set = CachedSet(kMotionBank, 0)) TDrawTask::Create(this, set, 0, &m);
}

void CGimEnemys::Pose(SCrowdMember& m) {
    const HyModel* model = m_poseModel != nullptr ? m_poseModel->GetModel() : nullptr;
    if (model == nullptr || m_pose == nullptr || m_nodeMatrices == nullptr) return;
    m_pose->SetFromModel(model);
    if (m.motion != nullptr && m.motion->GetMotion() != nullptr)
        m_pose->SetFromMotion(model, m.motion->GetMotion(), m.frame);
    QvMatrix r, spin, inverse;
    if (m_pose->nodeCount > kHeadingNode) {
        const QvPose& body = m_pose->poses[kBodyNode];
        qvQuatToMatrix(&spin, &m_pose->poses[kHeadingNode].rotation);
        QvMatrix move;
        // Height is left out so that root stays on the ground; the rise and fall remain in the
        // node matrices.
        qvMtxTranslateXYZ(&move, &kQvMtxIdentity, body.translation.x, 0.0f, body.translation.z);
        qvMtxMultiply(&r, &move, &spin);
    } else {
        r = kQvMtxIdentity;
    }
    qvMtxMultiply(&m.root, &m.root, &r);
    qvMtxInverse(&inverse, &r);
    // The node matrices already contain the travel, so it is taken out of root again; otherwise
    // the body would be drawn moving twice as far.
    qvMtxMultiply(&m.drawMatrix, &m.root, &inverse);
    m_nodeMatrices->CalcFromPose(model, m_pose, nullptr);
    if (m_nodeMatrices->nodeCount <= kMuzzleNode) return;
    const QvMatrix* nodes = m_nodeMatrices->matrices;
    qvMtxMultiply(&m.bodyMatrix, &m.drawMatrix, &nodes[kBodyNode]);
    qvMtxMultiply(&m.effectMatrix, &m.drawMatrix, &nodes[kEffectNode]);
    qvMtxMultiply(&m.markerMatrix, &m.drawMatrix, &nodes[kMarkerNode]);
    static const QvMatrix kMuzzle = MuzzleOffset();
    QvMatrix hand;
    qvMtxMultiply(&hand, &m.drawMatrix, &nodes[kMuzzleNode]);
    qvMtxMultiply(&m.muzzleMatrix, &hand, &kMuzzle);
}
