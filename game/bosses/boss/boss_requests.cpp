// The boss's state records, the router and its requests, and the two states
// that need no more: waiting and the flight along the wave path.
#include <cmath>

#include "framework/core/frame_timer.h"
#include "game/bosses/boss/boss.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_random.h"

namespace {

constexpr float kWaitFrames = 180.0f;
// Measured on X and Z only, so a boss right above or below the target has arrived.
constexpr float kArrived = 1.0f;

}  // namespace

// The id in a record is the state number plus one, because id 0 means that no state runs. The rows
// must therefore keep the order of the state numbers, which GetStateNo relies on when it subtracts
// one. A number out of range gives the waiting record.
const CBoss::BossRec& CBoss::StateRec(int32_t n) {
    static const BossRec kRecords[kStates] = {
        {"CBoss::BossWait", 1, nullptr, &CBoss::WaitInit, &CBoss::WaitExec, nullptr, 1, 0},
        {"CBoss::BossMove", 2, nullptr, nullptr, &CBoss::MoveExec, nullptr, 1, 0},
        {"CBoss::BossSatelliteLaser", 3, &CBoss::LaserCheck, &CBoss::LaserInit, nullptr, &CBoss::LaserExit, 1, 0},
        {"CBoss::BossMiddleDamage", 4, nullptr, &CBoss::MiddleDamageInit, &CBoss::MiddleDamageExec,
         &CBoss::ReportNormal, 1, 0},
        {"CBoss::BossHeadShot", 5, nullptr, &CBoss::HeadShotInit, &CBoss::HeadShotExec, &CBoss::ReportNormal, 1, 0},
        {"CBoss::BossLose", 6, nullptr, &CBoss::LoseInit, &CBoss::LoseExec, nullptr, 1, 0},
    };
    return kRecords[n >= 0 && n < kStates ? n : 0];
}

int32_t CBoss::GetStateNo() const {
    const int32_t id = m_machine.GetCurrentId();
    return id >= 1 && id <= kStates ? id - 1 : -1;
}

void CBoss::RequestState() {
    switch (m_requestNo) {
        case kWait: RequestWait(); break;
        case kMove: RequestMove(); break;
        case kSatelliteLaser: RequestSatelliteLaser(); break;
        case kMiddleDamage: RequestMiddleDamage(); break;
        case kHeadShot: RequestHeadShot(); break;
        case kLose: RequestLose(); break;
        default: break;
    }
}

// The timer takes effect at once, the state at a later machine step. It must be above 0, or
// MachineStep ends the state as soon as it begins.
void CBoss::Queue(int32_t n, float timer) {
    m_stateTimer = timer;
    m_machine.Request(StateRec(n));
}

// Enters the state without waiting for the next step. The empty request then drops anything
// already queued, which would otherwise replace the damage or lose state. Unlike Queue, it sets no
// timer itself.
void CBoss::SwitchNow(int32_t n) {
    m_machine.Switch(StateRec(n));
    m_machine.Request(std::initializer_list<BossRec>{});
}

void CBoss::RequestWait() { Queue(kWait, kWaitFrames); }

void CBoss::RequestSatelliteLaser() { Queue(kSatelliteLaser, 1.0f); }

// Several exits leave nothing queued: no hover points, or a target already reached. The machine
// then stays idle and Main asks again next frame.
void CBoss::RequestMove() {
    ResetMotionBlend();
    m_stateTimer = 1.0f;
    if (m_home == nullptr || m_homeCount < 1) return;
    // Never the point the boss is at.
    const int32_t r = m_homeCount > 1 ? int32_t(qvRandomInt(uint32_t(m_homeCount - 1))) : 0;
    // With 5 points, index 3 and r from 0 to 3, the next index is 4, 0, 1 or 2. With a single
    // point the result is 0.
    m_homeIndex = (m_homeIndex + 1 + r) % m_homeCount;
    const BossHomePoint& home = m_home[m_homeIndex];
    m_moveTarget = {home.x, home.y + qvRandomFloat(home.range), home.z, 1.0f};
    if (BuildMovePath() != 0) return;
    m_pathSpeed = GetLevelParam().path[m_variant][0];
    Queue(kMove, 1.0f);
}

void CBoss::RequestMiddleDamage() { SwitchNow(kMiddleDamage); }

void CBoss::RequestHeadShot() { SwitchNow(kHeadShot); }

void CBoss::RequestLose() {
    OnBossLose();
    // The units read this number in their Finish and kill themselves on kLose. It is set by hand
    // because SwitchNow does not go through the router.
    m_requestNo = kLose;
    SwitchNow(kLose);
    // After the switch: the Exit of a damage state reports 29.
    m_reported = kReportLose;
}

