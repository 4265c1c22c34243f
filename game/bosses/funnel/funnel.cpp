// The unit: construction, the frame (choice, speed, turn, machine step,
// ground and walls, hits), its colliders, placement and drawing.
#include "game/bosses/funnel/funnel.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/core/frame_timer.h"
#include "game/bosses/funnel/unit_draw.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/angle/game_angle.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/csd/csd_record.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/flow/app/app_main.h"
#include "game/flow/rank/rank.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kUnitModel = 3, kUnitIdleMotion = 33, kGlowItem = 10;
// Paired by index with kColliderItems below: the collider from item 72 follows node 1, item 51
// node 3. A change in one list needs the same change in the other.
constexpr int32_t kColliderNodes[CFunnel::kColliders] = {1,  3,  5,  6,  9,  11, 12, 15, 17, 18, 20,
                                                         22, 23, 24, 26, 28, 29, 30, 32, 34, 35, 36};
constexpr int32_t kColliderItems[CFunnel::kColliders] = {72, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                                                         61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};
constexpr int32_t kHitBank = 320, kHitItem = 24, kSparkItem = 4;
// The clearance kept from both the ground and walls.
constexpr float kUnitLift = 5.0f;
constexpr uint32_t kUnitGroundFlags = 17;

QvVector4 UnitTranslation(const QvMatrix& m) { return {m.m[12], m.m[13], m.m[14], 1.0f}; }

int32_t g_unitFailures = 0;

}  // namespace

// Makes the next n calls of Create that have a boss return null, as if no unit could be made.
void CFunnel::FailNextCreations(int32_t n) { g_unitFailures = n; }

// Builds a unit in one of three ways by its first state: standing free at its anchor, hidden, or
// mounted on the boss. The order at the end matters: the unit is placed first, then its position
// is stored, then its first state is requested.
CFunnel* CFunnel::Create(CBoss* boss, const FunnelLaunchRecord& record) {
    if (boss == nullptr) return nullptr;
    if (g_unitFailures > 0) {
        --g_unitFailures;
        return nullptr;
    }
    auto* unit = new CFunnel(boss, record);
    if (unit == nullptr) return nullptr;
    if (record.firstState == kReqAim) {
        unit->MakeColliders();
        unit->MakeGlow();
        // If no anchor is found, the base matrix stays as the constructor left it.
        if (unit->MoveToAnchor()) {
            QvMatrix m;
            qvMtxIdentity(&m);
            QvAngle pitch = 0, yaw = 0;
            Math::DirToYawPitch(unit->m_aim.x, unit->m_aim.y, unit->m_aim.z, &pitch, &yaw);
            qvMtxRotationYXZ(&m, pitch, yaw, 0);
            m.m[12] = unit->m_target.x;
            m.m[13] = unit->m_target.y;
            m.m[14] = unit->m_target.z;
            unit->m_base = m;
        }
    } else if (record.firstState == kReqRecruital) {
        // A hidden unit gets no colliders and no glow, so it cannot be hit, and Main skips its
        // ground test.
        unit->m_flags |= kHidden;
    } else {
        unit->MakeColliders();
        unit->MakeGlow();
        unit->m_base.m[12] = unit->m_mount.x;
        unit->m_base.m[13] = unit->m_mount.y;
        unit->m_base.m[14] = unit->m_mount.z;
        // The base was just written in the boss's frame, so the flag is set directly. Attach would
        // take it for a world matrix and divide the boss's placement out of it.
        unit->m_flags |= kAttached;
    }
    // Without this the first wall test would sweep from a position the unit never had.
    unit->GetWorldPosition(&unit->m_prevPos);
    unit->RequestState();
    return unit;
}

