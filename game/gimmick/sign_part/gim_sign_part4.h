// A lamp box (signboard variant 4, six of them at fixed stage places): it
// breaks once, bursts and hurts those near it, and its glow keeps blinking.
#pragma once

#include "game/gimmick/sign_part/gim_sign_part.h"

class CGimSignPart4 : public CGimSignPart {
public:
    static constexpr int32_t kGlowFirst = 229;
    static constexpr int32_t kGlows = 3;
    static constexpr float kGlowFrames = 10.0f;

    CGimSignPart4(CGimSignboard* owner, int32_t partIndex);

    void Main() override;
    void Draw() override;

    int32_t IsLampBroken() const { return m_lampBroken; }
    int32_t GetGlowIndex() const { return m_glowIndex; }
    HyObject* GetGlowObject() const { return m_glowObj; }
    float GetGlowTimer() const { return m_glowTimer; }

private:
    void LampBreak();

    int32_t m_lampBroken = 0;
    float m_glowTimer = 0.0f;
    HyObject* m_glowObj = nullptr;
    int32_t m_glowIndex = 0;
};
