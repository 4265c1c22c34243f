// Carrying a query into a shape's local frame and results back out.
#pragma once

#include "game/collision/geometry/pl_geom.h"
#include "game/collision/hit_shape/shape_transform.h"
#include "graphics/lib/math/qv_matrix.h"

namespace HitTest::Frame {

// Updates the transform; posed is false when local coordinates are world
// coordinates.
struct Local {
    explicit Local(SShapeTransform* transform)
        : t(transform), posed(SShapeTransform::Update(transform) == 1) {}

    QvVector4 PointIn(const QvVector4& p) const {
        if (!posed) return p;
        QvVector4 out;
        qvMtxTransformPoint(&out, &t->m_WorldToLocal, &p);
        return out;
    }
    QvVector4 VectorIn(const QvVector4& v) const {
        if (!posed) return v;
        QvVector4 out;
        qvMtxTransformVector(&out, &t->m_WorldToLocal, &v);
        return out;
    }
    QvVector4 PointOut(const QvVector4& p) const {
        if (!posed) return p;
        QvVector4 out;
        qvMtxTransformPoint(&out, &t->m_LocalToWorld, &p);
        return out;
    }
    QvVector4 VectorOut(const QvVector4& v) const {
        if (!posed) return v;
        QvVector4 out;
        qvMtxTransformVector(&out, &t->m_LocalToWorld, &v);
        return out;
    }
    QvVector4 Centre() const { return PointOut(PlGeom::Origin); }

    SShapeTransform* t;
    bool posed;
};

}  // namespace HitTest::Frame
