// The movement controller's frame: the wanted displacement by position
// mode, its smoothing, vertical root motion, the target yaw by source and
// the new yaw by turn mode.
#include <cmath>

#include "framework/core/frame_timer.h"
#include "game/chara/motion/motion_player.h"
#include "game/collision/angle/game_angle.h"
#include "game/collision/vector/game_vector.h"
#include "game/fighter/mover/zp_mover.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_rotation_convert.h"

namespace {

constexpr float kSteerGain = 0.42f;
constexpr float kSteerDamping = 0.01f;
constexpr float kSteerMinimum = 0.01f;

float HorizontalLength(const QvVector4& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

int32_t AbsAngle(int32_t a) { return a < 0 ? -a : a; }

}  // namespace

// The order matters: the position moves first, so the yaw to a look point is taken from the new
// place, and the quaternion is rebuilt last from the new yaw.
void CZpMover::Update() {
    // Root motion is measured in the frame the character had when the motion started. Keeping that
    // yaw lets the character turn during a motion without bending the motion's path.
    if (m_player != nullptr && m_player->IsRestarted()) {
        for (int32_t i = 0; i < 4; ++i) m_motionAngles[i] = m_angles[i];
        GetMatrix(&m_motionFrame);
    }
    Displace();
    Smooth();
    // Vertical root motion is added directly, past the smoothing, so jumps and steps keep the
    // height of the motion.
    if (m_player != nullptr) m_position.y += m_player->GetRootDisplacement()->y;
    AimTarget();
    Turn();
    OrientationFromAngles();
}

void CZpMover::Displace() {
    const QvVector4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    const QvVector4 root = m_player != nullptr ? *m_player->GetRootDisplacement() : zero;
    QvVector4 d = zero;
    switch (m_positionMode) {
        case kByMotion: {
            const float s = qvSin(m_motionAngles[1]), c = qvCos(m_motionAngles[1]);
            // Rotates the root step by the yaw kept at the motion's start. At yaw 0x4000 a step of
            // 2 along z becomes 2 along x.
            d = {root.x * c + root.z * s, 0.0f, root.z * c - root.x * s, 0.0f};
            break;
        }
        case kRouteByMotion: {
            // Only the length of the root step counts, so sideways root travel also moves the
            // character on along the route. With no travel the distance stays as it is.
            const float t = HorizontalLength(root);
            if (t > 0.0f) {
                QvVector4 step = zero;
                const float next = m_path.FindParamAtDistance(CPath::kBSpline, &step, m_routeDistance, t);
                d = {step.x, 0.0f, step.z, 0.0f};
                m_routeDistance = next;
            }
            break;
        }
        case kRouteByProgress: {
            const float p = m_player != nullptr ? m_player->GetRootProgress() : 0.0f;
            // Maps the root progress onto the part of the route after its start: start 2, length
            // 10 and progress 0.5 give 6. The step is the difference from the present distance, so
            // the end of the motion meets the end of the route.
            const float wanted = m_routeStart + (m_routeLength - m_routeStart) * p;
            m_path.Step(CPath::kLinear, &d, m_routeDistance, wanted - m_routeDistance);
            m_routeDistance = wanted;
            break;
        }
        case kForward: {
            const float length = HorizontalLength(root);
            // The target yaw includes the offset, so it is taken off to get the direction of
            // travel.
            const int32_t yaw = m_angles[1] - m_yawOffset;
            d = {qvSin(yaw) * length, 0.0f, qvCos(yaw) * length, 0.0f};
            break;
        }
        case kRouteAtSpeed:
            m_routeDistance = m_path.Step(CPath::kBSpline, &d, m_routeDistance, m_routeSpeed);
            break;
        default:
            break;
    }
    m_displacement = d;
}

// Steers the movement from the last two smoothed steps towards the wanted one. It also runs when
// stopped, with a wanted step of 0.
void CZpMover::Smooth() {
    QvVector4 smoothed;
    Vec3::Steer(&smoothed, &m_smoothed[1], &m_smoothed[0], &m_displacement, kSteerGain,
                kSteerDamping, kSteerMinimum);
    m_position.x += smoothed.x;
    m_position.y += smoothed.y;
    m_position.z += smoothed.z;
    // The older entry is overwritten first. The other order would put the new step in both.
    m_smoothed[1] = m_smoothed[0];
    m_smoothed[0] = smoothed;
}

void CZpMover::AimTarget() {
    const int32_t heading = m_player != nullptr ? m_player->GetHeading() : 0;
    switch (m_targetSource) {
        case kFixedYaw:
            m_targetYaw = m_fixedYaw;
            break;
        case kMotionHeading:
            m_targetYaw = heading + m_motionAngles[1];
            break;
        case kRouteDirection:
            // The direction is expressed as the nearest equivalent to the current yaw. At yaw
            // 0xF000 a direction of 0x1000 becomes 0x11000, so the blend does not swing back the
            // long way.
            m_targetYaw = m_angles[1] + Math::AngleDiff(m_angles[1], GetRouteDirection(m_routeDistance));
            break;
        case kRouteAndMotion:
            m_targetYaw = heading + GetRouteDirection(m_routeDistance);
            break;
        case kLookPoint:
            m_targetYaw = Math::YawTo(&m_position, &m_lookPoint);
            break;
        default:
            return;  // the last target stays, without the offset again
    }
    // The sources above build the target afresh on each frame, so the offset does not add up.
    m_targetYaw += m_yawOffset;
}

void CZpMover::Turn() {
    const int32_t a = m_angles[1], t = m_targetYaw;
    const int32_t change = m_player != nullptr ? AbsAngle(m_player->GetHeadingDelta()) : 0;
    // Only the set speed is scaled by the frame time. The motion's heading change is used as the
    // player gives it.
    const int32_t step = int32_t(float(m_turnSpeed) * CFrameTimer::GetScaledStep());
    int32_t yaw = a;
    switch (m_turnMode) {
        case 0:
            // Turns by as much as the motion does, but the target decides the direction.
            yaw = t > a ? a + change : (t < a ? a - change : a);
            break;
        case 1:
            // The set speed is a lower limit here: the motion's heading change wins when it is
            // larger.
            yaw = Math::TurnTowards(a, t, change > step ? change : step);
            break;
        case 2:
        case 3:
        case 4: {
            float g = TurnMeasure(m_turnMode);
            // Rescales the measure so the blend starts at 0: from a start of 0.2, a measure of 0.6
            // gives 0.5. From 0.9 up the measure is used as it is, because the divisor would be
            // close to 0.
            if (m_blendStart < 0.9f) g = (g - m_blendStart) / (1.0f - m_blendStart);
            yaw = int32_t(float(m_startYaw) * (1.0f - g) + float(t) * g);
            break;
        }
        case 5:
            yaw = Math::TurnTowards(a, t, step);
            break;
        case 7:
            yaw = t;
            break;
        default:  // 6 never turns
            break;
    }
    m_angles[1] = yaw;
}
