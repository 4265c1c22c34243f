// A bomb of the Japan stage's thrower: flies on an arc that starts 30
// degrees above the horizontal and meets the target's height after its
// flight frames, spinning (the model and collider only). Shot in the air it
// bursts harmlessly; when it comes down to the height player 0's fighter had
// at the throw it bursts and, while the scene runs, fails the mission
// (condition 7). Removed in either case.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_vector.h"

class CHitCollider;
class HyObject;

struct BomberThrow {
    HyObject* model;
    QvVector4 start;
    QvVector4 target;
    int32_t frames;  // flight frames
};

class TBomberBomb : public ApTask {
public:
    static constexpr int32_t kBurstItem = 20;
    static constexpr int32_t kFailCondition = 7;
    static constexpr float kFailDelay = 120.0f;

    TBomberBomb(MlTask* thrower, const BomberThrow& record);
    ~TBomberBomb() override;
    TBomberBomb(const TBomberBomb&) = delete;
    TBomberBomb& operator=(const TBomberBomb&) = delete;

    void Main() override;
    void Draw() override;

    const QvVector4& GetBombPos() const { return m_BombPos; }
    const QvVector4& GetBombVel() const { return m_BombVel; }
    float GetGravity() const { return m_Gravity; }
    float GetFloorY() const { return m_FloorY; }
    int32_t GetSpinX() const { return m_SpinX; }
    int32_t GetSpinStep() const { return m_SpinStep; }
    CHitCollider* GetCollider() const { return m_BombColl; }

private:
    void Burst();

    MlTask* m_BombOwner;
    QvVector4 m_BombPos{};
    QvVector4 m_BombVel{};
    int32_t m_SpinX = 0, m_SpinY = 0, m_SpinZ = 0;
    int32_t m_SpinStep = 0;
    float m_Gravity = 0.0f;
    HyObject* m_BombObj = nullptr;
    CHitCollider* m_BombColl = nullptr;
    float m_FloorY = 0.0f;
};
