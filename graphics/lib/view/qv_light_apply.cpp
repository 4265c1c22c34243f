// The light set-up: slots to OpenGL lights, counts and fall-off tables.
#include <GL/gl.h>

#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_vector.h"
#include "graphics/lib/view/qv_light_slots.h"

namespace {

// Sends the stored slots to fixed-function OpenGL through qvLightApplyAll. The view matrix is
// loaded first, because OpenGL transforms a light's position and spot direction by the modelview
// current when they are set. One pass over the slots caps and counts each kind; a second gives out
// consecutive GL light numbers kind by kind, with SetUp sending each slot's parameters. Counts,
// fall-off ends and scales go back into the shared state, indexed by a light's place within its
// kind.
enum Kind { kParallel, kPoint, kSpot, kOther };

Kind KindOf(uint32_t type) {
    switch (type) {
        case QV_LIGHTTYPE_PARALLEL:
        case QV_LIGHTTYPE_PARALLEL_TARGET:
        case QV_LIGHTTYPE_PARALLEL_ROT: return kParallel;
        case QV_LIGHTTYPE_POINT: return kPoint;
        case QV_LIGHTTYPE_SPOT:
        case QV_LIGHTTYPE_SPOT_ROT: return kSpot;
        default: return kOther;  // raw lights and unknown types
    }
}

// Guards the fall-off widths: distances 10 and 30 give 1/20 = 0.05, while equal or reversed
// distances give the otherwise value.
float Reciprocal(float d, float otherwise) { return d > 1e-12f ? 1.0f / d : otherwise; }

void Colour(GLenum light, GLenum name, const float* c, float intensity) {
    float v[4] = {c[0], c[1], c[2], c[3]};
    // Intensity scales r, g and b; alpha goes out as stored.
    if (intensity != 1.0f) {
        for (int k = 0; k < 3; ++k) v[k] *= intensity;
    }
    glLightfv(light, name, v);
}

void SetUp(GLenum light, const QvLightSlot& s) {
    glEnable(light);
    Colour(light, GL_AMBIENT, s.ambient, s.intensity);
    Colour(light, GL_DIFFUSE, s.diffuse, s.intensity);
    Colour(light, GL_SPECULAR, s.specular, s.intensity);

    float position[4] = {s.position[0], s.position[1], s.position[2], s.position[3]};
    if (s.type == QV_LIGHTTYPE_PARALLEL || s.type == QV_LIGHTTYPE_PARALLEL_ROT) {
        // With w = 0 OpenGL reads the position as a direction toward the light, hence the
        // negation.
        position[0] = -s.direction[0], position[1] = -s.direction[1];
        position[2] = -s.direction[2], position[3] = 0.0f;
    } else if (s.type == QV_LIGHTTYPE_PARALLEL_TARGET) {
        // Position minus target already points back toward the light, so it needs no negation.
        const QvVector d = {s.position[0] - s.target[0], s.position[1] - s.target[1],
                            s.position[2] - s.target[2]};
        QvVector n;
        qvPointNormalize(&n, &d);
        position[0] = n.x, position[1] = n.y, position[2] = n.z, position[3] = 0.0f;
    }
    glLightfv(light, GL_POSITION, position);

    float direction[3] = {s.direction[0], s.direction[1], s.direction[2]};
    if (s.type == QV_LIGHTTYPE_SPOT) {
        // The aim is derived at set-up, so a later change of position or target re-aims the light;
        // the slot's own direction is not used for this type.
        const QvVector d = {s.target[0] - s.position[0], s.target[1] - s.position[1],
                            s.target[2] - s.position[2]};
        QvVector n;
        qvPointNormalize(&n, &d);
        direction[0] = n.x, direction[1] = n.y, direction[2] = n.z;
    }
    glLightfv(light, GL_SPOT_DIRECTION, direction);

    const bool cone = s.type == QV_LIGHTTYPE_SPOT || s.type == QV_LIGHTTYPE_SPOT_ROT ||
                      s.type == QV_LIGHTTYPE_RAW;
    glLightf(light, GL_SPOT_EXPONENT, cone ? s.spotExponent : 0.0f);
    // A cutoff of 180 turns the cone off, so the spot direction sent above has no effect on these
    // lights.
    glLightf(light, GL_SPOT_CUTOFF, cone ? s.spotCutoff : 180.0f);

    const bool attenuated = cone || s.type == QV_LIGHTTYPE_POINT;
    glLightf(light, GL_CONSTANT_ATTENUATION, attenuated ? s.attenuation[0] : 1.0f);
    glLightf(light, GL_LINEAR_ATTENUATION, attenuated ? s.attenuation[1] : 0.0f);
    glLightf(light, GL_QUADRATIC_ATTENUATION, attenuated ? s.attenuation[2] : 0.0f);
}

}  // namespace

void qvLightApplyAll() {
    QvLightState* st = qvLightStateMutable();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(st->viewMatrix.m);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, st->ambient);

    // Counting: at most four lights of each counted kind.
    int32_t counts[3] = {0, 0, 0};
    for (QvLightSlot& s : st->slots) {
        if (!s.enabled) continue;
        const Kind k = KindOf(s.type);
        // kOther is 3, past the end of counts, so it must be skipped here; these lights have no
        // cap.
        if (k == kOther) continue;
        if (counts[k] >= kQvLightsPerKind) {
            // This changes the slot itself, so the light stays off in later calls until it is
            // enabled again.
            s.enabled = 0;
            continue;
        }
        ++counts[k];
    }
    st->parallelCount = counts[kParallel];
    st->pointCount = counts[kPoint];
    st->spotCount = counts[kSpot];

    // Numbering by kind, each kind in slot order; eight slots give at most
    // eight lights.
    int32_t number = 0;
    for (int kind = kParallel; kind <= kOther; ++kind) {
        int32_t withinKind = 0;
        for (const QvLightSlot& s : st->slots) {
            if (!s.enabled || KindOf(s.type) != kind) continue;
            SetUp(GLenum(GL_LIGHT0 + number++), s);
            const int32_t i = withinKind++;
            if (kind == kPoint) {
                st->pointEnd[i] = s.outerDist;
                st->pointScale[i] = Reciprocal(s.outerDist - s.innerDist, 1e12f);
            } else if (kind == kSpot) {
                st->spotEnd[i] = s.outerDist;
                st->spotScale[i] = Reciprocal(s.outerDist - s.innerDist, 1e12f);
                const float c = qvCosCore(s.outerAngle) - qvCosCore(s.innerAngle);
                // The cosine falls as the angle grows, so a wider outer cone gives a negative
                // difference: inner 0 and outer 0x4000 (90 degrees) give 0 - 1 = -1 and a scale of
                // -1.
                st->spotAngleScale[i] = c < -1e-12f ? 1.0f / c : -1e12f;
            }
        }
    }
    // Otherwise lights from an earlier call with more slots enabled would keep shining.
    for (int32_t n = number; n < kQvLightSlots; ++n) glDisable(GLenum(GL_LIGHT0 + n));
}
