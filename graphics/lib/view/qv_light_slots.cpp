// Light slots: reset values and setters.
#include "graphics/lib/view/qv_light_slots.h"

#include "graphics/lib/math/qv_angle.h"

namespace {

// Holds the one shared light state and the setters that edit it. The setters only store values,
// and some derive others at once: rotation gives a direction, cone angles give a cutoff, and a
// range gives attenuation. The data loader and the set-up reach the same object through
// qvLightStateMutable, so a change here shows in OpenGL at the next qvLightApplyAll. Where two
// setters write the same field, the later call wins.
QvLightState gLights = {{0.2f, 0.2f, 0.2f, 1.0f}, kQvMtxIdentity, {}, 0, 0, 0, {}, {}, {}, {}, {}};

// The setters' shared range check: a null result makes them do nothing for a bad index.
QvLightSlot* Slot(int32_t index) {
    return index >= 0 && index < kQvLightSlots ? &gLights.slots[index] : nullptr;
}

void Set3(float* dst, float a, float b, float c) {
    dst[0] = a;
    dst[1] = b;
    dst[2] = c;
}

// Reset values; the spot exponent and cutoff are kept.
void ResetSlot(QvLightSlot* s) {
    s->enabled = 0;
    s->type = QV_LIGHTTYPE_PARALLEL;
    s->intensity = 1.0f;
    Set3(s->ambient, 0, 0, 0);
    s->ambient[3] = 1;
    Set3(s->diffuse, 1, 1, 1);
    s->diffuse[3] = 1;
    Set3(s->specular, 1, 1, 1);
    s->specular[3] = 1;
    Set3(s->direction, 0, 0, -1);
    Set3(s->position, 0, 0, 0);
    s->position[3] = 1;
    Set3(s->target, 0, 0, 0);
    s->order = 0;
    s->angles[0] = s->angles[1] = s->angles[2] = 0;
    // A quarter turn, 90 degrees as a half-angle. The cutoff is not derived from it here; that
    // happens in qvLightSetCone.
    s->innerAngle = s->outerAngle = 0x4000;
    s->extra[0] = s->extra[1] = 1e12f;
    s->innerDist = s->outerDist = 1e12f;
    Set3(s->attenuation, 1, 0, 0);
}

// Runs the reset at program start, since the initializer above leaves the slots zeroed, with type
// 0 and black colours. It must stay after gLights so that it runs on an initialized object.
struct Init {
    Init() { qvLightResetAll(); }
} gInit;

}  // namespace

const QvLightState* qvLightStateCurrent() { return &gLights; }

// Used by the set-up and the data loader.
QvLightState* qvLightStateMutable() { return &gLights; }

// The view matrix and the published counts and tables are not reset.
void qvLightResetAll() {
    gLights.ambient[0] = gLights.ambient[1] = gLights.ambient[2] = 0.2f;
    gLights.ambient[3] = 1.0f;
    for (QvLightSlot& s : gLights.slots) ResetSlot(&s);
}

void qvLightSetSlot(int32_t index, int32_t enabled) {
    if (QvLightSlot* s = Slot(index)) s->enabled = enabled;
}
// Stores the type unmasked and converts nothing: a slot switched to type 4 is aimed by its target,
// whatever direction it held.
void qvLightSetType(int32_t index, int32_t type) {
    if (QvLightSlot* s = Slot(index)) s->type = uint32_t(type);
}
void qvLightSetIntensity(int32_t index, float value) {
    if (QvLightSlot* s = Slot(index)) s->intensity = value;
}
void qvLightSetAmbient(float r, float g, float b) { Set3(gLights.ambient, r, g, b); }
void qvLightSetAmbientColor(int32_t index, float r, float g, float b) {
    if (QvLightSlot* s = Slot(index)) Set3(s->ambient, r, g, b);
}
void qvLightSetDiffuseAlpha(int32_t index, float a) {
    if (QvLightSlot* s = Slot(index)) s->diffuse[3] = a;
}
void qvLightSetDiffuseSpecular(int32_t index, float r, float g, float b) {
    if (QvLightSlot* s = Slot(index)) {
        Set3(s->diffuse, r, g, b);
        Set3(s->specular, r, g, b);
    }
}
void qvLightSetDiffuse(int32_t index, float r, float g, float b) {
    if (QvLightSlot* s = Slot(index)) Set3(s->diffuse, r, g, b);
}
void qvLightSetSpecular(int32_t index, float r, float g, float b) {
    if (QvLightSlot* s = Slot(index)) Set3(s->specular, r, g, b);
}
void qvLightSetDirection(int32_t index, float x, float y, float z) {
    if (QvLightSlot* s = Slot(index)) Set3(s->direction, x, y, z);
}
void qvLightSetPosition(int32_t index, float x, float y, float z) {
    if (QvLightSlot* s = Slot(index)) {
        Set3(s->position, x, y, z);
        s->position[3] = 1.0f;
    }
}
void qvLightSetTarget(int32_t index, float x, float y, float z) {
    if (QvLightSlot* s = Slot(index)) Set3(s->target, x, y, z);
}

