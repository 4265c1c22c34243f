// The factory's robot arm: stands still until player 0's fighter comes
// within its activation radius (x-z), then plays its motion once. It may
// carry a drum or a charge under its hand. Shots strike sparks and do no
// damage; the gun-hit collider exists only when not linked. A task child of
// the arm-trap controller, not registered with the gimmick manager.
#pragma once

#include <cstdint>

#include "game/chara/model_obj/model_obj.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/factory_arm/gim_factory_records.h"

class CGimBase;

class CGimFactoryArm : public CGimBase {
public:
    static constexpr float kCollLength = 30.0f, kCollRadius = 1.8f;
    static constexpr float kCollRaise = 15.0f;  // above node 2
    static constexpr int32_t kCollNode = 2, kHandNode = 3;
    static constexpr float kHang = -9.0f;  // a load below the hand
    static constexpr int32_t kBlastDamage = 50;

    CGimFactoryArm(MlTask* parent, const GimArmRecord& record);
    ~CGimFactoryArm() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetArmState() const { return m_ArmState; }
    const QvVector4& GetArmPos() const { return m_ArmPos; }
    float GetArmRadiusSq() const { return m_ArmRadiusSq; }
    int32_t GetArmModel() const { return m_ArmModel; }
    int32_t GetArmMotion() const { return m_ArmMotion; }
    int32_t GetLoadKind() const { return m_LoadKind; }
    CGimBase* GetLoad() const { return m_Load; }
    CHitCollider* GetArmColl() const { return m_ArmColl; }
    const CModelObj& GetModelObj() const { return m_ArmModelObj; }

protected:
    // The collider to node 2's translation plus (0, 15, 0).
    void PlaceCollider();

    int32_t m_ArmState = 0;
    QvVector4 m_ArmPos{};
    int32_t m_ArmBank = 0;
    int32_t m_ArmModel = 0;
    int32_t m_ArmMotion = -1;
    float m_ArmRadiusSq = 0.0f;
    CModelObj m_ArmModelObj;
    CHitCollider* m_ArmColl = nullptr;
    int32_t m_LoadKind = GIM_ARM_LOAD_NONE;
    CGimBase* m_Load = nullptr;
};
