// Ray tests against spheres, cylinders, tubes and capsules.
#include <cmath>
#include <initializer_list>

#include "game/collision/geometry/pl_geom.h"
#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/hit_shape/hit_test.h"
#include "game/collision/hit_shape/hit_test_frame.h"

namespace HitTest {

using namespace Vec4Ops;
using Frame::Local;

namespace {

QvVector4 AsPoint(QvVector4 v) {
    v.w = 1.0f;
    return v;
}

// The smaller root of a t^2 + b t + c = 0 as the point o + t d, when there
// is one and it lies ahead of the origin.
bool SmallerRootAhead(float a, float b, float c, const QvVector4& o, const QvVector4& d,
                      QvVector4* hit) {
    if (a == 0.0f) return false;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return false;
    const float t = (-b - std::sqrt(disc)) / (2.0f * a);
    *hit = AsPoint(AddScaled(o, d, t));
    return Dot(Sub(*hit, o), d) >= 0.0f;
}

// A primitive's result: point and normal found in the local frame, carried
// out with the bounding centre.
void Fill(SHitResult* result, const Local& frame, float boundingRadius, const QvVector4& point,
          const QvVector4& normal) {
    result->hit = 1;
    result->attribute = 0;
    result->element = -1;
    result->triangle = -1;
    result->boundingRadius = boundingRadius;
    result->boundingCentre = frame.Centre();
    result->point = frame.PointOut(point);
    result->normal = frame.VectorOut(normal);
}

// A flat elliptic cap at height h above the origin along the axis (the
// distance the ray still has to go, measured against -d.y).
bool CapHit(const QvVector4& o, const QvVector4& d, float h, float rx, float rz, QvVector4* hit) {
    *hit = AsPoint(AddScaled(o, d, h / -d.y));
    if (Dot(Sub(*hit, o), d) < 0.0f) return false;
    const float rho = std::sqrt(hit->x * hit->x + hit->z * hit->z);
    float e = 1.0f;
    if (rho > 0.0f) {
        const float ex = hit->x / rho * rx, ez = hit->z / rho * rz;
        e = std::sqrt(ex * ex + ez * ez);
    }
    return rho < e;
}

// A capsule's end: the point m of the ray's line nearest to the end centre,
// when it lies within the radius and ahead of the origin.
bool EndHit(const QvVector4& o, const QvVector4& d, const QvVector4& end, float r, QvVector4* m) {
    const PlGeom::Line line = {o, d};
    const float distance = PlGeom::PointLineDistance(&end, &line, m);
    *m = AsPoint(*m);
    return distance <= r && Dot(Sub(*m, o), d) >= 0.0f;
}

// Capsule along an axis (1 = Y, 0 = X); u and v are the two other axes.
int RayCapsule(const SHitRay* ray, const CapsuleDims* dims, SShapeTransform* t, SHitResult* result,
               int axis) {
    const Local frame(t);
    const QvVector4 o = frame.PointIn(ray->origin), d = frame.VectorIn(ray->direction);
    const float half = dims->length * 0.5f, r = dims->radius;
    // Components across the axis (u, v) and along it (a).
    const auto across = [axis](const QvVector4& p, float* u, float* v) {
        *u = axis == 1 ? p.x : p.y;
        *v = p.z;
    };
    float du, dv, ou, ov;
    across(d, &du, &dv);
    across(o, &ou, &ov);
    QvVector4 point, normal;
    bool hit = false;
    if (SmallerRootAhead(du * du + dv * dv, 2.0f * (du * ou + dv * ov), ou * ou + ov * ov - r * r,
                         o, d, &point)) {
        const float along = Component(point, axis);
        if (-half < along && along < half) {
            normal = axis == 1 ? Make(point.x, 0.0f, point.z) : Make(0.0f, point.y, point.z);
            hit = true;
        }
    }
    for (const float sign : {1.0f, -1.0f}) {
        if (hit) break;
        const QvVector4 end =
            axis == 1 ? Make(0.0f, sign * half, 0.0f, 1.0f) : Make(sign * half, 0.0f, 0.0f, 1.0f);
        if (EndHit(o, d, end, r, &point)) {
            normal = Sub(point, end);
            hit = true;
        }
    }
    if (!hit) return 0;
    if (result != nullptr)
        Fill(result, frame, CapsuleBoundingRadius(dims), point, Normalise(normal));
    return 1;
}

}  // namespace

int RaySphere(const SHitRay* ray, float radius, SShapeTransform* t, SHitResult* result) {
    const QvVector4 rel = t != nullptr ? Sub(ray->origin, t->m_Position) : ray->origin;
    if (Length(rel) <= radius) return 0;
    const Local frame(t);
    const QvVector4 o = frame.PointIn(ray->origin), d = frame.VectorIn(ray->direction);
    const float b = Dot(d, o), a = Dot(d, d);
    if (a == 0.0f) return 0;
    const float disc = b * b - (Dot(o, o) - radius * radius) * a;
    if (disc < 0.0f) return 0;
    const float root = -b / a - std::sqrt(disc) / a;
    if (root < 0.0f) return 0;
    if (result == nullptr) return 1;
    const QvVector4 point = AsPoint(AddScaled(o, d, root));
    Fill(result, frame, radius, point, Normalise(Make(point.x, point.y, point.z)));
    return 1;
}

int RayCylinderY(const SHitRay* ray, const CylinderDims* dims, SShapeTransform* t,
                 SHitResult* result) {
    const float rx = dims->radiusX, rz = dims->radiusZ, half = dims->length * 0.5f;
    if (rz == 0.0f) return 0;
    const Local frame(t);
    const QvVector4 o = frame.PointIn(ray->origin), d = frame.VectorIn(ray->direction);
    const float k = (rx / rz) * (rx / rz);
    QvVector4 point, normal;
    bool hit = false;
    if (SmallerRootAhead(d.x * d.x + k * d.z * d.z, 2.0f * (d.x * o.x + k * d.z * o.z),
                         o.x * o.x - rx * rx + k * o.z * o.z, o, d, &point) &&
        -half < point.y && point.y < half) {
        normal = Normalise(Make(point.x, 0.0f, point.z));
        hit = true;
    } else if (d.y < 0.0f && o.y - half > 0.0f && CapHit(o, d, o.y - half, rx, rz, &point)) {
        normal = Make(0.0f, 1.0f, 0.0f);
        hit = true;
    } else if (d.y > 0.0f && o.y + half < 0.0f && CapHit(o, d, o.y + half, rx, rz, &point)) {
        normal = Make(0.0f, -1.0f, 0.0f);
        hit = true;
    }
    if (!hit) return 0;
    if (result != nullptr) Fill(result, frame, CylinderBoundingRadius(dims), point, normal);
    return 1;
}

int RayTubeX(const SHitRay* ray, const TubeDims* dims, SShapeTransform* t, SHitResult* result) {
    const float ry = dims->radiusY, rz = dims->radiusZ, half = dims->length * 0.5f;
    if (rz == 0.0f) return 0;
    const Local frame(t);
    const QvVector4 o = frame.PointIn(ray->origin), d = frame.VectorIn(ray->direction);
    const float k = (ry / rz) * (ry / rz);
    QvVector4 point;
    if (!SmallerRootAhead(d.y * d.y + k * d.z * d.z, 2.0f * (d.y * o.y + k * d.z * o.z),
                          o.y * o.y - ry * ry + k * o.z * o.z, o, d, &point) ||
        !(-half < point.x && point.x < half)) {
        return 0;
    }
    if (result != nullptr) {
        const CylinderDims bound = {dims->length, ry, rz};
        Fill(result, frame, CylinderBoundingRadius(&bound), point,
             Normalise(Make(0.0f, point.y, point.z)));
    }
    return 1;
}

int RayCapsuleY(const SHitRay* ray, const CapsuleDims* dims, SShapeTransform* t,
                SHitResult* result) {
    return RayCapsule(ray, dims, t, result, 1);
}

int RayCapsuleX(const SHitRay* ray, const CapsuleDims* dims, SShapeTransform* t,
                SHitResult* result) {
    return RayCapsule(ray, dims, t, result, 0);
}

}  // namespace HitTest