CFunnel::CFunnel(CBoss* boss, const FunnelLaunchRecord& record)
    : ApTask(boss), m_boss(boss), m_machine(this) {
    m_model.SetModel(kBank, kUnitModel);
    m_model.SetMotion(kBank, kUnitIdleMotion);
    m_model.SetLoop(1);
    m_objectId = AppNewObjectId();
    m_slot = record.slot;
    const CsdRecord* csd = boss->GetCsdRecord();
    // Without a CSD record the unit has 1 point of life.
    m_life = m_maxLife = csd != nullptr ? float(csd->bossUnitValue) : 1.0f;
    m_variant = boss->GetVariantNo();
    m_stateNo = record.firstState;
    m_homeState = record.homeState;
    m_mount = {record.offset[0], record.offset[1], record.offset[2], 1.0f};
    // The flight direction and up vector turned about X by minus the first
    // mount angle, then about Y by minus the second.
    QvMatrix turn;
    qvMtxRotationY(&turn, -record.angleY);
    qvMtxRotateX(&turn, &turn, -record.angleX);
    const QvVector direction{record.direction[0], record.direction[1], record.direction[2]};
    const QvVector up{0, 0, 1.0f};
    qvMtxTransformVector(&m_direction, &turn, &direction);
    qvMtxTransformVector(&m_up, &turn, &up);
    m_direction.w = m_up.w = 0.0f;
    m_anchorHeight = record.anchorHeight;
    m_anchorGroup = record.anchorGroup & 1;
    m_voices[0] = SoundVoiceAlloc(5);
    m_voices[1] = SoundVoiceAlloc(5);
}

CFunnel::~CFunnel() {
    FreeColliders();
    for (int32_t& voice : m_voices) {
        // A negative number means that no voice was obtained, so there is nothing to release.
        if (voice >= 0) SoundVoiceRelease(voice);
        voice = -2;
    }
    m_model.ReleaseModel();
}

// ---- Placement ----------------------------------------------------------------------

void CFunnel::GetWorldMatrix(QvMatrix* out) const {
    QvMatrix m;
    qvMtxMultiply(&m, &m_base, &m_offset);
    if ((m_flags & kAttached) != 0) {
        QvMatrix boss;
        m_boss->GetWorldMatrix(&boss);
        qvMtxMultiply(out, &boss, &m);
    } else {
        *out = m;
    }
}

void CFunnel::GetWorldPosition(QvVector4* out) const {
    QvMatrix m;
    GetWorldMatrix(&m);
    *out = UnitTranslation(m);
}

// Solves for the base alone and ignores the offset. A caller starting from a full world matrix,
// such as Turn or GroundAndWalls, must take the offset out first, or it would be applied twice.
void CFunnel::SetWorldMatrix(const QvMatrix& world) {
    if ((m_flags & kAttached) != 0) {
        QvMatrix boss, inverse;
        m_boss->GetWorldMatrix(&boss);
        qvMtxInverse(&inverse, &boss);
        qvMtxMultiply(&m_base, &inverse, &world);
    } else {
        m_base = world;
    }
}

void CFunnel::Attach() {
    if ((m_flags & kAttached) != 0) return;
    const QvMatrix world = m_base;
    // The flag has to be set before SetWorldMatrix, which then converts the old world matrix into
    // the boss's frame, so the unit does not jump.
    m_flags |= kAttached;
    SetWorldMatrix(world);
}

void CFunnel::Detach() {
    if ((m_flags & kAttached) == 0) return;
    QvMatrix world, boss;
    m_boss->GetWorldMatrix(&boss);
    // Uses the base and not GetWorldMatrix, which would fold the offset into the base for good.
    qvMtxMultiply(&world, &boss, &m_base);
    m_base = world;
    m_flags &= ~kAttached;
}

void CFunnel::GetNodeMatrix(QvMatrix* out, int32_t node) {
    QvMatrix world;
    GetWorldMatrix(&world);
    // The model is moved to the present placement first, otherwise the node would come from
    // wherever the model was last put.
    m_model.SetMatrix(world);
    m_model.GetNodeMatrix(out, node);
}

// ---- The frame ------------------------------------------------------------------------

void CFunnel::Prepare() {
    // The position before this frame's movement, from which GroundAndWalls sweeps.
    GetWorldPosition(&m_prevPos);
    const FunnelRec& current = m_machine.GetCurrent();
    current.Run(current.check, this);
}

