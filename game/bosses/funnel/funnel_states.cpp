// The unit's state records, the router and its requests, and the flights:
// circling, aim-point flight, crash, kill, the relaunched unit's arrival and
// the flight back to the mount point.
#include <cmath>

#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "engine/maths/project_to_screen.h"
#include "game/bosses/funnel/funnel.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/objects/camera/hy_camera.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kFunnelBlastBank = 466, kFunnelCrashItem = 19;
constexpr float kRecruitalWait = 300.0f;
constexpr float kMountBrake = 10.0f;

float FunnelLength(const QvVector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

// The order of the records is the state index n, and each record's second number is n + 1, which
// GetStateNo turns back. A new state must keep both in step. An index out of range yields the
// first record, the circling.
const CFunnel::FunnelRec& CFunnel::StateRec(int32_t n) {
    static const FunnelRec kRecords[kStates] = {
        {"CFunnel::FunnelRoundMove", 1, nullptr, nullptr, &CFunnel::RoundExec, nullptr, 1, 0},
        {"CFunnel::FunnelAimPointMove", 2, nullptr, nullptr, &CFunnel::AimExec, nullptr, 1, 0},
        {"CFunnel::FunnelMissileAttack", 3, &CFunnel::MissileCheck, &CFunnel::MissileInit, nullptr, nullptr, 1, 0},
        {"CFunnel::FunnelLaserAttack", 4, &CFunnel::LaserCheck, &CFunnel::LaserInit, nullptr, &CFunnel::LaserExit, 1,
         0},
        {"CFunnel::FunnelMachineGunFire", 5, &CFunnel::GunCheck, &CFunnel::GunInit, &CFunnel::GunExec,
         &CFunnel::GunExit, 1, 0},
        {"CFunnel::FunnelChargeAttack", 6, &CFunnel::ChargeCheck, &CFunnel::ChargeInit, nullptr,
         &CFunnel::ChargeExit, 1, 0},
        {"CFunnel::FunnelCrash", 7, nullptr, &CFunnel::CrashInit, &CFunnel::CrashExec, nullptr, 1, 0},
        {"CFunnel::FunnelKill", 8, nullptr, &CFunnel::KillInit, &CFunnel::KillExec, nullptr, 1, 0},
        {"CFunnel::FunnelRecruital", 9, nullptr, &CFunnel::RecruitalInit, &CFunnel::RecruitalExec, nullptr, 1, 0},
        {"CFunnel::FunnelApproach", 10, nullptr, &CFunnel::ApproachInit, &CFunnel::ApproachExec, nullptr, 1, 0},
    };
    return kRecords[n >= 0 && n < kStates ? n : 0];
}

// Id 5 gives index 4; an id outside 1 to kStates gives -1.
int32_t CFunnel::GetStateNo() const {
    const int32_t id = m_machine.GetCurrentId();
    return id >= 1 && id <= kStates ? id - 1 : -1;
}

// The timer is set once for the whole queue, not for each state in it.
void CFunnel::Queue(std::initializer_list<FunnelRec> states, float timer) {
    m_stateTimer = timer;
    m_machine.Request(states);
}

void CFunnel::SwitchNow(int32_t n) {
    m_machine.Switch(StateRec(n));
    m_machine.Request(std::initializer_list<FunnelRec>{});
}

// Turns the request number in m_stateNo, which is not a state index, into speed settings and a
// queue of states. Attach or Detach comes first because BuildCirclePath reads kAttached to pick
// the frame of its first point. A branch that finds no anchor returns without queueing anything.
void CFunnel::RequestState() {
    const float us = UnitSpeed();
    const BossLevelParam& level = m_boss->GetLevelParam();
    switch (m_stateNo) {
        case kReqRound: {
            Attach();
            const float shortest = level.unit[m_variant][2], longest = level.unit[m_variant][3];
            // A random length between the level's two bounds: with 60 and 120 it is 60 plus up to
            // 60.
            const float circling = shortest + qvRandomFloat(longest - shortest);
            BuildCirclePath();
            m_speedLimit = us;
            m_accel = us * 0.04f;
            Queue({StateRec(kRoundMove)}, circling);
            return;
        }
        case kReqAim:
            Detach();
            if (!MoveToAnchor()) return;
            // Limit and acceleration are both double those of circling, so the run-up takes the
            // same number of steps: 2.0 / 0.08 = 25, like 1.0 / 0.04.
            m_speedLimit = 2.0f * us;
            m_accel = 0.08f * us;
            Queue({StateRec(kAimPointMove)}, 1.0f);
            return;
        case 2: case 3: case 4: case kReqLaser:
            Attach();
            BuildCirclePath();
            // A negative acceleration towards 0 brakes the circling. RoundExec ends once the speed
            // is gone, and only then does the queued attack begin.
            m_lowSpeed = 0.0f;
            m_accel = -0.04f * us;
            // Requests 2, 3 and 4 become modes 1, 2 and 3.
            m_mode = m_stateNo - 1;
            Queue({StateRec(kRoundMove), StateRec(m_stateNo == kReqLaser ? kLaserAttack : kMissileAttack)}, 1.0f);
            return;
        case 6: case 7: case 8: {
            Detach();
            m_speedLimit = 2.0f;
            m_accel = 0.1f;
            // The old anchor is remembered because PickAimAnchor may change m_anchor. Variant 1
            // skips the first flight when the pick is the anchor it already has; the other
            // variants fly in either case.
            const int32_t before = m_anchor;
            if (!PickAimAnchor()) return;
            m_mode = m_stateNo - kReqGun0;
            if (m_variant == 1 && m_anchor == before) {
                Queue({StateRec(kMachineGunFire), StateRec(kAimPointMove)}, 1.0f);
            } else {
                Queue({StateRec(kAimPointMove), StateRec(kMachineGunFire), StateRec(kAimPointMove)}, 1.0f);
            }
            return;
        }
        case kReqCharge:
            Detach();
            // The charge starts at once if the rival is aiming or the unit is in view. Variants
            // other than 1 then fly back to the mount. Otherwise only variant 1 goes on, flying to
            // a visible anchor first; if neither branch applies, nothing is queued.
            if (RivalAiming() || OnScreen()) {
                if (m_variant == 1) {
                    Queue({StateRec(kChargeAttack)}, 1.0f);
                } else {
                    Queue({StateRec(kChargeAttack), StateRec(kApproach)}, 1.0f);
                }
            } else if (m_variant == 1 && PickVisibleAnchor()) {
                m_flags |= kTurning;
                m_speedLimit = 2.0f * us;
                m_accel = 0.08f * us;
                Queue({StateRec(kAimPointMove), StateRec(kChargeAttack)}, 1.0f);
            }
            return;
        case kReqRecruital:
            Detach();
            Queue({StateRec(kRecruital)}, 1.0f);
            return;
        case kReqApproach:
            Detach();
            Queue({StateRec(kApproach)}, 1.0f);
            return;
        default:
            return;
    }
}

// ---- Circling ------------------------------------------------------------------------

void CFunnel::BuildCirclePath() {
    // The figure of eight turns a little each time round.
    QvMatrix turn;
    // 0x4000 is 90 degrees and 0x2000 is 45, so the direction turns by between about 45 and 90
    // degrees about m_up for each new path.
    qvMtxRotationAxis(&turn, m_up.x, m_up.y, m_up.z, QvAngle(0x4000 - int32_t(qvRandomInt(0x2000))));
    QvVector4 turned;
    qvMtxTransformVector(&turned, &turn, &m_direction);
    m_direction = {turned.x, turned.y, turned.z, 0.0f};
    const float r = m_boss->GetLevelParam().unit[m_variant][1] * 2.0f;
    const QvVector4 R{m_direction.x * r, m_direction.y * r, m_direction.z * r, 0.0f};
    QvMatrix quarter;
    qvMtxRotationAxis(&quarter, m_up.x, m_up.y, m_up.z, 0x4000);
    QvVector4 Q;
    qvMtxTransformVector(&Q, &quarter, &R);
    const QvVector4& M = m_mount;
    // Factors along R, the long axis, and Q, the same vector turned a quarter about m_up. With r =
    // 20 the first point lies 10 along and 12 to the side of the mount. The path passes through
    // the mount between the two loops and ends there, so the next figure can start from it.
    const float k[8][2] = {{0.5f, 0.6f}, {1.0f, 0.0f}, {0.5f, -0.6f}, {0.0f, 0.0f},
                           {-0.5f, 0.6f}, {-1.0f, 0.0f}, {-0.5f, -0.6f}, {0.0f, 0.0f}};
    QvVector4 points[9];
    // The unit's position in the boss's frame.
    points[0] = {m_base.m[12], m_base.m[13], m_base.m[14], 1.0f};
    // Attached, m_base is already relative to the boss. Detached, the world position is brought
    // into the boss's frame, so that the first point fits the other eight, which are laid round
    // m_mount.
    if ((m_flags & kAttached) == 0) {
        QvMatrix boss, inverse;
        m_boss->GetWorldMatrix(&boss);
        qvMtxInverse(&inverse, &boss);
        QvVector4 world;
        GetWorldPosition(&world);
        qvMtxTransformPoint(&points[0], &inverse, &world);
    }
    for (int32_t i = 0; i < 8; ++i) {
        points[i + 1] = {M.x + k[i][0] * R.x + k[i][1] * Q.x, M.y + k[i][0] * R.y + k[i][1] * Q.y,
                         M.z + k[i][0] * R.z + k[i][1] * Q.z, 1.0f};
    }
    StartPath(points, 9);
}

// The keys are read only after BuildLinearKeys has set them. m_pathParam then runs from point 1's
// key towards m_pathLength, and callers advance it by speed times step. At least two points are
// needed.
void CFunnel::StartPath(const QvVector4* points, int32_t n) {
    m_path.Clear();
    for (int32_t i = 0; i < n; ++i) m_path.AddPoint(&points[i]);
    m_path.Finish();
    m_pathLength = m_path.BuildLinearKeys();
    m_pathKey1 = m_path.GetPoint(1)->key;
    m_pathParam = m_pathKey1;
    m_pathOn = 1;
}

void CFunnel::RoundExec() {
    const float dt = CFrameTimer::GetScaledStep();
    // Ends when the unit stands still and is not speeding up. A unit just starting from rest has a
    // positive m_accel and passes.
    if (!(m_speed > 0.0f || m_accel > 0.0f)) {
        EndState();
        return;
    }
    m_pathParam += m_speed * dt;
    QvVector4 at;
    m_path.GetPosition(CPath::kCatmullRom, &at, m_pathParam);
    // Path positions are in the boss's frame, so they are written to m_base only while the unit is
    // attached.
    if ((m_flags & kAttached) != 0) {
        m_base.m[12] = at.x;
        m_base.m[13] = at.y;
        m_base.m[14] = at.z;
    }
    QvMatrix boss;
    m_boss->GetWorldMatrix(&boss);
    const float zl = FunnelLength({boss.m[8], boss.m[9], boss.m[10], 0.0f});
    // The unit looks along the boss's Z axis, scaled to length 1; a zero axis leaves the old aim.
    if (zl > 0.0f) m_aim = {boss.m[8] / zl, boss.m[9] / zl, boss.m[10] / zl, 0.0f};
    m_flags |= kTurning;
    // Looks one step ahead so that the parameter doesn't run off the end: with a length of 100 and
    // 2 per step, the new path is built at 98.
    if (m_pathParam + m_speed * dt >= m_pathLength) BuildCirclePath();
    // The timer stands still while braking, so a short timer can't run down before the unit has
    // stopped.
    if (!(m_accel < 0.0f)) m_stateTimer -= dt;
}

// ---- Aim-point flight -------------------------------------------------------------------

void CFunnel::AimExec() {
    // The satellite laser request is checked first, so the state then ends without another step of
    // flight.
    if (m_boss->GetRequestNo() == CBoss::kSatelliteLaser || FlyToTarget()) EndState();
}

bool CFunnel::FlyToTarget() {
    // Arrival needs the turn finished as well as the speed gone. Each moving step sets kTurning
    // again below, so the flag has to be cleared between steps before this can be true.
    if (m_speed == 0.0f && !(m_accel > 0.0f) && (m_flags & kTurning) == 0) return true;
    const float dt = CFrameTimer::GetScaledStep();
    QvVector4 position;
    GetWorldPosition(&position);
    const QvVector4 d{m_target.x - position.x, m_target.y - position.y, m_target.z - position.z, 0.0f};
    const float distance = FunnelLength(d);
    const float step = std::fmin(m_speed * dt, distance);
    if (distance > 0.0f) MoveBy({d.x * step / distance, d.y * step / distance, d.z * step / distance, 0.0f});
    m_flags |= kTurning;
    // The right side is the way still covered when the speed falls by m_accel each step. At speed
    // 2 and 0.1 per step that is 1.9 * 20 / 2 = 19, the sum of 1.9, 1.8 and so on down to 0.1.
    // Braking starts once no more than that remains.
    if (m_accel > 0.0f && !(distance - step > (m_speed - m_accel) * (m_speed / m_accel) / 2.0f)) {
        m_lowSpeed = 0.0f;
        m_accel = -m_accel;
    }
    return false;
}

void CFunnel::MoveBy(const QvVector4& delta) {
    QvMatrix world;
    GetWorldMatrix(&world);
    world.m[12] += delta.x;
    world.m[13] += delta.y;
    world.m[14] += delta.z;
    // The world matrix includes m_offset, so the offset is divided out before the base is stored;
    // otherwise it would be applied a second time.
    QvMatrix inverse, base;
    qvMtxInverse(&inverse, &m_offset);
    qvMtxMultiply(&base, &world, &inverse);
    SetWorldMatrix(base);
}

// Moves along a path given in world space, unlike RoundExec, whose path is in the boss's frame. It
// returns true one step before the end, so the caller can change over without overrunning.
bool CFunnel::FollowPath(float dt) {
    QvVector4 before, at;
    GetWorldPosition(&before);
    m_pathParam += m_speed * dt;
    m_path.GetPosition(CPath::kCatmullRom, &at, m_pathParam);
    const QvVector4 moved{at.x - before.x, at.y - before.y, at.z - before.z, 0.0f};
    MoveBy(moved);
    const float length = FunnelLength(moved);
    // A very short move gives no dependable direction, so the old aim is kept.
    if (length > 0.1f) {
        m_aim = {moved.x / length, moved.y / length, moved.z / length, 0.0f};
        m_flags |= kTurning;
    }
    return m_pathParam + m_speed * dt >= m_pathLength;
}

// ---- Crash and kill --------------------------------------------------------------------

void CFunnel::CrashInit() {
    Detach();
    ReleaseAnchor();
    m_stateTimer = 1.0f;
    if (LckDataSet* set = CZp::CachedDataSet(kFunnelBlastBank)) {
        QvMatrix world;
        GetWorldMatrix(&world);
        TDrawTask::CreateLinked(m_boss, set, kFunnelCrashItem, world);
    }
    SoundPlaySe(uint32_t(ZpCueId(BossData::kVoiceSheet, 21014)));
}

// A crash reports the slot through ReleaseUnit before the unit ends; KillExec goes straight to
// Kill. ForgetUnit runs in both cases.
void CFunnel::CrashExec() {
    m_boss->ReleaseUnit(m_slot);
    Kill();
}

void CFunnel::KillInit() { m_stateTimer = 1.0f; }

void CFunnel::KillExec() { Kill(); }

void CFunnel::Kill() {
    // However it goes, the boss's slot no longer points at it.
    if (m_boss != nullptr) m_boss->ForgetUnit(this);
    KillGlow();
    // The helper tasks are held by id and ended one by one before the unit's own task goes.
    for (uint32_t& id : m_tasks) KillTask(&id);
    KillTask(&m_flashTask);
    FreeColliders();
    ApTask::Kill();
}

// ---- Arrival of a relaunched unit and the flight back -------------------------------------

void CFunnel::RecruitalInit() {
    m_wait = kRecruitalWait;
    m_phase = 0;
    m_pathOn = 0;
}

// Phase 0 waits hidden, then places the unit and builds its path; phase 1 follows that path.
// Variant 1 then coasts to a stop in phase 3, while the others head for the mount in phase 2.
void CFunnel::RecruitalExec() {
    const float dt = CFrameTimer::GetScaledStep();
    switch (m_phase) {
        case 0: {
            m_wait -= dt;
            if (m_wait > 0.0f) return;
            // The side the boss faces in player 0's view.
            QvVector4 facing = *m_boss->GetFacing();
            if (HyCamera* camera = GetPlayerCamera0()) {
                QvMatrix view;
                camera->GetViewMatrix(&view);
                const QvVector4 world = facing;
                qvMtxTransformVector(&facing, &view, &world);
            }
            const float s = facing.x < 0.0f ? -1.0f : 1.0f;
            m_speed = m_speedLimit = 1.5f;
            m_accel = 0.0f;
            QvVector4 points[3];
            int32_t n = 3;
            if (m_variant == 1) {
                const int32_t anchor = s < 0.0f ? 3 : 4;
                // These values stand if AnchorAt fails, so a path is still built, ending at height
                // 35 above the origin.
                QvVector4 at{0, 35.0f, 0, 1.0f}, look;
                if (AnchorAt(anchor, &at, &look)) {
                    TakeAnchor(anchor);
                    m_target = at;
                    m_aim = look;
                }
                points[0] = {at.x, at.y, 120.0f * s, 1.0f};
                points[1] = at;
                n = 2;
            } else {
                // Variant 0 and the remaining variant come in on opposite sides. With s = 1,
                // variant 0 flies (100, 35, 0), (100, 35, 100), (50, 35, 100), the other (-100,
                // 35, 0), (-100, 35, -80), (-40, 35, -120).
                const float side = m_variant == 0 ? s : -s;
                const float z = m_variant == 0 ? 100.0f : -80.0f;
                points[0] = {100.0f * side, 35.0f, 0.0f, 1.0f};
                points[1] = {100.0f * side, 35.0f, z, 1.0f};
                points[2] = m_variant == 0 ? QvVector4{50.0f * side, 35.0f, 100.0f, 1.0f}
                                           : QvVector4{40.0f * side, 35.0f, -120.0f, 1.0f};
            }
            StartPath(points, n);
            QvMatrix placed = kQvMtxIdentity;
            placed.m[12] = points[0].x;
            placed.m[13] = points[0].y;
            placed.m[14] = points[0].z;
            m_base = placed;
            // Read after m_base has moved, so that the jump to the starting point doesn't count as
            // movement. Colliders and glow follow for the same reason, and the unit is shown last.
            GetWorldPosition(&m_prevPos);
            MakeColliders();
            MakeGlow();
            m_flags &= ~kHidden;
            m_phase = 1;
            return;
        }
        case 1:
            if (!FollowPath(dt)) return;
            if (m_variant == 1) {
                // From 1.5 at 0.1 per step the unit needs about 15 steps to stop.
                m_accel = -0.1f;
                m_lowSpeed = 0.0f;
                m_pathOn = 0;
                m_phase = 3;
            } else {
                m_phase = 2;
            }
            return;
        case 2:
            if (FlyMountPath(dt)) EndState();
            return;
        default: {
            QvMatrix world;
            GetWorldMatrix(&world);
            const float step = m_speed * dt;
            // The path is used up by now, so the unit drifts along its own Z axis until the speed
            // is down to m_lowSpeed.
            MoveBy({world.m[8] * step, world.m[9] * step, world.m[10] * step, 0.0f});
            if (!(m_speed > m_lowSpeed)) EndState();
            return;
        }
    }
}

// Flies straight at a point near the mount and returns true once it has braked to m_lowSpeed. The
// point is worked out in the boss's frame on each call, so it follows a moving boss. With r = 10
// and m_direction.z = 0.5 it lies 10 from the mount along the boss's Z.
bool CFunnel::FlyMountPath(float dt) {
    const float r = m_boss->GetLevelParam().unit[m_variant][1];
    const QvVector4 local{m_mount.x, m_mount.y, m_mount.z + m_direction.z * 2.0f * r, 1.0f};
    QvMatrix boss;
    m_boss->GetWorldMatrix(&boss);
    QvVector4 point, position;
    qvMtxTransformPoint(&point, &boss, &local);
    GetWorldPosition(&position);
    const QvVector4 d{point.x - position.x, point.y - position.y, point.z - position.z, 0.0f};
    const float distance = FunnelLength(d);
    m_pathOn = 1;
    if (distance > 0.0f) {
        const float step = std::fmin(m_speed * dt, distance);
        MoveBy({d.x * step / distance, d.y * step / distance, d.z * step / distance, 0.0f});
        m_aim = {d.x / distance, d.y / distance, d.z / distance, 0.0f};
        m_flags |= kTurning;
    }
    if (m_accel > 0.0f) {
        if (distance < kMountBrake) {
            // Braking goes down to the unit's normal speed, not to 0, so it still has way on when
            // the state ends. Only a positive m_accel starts it, and its sign change keeps it from
            // starting twice.
            m_lowSpeed = UnitSpeed();
            m_accel = -0.1f;
        }
    } else if (m_accel < 0.0f && !(m_speed > m_lowSpeed)) {
        m_pathOn = 0;
        return true;
    }
    return false;
}

void CFunnel::ApproachInit() {
    m_speedLimit = 1.5f;
    // Must be positive, or FlyMountPath would never begin to brake and the state would not end.
    m_accel = 0.1f;
    m_pathOn = 0;
}

void CFunnel::ApproachExec() {
    if (FlyMountPath(CFrameTimer::GetScaledStep())) EndState();
}

// ---- Screen and rival --------------------------------------------------------------------------

bool CFunnel::OnScreenPoint(const QvVector4& point) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    // The edges count as on screen: at a width of 1280, x = 1280 passes. A failed projection
    // counts as off screen.
    return ProjectToScreen(&x, &y, GetPlayerCamera(0), &point) != 0 && x >= 0 && x <= width && y >= 0 &&
           y <= height;
}

bool CFunnel::OnScreen() const {
    QvVector4 position;
    GetWorldPosition(&position);
    return OnScreenPoint(position);
}

bool CFunnel::RivalAiming() {
    const CZp* rival = CCharaMgr::GetRivalChara(0);
    if (rival == nullptr) return false;
    const int32_t situation = rival->GetSituation();
    return situation == 2 || situation == 3;
}

bool CFunnel::RivalRecovering() {
    const CZp* rival = CCharaMgr::GetRivalChara(0);
    if (rival == nullptr) return false;
    const int32_t state = rival->GetActionState();
    return state == 10 || (state >= 18 && state <= 24);
}

// An aiming rival allows the attack even from off screen. Otherwise the unit must be in view and
// the rival not recovering; with no rival, being in view is enough.
bool CFunnel::MayAttack() const { return RivalAiming() || (OnScreen() && !RivalRecovering()); }
