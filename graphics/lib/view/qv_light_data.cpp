// Light data records: sizes, builders and loading into a slot.
#include <cstring>

#include "graphics/lib/view/qv_light_slots.h"

namespace {

// Packs light parameters into the per-type data records and unpacks such a record into a slot. The
// builders for the lit types share one step for colour and intensity and then fill the union
// member of their type; the raw builder copies its whole block. No builder notes the type in the
// record, so the caller must pass the matching type to qvLightSetFromData, which picks the union
// member by it. Loading goes mostly through the slot setters, so derived values such as cutoff and
// attenuation are worked out there.
void Lit(QvLightData* d, const float colour[4], float intensity) {
    std::memcpy(d->lit.colour, colour, sizeof d->lit.colour);
    d->lit.intensity = intensity;
}

}  // namespace

// Each size is the 4-byte first word, 20 bytes of colour and intensity, and the type's fields: a
// point light has 12 + 8 bytes of them, so 4 + 20 + 20 = 44. The type is compared whole, without
// the mask qvLightSetFromData applies, so 0x102 gives 100 here but loads as type 2.
int32_t qvLightDataSize(uint32_t type) {
    switch (type) {
        case QV_LIGHTTYPE_PARALLEL: return 36;
        case QV_LIGHTTYPE_POINT: return 44;
        case QV_LIGHTTYPE_SPOT:
        case QV_LIGHTTYPE_PARALLEL_TARGET: return 64;
        case QV_LIGHTTYPE_SPOT_ROT:
        case QV_LIGHTTYPE_PARALLEL_ROT: return 68;
        default: return 100;
    }
}

// The direction is copied through the pointer, so it must not be null. Bytes of the record beyond
// this type's 36 are left as they were.
void qvLightDataParallel(QvLightData* d, const float colour[4], float intensity,
                         const QvVector* direction) {
    Lit(d, colour, intensity);
    d->lit.parallel.direction = *direction;
}

void qvLightDataPoint(QvLightData* d, const float colour[4], float intensity,
                      const QvVector* position, float innerDist, float outerDist) {
    Lit(d, colour, intensity);
    d->lit.point = {*position, innerDist, outerDist};
}

void qvLightDataSpot(QvLightData* d, const float colour[4], float intensity,
                     const QvVector* position, const QvVector* target, QvAngle innerAngle,
                     QvAngle outerAngle, float innerDist, float outerDist) {
    Lit(d, colour, intensity);
    d->lit.spot = {*position, *target, innerAngle, outerAngle, innerDist, outerDist};
}

void qvLightDataSpotRot(QvLightData* d, const float colour[4], float intensity,
                        const QvVector* position, int32_t order, const QvAngle angles[3],
                        QvAngle innerAngle, QvAngle outerAngle, float innerDist, float outerDist) {
    Lit(d, colour, intensity);
    d->lit.spotRot = {*position, order, {angles[0], angles[1], angles[2]},
                      innerAngle, outerAngle, innerDist, outerDist};
}

// All four extra values are stored in the record, though loading passes just the first two to the
// slot.
void qvLightDataTarget(QvLightData* d, const float colour[4], float intensity,
                       const QvVector* position, const QvVector* target, const float extra[4]) {
    Lit(d, colour, intensity);
    d->lit.target = {*position, *target, {extra[0], extra[1], extra[2], extra[3]}};
}

void qvLightDataRot(QvLightData* d, const float colour[4], float intensity,
                    const QvVector* position, int32_t order, const QvAngle angles[3],
                    const float extra[4]) {
    Lit(d, colour, intensity);
    d->lit.rot = {*position, order, {angles[0], angles[1], angles[2]},
                  {extra[0], extra[1], extra[2], extra[3]}};
}

void qvLightDataRaw(QvLightData* d, const QvLightDataRaw* raw) { d->raw = *raw; }

