// Building a path: points, phantom end points, keys and transforms.
#include "game/collision/geometry/pl_geom.h"
#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/path/c_path.h"

// Fills a path's slots and gives them the keys by which it is later evaluated. Appended points
// take slots 1 upward, Finish derives the two phantom ends from them, and the key builders then
// add up distances from slot to slot. Finish has to follow the last append, and BuildSplineKeys
// has to follow Finish because it reads the phantom points.
CPath::CPath() : m_count(0) {
    for (Point& p : m_points) p = {0.0f, {0.0f, 0.0f, 0.0f, 1.0f}};
}

void CPath::Clear() { m_count = 0; }

void CPath::Append(const Point& point) {
    if (m_count >= kMaxPoints) return;
    // Incrementing first puts the first point in slot 1 and the 32nd in slot 32, leaving 33 for
    // the phantom.
    m_points[++m_count] = point;
}

void CPath::AddPoint(const QvVector4* position) { Append({0.0f, *position}); }

void CPath::AddRecord(const Point* record) { Append(*record); }

void CPath::SetRecords(const Point* records, int32_t n) {
    Clear();
    for (int32_t i = 0; i < n && i < kMaxPoints; ++i) Append(records[i]);
    Finish();
}

void CPath::SetPoints(const PointList* list) {
    Clear();
    for (int32_t i = 0; i < list->count && i < kMaxPoints; ++i) AddPoint(&list->points[i]);
    Finish();
}

void CPath::Finish() {
    const int32_t n = m_count;
    if (n >= 2) {
        auto mirror = [](const QvVector4& p, const QvVector4& q) {
            // Reflects q through p: p.x = 2 and q.x = 5 give -1, and a w of 1 stays 1.
            return QvVector4{2.0f * p.x - q.x, 2.0f * p.y - q.y, 2.0f * p.z - q.z,
                             2.0f * p.w - q.w};
        };
        m_points[0].position = mirror(m_points[1].position, m_points[2].position);
        m_points[n + 1].position = mirror(m_points[n].position, m_points[n - 1].position);
    } else {
        // A lone point is copied whole to slots 0 and 2, key included.
        m_points[0] = m_points[1];
        m_points[n + 1] = m_points[n];
    }
}

float CPath::BuildLinearKeys() {
    m_points[0].key = 0.0f;
    m_points[1].key = 0.0f;
    for (int32_t i = 2; i <= m_count; ++i) {
        // Points at x = 0, 3 and 7 on a line get the keys 0, 3 and 7.
        m_points[i].key = m_points[i - 1].key +
                          PlGeom::Distance(&m_points[i - 1].position, &m_points[i].position);
    }
    return m_count >= 2 ? m_points[m_count].key : 0.0f;
}

float CPath::BuildSplineKeys() {
    m_points[0].key = 0.0f;
    if (m_count == 0) return 0.0f;
    QvVector4 previous = m_points[0].position;
    float sum = 0.0f;
    for (int32_t i = 1; i <= m_count; ++i) {
        // EvalBSpline leaves w alone, so the copy provides it.
        QvVector4 p = previous;
        EvalBSpline(&p, float(i));
        sum += PlGeom::Distance(&previous, &p);
        m_points[i].key = sum;
        previous = p;
    }
    return sum;
}

void CPath::CopyKeys(CPath* destination, const CPath* source) {
    for (int32_t i = 0; i <= source->m_count; ++i) {
        destination->m_points[i].key = source->m_points[i].key;
    }
}

void CPath::Transform(const QvMatrix* m) {
    // The phantoms move along, so Finish need not run again, but the keys stay and no longer match
    // lengths if the matrix scales.
    for (int32_t i = 0; i <= m_count + 1; ++i) {
        QvVector4& p = m_points[i].position;
        qvMtxTransformPoint(&p, m, &p);
    }
}

CPath::Point* CPath::GetPoint(int32_t n) { return n >= 0 && n < kSlots ? &m_points[n] : nullptr; }

const CPath::Point* CPath::GetPoint(int32_t n) const {
    return n >= 0 && n < kSlots ? &m_points[n] : nullptr;
}

float CPath::GetLength() const {
    float sum = 0.0f;
    for (int32_t i = 2; i <= m_count; ++i) {
        sum += PlGeom::Distance(&m_points[i - 1].position, &m_points[i].position);
    }
    return sum;
}
