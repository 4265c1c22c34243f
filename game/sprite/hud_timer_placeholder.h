// Placeholder for the timer sprite until the HUD timer lands: keeps where it
// was put, its mode and its seconds, and draws nothing.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

struct STimerPos {
    float x, y, z;
};

class TCSprTimer : public ApTask {
public:
    // Null when allocation fails.
    static TCSprTimer* Create(MlTask* parent, const STimerPos& pos, int32_t mode, float seconds);
    TCSprTimer(MlTask* parent, const STimerPos& pos, int32_t mode, float seconds);
    const STimerPos& GetPos() const { return m_pos; }
    int32_t GetMode() const { return m_mode; }
    float GetSeconds() const { return m_seconds; }

private:
    STimerPos m_pos{};
    int32_t m_mode = 0;
    float m_seconds = 0.0f;
};
