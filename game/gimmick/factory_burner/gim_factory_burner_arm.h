// The factory's wall burner: once player 0's fighter comes within its
// activation radius (x-z) it runs its motion and, when it has a flame, blows
// it from its start frame on: a flame effect with a looping sound that hurts
// the first body it touches along 34 units of node 7's y axis, once a frame.
// A burner built with a warning delay shows the HUD warning for a while once
// it runs. Shots strike sparks and do no damage; the two gun-hit colliders
// exist only when not linked. A task child of the arm-trap controller, not
// registered with the gimmick manager.
#pragma once

#include <cstdint>

#include "game/chara/model_obj/model_obj.h"
#include "game/collision/body/body_collider.h"
#include "game/gimmick/base/gim_base.h"

class TGimSceneFx;

struct GimBurnerRecord {
    QvVector4 pos;
    int32_t yaw;  // angle units
    int32_t bank;
    int32_t model;
    int32_t motion;  // below 0: none
    int32_t loop;
    int32_t flameItem;  // below 0: no flame
    float flameStart;   // motion frame
    float radius;       // activation radius (horizontal)
    float warnDelay;    // frames; below 0: no warning
    float warnTime;     // frames
    int32_t damage;
};
static_assert(sizeof(GimBurnerRecord) == 15 * 4);

class CGimFactoryBurnerArm : public CGimBase {
public:
    static constexpr int32_t kNozzleNode = 2, kArmNode = 4, kFlameNode = 7;
    // The gun-hit cylinders along the y axes of those nodes.
    static constexpr float kNozzleLength = 30.0f, kNozzleRadius = 5.0f;
    static constexpr float kArmBodyLength = 42.0f, kArmBodyRadius = 4.0f;
    static constexpr int32_t kFlameSamples = 18;
    static constexpr float kFlameSampleStep = 2.0f, kFlameSampleRadius = 1.0f;
    static constexpr int32_t kAttackCode = 9;
    static constexpr int32_t kStopStatusByte = 26;

    CGimFactoryBurnerArm(MlTask* parent, const GimBurnerRecord& record);
    ~CGimFactoryBurnerArm() override;

    void Prepare() override;
    void Main() override;
    void Draw() override;

    int32_t GetBurnState() const { return m_BurnState; }
    int32_t IsFlameOn() const { return m_FlameOn; }
    TGimSceneFx* GetFlame() { return Flame(); }
    int32_t GetWarnState() const { return m_WarnState; }
    int32_t GetFlameVoice() const { return m_FlameVoice; }
    int32_t GetModel() const { return m_Model; }
    int32_t GetMotion() const { return m_Motion; }
    int32_t GetFlameItem() const { return m_FlameItem; }
    int32_t GetYaw() const { return m_Yaw; }
    float GetRadiusSq() const { return m_RadiusSq; }
    float GetWarnDelay() const { return m_WarnDelay; }
    float GetWarnTime() const { return m_WarnTime; }
    const QvVector4& GetBurnPos() const { return m_BurnPos; }
    const CModelObj& GetModelObj() const { return m_BurnModelObj; }
    CHitCollider* GetNozzleColl() const { return m_NozzleColl; }
    CHitCollider* GetArmBodyColl() const { return m_ArmBodyColl; }
    // Sample points the last Prepare tested.
    int32_t GetLastSamples() const { return m_LastSamples; }

private:
    QvMatrix ModelMatrix() const;
    // The live flame task, or null once it has ended.
    TGimSceneFx* Flame();
    QvMatrix FlameMatrix() const;
    void PlaceColliders();
    void StartFlame();
    void Warn();

    int32_t m_BurnState = 0;
    QvVector4 m_BurnPos{};
    int32_t m_Yaw = 0;
    int32_t m_Bank = 0;
    int32_t m_Model = 0;
    int32_t m_Motion = -1;
    float m_RadiusSq = 0.0f;
    int32_t m_FlameItem = -1;
    float m_FlameStart = 0.0f;
    int32_t m_Damage = 0;
    int32_t m_FlameOn = 0;
    TGimSceneFx* m_FlameFx = nullptr;
    uint32_t m_FlameId = 0;
    CModelObj m_BurnModelObj;
    CHitCollider* m_NozzleColl = nullptr;
    CHitCollider* m_ArmBodyColl = nullptr;
    BodyHitInfo m_Attack{};
    int32_t m_WarnState = 0;
    float m_WarnDelay = 0.0f;
    float m_WarnTime = 0.0f;
    int32_t m_FlameVoice = -2;
    int32_t m_LastSamples = 0;
};
