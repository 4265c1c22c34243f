// Reference maths for the vector, matrix and quaternion tests: plain double
// precision 4x4 products and rotations built from the C library, with the
// library's conventions (element 4 * column + row, p' = M * p).
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_quaternion.h"

namespace qvtest {

inline double UnitsToRad(double units) { return units * 2.0 * M_PI / 65536.0; }

// Full 4x4 product a * b.
inline QvMatrix Mul(const QvMatrix& a, const QvMatrix& b) {
    QvMatrix r{};
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += double(a.m[4 * k + row]) * b.m[4 * c + k];
            r.m[4 * c + row] = float(s);
        }
    }
    return r;
}

// Full 4x4 transform of (x, y, z, w).
inline QvVector4 Apply(const QvMatrix& m, QvVector4 p) {
    const float v[4] = {p.x, p.y, p.z, p.w};
    float o[4];
    for (int row = 0; row < 4; ++row) {
        double s = 0.0;
        for (int k = 0; k < 4; ++k) s += double(m.m[4 * k + row]) * v[k];
        o[row] = float(s);
    }
    return {o[0], o[1], o[2], o[3]};
}

// Elementary rotations of an angle in units (0x10000 per turn).
inline QvMatrix RefRot(int axis, double units) {
    const double a = UnitsToRad(units);
    const float s = float(std::sin(a)), c = float(std::cos(a));
    QvMatrix m = kQvMtxIdentity;
    if (axis == 0) {
        m.m[5] = c, m.m[6] = s, m.m[9] = -s, m.m[10] = c;
    } else if (axis == 1) {
        m.m[0] = c, m.m[2] = -s, m.m[8] = s, m.m[10] = c;
    } else {
        m.m[0] = c, m.m[1] = s, m.m[4] = -s, m.m[5] = c;
    }
    return m;
}

// The library's own point transform (3x3 * p + t), as a value.
inline QvVector Transformed(const QvMatrix& m, QvVector p) {
    QvVector out;
    qvPointTransform(&out, &m, &p);
    return out;
}

inline QvMatrix RefTranslation(float x, float y, float z) {
    QvMatrix m = kQvMtxIdentity;
    m.m[12] = x, m.m[13] = y, m.m[14] = z;
    return m;
}

inline QvMatrix RefScaling(float x, float y, float z) {
    QvMatrix m = kQvMtxIdentity;
    m.m[0] = x, m.m[5] = y, m.m[10] = z;
    return m;
}

// A general affine matrix: rotation, non-uniform scale and translation.
inline QvMatrix SampleAffine() {
    return Mul(Mul(Mul(RefTranslation(3.0f, -2.0f, 5.0f), RefRot(2, 0x1234)),
                   Mul(RefRot(0, 0x2345), RefRot(1, -0x0F00))),
               RefScaling(2.0f, 0.5f, 1.5f));
}

inline ::testing::AssertionResult MatrixNear(const QvMatrix& a, const QvMatrix& b, float tol) {
    for (int i = 0; i < 16; ++i) {
        if (!(std::fabs(a.m[i] - b.m[i]) <= tol)) {
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult VecNear(QvVector a, QvVector b, float tol) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult QuatNear(QvQuaternion a, QvQuaternion b, float tol) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol &&
        std::fabs(a.w - b.w) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", "
           << b.y << ", " << b.z << ", " << b.w << ")";
}

// Same rotation: q or -q.
inline ::testing::AssertionResult SameRotation(QvQuaternion a, QvQuaternion b, float tol) {
    if (QuatNear(a, b, tol)) return ::testing::AssertionSuccess();
    return QuatNear(a, {-b.x, -b.y, -b.z, -b.w}, tol);
}

}  // namespace qvtest
