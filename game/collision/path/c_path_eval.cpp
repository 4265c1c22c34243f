// Evaluating a path: the three interpolation rules, steps, the search for a
// parameter at a distance and the heading along the path.
#include <cmath>

#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/path/c_path.h"
#include "game/collision/vector/game_vector.h"
#include "graphics/objects/direction/hy_direction.h"

namespace {

// Turns a path parameter into a position by one of three rules, and derives steps, distance
// searches and headings from such positions. GetPosition picks the rule, and Step,
// FindParamAtDistance and GetOrientation sample through it, so they work alike for each type. The
// path's own points are slots 1 to m_count; slots 0 and m_count + 1 are end neighbours that the
// two curve rules read, so they must be filled before evaluation. Beyond the keys the evaluators
// hold an end position, which lets callers sample past either end.
constexpr float kMinKeyStep = 0.001f;
constexpr int kSearchSteps = 10;

// The uniform cubic B-spline basis.
float Basis(float u) {
    // Both branches meet at 1/6 for a distance of 1. At a whole index the three nearest points
    // therefore weigh 1/6, 4/6 and 1/6, so the curve passes near its points rather than through
    // them.
    const float a = std::fabs(u);
    if (a < 1.0f) return (3.0f * a * a * a - 6.0f * a * a + 4.0f) / 6.0f;
    if (a < 2.0f) {
        const float b = 2.0f - a;
        return b * b * b / 6.0f;
    }
    return 0.0f;
}

void SetXYZ(QvVector4* out, float x, float y, float z) {
    out->x = x;
    out->y = y;
    out->z = z;
}

}  // namespace

void CPath::EvalBSpline(QvVector4* out, float index) const {
    const float t = index < 0.0f ? 0.0f : (index > float(m_count) ? float(m_count) : index);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    for (int32_t i = -2; i <= m_count + 1; ++i) {
        const float w = Basis(t - float(i));
        if (w == 0.0f) continue;
        // Index -1 still has weight near the start, so slot 0 stands in for it: at t = 0 the sum
        // is 5/6 of slot 0 plus 1/6 of slot 1.
        const int32_t slot = i < 0 ? 0 : (i > m_count + 1 ? m_count + 1 : i);
        const QvVector4& p = m_points[slot].position;
        x += p.x * w;
        y += p.y * w;
        z += p.z * w;
    }
    SetXYZ(out, x, y, z);
}

void CPath::EvalSplineByKey(QvVector4* out, float x) const {
    if (m_count == 0) {
        SetXYZ(out, 0.0f, 0.0f, 0.0f);
        return;
    }
    float index = float(m_count);
    if (x <= m_points[0].key) {
        index = 0.0f;
    } else {
        for (int32_t i = 1; i <= m_count; ++i) {
            const float key = m_points[i].key;
            if (key < x) continue;
            const float d = key - m_points[i - 1].key;
            // Counts back from point i, since x is at or below its key: with keys 10 and 20 at
            // slots 2 and 3, x = 15 gives 3 - 5/10 = 2.5. Keys closer than kMinKeyStep snap to i,
            // which avoids dividing by almost zero.
            index = d >= kMinKeyStep ? float(i) + (x - key) / d : float(i);
            break;
        }
    }
    EvalBSpline(out, index);
}

void CPath::EvalLinear(QvVector4* out, float x) const {
    if (m_count == 0) {
        SetXYZ(out, 0.0f, 0.0f, 0.0f);
        return;
    }
    if (x < m_points[1].key) {
        *out = m_points[1].position;
        return;
    }
    for (int32_t i = 2; i <= m_count; ++i) {
        // Stops at the first key strictly above x, so a parameter equal to a key starts the
        // segment that follows it. With keys 10 and 20, x = 12.5 gives t = 0.25 and a mix of 0.75
        // a + 0.25 b.
        if (!(m_points[i].key > x)) continue;
        const float d = m_points[i].key - m_points[i - 1].key;
        if (d >= kMinKeyStep) {
            const float t = (x - m_points[i - 1].key) / d;
            const QvVector4& a = m_points[i - 1].position;
            const QvVector4& b = m_points[i].position;
            SetXYZ(out, a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t,
                   a.z * (1.0f - t) + b.z * t);
        } else {
            *out = m_points[i].position;
        }
        return;
    }
    *out = m_points[m_count].position;
}

