// Placeholder for the name entry until it lands: finishes 60 frames after it
// starts; keeps which variant was asked for (1 time, versus; 0 score, story).
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TNameEntryFlow : public ApTask {
public:
    TNameEntryFlow(MlTask* parent, int32_t timeFlow);
    void Main() override;
    int32_t IsTimeFlow() const { return m_timeFlow; }

private:
    int32_t m_timeFlow = 0;
    int32_t m_frames = 0;
};

// The time variant when status byte 1 of player 0 is 1, else the score
// variant; null when allocation fails.
TNameEntryFlow* NameEntryCreateFlow(MlTask* parent);
