// A spark at a contact point: a ready-made object of the common bank played
// through its motion, standing along the contact's direction and stretched
// by its height, then faded out (0.01 per Main and 0.001 per Draw).
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_vector.h"

class HyObject;

// {object, position x, y, z, w, direction (copied; null: zero), fade flag,
// motion speed}.
struct TModelFxHitRecord {
    HyObject* object;
    float x, y, z, w;
    const QvVector4* direction;
    int32_t fade;
    float speed;
};

class TModelFxHit : public ApTask {
public:
    static constexpr int32_t kPass = 5;  // "Glare1"
    static constexpr float kFadePerMain = 0.01f;
    static constexpr float kFadePerDraw = 0.001f;

    // Under the parent; null without one. lifetime: frames.
    static TModelFxHit* Create(MlTask* parent, const TModelFxHitRecord& record, int32_t lifetime);

    void Main() override;
    void Draw() override;

    int32_t IsEnded() const { return m_ended; }
    int32_t GetState() const { return m_state; }
    float GetFrame() const { return m_frame; }
    float GetLastFrame() const { return m_lastFrame; }
    float GetAlpha() const { return m_alpha; }
    float GetLifetime() const { return m_lifetime; }
    const QvVector4& GetPosition() const { return m_position; }
    const QvVector4& GetDirection() const { return m_direction; }

private:
    TModelFxHit(MlTask* parent, const TModelFxHitRecord& record, int32_t lifetime);

    float m_speed;
    int32_t m_state = 0;
    HyObject* m_object;
    int32_t m_ended = 0;
    float m_frame = 0.0f;
    float m_lastFrame = 0.0f;
    QvVector4 m_direction{0.0f, 0.0f, 0.0f, 0.0f};
    QvVector4 m_position;
    QvAngleVector m_facing{0, 0, 0};
    int32_t m_hasMotion = 0;
    float m_lifetime;
    int32_t m_fade;
    float m_alpha = 1.0f;
};