void CPath::EvalCatmullRom(QvVector4* out, float x) const {
    if (m_count == 0) {
        *out = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    if (!(x > m_points[1].key)) {
        *out = m_points[1].position;
        return;
    }
    for (int32_t i = 2; i <= m_count; ++i) {
        if (!(m_points[i].key > x)) continue;
        const float d = m_points[i].key - m_points[i - 1].key;
        if (d >= kMinKeyStep) {
            // Segment i - 1 to i also needs the point on each side. For i = 2 that reaches slot 0,
            // and for i = m_count it reaches slot m_count + 1.
            Vec3::CatmullRom(out, &m_points[i - 2].position, &m_points[i - 1].position,
                             &m_points[i].position, &m_points[i + 1].position,
                             (x - m_points[i - 1].key) / d);
        } else {
            *out = m_points[i - 1].position;
        }
        return;
    }
    *out = m_points[m_count].position;
}

void CPath::GetPosition(int32_t type, QvVector4* out, float parameter) const {
    switch (type) {
        case kLinear:
            EvalLinear(out, parameter);
            break;
        case kCatmullRom:
            EvalCatmullRom(out, parameter);
            break;
        case kBSpline:
            EvalSplineByKey(out, parameter);
            break;
        default:
            SetXYZ(out, 0.0f, 0.0f, 0.0f);
            break;
    }
}

float CPath::Step(int32_t type, QvVector4* out, float parameter, float delta) const {
    // w is preset to 1 because several evaluation paths write only x, y and z.
    QvVector4 from = {0.0f, 0.0f, 0.0f, 1.0f}, to = from;
    GetPosition(type, &from, parameter);
    GetPosition(type, &to, parameter + delta);
    *out = Vec4Ops::Sub(to, from);
    return parameter + delta;
}

float CPath::FindParamAtDistance(int32_t type, QvVector4* out, float start, float distance) const {
    QvVector4 origin = {0.0f, 0.0f, 0.0f, 1.0f}, p = origin;
    GetPosition(type, &origin, start);
    // Takes the distance itself as the first guess for the parameter offset. Each failed probe
    // doubles that offset, up to 1024 times the distance, until the straight-line distance from
    // the origin exceeds the target.
    float r = start + distance;
    float step = distance;
    for (int i = 0; i < kSearchSteps; ++i) {
        GetPosition(type, &p, r);
        if (Vec4Ops::Distance(origin, p) > distance) break;
        r += step;
        step *= 2.0f;
    }
    // Halves from the full bracket. If 0.3 units are covered per unit of parameter, start 0 and
    // distance 3 stop the first loop at r = 12, and this one then samples 12, 6, 9, 10.5 and so on
    // towards 10.
    step = r - start;
    for (int i = 0; i < kSearchSteps; ++i) {
        GetPosition(type, &p, r);
        *out = Vec4Ops::Sub(p, origin);
        const float length = Vec4Ops::Length(*out);
        if (std::fabs(length - distance) < kMinKeyStep) break;
        step *= 0.5f;
        r += length >= distance ? -step : step;
    }
    return r;
}

void CPath::GetOrientation(int32_t type, QvAngleVector* out, float parameter,
                           float halfWindow) const {
    const float first = m_points[1].key;
    const float last = m_points[m_count].key;
    float from, to;
    // At or beyond an end the window slides inward instead of shrinking, so it keeps its width of
    // 2 * halfWindow and the two samples do not both land on the held end point. With last = 100
    // and halfWindow = 5 it spans 90 to 100.
    if (parameter < last && parameter > first) {
        from = parameter - halfWindow;
        to = parameter + halfWindow;
    } else if (parameter <= first) {
        from = first;
        to = first + 2.0f * halfWindow;
    } else {
        from = last - 2.0f * halfWindow;
        to = last;
    }
    QvVector4 a = {0.0f, 0.0f, 0.0f, 1.0f}, b = a;
    GetPosition(type, &a, from);
    GetPosition(type, &b, to);
    const QvVector4 direction = Vec4Ops::Sub(b, a);
    HyDirectionToAngles(out, &direction);
}
