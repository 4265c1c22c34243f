// What an arm's loads (drum and charge) share: they hang 9 below the arm's
// hand, take gun hits, and explode when their hit points are gone or when
// player 0's fighter comes within 6.5 (x-z): an explosion flash, a blast
// sphere and a cue, and the load is killed in that frame. A task child of
// its arm, not registered with the gimmick manager.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/factory_arm/gim_factory_records.h"

class CGimArmLoad : public CGimBase {
public:
    static constexpr int32_t kColliderItem = 5;  // of the morph bank
    static constexpr float kNearSq = 42.25f;      // 6.5 squared
    static constexpr int32_t kFlashItem = 19;
    static constexpr float kBlastRadius = 21.0f, kBlastLife = 25.0f, kBlastGrowth = 1.5f;
    static constexpr int32_t kAttackCode = 13;

    ~CGimArmLoad() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetLoadState() const { return m_LoadState; }
    HyObject* GetLoadModelObj() const { return m_LoadModelObj; }
    int32_t GetLoadBlastDamage() const { return m_BlastDamage; }

protected:
    CGimBase* Arm() const;
    CGimArmLoad(MlTask* arm, const GimArmLoadRecord& record);
    // The model object, made once.
    virtual void MakeModel() = 0;
    // Before the model is drawn.
    virtual void BeforeDraw() {}

    int32_t m_LoadState = 0;
    HyObject* m_LoadModelObj = nullptr;
    int32_t m_Attached = 1;
    const CModelObj* m_Holder = nullptr;
    int32_t m_HolderNode = 3;
    QvVector4 m_HangOffset{};
    int32_t m_BlastDamage = 0;

private:
    void Hang();
    void Explode();
};
