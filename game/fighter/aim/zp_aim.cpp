// The aim step: the look target (a ray every third frame by area), its
// smoothed point, the aim angles with the side lock behind the character,
// and the aim pose on motion tracks 1 to 4.
#include <algorithm>
#include <cstdlib>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/angle/game_angle.h"
#include "game/collision/vector/game_vector.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_frame_step.h"
#include "graphics/lib/math/qv_angle.h"

namespace {

// Turns the player's aim into blended poses. AimStep must run its parts in order, since each reads
// what the one before left in m_aim: UpdateAimPos smooths the look point and derives pitch and
// yawDiff, TrackAimSide turns these into the stored angles, and PlayAimPose maps the stored angles
// to motions and weights.
constexpr int32_t kFirstAimTrack = 1;
constexpr int32_t kLastAimTrack = 4;
constexpr int32_t kSideLockLimit = 0x7B00;
constexpr float kSideBlendFrames = 6.0f;
constexpr float kLookSteerGain = 0.01f;
constexpr float kLookSteerLimit = 0.01f;
constexpr float kLookMissDistance = 100.0f;
constexpr int32_t kAimPart = 2;


// 1 when bit 15 of the 16-bit difference is clear, else 0.
int32_t AimSideOf(int32_t diff) { return (diff & 0x8000) == 0 ? 1 : 0; }

// A negative angle over a negative limit gives a positive weight: -8192 against -16384 is 0.5. The
// cap is 1, and a zero limit switches the pose off instead of dividing by it.
float AimWeight(float angle, float negativeLimit, float positiveLimit) {
    const float limit = angle < 0.0f ? negativeLimit : positiveLimit;
    if (limit == 0.0f) return 0.0f;
    return std::min(angle / limit, 1.0f);
}

}  // namespace

void CZp::AimStep() {
    if (!IsExposed() || m_active == 0) {
        m_player.SetTrackBlendWeight(0.0f, kFirstAimTrack);
        return;
    }
    UpdateAimPos();
    const ZpAimRecord* record = GetAimRecord();
    for (int32_t track = kFirstAimTrack; track <= kLastAimTrack; ++track) {
        m_player.SetTrackBlendMode(1, track);
        m_player.SetTrackMaskAll(1, track);
        // The mask is first set for all nodes and then cleared for the record's nodes, so the
        // order matters. A null node table clears none.
        for (int32_t i = 0; record->nodes != nullptr && i < record->nodeCount; ++i) {
            m_player.SetTrackNodeMask(0, record->nodes[i], track);
        }
    }
    TrackAimSide();
    PlayAimPose(*record);
}

void CZp::UpdateAimPos() {
    // The remainder plus 1 runs through 1, 2, 3, so areas 1 to 3 cast their rays in different
    // frames.
    if (CCharaMgr::GetFrameCounter() % 3 + 1 == m_param.areaNo) RefreshLookTarget();
    QvVector4 next;
    // The last movement damps the new one: with the target 100 away and a last step of 5 towards
    // it, the point moves 1 - 0.05 = 0.95. It moves at least 0.01, and nearer than that it takes
    // the target itself.
    Vec3::Steer(&next, &m_aim.lookPrevious, &m_aim.lookPoint, &m_aim.lookTarget, kLookSteerGain,
                kLookSteerGain, kLookSteerLimit);
    // The old point must be saved before it is overwritten, as the next Steer call measures the
    // last step from it.
    m_aim.lookPrevious = m_aim.lookPoint;
    m_aim.lookPoint = next;
    m_aim.lookPoint.w = 1.0f;

    const ZpAimRecord* record = GetAimRecord();
    QvVector4 from;
    GetBonePosition(&from, GetPartBone(kAimPart));
    QvAngle pitch = 0, yaw = 0;
    Math::DirToYawPitch(m_aim.lookPoint.x - from.x, m_aim.lookPoint.y - from.y,
                        m_aim.lookPoint.z - from.z, &pitch, &yaw);
    m_aim.pitch = static_cast<int16_t>(pitch + record->pitchAdd);
    // The 16-bit cast wraps the difference to the short way round: yaw 0x1000 against a facing of
    // 0xF000, with no add, gives 0x2000.
    m_aim.yawDiff = static_cast<int16_t>(yaw + record->yawAdd - m_mover.GetYaw());
}

void CZp::RefreshLookTarget() {
    QvVector4 hit;
    int32_t object = 0;
    if (PickGunAt(m_input.x, m_input.y, &hit, &object) != 0) {
        m_aim.lookTarget = hit;
        m_aim.lookValid = 1;
        m_aim.lookObject = object;
    } else {
        QvVector4 origin, direction;
        ProjectAim(&origin, &direction);
        m_aim.lookTarget = {origin.x + direction.x * kLookMissDistance,
                            origin.y + direction.y * kLookMissDistance,
                            origin.z + direction.z * kLookMissDistance, 1.0f};
        // On a miss the target is a point 100 units along the aim, and lookObject keeps its
        // earlier value, so it belongs to the current target only while lookValid is 1.
        m_aim.lookValid = 0;
    }
    m_aim.lookTarget.w = 1.0f;
}