// Speed and turn are updated before the machine step, so the running state works with this frame's
// values. Ground and walls come after it and correct the movement, and hits are read at the
// corrected place.
void CFunnel::Main() {
    const float dt = CFrameTimer::GetScaledStep();
    if (m_machine.GetRequested().id == 0 && m_machine.GetCurrentId() == 0) Choose();
    Accelerate(dt);
    if ((m_flags & kTurning) != 0) Turn();
    m_machine.Step();
    // A state may kill the unit during its step; nothing more is done with it then.
    if (IsKilled()) return;
    if (!(m_stateTimer > 0.0f)) EndState();
    m_model.Update();
    if ((m_flags & kNoGround) == 0 && (m_flags & kHidden) == 0) GroundAndWalls();
    TakeHits();
    // Machine ids are the state number plus one. The crash and kill states are left out, or a unit
    // without life would start its crash afresh every frame.
    if (!(m_life > 0.0f) && m_machine.GetCurrentId() != kCrash + 1 && m_machine.GetCurrentId() != kKill + 1) {
        SwitchNow(kCrash);
        // A crashing unit takes no more hits.
        FreeColliders();
    }
}

void CFunnel::Choose() {
    if (m_boss->IsActive() == 0) {
        m_stateNo = m_homeState;
    } else if (m_boss->GetRequestNo() == CBoss::kSatelliteLaser) {
        // While the boss's request is the laser, a unit goes from any other state to the approach,
        // from there to the round, and then stays with the round.
        if (m_stateNo != kReqRound) m_stateNo = m_stateNo == kReqApproach ? kReqRound : kReqApproach;
        m_stateTimer = 1.0f;
    } else {
        const int32_t slot = m_boss->GetCharaSlot();
        const int32_t max = LifeBullet::GetMaxLife(slot);
        // The percentage is the life of the boss, not of the unit.
        const float percent = max > 0 ? float(LifeBullet::GetLife(slot)) * 100.0f / float(max) : 0.0f;
        const float draw = qvRandomFloat(1.0f);
        const float subDraw = qvRandomFloat(1.0f);
        m_stateNo = ChooseNext(m_variant, RankGetLevel(), percent, m_stateNo, draw, subDraw);
    }
    RequestState();
}

void CFunnel::Accelerate(float dt) {
    // With no acceleration the speed is left alone, even outside its limits.
    if (m_accel == 0.0f) return;
    m_speed += m_accel * dt;
    if (m_speed < m_lowSpeed) m_speed = m_lowSpeed;
    if (m_speed > m_speedLimit) m_speed = m_speedLimit;
}

void CFunnel::Turn() {
    QvMatrix world;
    GetWorldMatrix(&world);
    QvAngle pitch = 0, yaw = 0, aimPitch = 0, aimYaw = 0;
    Math::DirToYawPitch(world.m[8], world.m[9], world.m[10], &pitch, &yaw);
    Math::DirToYawPitch(m_aim.x, m_aim.y, m_aim.z, &aimPitch, &aimYaw);
    // Differences wrap to 16 bits, so both angles take the shorter way.
    const int32_t dp = int16_t(aimPitch - pitch), dy = int16_t(aimYaw - yaw);
    if (dp == 0 && dy == 0) {
        m_flags &= ~kTurning;
        return;
    }
    // If either gap is above 2048, both angles move by an eighth: gaps of 4096 and 100 give 512
    // and 12. Otherwise each moves by at most 256, so a gap of 1000 takes three steps of 256 and a
    // last one of 232. The turn is over once both gaps were under 256, as they have then been
    // closed in full.
    if (std::abs(dp) > 2048 || std::abs(dy) > 2048) {
        pitch += dp / 8;
        yaw += dy / 8;
    } else {
        pitch += std::abs(dp) < 256 ? dp : (dp > 0 ? 256 : -256);
        yaw += std::abs(dy) < 256 ? dy : (dy > 0 ? 256 : -256);
        if (std::abs(dp) < 256 && std::abs(dy) < 256) m_flags &= ~kTurning;
    }
    QvMatrix turned;
    qvMtxRotationYXZ(&turned, pitch, yaw, 0);
    turned.m[12] = world.m[12];
    turned.m[13] = world.m[13];
    turned.m[14] = world.m[14];
    // The recoil stays in the offset matrix.
    QvMatrix inverse, base;
    qvMtxInverse(&inverse, &m_offset);
    qvMtxMultiply(&base, &turned, &inverse);
    SetWorldMatrix(base);
}

