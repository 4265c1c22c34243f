// A character's route planner: the points of a move, routed around the
// obstacles of collision list 3 on the cover side (or, when that fails, the
// other side), offset toward the cover side and handed to the movement
// controller as its path. All lists are fixed arrays: nothing is allocated
// per frame.
#pragma once

#include <cstdint>

#include "game/fighter/mover/zp_mover.h"
#include "graphics/lib/math/qv_vector.h"

class CZp;

// A route point with the kind and value its source gave it.
struct ZpWaypoint {
    QvVector4 position;
    int32_t kind;
    int32_t value;
};

// An obstacle contact: the point and the normal facing the way in.
struct ZpContact {
    QvVector4 point;
    QvVector4 normal;
};

template <int32_t Capacity>
struct ZpWaypointList {
    static constexpr int32_t kCapacity = Capacity;
    int32_t count = 0;
    ZpWaypoint items[Capacity] = {};

    void Clear() {
        for (int32_t i = 0; i < count; ++i) items[i] = ZpWaypoint{};
        count = 0;
    }
    bool Append(const ZpWaypoint& w) {
        if (count >= Capacity) return false;
        items[count++] = w;
        return true;
    }
    template <int32_t Other>
    void CopyFrom(const ZpWaypointList<Other>& other) {
        Clear();
        for (int32_t i = 0; i < other.count && i < Capacity; ++i) items[count++] = other.items[i];
    }
};

class CZpRoutePlanner {
public:
    static constexpr int32_t kPathCapacity = 32;
    static constexpr int32_t kListCapacity = 28;
    // Collision list of the obstacles.
    static constexpr uint32_t kObstacleList = 3;

    explicit CZpRoutePlanner(const CZp* owner) : m_owner(owner) {}

    // Clears the input list, mode 0; the turn angle in degrees.
    void Start(int32_t coverSide, float offset, float turnDegrees, int32_t offsetFlag, int32_t retry);
    // Clears the input list and sets the mode (1: the points as given).
    void Start(int32_t mode);
    // The position on the ground (lifted by the type's route height) with the
    // kind derived from the given one.
    void AddPoint(const QvVector4& position, int32_t kind, int32_t value);
    // Builds the routed, shaped and output paths; 1 when the route had to go
    // around on the other side.
    int Solve();
    CZpRoutePoints Path() const { return {m_path.count, kPathCapacity, m_pathPoints}; }
    // 1 with the contact when an obstacle that counts by the owner's
    // collision flags lies between the points.
    int SegmentTest(const QvVector4& from, const QvVector4& to, ZpContact* contact) const;

    const ZpWaypointList<kListCapacity>& GetInput() const { return m_input; }
    const ZpWaypointList<kListCapacity>& GetRouted() const { return m_routed; }
    const ZpWaypointList<kPathCapacity>& GetShaped() const { return m_shaped; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetSide() const { return m_side; }
    int32_t GetTurnAngle() const { return m_turnAngle; }

private:
    // Routes the input on side factor s into the work list; false when a
    // detour ran out of room.
    bool RouteSide(float s);
    bool Reach(const ZpWaypoint& target, float s);
    QvVector4 Detour(const ZpContact& contact, float s) const;
    void Shape(float s);

    const CZp* m_owner;
    ZpWaypointList<kPathCapacity> m_path;
    ZpWaypointList<kPathCapacity> m_shaped;
    ZpWaypointList<kListCapacity> m_routed;
    ZpWaypointList<kListCapacity> m_work;
    ZpWaypointList<kListCapacity> m_saved;
    ZpWaypointList<kListCapacity> m_input;
    QvVector4 m_pathPoints[kPathCapacity] = {};
    int32_t m_mode = 0;
    int32_t m_turnAngle = 0;
    float m_offset = 0.0f;
    [[maybe_unused]] int32_t m_word = 1;
    int32_t m_side = 2;
    int32_t m_offsetFlag = 0;
    int32_t m_retry = 0;
};
