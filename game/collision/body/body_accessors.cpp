// Accessors every body collider offers over its Get and Set codes.
#include <cstring>

#include "game/collision/angle/game_angle.h"
#include "game/collision/body/body_collider.h"

// Wraps the numbered Get and Set calls of a body collider in typed functions. Each getter passes a
// zeroed exchange record to Get and copies the answer out only when Get returns non-zero. The
// setters convert their input to the four-float vector that Set takes, angles first becoming a
// quaternion.
bool CBodyCollider::IsHit() {
    SCollExchange e{};
    return Get(kGetHit, &e) != 0 && e.value != 0;
}

bool CBodyCollider::GetHitPoint(QvVector4* point, float* value) {
    SCollExchange e{};
    if (Get(kGetHitPoint, &e) == 0) return false;
    if (point != nullptr) *point = e.vector;
    // The value word carries a float's bits, so they are copied rather than converted as an
    // integer.
    if (value != nullptr) std::memcpy(value, &e.value, sizeof *value);
    return true;
}

bool CBodyCollider::GetHitKind(int32_t* kind) {
    SCollExchange e{};
    // The getters with a single output refuse null before asking, while GetHitPoint lets either
    // output be left out.
    if (kind == nullptr || Get(kGetKind, &e) == 0) return false;
    *kind = e.value;
    return true;
}

bool CBodyCollider::GetHitSource(int32_t* source) {
    SCollExchange e{};
    if (source == nullptr || Get(kGetSource, &e) == 0) return false;
    *source = e.value;
    return true;
}

bool CBodyCollider::GetHitPower(float* power) {
    SCollExchange e{};
    if (power == nullptr || Get(kGetPower, &e) == 0) return false;
    std::memcpy(power, &e.value, sizeof *power);
    return true;
}

bool CBodyCollider::GetHitCode5(int32_t* value) {
    SCollExchange e{};
    if (value == nullptr || Get(5, &e) == 0) return false;
    *value = e.value;
    return true;
}

bool CBodyCollider::SetPosition(const QvVector4* position) {
    // The pointer is passed on unchecked, unlike in the two rotation setters.
    return Set(kSetPosition, position) != 0;
}

bool CBodyCollider::SetRotation(const QvQuaternion* rotation) {
    if (rotation == nullptr) return false;
    // Component order is x, y, z, w, with the scalar part last.
    const QvVector4 q = {rotation->x, rotation->y, rotation->z, rotation->w};
    return Set(kSetRotation, &q) != 0;
}

bool CBodyCollider::SetRotationAngles(const QvAngleVector* angles) {
    if (angles == nullptr) return false;
    QvQuaternion q;
    Math::AnglesToRotation(&q, angles->x, angles->y, angles->z);
    return SetRotation(&q);
}