// Lifts the unit to 5 above the ground, then tests the way from its last position for walls. A
// wall hit replaces the lifted position. The base matrix is rewritten only if one of the two moved
// the unit.
void CFunnel::GroundAndWalls() {
    QvMatrix world;
    GetWorldMatrix(&world);
    QvVector4 position = UnitTranslation(world);
    QvVector4 ground, normal;
    bool moved = false;
    if (CCollMgr::GroundProbe(&position, &ground, &normal, kUnitGroundFlags) != 0 &&
        position.y < ground.y + kUnitLift) {
        position.y = ground.y + kUnitLift;
        moved = true;
    }
    const float dx = position.x - m_prevPos.x, dy = position.y - m_prevPos.y, dz = position.z - m_prevPos.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Guards the division below; a unit that has hardly moved skips the wall test.
    if (length > 0.001f) {
        // The segment reaches 5 past the new position, so that a wall is noticed before the unit
        // touches it: a movement of 10 gives k = 1.5 and a segment of 15.
        const float k = (length + kUnitLift) / length;
        SCollSegment segment{m_prevPos, {m_prevPos.x + dx * k, m_prevPos.y + dy * k, m_prevPos.z + dz * k, 1.0f}};
        SHitResult hit{};
        CCollMgr::Collider* collider = nullptr;
        if (CCollMgr::NearestSegmentEx(3, &segment, &hit, &collider) != 0) {
            position = {hit.point.x + hit.normal.x * kUnitLift, hit.point.y + hit.normal.y * kUnitLift,
                        hit.point.z + hit.normal.z * kUnitLift, 1.0f};
            moved = true;
        }
    }
    if (!moved) return;
    QvMatrix placed = world;
    placed.m[12] = position.x;
    placed.m[13] = position.y;
    placed.m[14] = position.z;
    QvMatrix inverse, base;
    qvMtxInverse(&inverse, &m_offset);
    qvMtxMultiply(&base, &placed, &inverse);
    SetWorldMatrix(base);
}

// Moves each collider to its node and reads its first hit. One collider gives at most one hit per
// call, but several can each take life in the same call.
void CFunnel::TakeHits() {
    QvMatrix world;
    GetWorldMatrix(&world);
    m_model.SetMatrix(world);
    for (int32_t i = 0; i < kColliders; ++i) {
        CHitCollider* c = m_colliders[i];
        if (c == nullptr) continue;
        QvMatrix node;
        m_model.GetNodeMatrix(&node, kColliderNodes[i]);
        // Done before the hit is read, so colliders without a hit follow the unit too.
        CollQuery::SetMatrix(c, &node);
        QvVector4 point, normal;
        int32_t code = 0;
        if (CollQuery::GetHitPoint(c, 0, &point) == 0 || CollQuery::GetHitNormal(c, 0, &normal) == 0 ||
            CollQuery::GetHitAttribute(c, 0, &code) == 0) {
            continue;
        }
        // The impact: (0, 0, 1) turned onto the element's direction.
        QvAngle pitch = 0, yaw = 0;
        Math::DirToYawPitch(normal.x, normal.y, normal.z, &pitch, &yaw);
        QvMatrix impact;
        qvMtxRotationYXZ(&impact, pitch, yaw, 0);
        impact.m[12] = point.x;
        impact.m[13] = point.y;
        impact.m[14] = point.z;
        // A missing data set costs only the effect; damage and sound do not depend on it.
        LckDataSet* set = CZp::CachedDataSet(kHitBank);
        // Code 15 takes life, code 16 only gives a spark and a sound. A query of kind 8 does
        // neither.
        if (code == 15) {
            SHitQuery query{};
            if (CollQuery::GetHitQuery(c, &query, 0) == 0 || query.kind == 8) continue;
            float damage = 0.0f;
            static_assert(sizeof damage == sizeof query.value);
            // The value field carries the bits of a float, so they are copied; a cast would
            // convert the number instead.
            std::memcpy(&damage, &query.value, sizeof damage);
            m_life -= damage;
            if (set != nullptr) TDrawTask::CreateLinked(m_boss, set, kHitItem, impact);
            SoundPlaySe(uint32_t(ZpCueId(0, 10113)));
        } else if (code == 16) {
            if (set != nullptr) TDrawTask::CreateLinked(m_boss, set, kSparkItem, impact);
            SoundPlaySe(uint32_t(ZpCueId(0, 10103)));
        }
    }
}

