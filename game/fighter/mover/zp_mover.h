// A character's movement controller: its position and orientation in its
// coordinate frame, moved each frame by track 0's root motion, along a route
// (by the root travel, by the root progress or at a speed) or straight
// ahead, and its yaw turned toward a target (a fixed yaw, the motion's
// heading, the route's direction or a look point) by one of eight turn
// modes. Angles are not wrapped while turning.
#pragma once

#include <cstdint>

#include "game/collision/path/c_path.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_quaternion.h"
#include "graphics/lib/math/qv_vector.h"

class CMotionPlayer;

// The route planner's point list: x, y, z, w per point.
struct CZpRoutePoints {
    int32_t count;
    int32_t capacity;
    const QvVector4* points;
};

class CZpMover {
public:
    // Position modes.
    static constexpr int32_t kStop = 0;
    static constexpr int32_t kByMotion = 1;
    static constexpr int32_t kRouteByMotion = 2;
    static constexpr int32_t kRouteByProgress = 3;
    static constexpr int32_t kForward = 4;
    static constexpr int32_t kRouteAtSpeed = 6;
    // Target sources.
    static constexpr int32_t kFixedYaw = 1;
    static constexpr int32_t kMotionHeading = 2;
    static constexpr int32_t kRouteDirection = 3;
    static constexpr int32_t kRouteAndMotion = 4;
    static constexpr int32_t kLookPoint = 5;
    // Turn sides.
    static constexpr int32_t kSideDown = 0;
    static constexpr int32_t kSideUp = 1;
    static constexpr int32_t kSideShorter = 2;

    CZpMover() { Reset(); }

    void Init(CMotionPlayer* player);
    void Reset();
    void Update();

    void SetPosition(float x, float y, float z, float w);
    const QvVector4* GetPosition() const { return &m_position; }
    int32_t GetYaw() const { return m_angles[1]; }
    const int32_t* GetAngles() const { return m_angles; }
    void SetAngles(int32_t pitch, int32_t yaw, int32_t roll, int32_t spare);
    const QvQuaternion* GetOrientation() const { return &m_orientation; }
    void SetOrientation(const QvQuaternion* q);
    void GetMatrix(QvMatrix* out) const;
    void SetMatrix(const QvMatrix* m);

    void Stop() { m_positionMode = kStop; }
    void MoveByMotion() { m_positionMode = kByMotion; }
    void FollowRouteByMotion();
    void FollowRouteByProgress();
    void MoveForward() { m_positionMode = kForward; }
    void FollowRouteAtSpeed(float speed);
    int32_t GetPositionMode() const { return m_positionMode; }

    // At most the path's 32 points, y flattened; start is the index of the
    // point whose distance the route starts from (0 outside the points).
    void SetRoute(const CZpRoutePoints* points, int32_t start);
    int IsRouteDone() const;
    float GetRouteProgress() const;
    float GetRouteDistance() const { return m_routeDistance; }
    void SetRouteDistance(float distance) { m_routeDistance = distance; }
    float GetRouteLength() const { return m_routeLength; }
    float GetRouteStart() const { return m_routeStart; }
    float GetRouteRemaining() const;
    void GetRoutePosition(QvVector4* out, float distance) const;
    int32_t GetRouteDirection(float distance) const;
    const CPath* GetPath() const { return &m_path; }

    void TurnTo(int32_t yaw);
    void TurnToYaw(int32_t yaw, int32_t side, int32_t mode, int32_t speed);
    void TurnToYawShortest(int32_t yaw, int32_t mode, int32_t speed);
    void TurnWithMotion(int32_t mode, int32_t speed);
    void TurnAlongRoute(int32_t mode, int32_t speed);
    void TurnAlongRouteWithMotion(int32_t mode, int32_t speed);
    void TurnToLookPoint(int32_t mode, int32_t speed);
    void SetLookPoint(float x, float y, float z, float w);
    void SetTargetYaw(int32_t yaw, int32_t side);
    void SetTurnMode(int32_t mode);
    void SetTurnSource(int32_t source);
    void SetTurnSpeed(int32_t speed) { m_turnSpeed = speed; }
    void SetYawOffset(int32_t offset) { m_yawOffset = offset; }
    int IsTurnDone() const;
    int32_t GetTargetYaw() const { return m_targetYaw; }
    // The fixed-yaw goal as set, unwrapped by its turn side.
    int32_t GetTurnGoal() const { return m_fixedYaw; }
    int32_t GetTurnMode() const { return m_turnMode; }
    const QvVector4* GetDisplacement() const { return &m_displacement; }

private:
    void OrientationFromAngles();
    void StartTurn(int32_t source, int32_t mode, int32_t speed);
    float TurnMeasure(int32_t mode) const;
    void Displace();
    void Smooth();
    void AimTarget();
    void Turn();

    CMotionPlayer* m_player = nullptr;
    QvVector4 m_position;
    QvQuaternion m_orientation;
    int32_t m_angles[4];  // pitch, yaw, roll, spare
    QvMatrix m_motionFrame;
    int32_t m_motionAngles[4];
    int32_t m_turnMode;
    int32_t m_turnSpeed;
    int32_t m_yawOffset;
    float m_blendStart;
    int32_t m_targetSource;
    int32_t m_targetYaw;
    int32_t m_startYaw;
    int32_t m_fixedYaw;
    int32_t m_turnSide;
    int32_t m_positionMode;
    QvVector4 m_lookPoint;
    QvVector4 m_displacement;
    QvVector4 m_smoothed[2];  // the last frame's, the one before
    CPath m_path;
    float m_routeDistance;
    float m_routeStart;
    float m_routeLength;
    float m_routeSpeed;
};
