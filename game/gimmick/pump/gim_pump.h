// The desert pump: cover that shows its damage in two steps, smokes from
// half its hit points and explodes into a wreck that still gives cover.
#pragma once

#include <cstdint>

#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/hide/gim_hide_base.h"

class CGimPump : public CGimHideBase {
public:
    static constexpr int32_t kBank = 467;
    static constexpr int32_t kCommonBank = 466;
    // Objects: intact, first and second damage stage, the wreck.
    static constexpr int32_t kObjIntact = 0, kObjDamaged = 1, kObjBadlyDamaged = 2, kObjWreck = 9;
    static constexpr int32_t kWreckMotion = 28;
    static constexpr int32_t kCollIntact = 65, kCollWreck = 55, kCollWall = 54;
    static constexpr uint32_t kCueHit = 0x80000000u | (7u << 16) | 30508u;
    static constexpr uint32_t kCueExplode = 0x80000000u | (7u << 16) | 30509u;

    // Nodes 0, 1 and 2: the placement, hide and parameter records (the
    // parameter record's first word is the hit points).
    CGimPump(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimPump() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void RequestBreak() override;

    int32_t GetPumpState() const { return m_pumpState; }
    bool HasExploded() const { return m_exploded != 0; }
    float GetMotionFrame() const { return m_motionFrame; }
    float GetMotionLast() const { return m_motionLast; }
    // The smoke while it runs, else null.
    TGimEffectTask* GetSmoke() const { return m_smoke.Get(); }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void React();
    void StartSmoke();
    void Explode();

    int32_t m_pumpState = 0;
    float m_motionFrame = 0.0f;
    float m_motionLast = 0.0f;
    GimEffectHandle m_smoke;
    [[maybe_unused]] int32_t m_smokeStarted = 0;
    GimEffectRequest m_effectRequest{};
    int32_t m_exploded = 0;
};
