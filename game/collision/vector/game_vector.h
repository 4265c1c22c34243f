// Free functions over the game's 4-float vectors for measuring, moving,
// steering, lobbing and random placement. They compute x, y and z; the w of
// a computed result carries no meaning, while results that are copies of an
// input ("all four words") keep its w. y is up; horizontal is the x-z plane.
// Angles are 16-bit.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_vector.h"

class HyCamera;

namespace Vec3 {

// Measures.
float DistanceXZ(const QvVector4* a, const QvVector4* b);
float LengthXZ(const QvVector4* v);
// 2 when |z| exceeds |x| and |y|; else 0 when |x| >= |y|; else 1.
int MaxAxis(const QvVector4* v);
void Abs(QvVector4* v);

// Constructions.
void Lerp(QvVector4* out, const QvVector4* a, const QvVector4* b, float t);
void FromYaw(QvVector4* out, QvAngle angle, float length);
// v scaled to the length; a v shorter than 0.01 is copied unchanged.
void SetLength(QvVector4* out, const QvVector4* v, float length);
void DirectionScaled(QvVector4* out, const QvVector4* from, const QvVector4* to, float length);
// The point beyond b on the line from a through b.
void Extend(QvVector4* out, const QvVector4* a, const QvVector4* b, float distance);
// parallel = n (v . n), perpendicular = v - parallel (n of unit length).
void SplitAlong(QvVector4* parallel, QvVector4* perpendicular, const QvVector4* v,
                const QvVector4* n);
// v less the offset of a from b along the unit normal n (w from v).
void PlaneCorrect(QvVector4* out, const QvVector4* v, const QvVector4* a, const QvVector4* b,
                  const QvVector4* n);
// The foot of p on the line from origin towards towards, moved on by extra.
void ProjectOnLine(QvVector4* out, const QvVector4* origin, const QvVector4* towards,
                   const QvVector4* p, float extra);
// Catmull-Rom blend; t < 0 (or not a number) gives p1, t > 1 gives p2 (all
// four words).
void CatmullRom(QvVector4* out, const QvVector4* p0, const QvVector4* p1, const QvVector4* p2,
                const QvVector4* p3, float t);

// Motion.
// p moved by |step| towards target; p = target (all four words) when nearer
// than that or already there.
void MoveTowards(QvVector4* p, const QvVector4* target, float step);
void MoveTowardsOrigin(QvVector4* p, float step);
// With e = |ref - p|: out = p + dir (limit - e) when e > limit, else p.
void PullBack(QvVector4* out, const QvVector4* p, float limit, const QvVector4* ref,
              const QvVector4* dir);
// A point on the ray from anchor towards target, never nearer the anchor
// than minimum; answers 1, or 0 with out = target when the target itself is
// nearer than minimum.
int Steer(QvVector4* out, const QvVector4* current, const QvVector4* anchor,
          const QvVector4* target, float a, float b, float minimum);
// The midpoint of p and q, or, when they nearly coincide and quarterTurns is
// not 0, p plus their direction scaled by distance and turned about y.
void MidpointOrSide(QvVector4* out, int32_t quarterTurns, float distance, const QvVector4* p,
                    const QvVector4* q);
// The launch velocity of a lob from one point to another; (0, 0, 0) when the
// points coincide or the speed is 0.
void LobVelocity(QvVector4* out, const QvVector4* from, const QvVector4* to, float speed);

// Randomness (the game generators).
// centre + u r: u a random direction (four integer draws), r a uniform float
// below radius.
void RandomAround(QvVector4* out, const QvVector4* centre, float radius);
// u.i r_i + centre.i, each r_i a uniform float below extent.i (x, y, z).
void RandomSpread(QvVector4* out, const QvVector4* centre, const QvVector4* extent);

}  // namespace Vec3

namespace Math {

// The world-space ray from the camera through screen pixel (sx, sy):
// Camera::ScreenRay under the name the vector helpers use. Answers 1.
int ScreenPointRay(QvVector4* point, QvVector4* direction, float sx, float sy, HyCamera* camera);

}  // namespace Math
