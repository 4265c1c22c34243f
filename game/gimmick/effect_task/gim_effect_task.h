// The gimmicks' effect task: a scene effect (sparks, smoke, splinters) from
// the scene cache played at a point, turned along a direction when given,
// and a weak handle through which an owner keeps one.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CGimBase;
class CSceneEffect;

// What the caller asks for (copied by the task).
struct GimEffectRequest {
    QvVector4 position;
    int32_t angles[4];         // x, y, z (16-bit angle units); the fourth is not read
    const QvVector4* direction;  // null: the angles stand; else read every frame
    int32_t bank;              // scene bank of the effect data
    int32_t number;            // effect number within the bank
    float life;                // frames; 0 or less: until the effect ends
};

class TGimEffectTask : public ApTask {
public:
    // Marker bits of the task's status word.
    static constexpr uint32_t kStatusStarted = 1u << 29;
    static constexpr uint32_t kStatusFinished = 1u << 27;

    // Allocate with ApTask's operator new under the owner. Without a cached
    // scene for the bank the task runs without effect data and does nothing.
    TGimEffectTask(MlTask* owner, const GimEffectRequest* request, int32_t autoKill);
    ~TGimEffectTask() override;
    TGimEffectTask(const TGimEffectTask&) = delete;
    TGimEffectTask& operator=(const TGimEffectTask&) = delete;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void Finish() override;

    void SetDrawOn(int32_t value) { m_drawOn = value; }
    // Hands the matrix to the effect when one exists.
    void SetMatrix(const QvMatrix* matrix);
    // Every emitter stops spawning, so that the effect runs out.
    void StopEmitters();

    bool HasEffect() const { return m_effect != nullptr; }
    int32_t GetBank() const { return m_bank; }
    int32_t GetNumber() const { return m_number; }
    const QvVector4& GetPos() const { return m_pos; }
    float GetLife() const { return m_life; }
    int32_t GetAngleX() const { return m_angX; }
    int32_t GetAngleY() const { return m_angY; }
    // The direction copied at construction, or (0, 0, 0, 1) without one.
    const QvVector4& GetDir() const { return m_dir; }
    int32_t GetAutoKill() const { return m_autoKill; }

private:
    void DropEffect();

    CSceneEffect* m_effect = nullptr;
    GimEffectRequest m_request{};
    int32_t m_bank = 0;
    int32_t m_drawOn = 1;
    QvMatrix m_effectMatrix{};
    QvVector4 m_pos{};
    int32_t m_angX = 0, m_angY = 0, m_angZ = 0;
    int32_t m_autoKill = 0;
    float m_life = 0.0f;
    QvVector4 m_dir{};
    int32_t m_number = 0;
};

// An owner's hold on an effect task that may kill itself: answers null once
// the task is killed or gone, never a deleted task.
class GimEffectHandle {
public:
    void Set(TGimEffectTask* task);
    void Clear() { m_owner = nullptr; m_id = 0; }
    TGimEffectTask* Get() const;

private:
    MlTask* m_owner = nullptr;
    uint32_t m_id = 0;
};

// Makes an auto-killing effect task under the gimmick; null when memory runs out.
TGimEffectTask* GimSpawnEffect(CGimBase* owner, const GimEffectRequest* request);
