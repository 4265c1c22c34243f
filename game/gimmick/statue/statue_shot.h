// The statue's shot: flies from the launcher toward a point far beyond its
// target, hurts the first body it meets once it has crossed the plane
// x = 0, and ends with an impact after a hit or 300 frames. Without the
// stage's effect scene it flies, hurts and ends without effects.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CSceneEffect;

class TStatueShot : public ApTask {
public:
    static constexpr int32_t kFlash = 0, kImpact = 1, kTrail = 2;
    static constexpr float kFlightFrames = 300.0f;
    static constexpr int32_t kAttackCode = 8;

    // Under the statue; the launch matrix and the target point are copied.
    TStatueShot(MlTask* statue, const QvMatrix* launch, const QvVector4* target, float damage, float speed);
    ~TStatueShot() override;
    TStatueShot(const TStatueShot&) = delete;
    TStatueShot& operator=(const TStatueShot&) = delete;

    void Prepare() override;
    void Main() override;
    void Draw() override;
    void Finish() override;

    int32_t GetShotState() const { return m_state; }
    bool HasHit() const { return m_hit != 0; }
    float GetTime() const { return m_time; }
    float GetDamage() const { return m_damage; }
    float GetSpeed() const { return m_speed; }
    const QvVector4& GetStart() const { return m_start; }
    const QvVector4& GetAim() const { return m_aim; }
    const QvVector4& GetPos() const { return m_pos; }
    bool HasEffect(int32_t slot) const { return m_effects[slot] != nullptr; }

private:
    void Put(int32_t slot, int32_t number);
    void Drop(int32_t slot);
    void Fly(float step);

    CSceneEffect* m_effects[3] = {};
    QvVector4 m_start{};
    QvVector4 m_aim{};
    QvVector4 m_pos{};
    QvMatrix m_shotMatrix{};
    QvMatrix m_launchMatrix{};
    int32_t m_state = 0;
    int32_t m_hit = 0;
    float m_time = 0.0f;
    float m_damage = 0.0f;
    float m_speed = 0.0f;
};
