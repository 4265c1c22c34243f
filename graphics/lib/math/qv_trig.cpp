/*
 * Converts between radians and integer QvAngle units and offers trigonometric functions in both.
 * The forward functions turn the angle into radians and call cmath or a Rad helper; the inverse
 * ones compute radians first and pass them through qvRadToAngle. That last step also absorbs
 * out-of-domain input, since a NaN becomes angle 0.
 */
#include <cmath>

#include "graphics/lib/math/qv_angle.h"

QvAngle qvRadToAngle(float radians) {
    const float units = radians * kQvRadToAngle;
    // Tested first, because NaN fails both comparisons below and would reach the integer cast,
    // which is undefined for it.
    if (std::isnan(units)) return 0;
    // 2147483648 is exact as a float while INT32_MAX is not; the largest float below it,
    // 2147483520, still fits the cast.
    if (units >= 2147483648.0f) return INT32_MAX;
    if (units <= -2147483648.0f) return INT32_MIN;
    return QvAngle(units);  // truncates toward zero
}

float qvAngleToRad(QvAngle angle) { return float(angle) * kQvAngleToRad; }

float qvSin(QvAngle angle) { return std::sin(qvAngleToRad(angle)); }
float qvCos(QvAngle angle) { return std::cos(qvAngleToRad(angle)); }
float qvTan(QvAngle angle) { return std::tan(qvAngleToRad(angle)); }
float qvCsc(QvAngle angle) { return qvCscRad(qvAngleToRad(angle)); }
float qvSec(QvAngle angle) { return qvSecRad(qvAngleToRad(angle)); }
float qvSinh(QvAngle angle) { return std::sinh(qvAngleToRad(angle)); }
float qvCosh(QvAngle angle) { return std::cosh(qvAngleToRad(angle)); }
float qvTanh(QvAngle angle) { return std::tanh(qvAngleToRad(angle)); }
float qvCoth(QvAngle angle) { return qvCothRad(qvAngleToRad(angle)); }
float qvCsch(QvAngle angle) { return qvCschRad(qvAngleToRad(angle)); }
float qvSech(QvAngle angle) { return qvSechRad(qvAngleToRad(angle)); }

QvAngle qvAsin(float x) { return qvRadToAngle(qvAsinRad(x)); }
QvAngle qvAcos(float x) { return qvRadToAngle(qvAcosRad(x)); }
QvAngle qvAtan(float x) { return qvRadToAngle(qvAtanRad(x)); }
QvAngle qvAcot(float x) { return qvRadToAngle(qvAcotRad(x)); }
QvAngle qvAsec(float x) { return qvRadToAngle(qvAsecRad(x)); }
QvAngle qvAcsc(float x) { return qvRadToAngle(qvAcscRad(x)); }
QvAngle qvAsinh(float x) { return qvRadToAngle(qvAsinhRad(x)); }
QvAngle qvAcosh(float x) { return qvRadToAngle(qvAcoshRad(x)); }
QvAngle qvAcoth(float x) { return qvRadToAngle(qvAcothRad(x)); }
QvAngle qvAtan2(float y, float x) { return qvRadToAngle(qvAtan2Rad(y, x)); }

float qvSinRad(float r) { return std::sin(r); }
float qvCosRad(float r) { return std::cos(r); }
float qvCscRad(float r) { return float(1.0 / double(std::sin(r))); }
float qvSecRad(float r) { return float(1.0 / double(std::cos(r))); }
float qvSinhRad(float r) { return std::sinh(r); }
float qvCoshRad(float r) { return std::cosh(r); }
float qvTanhRad(float r) { return std::tanh(r); }
float qvCothRad(float r) { return 1.0f / std::tanh(r); }
float qvCschRad(float r) { return 1.0f / std::sinh(r); }
float qvSechRad(float r) { return 1.0f / std::cosh(r); }

float qvAsinRad(float x) { return std::asin(x); }
float qvAcosRad(float x) { return std::acos(x); }
float qvAtanRad(float x) { return std::atan(x); }
// Results lie between -pi/2 and pi/2, so a negative x gives a negative angle; x = +0 divides to
// infinity and yields pi/2.
float qvAcotRad(float x) { return std::atan(1.0f / x); }
// With |x| below 1 the reciprocal exceeds 1 in magnitude, so acos returns NaN and qvAsec returns
// 0.
float qvAsecRad(float x) { return std::acos(1.0f / x); }
float qvAcscRad(float x) { return std::asin(1.0f / x); }
float qvAsinhRad(float x) { return std::log(x + std::sqrt(x * x + 1.0f)); }
float qvAcoshRad(float x) { return std::log(x + std::sqrt(x * x - 1.0f)); }
// Needs |x| > 1: x = 2 gives 0.5 * log(3 / 1), about 0.549. Between -1 and 1 the quotient is
// negative and the result NaN; x = 1 gives infinity, which qvAcoth saturates.
float qvAcothRad(float x) {
    const double d = x;
    return float(0.5 * std::log((1.0 + d) / (d - 1.0)));
}
float qvAtan2Rad(float y, float x) { return float(std::atan2(double(y), double(x))); }
