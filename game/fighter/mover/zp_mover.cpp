// The movement controller's set-up, position and orientation, route and
// turn settings.
#include "game/fighter/mover/zp_mover.h"

#include "game/chara/motion/motion_player.h"
#include "game/collision/angle/game_angle.h"
#include "graphics/lib/math/qv_rotation_convert.h"

// The player may be null: the mover then gets no root motion or heading, but routes at a speed
// still work. The path is emptied here because Reset leaves it and the player alone.
void CZpMover::Init(CMotionPlayer* player) {
    m_player = player;
    m_path = CPath();
    Reset();
}

// Also run by the constructor, as most members have no initial value of their own. The route
// length becomes 0 although the path keeps its points, so a route has to be set again before it is
// followed.
void CZpMover::Reset() {
    m_position = {0.0f, 0.0f, 0.0f, 1.0f};
    m_orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int32_t i = 0; i < 4; ++i) m_angles[i] = m_motionAngles[i] = 0;
    m_motionFrame = kQvMtxIdentity;
    m_positionMode = kByMotion;
    m_targetSource = kMotionHeading;
    m_turnMode = 0;
    m_turnSide = kSideShorter;
    m_turnSpeed = m_yawOffset = m_targetYaw = m_startYaw = m_fixedYaw = 0;
    m_blendStart = 0.0f;
    m_lookPoint = m_displacement = {0.0f, 0.0f, 0.0f, 0.0f};
    m_smoothed[0] = m_smoothed[1] = {0.0f, 0.0f, 0.0f, 0.0f};
    m_routeDistance = m_routeStart = m_routeLength = m_routeSpeed = 0.0f;
}

void CZpMover::SetPosition(float x, float y, float z, float w) { m_position = {x, y, z, w}; }

// Yaw and quaternion are kept in step by hand. Whatever writes the angles has to rebuild the
// orientation, as here and at the end of Update.
void CZpMover::SetAngles(int32_t pitch, int32_t yaw, int32_t roll, int32_t spare) {
    m_angles[0] = pitch;
    m_angles[1] = yaw;
    m_angles[2] = roll;
    m_angles[3] = spare;
    OrientationFromAngles();
}

void CZpMover::OrientationFromAngles() {
    qvQuatFromAnglesYXZ(&m_orientation, m_angles[0], m_angles[1], m_angles[2]);
}

// The angles are worked out again from the rotation, so a yaw that had run past a full circle
// loses its extra turns. A null pointer changes nothing.
void CZpMover::SetOrientation(const QvQuaternion* q) {
    if (q == nullptr) return;
    m_orientation = *q;
    QvMatrix m;
    qvQuatToMatrix(&m, q);
    Math::MatrixToAnglesYXZ(&m, &m_angles[0], &m_angles[1], &m_angles[2]);
}

void CZpMover::GetMatrix(QvMatrix* out) const {
    // Fills the matrix first. The translation in elements 12 to 14 is written over it afterwards.
    qvQuatToMatrix(out, &m_orientation);
    out->m[12] = m_position.x;
    out->m[13] = m_position.y;
    out->m[14] = m_position.z;
}

void CZpMover::SetMatrix(const QvMatrix* m) {
    if (m == nullptr) return;
    qvQuatFromMatrix(&m_orientation, m);
    m_position = {m->m[12], m->m[13], m->m[14], 1.0f};
    Math::MatrixToAnglesYXZ(m, &m_angles[0], &m_angles[1], &m_angles[2]);
}

// Rewinds to the route's start, so it belongs after SetRoute. Calling it again during a route
// starts the route over.
void CZpMover::FollowRouteByMotion() {
    m_positionMode = kRouteByMotion;
    m_routeDistance = m_routeStart;
}

void CZpMover::FollowRouteByProgress() {
    m_positionMode = kRouteByProgress;
    m_routeDistance = m_routeStart;
}

void CZpMover::FollowRouteAtSpeed(float speed) {
    m_positionMode = kRouteAtSpeed;
    // Displace passes the speed to the path as the step of one Update, with no scaling by the
    // frame time.
    m_routeSpeed = speed;
    m_routeDistance = m_routeStart;
}

// Replaces the path. A null list gives an empty one, and points past kMaxPoints are dropped. The
// distance travelled is not touched, so one of the FollowRoute methods has to run next to move it
// to the new start.
void CZpMover::SetRoute(const CZpRoutePoints* points, int32_t start) {
    m_path.Clear();
    const int32_t count = points != nullptr && points->points != nullptr ? points->count : 0;
    const int32_t taken = count < CPath::kMaxPoints ? count : CPath::kMaxPoints;
    for (int32_t i = 0; i < taken; ++i) {
        const QvVector4 flat = {points->points[i].x, 0.0f, points->points[i].z, points->points[i].w};
        m_path.AddPoint(&flat);
    }
    m_path.Finish();
    m_routeLength = m_path.BuildLinearKeys();
    // The path's index is one above the list's: start 0 reads path point 1, whose key is its
    // distance. A start equal to the number of points taken is already outside and gives 0.
    const CPath::Point* first = start >= 0 && start < taken ? m_path.GetPoint(start + 1) : nullptr;
    m_routeStart = first != nullptr ? first->key : 0.0f;
}

