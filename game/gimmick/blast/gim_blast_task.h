// The blast sphere: a growing or fixed sphere tested against the body
// colliders every frame for a lifetime, handing each touched body a hit
// record with the damage and two attack codes.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_vector.h"

// The blast record a gimmick hands over; callers may append words of their
// own, which the task does not read.
struct GimBlastRecord {
    QvVector4 centre;
    float startRadius;
    float endRadius;
    float lifetime;
    float growth;
    int32_t queryKind;  // 1: characters' bodies (group 1), 2: group 0, else all
    int32_t damage;     // read as unsigned; negative counts as 0
};

class TGimBlastTask : public ApTask {
public:
    // Allocate with ApTask's operator new (zero-filled) under the gimmick.
    TGimBlastTask(MlTask* parent, const GimBlastRecord* record, int32_t attackCode, int32_t secondCode,
                  int32_t killWhenDone);
    ~TGimBlastTask() override = default;

    void Prepare() override;
    void Main() override;
    void Draw() override {}

    void SetCentre(float x, float y, float z, float w) { m_centre = {x, y, z, w}; }
    const QvVector4* GetCentre() const { return &m_centre; }
    float GetRadius() const { return m_radius; }
    float GetLifetime() const { return m_lifetime; }
    // Whether the last Prepare tested the sphere.
    bool TestedLastFrame() const { return m_tested; }

private:
    float m_radius = 0.0f;
    float m_endRadius = 0.0f;
    QvVector4 m_centre{};
    float m_lifetime = 0.0f;
    float m_growth = 0.0f;
    int32_t m_queryKind = 0;
    uint32_t m_damage = 0;
    int32_t m_attackCode = 0;
    int32_t m_secondCode = 0;
    int32_t m_killWhenDone = 0;
    bool m_tested = false;
};
