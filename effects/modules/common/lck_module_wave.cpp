/*
 * Computes a three-axis sine wave between two bounds, and converts degrees to 16-bit angle units.
 */
#include "effects/modules/common/lck_module_wave.h"

#include <cmath>

#include "effects/base/maths/lck_angle.h"
#include "effects/base/maths/lck_number.h"

int32_t LckModDegToAngle(float degrees) {
    const float units = degrees * LCK_DEG_TO_ANGLE;
    if (!std::isfinite(units)) return 0;
    // Reducing to one turn first keeps the conversion within int32_t for large angles.
    return int32_t(std::fmod(units, 65536.0f));
}

void LckModWave::Set(float period, const LckVec3& bound1, const LckVec3& bound2) {
    speed = period != 0.0f ? 360.0f / period : 0.0f;
    const float b1[3] = {bound1.x, bound1.y, bound1.z}, b2[3] = {bound2.x, bound2.y, bound2.z};
    float c[3], a[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = (b1[i] - b2[i]) * 0.5f;
        c[i] = b2[i] + a[i];
        // The bounds may come in either order: 2 and 6 give centre 4 and amplitude 2 both ways.
        a[i] = LckFabs(a[i]);
    }
    centre.SetXyz(c[0], c[1], c[2]);
    amplitude.SetXyz(a[0], a[1], a[2]);
}

void LckModWave::Value(LckVec3* out, float time, float phase) const {
    const float s = LckSin16(LckModDegToAngle(speed * time + phase));
    out->SetXyz(centre.x + amplitude.x * s, centre.y + amplitude.y * s, centre.z + amplitude.z * s);
}