// Reports the end only for routes driven by root travel. The other route modes give 0 even at the
// end.
int CZpMover::IsRouteDone() const {
    return m_positionMode == kRouteByMotion && m_routeDistance >= m_routeLength ? 1 : 0;
}

float CZpMover::GetRouteProgress() const {
    // A route without length counts as finished, which also avoids a division by 0. A mode 3 turn
    // started on it gets a blend start of 1 and goes straight to its target.
    if (!(m_routeLength > 0.0f)) return 1.0f;
    const float p = m_routeDistance / m_routeLength;
    return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

float CZpMover::GetRouteRemaining() const {
    const float r = m_routeLength - m_routeDistance;
    return r > 0.0f ? r : 0.0f;
}

void CZpMover::GetRoutePosition(QvVector4* out, float distance) const {
    if (out != nullptr) m_path.GetPosition(CPath::kBSpline, out, distance);
}

int32_t CZpMover::GetRouteDirection(float distance) const {
    // The direction from the point 1.0 before the distance to the point at it.
    QvAngleVector angles = {0, 0, 0};
    m_path.GetOrientation(CPath::kBSpline, &angles, distance - 0.5f, 0.5f);
    return angles.y;
}

// How far a blended turn has come, from 0 to 1: mode 3 reads the route, modes 2 and 4 read track
// 0, and the other modes do not blend.
float CZpMover::TurnMeasure(int32_t mode) const {
    const float play = m_player != nullptr ? m_player->GetTrackProgress(0) : 0.0f;
    switch (mode) {
        case 2: {
            const int32_t total = m_player != nullptr ? m_player->GetTotalHeading() : 0;
            // A motion that turns by 4096 (22.5 degrees) or more in total paces the yaw by its
            // root progress. With a smaller turn the play progress is used instead.
            if ((total >= 4096 || total <= -4096) && m_player != nullptr) return m_player->GetRootProgress();
            return play;
        }
        case 3:
            return GetRouteProgress();
        case 4:
            return play;
        default:
            return 0.0f;
    }
}

// The measure may already be part way when a turn begins. Its value is kept so that Turn can blend
// from there without a jump.
void CZpMover::SetTurnMode(int32_t mode) {
    m_turnMode = mode;
    m_blendStart = TurnMeasure(mode);
}

// Changes what is aimed at and restarts the blend from the present yaw. Mode, speed, offset and
// blend start are kept, unlike in StartTurn.
void CZpMover::SetTurnSource(int32_t source) {
    m_targetSource = source;
    m_startYaw = m_angles[1];
}

void CZpMover::StartTurn(int32_t source, int32_t mode, int32_t speed) {
    m_startYaw = m_angles[1];
    // An offset belongs to one turn, so callers that want one have to set it after starting the
    // turn.
    m_yawOffset = 0;
    m_targetSource = source;
    m_turnSpeed = speed;
    SetTurnMode(mode);
}

// Stores the goal relative to the current yaw and unwrapped, so a plain comparison or blend goes
// the chosen way. From yaw 0x1000 to 0xF000 the shorter way gives -0x1000, while kSideUp gives
// 0xF000.
void CZpMover::SetTargetYaw(int32_t yaw, int32_t side) {
    const int32_t current = m_angles[1];
    int32_t d = Math::AngleDiff(current, yaw);
    if (side == kSideUp && d < 0) d += 0x10000;
    if (side == kSideDown && d > 0) d -= 0x10000;
    m_fixedYaw = current + d;
    m_turnSide = side;
}

void CZpMover::TurnTo(int32_t yaw) { TurnToYaw(yaw, kSideShorter, 0, 0); }

void CZpMover::TurnToYaw(int32_t yaw, int32_t side, int32_t mode, int32_t speed) {
    SetTargetYaw(yaw, side);
    StartTurn(kFixedYaw, mode, speed);
}

void CZpMover::TurnToYawShortest(int32_t yaw, int32_t mode, int32_t speed) {
    TurnToYaw(yaw, kSideShorter, mode, speed);
}

void CZpMover::TurnWithMotion(int32_t mode, int32_t speed) { StartTurn(kMotionHeading, mode, speed); }

void CZpMover::TurnAlongRoute(int32_t mode, int32_t speed) { StartTurn(kRouteDirection, mode, speed); }

void CZpMover::TurnAlongRouteWithMotion(int32_t mode, int32_t speed) {
    StartTurn(kRouteAndMotion, mode, speed);
}

void CZpMover::TurnToLookPoint(int32_t mode, int32_t speed) { StartTurn(kLookPoint, mode, speed); }

void CZpMover::SetLookPoint(float x, float y, float z, float w) { m_lookPoint = {x, y, z, w}; }

// Compares unwrapped yaws, so it needs a turn with a fixed direction; kSideShorter gives 0
// throughout. The target yaw is refreshed only in Update, so right after a turn is started the
// answer still refers to the earlier target.
int CZpMover::IsTurnDone() const {
    switch (m_turnSide) {
        case kSideDown:
            return m_targetYaw >= m_angles[1] ? 1 : 0;
        case kSideUp:
            return m_angles[1] >= m_targetYaw ? 1 : 0;
        default:
            return 0;
    }
}
