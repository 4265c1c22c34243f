// The ship stage's random lightning: every frame without lightning one draw
// below 900 starts 30 frames of it on the nine multiples of 100; during
// them, while the storm byte of player 0's status is set, each frame has one
// chance in five of a flash (the flash effect, thunder, the sky flash and
// six lights flashed).
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/collision/random/random64.h"

class TBGObjThunder : public ApTask {
public:
    static constexpr int32_t kStormByte = 25;
    static constexpr int32_t kSeedWord = 8;
    static constexpr float kPeriod = 30.0f;
    static constexpr uint32_t kThunderCue = 0x800676c7;

    explicit TBGObjThunder(MlTask* parent);
    // The generator's integer stream = (this cabinet's status word 8, 0).
    void Reseed();
    void Main() override;

    float GetTimer() const { return m_timer; }
    int32_t GetFlashes() const { return m_flashes; }
    const RandomState& GetRandom() const { return m_random; }

private:
    void Flash();

    RandomState m_random{};
    float m_timer = 0.0f;
    int32_t m_flashes = 0;
};