// Returns 1 and builds nothing when the target is reached, 0 with a new path from the present
// position. RequestMove uses it for the first stretch, MoveExec for each further one toward the
// same target.
int CBoss::BuildMovePath() {
    QvVector4 position;
    GetWorldPosition(&position);
    const QvVector d{m_moveTarget.x - position.x, m_moveTarget.y - position.y, m_moveTarget.z - position.z};
    if (std::sqrt(d.x * d.x + d.z * d.z) <= kArrived) return 1;
    const float* words = GetLevelParam().path[m_variant];
    const float a = words[1], b = words[2], c = words[3];

    // The path frame: its X axis points at the target, its Y axis stays up.
    QvMatrix frame = kQvMtxIdentity;
    QvVector axis{1.0f, 0, 0};
    // Starting from the X direction nearer to the target keeps the turn within a quarter circle. A
    // target straight along -X needs no further turn, and the cross product below, which would be
    // zero there, is not used as an axis. The length cannot be 0 after the arrival test.
    if (d.x < 0.0f) {
        axis.x = -1.0f;
        qvMtxRotateYSelf(&frame, 0x8000);
    }
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const QvAngle turn = qvAcos((axis.x * d.x) / length);
    if (turn != 0) {
        QvMatrix rotation, turned;
        qvMtxRotationAxis(&rotation, axis.y * d.z - axis.z * d.y, axis.z * d.x - axis.x * d.z,
                          axis.x * d.y - axis.y * d.x, turn);
        qvMtxMultiply(&turned, &rotation, &frame);
        frame = turned;
    }
    frame.m[12] = position.x;
    frame.m[13] = position.y;
    frame.m[14] = position.z;

    // The path goes two steps of c forward, four of s back and two of c forward, so it ends at 4c
    // - 4s. With b 15 and c 20, a distance of 12 gives s = 17 and an end at 80 - 68 = 12, right on
    // the target. A distance of 50 keeps s = 15 and ends at 20; the rest is left to the next path.
    const float s = length < 4.0f * (c - b) ? c - length / 4.0f : b;
    const float local[8][2] = {{c, a},          {2 * c, 0},         {2 * c - s, -a},    {2 * c - 2 * s, 0},
                               {2 * c - 3 * s, a}, {2 * c - 4 * s, 0}, {3 * c - 4 * s, -a}, {4 * c - 4 * s, 0}};
    m_path.Clear();
    m_path.AddPoint(&position);
    for (const auto& p : local) {
        const QvVector4 in{p[0], p[1], 0.0f, 1.0f};
        QvVector4 out;
        qvMtxTransformPoint(&out, &frame, &in);
        out.w = 1.0f;
        m_path.AddPoint(&out);
    }
    m_path.Finish();
    m_pathLength = m_path.BuildSplineKeys();
    m_pathParam = m_path.GetPoint(1)->key;
    return 0;
}

void CBoss::WaitInit() { PlayBossMotion(BossData::kIdleMotion); }

// Counts 180 frames down to 0, where MachineStep ends the wait.
void CBoss::WaitExec() { m_stateTimer -= CFrameTimer::GetScaledStep(); }

void CBoss::MoveExec() {
    QvVector4 before, after;
    GetWorldPosition(&before);
    m_pathParam += CFrameTimer::GetScaledStep() * m_pathSpeed;
    m_path.GetPosition(CPath::kBSpline, &after, m_pathParam);
    after.w = 1.0f;
    SetWorldPosition(after);

    // The flight motion by the quadrant of the movement in the boss's own
    // frame (Z where it faces, Y up).
    QvMatrix world, inverse;
    GetWorldMatrix(&world);
    // Without its translation the inverse only rotates, so the movement is turned into the boss's
    // frame and not shifted.
    world.m[12] = world.m[13] = world.m[14] = 0.0f;
    qvMtxInverse(&inverse, &world);
    const QvVector4 moved{after.x - before.x, after.y - before.y, after.z - before.z, 1.0f};
    QvVector4 own;
    qvMtxTransformPoint(&own, &inverse, &moved);
    // The offset of 0x3000 makes the four sectors run without a break from 0. Straight up is
    // 0x4000, k becomes 0x7000 and motion 40 plays; straight down is 0xC000, k becomes 0xF000 and
    // motion 37 plays. The two side sectors are 135 degrees wide, up and down 45 each.
    const int32_t k = (qvAtan2(own.y, own.x) + 0x3000) & 0xFFFF;
    const int32_t motion = k <= 0x6000 ? 38 : k <= 0x8000 ? 40 : k <= 0xE000 ? 39 : 37;
    // The motion is started only on a change of sector, so a looping one is not reset each frame.
    if (!IsBossMotion(motion)) PlayBossMotion(motion);

    // At the end of a path the next one is built to the same target. The state ends only when
    // BuildMovePath reports arrival.
    if (m_pathParam > m_pathLength && BuildMovePath() != 0) EndState();
}
