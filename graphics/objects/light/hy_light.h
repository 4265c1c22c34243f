// Light objects: one library light record and the kind it was last set up
// as (ambient, parallel, point, point with range, spot), set from the
// setters, from light data or from a light motion's current frame.
#pragma once

#include <cstdint>

#include "graphics/lib/view/qv_light.h"
#include "graphics/objects/resource/hy_resource.h"

class HyLightMotion;

// Light kinds.
enum : int32_t {
    HY_LIGHT_AMBIENT = 0,
    HY_LIGHT_PARALLEL = 2,
    HY_LIGHT_PARALLEL_SPECULAR = 3,
    HY_LIGHT_POINT = 4,
    HY_LIGHT_POINT_SPECULAR = 5,
    HY_LIGHT_POINT_RANGE = 6,
    HY_LIGHT_SPOT = 7,
};

// The record type of a kind through the library's type-code setter (kinds 0
// and 1 and unknown kinds leave the record as it is).
void HyLightSetRecordType(QvLight* record, int32_t kind);
// Kinds 2 to 7 take a GL light record of their own in a light set.
inline bool HyLightIsPositioned(int32_t kind) { return kind >= 2 && kind <= 7; }

// Bytes of the parameter block that SetFromData reads for a light data type
// (0 for type 8, which changes nothing); -1 for an unknown type.
int HyLightDataBytesNeeded(uint32_t type);

class HyLight : public HyResource {
public:
    // Parallel light along (0, 0, 1) stored as position (0, 0, -1), white,
    // range 10 to 20, intensity 1.
    HyLight();
    // The same default light; light data are not read (error 119).
    HyLight(const void* data, size_t size);
    ~HyLight() override;

    void SetAmbient(const float colour[4]);
    void SetParallel(const QvVector* direction, const float colour[4]);
    void SetParallelSpecular(const QvVector* direction, const float colour[4],
                             const float specular[4]);
    void SetPoint(const QvVector* position, const float colour[4], float nearDist, float farDist);
    void SetPointSpecular(const QvVector* position, const float colour[4], const float specular[4],
                          float nearDist, float farDist);
    void SetPointRange(const QvVector* position, const float colour[4], float nearDist,
                       float farDist);
    void SetSpot(const QvVector* position, const QvVector* target, const float colour[4],
                 float nearDist, float farDist, int32_t coneA, int32_t coneB);
    // Light data record {type word, address word of the parameter block}
    // of types 1, 2, 4, 8 (no light: nothing changes), 16 and 32; `bytes`
    // is what the parameter block holds. 1, or 0 with the light unchanged
    // for another type or a block shorter than its type needs.
    int SetFromData(const void* record, uint32_t bytes);
    // The motion's light at its current frame; 0 with the light unchanged
    // when either object is not valid or no work record is available.
    int ApplyMotion(const HyLightMotion* motion);

    void SetKind(int32_t kind) { m_kind = kind; }
    int32_t GetKind() const { return m_kind; }
    // Components clamped to [0, 1]; negative or not a number gives 0.
    void SetColor(float r, float g, float b, float a);
    void SetColorRaw(const float colour[4]);
    void GetColor(float out[4]) const;
    void SetSpecular(float r, float g, float b, float a);
    void SetSpecularRaw(const float colour[4]);
    void GetSpecular(float out[4]) const;
    // Stored negated (w 1.0); read back as given.
    void SetDirection(const QvVector* v);
    void GetDirection(QvVector* out) const;
    void SetPosition(const QvVector* v);
    void GetPosition(QvVector* out) const;
    void SetTarget(const QvVector* v);
    void GetTarget(QvVector* out) const;
    void SetConeA(int32_t n) { m_record.spotA = n; }
    int32_t GetConeA() const { return m_record.spotA; }
    void SetConeB(int32_t n) { m_record.spotB = n; }
    int32_t GetConeB() const { return m_record.spotB; }
    // Distances clamped to at least 0, with their squares.
    void SetRange(float nearDist, float farDist);
    void SetNear(float x);
    void SetFar(float x);
    void GetRange(float* nearDist, float* farDist) const;
    float GetNear() const { return qvLightGetInner(&m_record); }
    float GetFar() const { return qvLightGetOuter(&m_record); }
    void SetIntensity(float x) { qvLightSetParam(&m_record, x); }
    float GetIntensity() const { return qvLightGetParam(&m_record); }

    // Valid once constructed unless the resource failed.
    bool IsValid() const { return OwnsInner(); }
    QvLight* GetRecord() { return &m_record; }
    const QvLight* GetRecord() const { return &m_record; }

private:
    void BuildDefault();
    // Clears the record and sets kind, its type and the given colour with
    // intensity 1.
    void Begin(int32_t kind, const float colour[4]);

    QvLight m_record{};
    int32_t m_kind = HY_LIGHT_PARALLEL;
};
