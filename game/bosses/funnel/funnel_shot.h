// The unit's homing missile: held on a launcher node of its unit until
// released, then flying straight, homing on the rival with a growing turn
// rate, and flying on freely once near. It explodes on a body or the stage
// and can be shot down.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/effect_task/effect_holder.h"
#include "game/chara/model_obj/model_obj.h"

class CBoss;
class CFunnel;
class CHitCollider;

class CFunnelShot : public ApTask, public IMatrixSource {
public:
    enum : int32_t { kHeld = 0, kReleased, kHoming, kFree, kExploded, kShotDown };

    // The missile under the boss on the unit's launcher node; null when
    // memory runs out.
    static CFunnelShot* Create(CBoss* boss, CFunnel* unit, int32_t node);
    ~CFunnelShot() override;

    void Prepare() override;
    void Main() override;
    void Draw() override;
    // Also ends the smoke that follows the missile.
    void Kill() override;
    const QvMatrix* GetMatrix() override { return &m_matrix; }

    // The unit lets it go.
    void Release() {
        if (m_state == kHeld) m_state = kReleased;
    }

    int32_t GetState() const { return m_state; }
    float GetLife() const { return m_life; }
    float GetTurnRate() const { return m_turnRate; }
    float GetFlightTime() const { return m_flight; }
    int32_t GetNode() const { return m_node; }
    int32_t GetObjectId() const { return m_objectId; }
    CHitCollider* GetCollider() const { return m_collider; }
    void SetMatrix(const QvMatrix& m) { m_matrix = m; }
    void SetState(int32_t state) { m_state = state; }

    // Turns the missile's matrix about the axis of its forward axis and the
    // direction by at most `step` (16-bit units); the angle between them.
    // Straight away from the direction it turns about its own Y axis.
    static QvAngle TurnTowards(QvMatrix* m, const QvVector4& direction, float step);

private:
    CFunnelShot(CBoss* boss, CFunnel* unit, int32_t node);
    void Forward(float dt);
    void Blast(int32_t cue);
    void FreeCollider();
    bool OffScreen() const;

    CBoss* m_boss;
    CModelObj m_model;
    uint32_t m_unitTask;
    int32_t m_node;
    int32_t m_objectId;
    QvMatrix m_matrix = kQvMtxIdentity;
    int32_t m_state = kHeld;
    float m_speed = 0.0f;
    float m_turnRate = 0.0f;
    float m_turnGrowth = 8.0f;
    float m_life = 1.0f;
    float m_flight = 0.0f;
    QvVector4 m_prevPos{0, 0, 0, 1.0f};
    CHitCollider* m_collider = nullptr;
    uint32_t m_smokeTask = 0;
};
