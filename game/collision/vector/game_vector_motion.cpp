// Motion, steering and random placement of the game vector functions.
#include <algorithm>
#include <cmath>

#include "game/collision/geometry/pl_geom.h"
#include "game/collision/geometry/vec4_ops.h"
#include "game/collision/random/random64.h"
#include "game/collision/vector/game_vector.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace Vec3 {

using namespace Vec4Ops;

namespace {

// Moves and steers points, computes lob velocities and places points at random. MoveTowardsOrigin
// is MoveTowards with a fixed target, and both random functions start from RandomDirection before
// drawing their distances. Those draws advance shared generators, so their number and order affect
// later results.
constexpr float kLobRise = 0.013611111f;

// Four angle draws from generator 2: x += sin a1, z += cos a2, x += sin a3,
// y += cos a4, from (0, 0, 0); normalised.
QvVector4 RandomDirection() {
    // One draw per statement fixes which draw feeds which component; merging them into one
    // expression could change the sequence.
    QvVector4 u = {0.0f, 0.0f, 0.0f, 1.0f};
    u.x += qvSin(QvAngle(Random64::Below(0x10000)));
    u.z += qvCos(QvAngle(Random64::Below(0x10000)));
    u.x += qvSin(QvAngle(Random64::Below(0x10000)));
    u.y += qvCos(QvAngle(Random64::Below(0x10000)));
    return Normalise(u);
}

}  // namespace

void MoveTowards(QvVector4* p, const QvVector4* target, float step) {
    const float m = std::fabs(step);
    const QvVector4 d = Sub(*target, *p);
    const float l = Length(d);
    // The l > 0 test avoids 0 / 0 when step is 0 and the points coincide. At distance 10 a step of
    // 3 or -3 moves p by 0.3 of the gap, and p keeps its own w.
    if (l >= m && l > 0.0f) {
        const QvVector4 moved = AddScaled(*p, d, m / l);
        *p = Make(moved.x, moved.y, moved.z, p->w);
    } else {
        *p = *target;
    }
}

void MoveTowardsOrigin(QvVector4* p, float step) { MoveTowards(p, &PlGeom::Origin, step); }

void PullBack(QvVector4* out, const QvVector4* p, float limit, const QvVector4* ref,
              const QvVector4* dir) {
    // limit - e is negative past the limit, so p moves against dir: e = 7 with limit 5 gives p - 2
    // dir.
    const float e = Vec4Ops::Distance(*ref, *p);
    *out = e > limit ? AddScaled(*p, *dir, limit - e) : *p;
}

int Steer(QvVector4* out, const QvVector4* current, const QvVector4* anchor,
          const QvVector4* target, float a, float b, float minimum) {
    const QvVector4 span = Sub(*target, *anchor);
    const float d = Length(span);
    if (d < minimum) {
        *out = *target;
        return 0;
    }
    const QvVector4 n = Scale(span, 1.0f / d);
    // e is how far the anchor already lies beyond current along n, and b damps the new step by it:
    // d = 10, a = 0.5, e = 5, b = 0.2 gives 5 - 1 = 4. A minimum above 0 also keeps 1 / d finite.
    const float e = Dot(Sub(*anchor, *current), n);
    *out = AddScaled(*anchor, n, std::max(d * a - e * b, minimum));
    return 1;
}

void MidpointOrSide(QvVector4* out, int32_t quarterTurns, float distance, const QvVector4* p,
                    const QvVector4* q) {
    const QvVector4 span = Sub(*q, *p);
    if (Length(span) > 0.1f || quarterTurns == 0) {
        *out = AddScaled(*p, span, 0.5f);
        return;
    }
    QvMatrix turn;
    // 0x4000 is a quarter of the 16-bit circle, so quarterTurns 1 is 90 degrees and 4 a full turn.
    qvMtxRotateY(&turn, &PlGeom::IdentityMatrix, quarterTurns * 0x4000);
    const QvVector4 scaled = Scale(Normalise(span), distance);
    const QvVector v = {scaled.x, scaled.y, scaled.z};
    QvVector4 turned;
    qvMtxTransformVector(&turned, &turn, &v);
    *out = Add(*p, turned);
}

void LobVelocity(QvVector4* out, const QvVector4* from, const QvVector4* to, float speed) {
    const QvVector4 d = Sub(*to, *from);
    // t is the flight time at the given speed. Height enters only through this length: for d =
    // (30, 0, 40) and speed 5, t is 10 and the velocity (3, kLobRise * 10, 4). Zero speed makes t
    // infinite or NaN, which the next test catches.
    const float t = Length(d) / speed;
    if (!(t != 0.0f) || !std::isfinite(t)) {
        *out = Make(0.0f, 0.0f, 0.0f);
        return;
    }
    *out = Make(d.x / t, kLobRise * t, d.z / t);
}

void RandomAround(QvVector4* out, const QvVector4* centre, float radius) {
    const QvVector4 u = RandomDirection();
    const float r = Random64::Float(radius);
    *out = AddScaled(*centre, u, r);
}

void RandomSpread(QvVector4* out, const QvVector4* centre, const QvVector4* extent) {
    const QvVector4 u = RandomDirection();
    // Named locals keep the draws in x, y, z order, which function arguments would not guarantee.
    const float rx = Random64::Float(extent->x);
    const float ry = Random64::Float(extent->y);
    const float rz = Random64::Float(extent->z);
    *out = Make(u.x * rx + centre->x, u.y * ry + centre->y, u.z * rz + centre->z);
}

}  // namespace Vec3