// Turns the vector (0, 0, -1) by the angles, so zero angles give (0, 0, -1) in every order, the
// same as a reset slot's direction.
QvVector qvLightDirectionFromRotation(int32_t order, QvAngle a, QvAngle b, QvAngle c) {
    float sa, ca, sb, cb, sc, cc;
    qvSinCosCore(a, &sa, &ca);
    qvSinCosCore(b, &sb, &cb);
    qvSinCosCore(c, &sc, &cc);
    switch (order) {
        case 1:
            return {-cb * sc * sa - sb * ca, cc * sa, sb * sc * sa - cb * ca};
        case 4:
            // Angle c has no part here: in this order it turns about the z axis first, which
            // leaves (0, 0, -1) unchanged.
            return {-sb * ca, sa, -cb * ca};
        default:
            return {-cc * sb * ca - sc * sa, -sc * sb * ca + cc * sa, -cb * ca};
    }
}

void qvLightSetRotation(int32_t index, int32_t order, QvAngle a, QvAngle b, QvAngle c) {
    QvLightSlot* s = Slot(index);
    if (s == nullptr) return;
    s->order = order;
    s->angles[0] = a;
    s->angles[1] = b;
    s->angles[2] = c;
    const QvVector d = qvLightDirectionFromRotation(order, a, b, c);
    Set3(s->direction, d.x, d.y, d.z);
}

void qvLightSetCone(int32_t index, QvAngle inner, QvAngle outer) {
    QvLightSlot* s = Slot(index);
    if (s == nullptr) return;
    s->innerAngle = inner;
    s->outerAngle = outer;
    s->spotExponent = 0.0f;
    // A full turn is 65536 units, so an outer half-angle of 0x2000 gives 8192 * 360 / 65536 = 45
    // degrees.
    s->spotCutoff = float(outer) * 360.0f / 65536.0f;
}

void qvLightSetRange(int32_t index, float inner, float outer) {
    QvLightSlot* s = Slot(index);
    if (s == nullptr) return;
    s->innerDist = inner;
    s->outerDist = outer;
    // OpenGL divides by 1 + q * d * d, so the light falls to half at the inner distance: inner 10
    // gives q = 0.01, and at d = 10 the factor is 1/2. The outer distance does not enter here; the
    // set-up uses it for the fall-off tables.
    Set3(s->attenuation, 1.0f, 0.0f, inner > 1e-12f ? 1.0f / (inner * inner) : 1e12f);
}

// Overrides the exponent and cutoff from qvLightSetCone but leaves the stored angles, from which
// the spot angle scale is still computed.
void qvLightSetSpot(int32_t index, float exponent, float cutoff) {
    if (QvLightSlot* s = Slot(index)) {
        s->spotExponent = exponent;
        s->spotCutoff = cutoff;
    }
}
// Replaces the values derived by qvLightSetRange; the stored distances, and so the fall-off
// tables, do not change.
void qvLightSetAttenuation(int32_t index, float constant, float linear, float quadratic) {
    if (QvLightSlot* s = Slot(index)) Set3(s->attenuation, constant, linear, quadratic);
}
void qvLightSetExtra(int32_t index, float a, float b) {
    if (QvLightSlot* s = Slot(index)) {
        s->extra[0] = a;
        s->extra[1] = b;
    }
}
void qvLightSetViewMatrix(const QvMatrix* matrix) {
    // The matrix is copied, so the caller's may change or go away afterwards.
    gLights.viewMatrix = matrix != nullptr ? *matrix : kQvMtxIdentity;
}
