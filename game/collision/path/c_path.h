// A curve through up to 32 points, evaluated by a parameter that is a length
// along the path. Real points occupy slots 1 to count; slots 0 and count + 1
// are phantom end points that Finish computes for the curve rules. The key
// of slot i is the parameter at which the curve reaches point i.
//
// Build: Clear, AddPoint for each point, Finish, BuildSplineKeys (or
// BuildLinearKeys), then GetPosition with a growing parameter.
#pragma once

#include <cstdint>
#include <type_traits>

#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CPath {
public:
    static constexpr int32_t kMaxPoints = 32;
    static constexpr int32_t kSlots = kMaxPoints + 2;

    // Interpolation rules; any other value yields (0, 0, 0).
    static constexpr int32_t kLinear = 0;
    static constexpr int32_t kCatmullRom = 1;
    static constexpr int32_t kBSpline = 2;

    struct Point {
        float key;
        QvVector4 position;
    };

    // A list record: the count in its first word, the vectors' address in
    // its third.
    struct PointList {
        int32_t count;
        int32_t reserved;
        const QvVector4* points;
    };

    // Every slot fresh: key 0, position (0, 0, 0, 1); count 0.
    CPath();

    // count = 0; the slots keep their contents.
    void Clear();
    // Append at slot count + 1 with key 0 (AddPoint) or as a whole record.
    // Beyond 32 points nothing is added.
    void AddPoint(const QvVector4* position);
    void AddRecord(const Point* record);
    // Clear, append (at most 32), Finish.
    void SetRecords(const Point* records, int32_t n);
    void SetPoints(const PointList* list);
    // The phantom end points: mirror images of the second and second-to-last
    // points, or copies of the only point.
    void Finish();
    // Keys for the B-spline rule (lengths along the polyline through the
    // spline's knot positions) or for the linear and Catmull-Rom rules (chord
    // lengths); both answer the total.
    float BuildSplineKeys();
    float BuildLinearKeys();
    // The keys of slots 0 to source's count into destination.
    static void CopyKeys(CPath* destination, const CPath* source);
    // Positions of slots 0 to count + 1 transformed as points.
    void Transform(const QvMatrix* m);

    // Slot n (0 to 33), or null outside.
    Point* GetPoint(int32_t n);
    const Point* GetPoint(int32_t n) const;
    int32_t GetCount() const { return m_count; }
    int HasPoints() const { return m_count > 0 ? 1 : 0; }
    // The sum of the straight distances between consecutive real points.
    float GetLength() const;

    // The position at a parameter by the type's rule.
    void GetPosition(int32_t type, QvVector4* out, float parameter) const;
    // out = position(parameter + delta) - position(parameter); answers
    // parameter + delta.
    float Step(int32_t type, QvVector4* out, float parameter, float delta) const;
    // The parameter whose position lies at the straight-line distance from
    // the position at start; out = the vector between the two positions.
    float FindParamAtDistance(int32_t type, QvVector4* out, float start, float distance) const;
    // The heading along the path over a window of +-halfWindow as (pitch,
    // yaw, 0).
    void GetOrientation(int32_t type, QvAngleVector* out, float parameter, float halfWindow) const;

    // Draws the path in the "Game" pass for debugging: a polyline through
    // positions sampled by the type's rule (every 2 units of parameter
    // within each segment) under the matrix (null: identity), and a small
    // ellipsoid in the colour (0xAARRGGBB) at every slot. Nothing for an
    // empty path.
    void DrawDebug(const QvMatrix* matrix, int32_t type, uint32_t colour) const;

    // The uniform cubic B-spline at a fractional index (clamped to 0 to
    // count); x, y, z only.
    void EvalBSpline(QvVector4* out, float index) const;

private:
    void Append(const Point& point);
    void EvalLinear(QvVector4* out, float x) const;
    void EvalCatmullRom(QvVector4* out, float x) const;
    void EvalSplineByKey(QvVector4* out, float x) const;

    Point m_points[kSlots];
    int32_t m_count;
};

static_assert(sizeof(CPath::Point) == 20 && std::is_standard_layout_v<CPath::Point>);