// Loading does not touch the enabled word: a slot that was off stays off until qvLightSetSlot
// turns it on.
void qvLightSetFromData(int32_t index, const QvLightData* data, uint32_t type) {
    // The check is needed here because the slot array is indexed directly below, not through the
    // range-checked setters.
    if (index < 0 || index >= kQvLightSlots || data == nullptr) return;
    // Bits outside the mask are dropped before the type is stored, so the set-up compares clean
    // type values.
    type &= QV_LIGHTTYPE_DATA_MASK;
    QvLightSlot* s = &qvLightStateMutable()->slots[index];
    s->type = type;
    if (type == QV_LIGHTTYPE_RAW) {
        const QvLightDataRaw& r = data->raw;
        // A raw record has no intensity field; 1 makes the set-up send its colours unscaled and
        // replaces any value from an earlier load.
        s->intensity = 1.0f;
        std::memcpy(s->ambient, r.ambient, sizeof s->ambient);
        std::memcpy(s->diffuse, r.diffuse, sizeof s->diffuse);
        std::memcpy(s->specular, r.specular, sizeof s->specular);
        // All four components are copied, so a raw light keeps its own w, whereas
        // qvLightSetPosition forces w to 1.
        std::memcpy(s->position, r.position, sizeof s->position);
        std::memcpy(s->direction, r.direction, sizeof s->direction);
        s->spotExponent = r.spotExponent;
        s->spotCutoff = r.spotCutoff;
        std::memcpy(s->attenuation, r.attenuation, sizeof s->attenuation);
        return;
    }
    const QvLightDataLit& l = data->lit;
    auto position = [&](const QvVector& p) { qvLightSetPosition(index, p.x, p.y, p.z); };
    auto target = [&](const QvVector& t) { qvLightSetTarget(index, t.x, t.y, t.z); };
    switch (type) {
        case QV_LIGHTTYPE_PARALLEL: {
            const QvVector& d = l.parallel.direction;
            qvLightSetDirection(index, d.x, d.y, d.z);
            break;
        }
        case QV_LIGHTTYPE_POINT:
            position(l.point.position);
            qvLightSetRange(index, l.point.innerDist, l.point.outerDist);
            break;
        case QV_LIGHTTYPE_SPOT:
            position(l.spot.position);
            target(l.spot.target);
            // Sets the GL exponent and cutoff along with the angles, as the record holds angles
            // alone.
            qvLightSetCone(index, l.spot.innerAngle, l.spot.outerAngle);
            qvLightSetRange(index, l.spot.innerDist, l.spot.outerDist);
            break;
        case QV_LIGHTTYPE_SPOT_ROT: {
            const QvLightDataSpotRot& r = l.spotRot;
            position(r.position);
            // The setter also turns the angles into the slot's direction, which the set-up reads
            // for this type.
            qvLightSetRotation(index, r.order, r.angles[0], r.angles[1], r.angles[2]);
            qvLightSetCone(index, r.innerAngle, r.outerAngle);
            qvLightSetRange(index, r.innerDist, r.outerDist);
            break;
        }
        case QV_LIGHTTYPE_PARALLEL_TARGET:
            position(l.target.position);
            target(l.target.target);
            qvLightSetExtra(index, l.target.extra[0], l.target.extra[1]);
            break;
        case QV_LIGHTTYPE_PARALLEL_ROT: {
            const QvLightDataRot& r = l.rot;
            position(r.position);
            qvLightSetRotation(index, r.order, r.angles[0], r.angles[1], r.angles[2]);
            qvLightSetExtra(index, r.extra[0], r.extra[1]);
            break;
        }
        default:
            // Reached by combined or unknown bits, such as 3 or 0x10001; colours and intensity
            // keep their earlier values.
            return;  // only the type is stored
    }
    // One record colour serves both diffuse and specular; their alphas stay as they were in the
    // slot.
    qvLightSetDiffuseSpecular(index, l.colour[0], l.colour[1], l.colour[2]);
    s->intensity = l.intensity;
    // These records carry no ambient colour, so clearing it stops one from an earlier raw load
    // from lingering.
    qvLightSetAmbientColor(index, 0.0f, 0.0f, 0.0f);
}