// Slots already filled are skipped, so a repeated call adds only what is missing. A collider that
// cannot be made leaves its slot null, which TakeHits passes over.
void CFunnel::MakeColliders() {
    for (int32_t i = 0; i < kColliders; ++i) {
        if (m_colliders[i] != nullptr) continue;
        CHitMeshNearestCollider* c = CHitMeshNearestCollider::CreateFromBank(kBank, kColliderItems[i]);
        if (c == nullptr) continue;
        m_colliders[i] = c;
        CHitMgr::Add(c);
    }
}

void CFunnel::FreeColliders() {
    for (CHitCollider*& c : m_colliders) {
        if (c == nullptr) continue;
        CHitMgr::Remove(c);
        c->OnUnregister();
        // The emptied slot lets the destructor call this again after a crash without removing a
        // collider twice.
        c = nullptr;
    }
}

// Effects are held by id and looked up at each use, because a draw task can end before the unit
// does. A task that is gone, or is of another type, gives null.
TDrawTask* CFunnel::Task(uint32_t id) const {
    if (id == 0) return nullptr;
    return dynamic_cast<TDrawTask*>(FindLiveTask(id, nullptr));
}

void CFunnel::KillTask(uint32_t* id) {
    if (TDrawTask* task = Task(*id)) task->Kill();
    *id = 0;
}

uint32_t CFunnel::MakeSkeletonTask(int32_t item, int32_t node) {
    LckDataSet* set = CZp::CachedDataSet(kBank);
    if (set == nullptr) return 0;
    TDrawTask* task = TDrawTask::CreateFromData(m_boss, set, item, this, node);
    // 0 stands for no task, which Task and KillTask accept.
    return task != nullptr ? task->GetId() : 0;
}

void CFunnel::MakeGlow() {
    // A glow is made only if the old one no longer lives, so repeated calls do not stack effects.
    if (Task(m_glowTask) == nullptr) m_glowTask = MakeSkeletonTask(kGlowItem, 1);
}

void CFunnel::KillGlow() { KillTask(&m_glowTask); }

void CFunnel::PlayMotion(int32_t motion, bool loop, float blend) {
    // A blend of 0 or less changes the motion at once.
    if (blend > 0.0f) {
        m_model.BlendMotion(kBank, motion, blend, 0.0f);
    } else {
        m_model.SetMotion(kBank, motion);
    }
    m_model.SetLoop(loop ? 1 : 0);
}

void CFunnel::StopVoice(int32_t n) {
    // The mask keeps the index within the two voices, whatever number is passed.
    if (m_voices[n & 1] >= 0) SoundVoiceStop(m_voices[n & 1]);
}

void CFunnel::PlayCue(int32_t voice, int32_t cue) {
    // A unit without a voice slot plays nothing.
    if (m_voices[voice & 1] < 0) return;
    SoundPlayCueOn(m_voices[voice & 1], uint32_t(ZpCueId(BossData::kVoiceSheet, cue)), 1.0f);
}

float CFunnel::UnitSpeed() const { return m_boss->GetLevelParam().unit[m_variant][0]; }

// ---- Draw and Finish ----------------------------------------------------------------------

void CFunnel::Draw() {
    if ((m_flags & kHidden) != 0) return;
    QvMatrix world;
    GetWorldMatrix(&world);
    // Other methods also move the model, so it is placed again before drawing.
    m_model.SetMatrix(world);
    BossUnitDrawModel(&m_model, m_boss->GetAreaSubNo());
}

void CFunnel::Finish() {
    // RequestLose sets this number, and the unit then goes straight to its kill state, even out of
    // a crash. The test on the current id keeps that state from being restarted each frame.
    if (m_boss->GetRequestNo() != CBoss::kLose) return;
    m_life = 0.0f;
    if (m_machine.GetCurrentId() != kKill + 1) SwitchNow(kKill);
}
