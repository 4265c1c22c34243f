// The attacker's record and a body's hit state.
#include <cstring>

#include "game/collision/body/body_collider.h"

// Fills the attacker's record and keeps the outcome of a body's latest test. Both shorter forms
// funnel into the Set that takes a position. Record then copies the finished record into the state
// beside the contact point and value, and Get hands these out by code.
void BodyHitInfo::Clear(BodyHitInfo* info) { Set(info, 0, 0.0f, 0, 0); }

void BodyHitInfo::Set(BodyHitInfo* info, int32_t source, float power, int32_t kind,
                      int32_t area) {
    const QvVector4 origin = {0, 0, 0, 1.0f};
    Set(info, source, power, kind, area, &origin);
}

void BodyHitInfo::Set(BodyHitInfo* info, int32_t source, float power, int32_t kind, int32_t area,
                      const QvVector4* position) {
    info->source = source;
    info->power = power;
    info->kind = kind;
    info->area = area;
    info->position = *position;
}

int SBodyHitState::Record(int outcome, const QvVector4& at, float radius,
                          const BodyHitInfo* record) {
    hit = outcome != 0 ? 1 : 0;
    // A miss leaves the older fields as they were; the hit checks in Get keep them from being
    // read.
    if (hit == 0) return 0;
    point = at;
    value = radius;
    if (record != nullptr) {
        info = *record;
    } else {
        // A hit without a record must not leave the previous attacker's data readable.
        std::memset(&info, 0, sizeof info);
    }
    return 1;
}

int SBodyHitState::Get(int32_t code, SCollExchange* out) const {
    switch (code) {
        case CBodyCollider::kGetHit:
            out->value = hit;
            return 1;
        case CBodyCollider::kGetHitPoint:
            if (hit == 0) return 0;
            out->vector = point;
            // The bits are copied unconverted, so the reader must copy them back into a float.
            std::memcpy(&out->value, &value, sizeof value);
            return 1;
        case CBodyCollider::kGetKind:
            if (hit == 0) return 0;
            out->value = info.kind;
            return 1;
        case CBodyCollider::kGetSource:
            if (hit == 0) return 0;
            out->value = info.source;
            return 1;
        case CBodyCollider::kGetPower:
            if (hit == 0) return 0;
            std::memcpy(&out->value, &info.power, sizeof info.power);
            return 1;
        case 5:
            return 0;
        default:
            // Unlike 0, this marks a code the state does not know; the bodies' own Get turns it
            // into 0.
            return -1;
    }
}
