// Light construction, the setters that build a record whole, and the field
// accessors.
#include "graphics/objects/light/hy_light.h"

#include <cmath>
#include <cstring>

#include "graphics/objects/light/hy_light_defaults.h"
#include "graphics/objects/system/hy_error.h"

namespace {

// Sets up and edits the one library light record inside a light object. The setters that take a
// whole light go through Begin, which clears the record, so nothing of the previous light
// survives; the setters for a single property change their own fields and leave the kind as it is.
// The kind is stored beside the record, and TypeCodeOf links it to the record's own type.
// Distances and colours are clamped only in the single-property setters, not in the whole-light
// ones.
constexpr int32_t kNotImplemented = 119;

float Clamp01(float x) {
    // The test is written as a negation because every comparison with NaN is false; x <= 0 would
    // let NaN through.
    if (!(x > 0.0f)) return 0.0f;  // negative or not a number
    return x > 1.0f ? 1.0f : x;
}

// NaN fails the comparison too and becomes 0.
float NotNegative(float x) { return x > 0.0f ? x : 0.0f; }

// Interface type codes of the library setter by kind.
int32_t TypeCodeOf(int32_t kind) {
    switch (kind) {
        case HY_LIGHT_PARALLEL:
        case HY_LIGHT_PARALLEL_SPECULAR: return 3;  // record type 1
        case HY_LIGHT_POINT:
        case HY_LIGHT_POINT_SPECULAR: return 4;  // record type 2
        case HY_LIGHT_POINT_RANGE: return 7;     // record type 18
        case HY_LIGHT_SPOT: return 11;           // record type 7
        default: return -1;
    }
}

}  // namespace