// Stops the pose from flipping when the target passes behind the character, where yawDiff jumps
// between its positive and negative ends. While free, the stored angles follow the aim; past the
// limit they are held; coming back on the other side starts a blend to the new yaw.
void CZp::TrackAimSide() {
    ZpAimState& a = m_aim;
    const int32_t diff = a.yawDiff;
    // A shot or leaving the exposed state drops any lock or blend, and the stored angles take the
    // real aim at once.
    if (m_shotFired != 0 || !IsExposed()) {
        a.storedPitch = float(a.pitch);
        a.storedYaw = float(diff);
        a.side = ZpAimState::kSideFree;
        a.blending = 0;
        return;
    }
    // 0x7B00 is 31488 of the 32768 in a half turn, about 173 degrees.
    const bool beyond = std::abs(diff) > kSideLockLimit;
    if (a.blending != 0) {
        a.blendTimer += ZpFrameAdvance();
        a.blendTo = float(diff);
        a.storedPitch = float(a.pitch);
        // The blend is linear in signed yaw, so it swings through the front: from 31000 to -30000,
        // at timer 3 of 6, it is at 500. The end follows the live diff.
        a.storedYaw = a.blendFrom + (a.blendTo - a.blendFrom) * std::min(a.blendTimer, kSideBlendFrames) /
                                        kSideBlendFrames;
        if (a.blendTimer >= kSideBlendFrames) {
            a.blending = 0;
            a.side = ZpAimState::kSideFree;
        }
        return;
    }
    if (a.side == ZpAimState::kSideFree) {
        a.storedPitch = float(a.pitch);
        a.storedYaw = float(diff);
        // This step's angles were stored just above, so they are the ones held during the lock.
        if (beyond) a.side = AimSideOf(diff);
        return;
    }
    // While locked, pitch is held as well as yaw. A diff exactly at the limit does not start a
    // lock but does keep one.
    if (std::abs(diff) >= kSideLockLimit) return;
    if (AimSideOf(diff) != a.side) {
        a.blending = 1;
        a.blendTimer = 0.0f;
        // The blend starts from the held yaw. Side becomes free below, but blending is tested
        // first, so the next steps run the blend.
        a.blendFrom = a.storedYaw;
        a.blendTo = float(diff);
    }
    a.side = ZpAimState::kSideFree;
}

void CZp::PlayAimPose(const ZpAimRecord& record) {
    ZpAimState& a = m_aim;
    if (record.firing == 1 && m_shotFired != 0) {
        a.firing = 1;
        // Each new shot restarts the firing pose from frame 0.
        a.firingTimer = 0.0f;
        a.firingKind = GetAimPoseKind();
    } else if (a.firing != 0) {
        a.firingTimer += ZpFrameAdvance();
        const float length = m_player.GetTrackEndFrame(kFirstAimTrack);
        // The firing pose ends when the pose kind changes or the timer passes the end of the
        // motion on track 1.
        if (a.firingKind != GetAimPoseKind() || a.firingTimer > length) a.firing = 0;
    }
    const ZpAimRows& rows = a.firing != 0 ? record.firingRows : record.rows;
    // Outside firing, the aim tracks take track 0's frame and so keep step with the base motion.
    const float frame = a.firing != 0 ? a.firingTimer : m_player.GetTrackFrame(0);
    const int32_t yawSign = a.storedYaw < 0.0f ? 0 : 1;
    const int32_t pitchSign = a.storedPitch < 0.0f ? 0 : 1;
    // Sign 0 is negative and 1 is zero or positive, so pitch up with negative yaw picks both[2].
    // The combined pose shares the yaw weight.
    const MotionRequest* motions[4] = {&rows.raise, &rows.yaw[yawSign], &rows.pitch[pitchSign],
                                       &rows.both[pitchSign * 2 + yawSign]};
    const float yawWeight = AimWeight(a.storedYaw, record.yawLimitNegative, record.yawLimitPositive);
    // 16384 is a quarter turn, so the sine eases the raise weight from 0 at no pressure through
    // about 0.71 at half to 1 at full.
    const float weights[4] = {
        qvSin(static_cast<QvAngle>(16384.0f * m_aimPressure)), yawWeight,
        AimWeight(a.storedPitch, record.pitchLimitNegative, record.pitchLimitPositive), yawWeight};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t track = kFirstAimTrack + i;
        m_player.PlayAtFrame(motions[i], frame, track);
        // The frame is chosen afresh each step, so the track is frozen to keep it from advancing
        // by itself.
        m_player.FreezeTrack(track);
        m_player.SetTrackBlendWeight(weights[i], track);
    }
}
