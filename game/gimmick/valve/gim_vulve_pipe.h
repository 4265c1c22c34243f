// The warehouse's valve pipe: sparks and puffs at every hit while its life
// word is above 0; with a life word of 0 or below it removes itself after
// 360 frames.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/valve/gim_valve_param.h"

class CGimVulvePipe : public CGimBase {
public:
    static constexpr int32_t kBank = 475;
    static constexpr int32_t kCommonBank = 466;
    static constexpr int32_t kObject = 99, kMeshes = 371;
    static constexpr int32_t kSparkEffect = 1, kPuffEffect = 1;
    static constexpr float kRemoveFrames = 360.0f;
    static constexpr uint32_t kCueHit = 0x80000000u | (0u << 16) | 10103u;

    // Nodes 0 and 1: the placement record and the life word.
    CGimVulvePipe(MlTask* loader, const uint8_t* root, const uint8_t* record);
    explicit CGimVulvePipe(MlTask* parent);
    ~CGimVulvePipe() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}
    void Finish() override;

    int32_t GetPipeState() const { return m_pipeState; }
    float GetRemoveTimer() const { return m_removeTimer; }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void SetUp();
    void React();

    GimValveParam m_param;
    int32_t m_pipeState = 0;
    float m_removeTimer = kRemoveFrames;
    GimEffectRequest m_effectRequest{};
};