const HyLightDefaults& HyLightGetDefaults() {
    // A local static is ready at its first use, so lights constructed during program start can
    // rely on it.
    static const HyLightDefaults defaults = {
        {0.0f, 0.0f, -1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    return defaults;
}

void HyLightSetRecordType(QvLight* record, int32_t kind) {
    const int32_t code = TypeCodeOf(kind);
    if (code >= 0) qvLightSetType(record, code);
}

HyLight::HyLight() {
    m_tag = PlMakeTag("HLIT");
    BuildDefault();
}

HyLight::HyLight(const void* data, size_t size) : HyResource(data, size) {
    m_tag = PlMakeTag("HLIT");
    HyErrorHook(3, kNotImplemented);
    // The data are ignored, but the object still ends up as a usable default light unless the base
    // class has marked it failed.
    BuildDefault();
}

HyLight::~HyLight() {
    // A light whose resource failed never took ownership, so its record is left alone.
    if (IsValid()) qvLightClear(&m_record);
}

void HyLight::BuildDefault() {
    const HyLightDefaults& d = HyLightGetDefaults();
    // Clearing comes first because the lines below fill only part of the record.
    qvLightClear(&m_record);
    m_kind = HY_LIGHT_PARALLEL;
    std::memcpy(m_record.position, d.position, sizeof m_record.position);
    std::memcpy(m_record.diffuse, d.colour, sizeof m_record.diffuse);
    std::memcpy(m_record.specular, d.specular, sizeof m_record.specular);
    qvLightSetRange(&m_record, 10.0f, 20.0f);
    qvLightSetParam(&m_record, 1.0f);
    // Ownership doubles as the flag that IsValid reads. A failed resource gets the default fields
    // but stays invalid, so ApplyMotion refuses it.
    if (!IsFailed()) SetOwnsInner();
}

void HyLight::Begin(int32_t kind, const float colour[4]) {
    qvLightClear(&m_record);
    m_kind = kind;
    // For the ambient kind TypeCodeOf gives -1, so the record keeps the type that the clear left.
    HyLightSetRecordType(&m_record, kind);
    std::memcpy(m_record.diffuse, colour, sizeof m_record.diffuse);
    qvLightSetParam(&m_record, 1.0f);
    m_record.position[3] = 1.0f;
    m_record.range[3] = 1.0f;  // far 1.0 unless the kind has distances
}

void HyLight::SetAmbient(const float colour[4]) { Begin(HY_LIGHT_AMBIENT, colour); }

void HyLight::SetParallel(const QvVector* direction, const float colour[4]) {
    Begin(HY_LIGHT_PARALLEL, colour);
    qvLightSetDirection(&m_record, direction);
}

void HyLight::SetParallelSpecular(const QvVector* direction, const float colour[4],
                                  const float specular[4]) {
    Begin(HY_LIGHT_PARALLEL_SPECULAR, colour);
    qvLightSetDirection(&m_record, direction);
    // Specular has to follow Begin, whose clear would discard it.
    SetSpecularRaw(specular);
}

void HyLight::SetPoint(const QvVector* position, const float colour[4], float nearDist,
                       float farDist) {
    Begin(HY_LIGHT_POINT, colour);
    qvLightSetPosition(&m_record, position);
    qvLightSetRange(&m_record, nearDist, farDist);
}

void HyLight::SetPointSpecular(const QvVector* position, const float colour[4],
                               const float specular[4], float nearDist, float farDist) {
    SetPoint(position, colour, nearDist, farDist);
    // SetPoint has already set the record type for the plain point kind. Both point kinds map to
    // code 4, so only the stored kind needs correcting.
    m_kind = HY_LIGHT_POINT_SPECULAR;
    SetSpecularRaw(specular);
}

void HyLight::SetPointRange(const QvVector* position, const float colour[4], float nearDist,
                            float farDist) {
    // The steps match SetPoint; the kind alone differs, which selects type code 7 instead of 4.
    Begin(HY_LIGHT_POINT_RANGE, colour);
    qvLightSetPosition(&m_record, position);
    qvLightSetRange(&m_record, nearDist, farDist);
}

void HyLight::SetSpot(const QvVector* position, const QvVector* target, const float colour[4],
                      float nearDist, float farDist, int32_t coneA, int32_t coneB) {
    Begin(HY_LIGHT_SPOT, colour);
    qvLightSetPosition(&m_record, position);
    qvLightSetSpotDirection(&m_record, target);
    m_record.spotA = coneA;
    m_record.spotB = coneB;
    // The linear ramp from 1 at near to 0 at far.
    const float span = farDist - nearDist;
    // The factor at distance d is range[0] * d + range[1]. Near 10 and far 20 give span 10, so
    // -0.1 and 2.0: the factor is 1 at 10, 0.5 at 15 and 0 at 20. The two distances must differ,
    // since both terms divide by the span.
    m_record.range[0] = -1.0f / span;
    m_record.range[1] = farDist / span;
    m_record.range[2] = nearDist;
    m_record.range[3] = farDist;
}

void HyLight::SetColor(float r, float g, float b, float a) {
    // Clamping happens here only; SetColorRaw and the colours given to Begin are stored exactly as
    // passed.
    const float c[4] = {Clamp01(r), Clamp01(g), Clamp01(b), Clamp01(a)};
    SetColorRaw(c);
}

void HyLight::SetColorRaw(const float colour[4]) {
    std::memcpy(m_record.diffuse, colour, sizeof m_record.diffuse);
}

void HyLight::GetColor(float out[4]) const { std::memcpy(out, m_record.diffuse, sizeof m_record.diffuse); }

void HyLight::SetSpecular(float r, float g, float b, float a) {
    const float c[4] = {Clamp01(r), Clamp01(g), Clamp01(b), Clamp01(a)};
    SetSpecularRaw(c);
}

void HyLight::SetSpecularRaw(const float colour[4]) {
    std::memcpy(m_record.specular, colour, sizeof m_record.specular);
}

void HyLight::GetSpecular(float out[4]) const {
    std::memcpy(out, m_record.specular, sizeof m_record.specular);
}

void HyLight::SetDirection(const QvVector* v) { qvLightSetDirection(&m_record, v); }

void HyLight::GetDirection(QvVector* out) const {
    QvVector4 d;
    // The library hands back four components; w is dropped on the way out.
    qvLightGetDirection(&d, &m_record);
    *out = {d.x, d.y, d.z};
}

void HyLight::SetPosition(const QvVector* v) { qvLightSetPosition(&m_record, v); }

void HyLight::GetPosition(QvVector* out) const {
    QvVector4 p;
    qvLightGetPosition(&p, &m_record);
    *out = {p.x, p.y, p.z};
}

void HyLight::SetTarget(const QvVector* v) { qvLightSetSpotDirection(&m_record, v); }

void HyLight::GetTarget(QvVector* out) const {
    QvVector4 t;
    qvLightGetSpotDirection(&t, &m_record);
    *out = {t.x, t.y, t.z};
}

void HyLight::SetRange(float nearDist, float farDist) {
    // Each distance is clamped by itself, and a near value above the far one is not swapped here.
    qvLightSetRange(&m_record, NotNegative(nearDist), NotNegative(farDist));
}

void HyLight::SetNear(float x) { qvLightSetInner(&m_record, NotNegative(x)); }
void HyLight::SetFar(float x) { qvLightSetOuter(&m_record, NotNegative(x)); }

void HyLight::GetRange(float* nearDist, float* farDist) const {
    // Either pointer may be null when the caller wants one distance only.
    if (nearDist != nullptr) *nearDist = GetNear();
    if (farDist != nullptr) *farDist = GetFar();
}
