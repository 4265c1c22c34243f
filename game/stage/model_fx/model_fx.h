// A falling item: a small object of the common bank thrown off a
// character's gun that falls onto the ground below it, bounces at a tenth of
// its speed, rocks, rolls and vanishes after 90 frames.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class HyObject;

// {bank (161), object (0, or 10 for the second weapon kind), the matrix it
// starts at}.
struct TModelFxRecord {
    int32_t bank;
    int32_t object;
    const QvMatrix* matrix;
};

// {bank, object, the start position, a, b}: it faces a - b.
struct TModelFxVectorRecord {
    int32_t bank;
    int32_t object;
    const QvVector4* position;
    const QvVector4* a;
    const QvVector4* b;
};

class TModelFx : public ApTask {
public:
    static constexpr float kLifetime = 90.0f;
    static constexpr float kGroundDepth = 10000.0f;
    static constexpr uint32_t kLandCue = 0x80002775;

    // Under the parent; null without a parent or a matrix.
    static TModelFx* Create(MlTask* parent, const TModelFxRecord& record);
    static TModelFx* CreateFromVectors(MlTask* parent, const TModelFxVectorRecord& record);

    void Main() override;
    void Draw() override;

    int32_t IsEnding() const { return m_ending; }
    const QvVector4& GetPosition() const { return m_position; }
    const QvVector4& GetGround() const { return m_ground; }
    const QvMatrix& GetMatrix() const { return m_matrix; }
    float GetVelocity() const { return m_velocity; }
    float GetLifetime() const { return m_lifetime; }
    float GetSpinSpeed() const { return m_spinSpeed; }
    int32_t GetAirFrames() const { return m_airFrames; }
    int32_t IsFirstBounce() const { return m_firstBounce; }
    QvAngle GetWobbleA() const { return m_wobbleA; }
    QvAngle GetWobbleB() const { return m_wobbleB; }

private:
    TModelFx(MlTask* parent, int32_t bank, int32_t object);
    void Start();
    bool FindGround();
    void Rock();
    void BuildMatrix();

    int32_t m_ending = 0;
    HyObject* m_object = nullptr;
    QvMatrix m_matrix = kQvMtxIdentity;
    QvVector4 m_ground{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 m_direction{0.0f, 0.0f, 1.0f, 0.0f};
    QvAngleVector m_facing{0, 0, 0};
    QvVector4 m_position{0.0f, 0.0f, 0.0f, 1.0f};
    float m_spin = 0.0f;
    QvAngle m_randomYaw = 0;
    QvAngle m_wobbleA = 0;
    QvAngle m_wobbleB = 0;
    float m_lifetime = kLifetime;
    int32_t m_airFrames = 0;
    [[maybe_unused]] float m_alpha = 1.0f;
    int32_t m_firstBounce = 1;
    float m_spinSpeed = 0.0f;
    int32_t m_wobbleDirA = 1;
    int32_t m_wobbleDirB = 1;
    float m_velocity = 0.0f;
    float m_velocityCopy = 0.0f;
    QvAngle m_wobbleAmpA = 0x2000;
    QvAngle m_wobbleAmpB = 0x1000;
};
