// Rotation matrices to three angles, in six axis orders. The first angle
// comes from one axis column, the second from the same column by the
// two-angle rule, the third from the other two columns.
#include "game/collision/angle/game_angle.h"

namespace Math {

namespace {

struct Columns {
    QvVector X, Y, Z;
};

Columns ColumnsOf(const QvMatrix* m) {
    const float* e = m->m;
    return {{e[0], e[1], e[2]}, {e[4], e[5], e[6]}, {e[8], e[9], e[10]}};
}

// a = qvAtan2(u, v), b by the two-angle rule; s, k its sine and cosine.
struct FirstTwo {
    QvAngle a, b;
    float s, k;
};

FirstTwo Angles(float u, float v, float w) {
    const QvAngle a = qvAtan2(u, v);
    return {a, SecondAngle(a, u, v, w), qvSin(a), qvCos(a)};
}

}  // namespace

void MatrixToAnglesYXZ(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ) {
    const Columns c = ColumnsOf(m);
    const FirstTwo f = Angles(c.Z.x, c.Z.z, -c.Z.y);
    *outY = f.a;
    *outX = f.b;
    *outZ = qvAtan2(c.Y.z * f.s - c.Y.x * f.k, c.X.x * f.k - c.X.z * f.s);
}

void MatrixToAnglesXYZ(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ) {
    const Columns c = ColumnsOf(m);
    const FirstTwo f = Angles(-c.Z.y, c.Z.z, c.Z.x);
    *outX = f.a;
    *outY = f.b;
    *outZ = qvAtan2(c.X.z * f.s + c.X.y * f.k, c.Y.z * f.s + c.Y.y * f.k);
}

void MatrixToAnglesYZX(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ) {
    const Columns c = ColumnsOf(m);
    const FirstTwo f = Angles(-c.X.z, c.X.x, c.X.y);
    *outY = f.a;
    *outZ = f.b;
    *outX = qvAtan2(c.Y.x * f.s + c.Y.z * f.k, c.Z.x * f.s + c.Z.z * f.k);
}

void MatrixToAnglesZYX(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ) {
    const Columns c = ColumnsOf(m);
    const FirstTwo f = Angles(c.X.y, c.X.x, -c.X.z);
    *outZ = f.a;
    *outY = f.b;
    *outX = qvAtan2(c.Z.x * f.s - c.Z.y * f.k, c.Y.y * f.k - c.Y.x * f.s);
}

void MatrixToAnglesXZY(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ) {
    const Columns c = ColumnsOf(m);
    const FirstTwo f = Angles(c.Y.z, c.Y.y, -c.Y.x);
    *outX = f.a;
    *outZ = f.b;
    *outY = qvAtan2(c.X.y * f.s - c.X.z * f.k, c.Z.z * f.k - c.Z.y * f.s);
}

void MatrixToAnglesZXY(const QvMatrix* m, QvAngle* outX, QvAngle* outY, QvAngle* outZ) {
    const Columns c = ColumnsOf(m);
    const FirstTwo f = Angles(-c.Y.x, c.Y.y, c.Y.z);
    *outZ = f.a;
    *outX = f.b;
    *outY = qvAtan2(c.Z.y * f.s + c.Z.x * f.k, c.X.y * f.s + c.X.x * f.k);
}

}  // namespace Math
