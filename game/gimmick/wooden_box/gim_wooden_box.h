// The wooden crate on the ship's deck: slides to and fro with the roll,
// carries the hiding place linked to it and breaks into debris when its
// life is shot or knocked away.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/effect_task/gim_effect_task.h"

class CGimWoodenBox : public CGimBase {
public:
    static constexpr int32_t kBank = 474;
    static constexpr int32_t kCommonBank = 466;
    static constexpr int32_t kObjIntact = 53, kObjBroken = 51, kObjDebris = 50;
    static constexpr int32_t kDebrisMotion = 104;
    static constexpr int32_t kCollIntact = 243, kCollBroken = 244;
    static constexpr int32_t kBreakEffect = 1;
    static constexpr uint32_t kCueBreak = 0x80000000u | (6u << 16) | 30405u;
    static constexpr float kSlideLimit = 50.0f;
    static constexpr float kDebrisSpeed = 1.5f;
    // Life and weight of a crate made by code.
    static constexpr int32_t kCodeLife = 10, kCodeWeight = 20;

    // Nodes 0 and 1: the placement record and the parameter record (life,
    // weight). Without them the crate stays inert.
    CGimWoodenBox(MlTask* loader, const uint8_t* root, const uint8_t* record);
    // Made by code: no placement, life 10 and weight 20.
    explicit CGimWoodenBox(MlTask* parent);
    ~CGimWoodenBox() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}

    int32_t GetBoxState() const { return m_boxState; }
    int32_t GetWeight() const { return m_weight; }
    const QvVector4& GetSlideOffset() const { return m_slideOffset; }
    float GetBreakTimer() const { return m_breakTimer; }
    HyObject* GetDrawObject() const { return m_drawObj; }
    HyObject* GetDebrisObject() const { return m_debrisObject; }

protected:
    // The debris model and its motion (null when the bank lacks them).
    HyObject* m_debrisObject = nullptr;
    HyResource* m_debrisMotion = nullptr;

private:
    void SetUp(const uint8_t* param);
    void AttachColliders(int32_t item);
    void CheckDamage();
    void Break();
    void Slide();

    int32_t m_ownParam[2] = {kCodeLife, kCodeWeight};
    int32_t m_boxState = 0;
    float m_breakTimer = 360.0f;
    QvVector4 m_slideOffset{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t m_weight = 0;
    GimDebrisRequest m_debrisRequest{};
    QvMatrix m_debrisMatrix{};
    GimEffectRequest m_effectRequest{};
};
