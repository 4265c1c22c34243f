// Mode 0, power-on initialisation: brings up the I/O board and its polling,
// loads the backup records, the character parameter table and the resident
// banks, makes the debug text and the gun sight, and builds the standard
// shader's variants a few a frame, under "SYSTEM INITIALIZING" and a row of
// dots that grows by one a frame.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TPowerOnInit : public ApTask {
public:
    explicit TPowerOnInit(MlTask* parent);
    // One step a frame; once done, the root's next mode is asked for.
    void Main() override;

    int32_t GetFramesRun() const { return m_framesRun; }
    int32_t GetStep() const { return m_step; }

private:
    int32_t m_framesRun = 0;
    int32_t m_step = 0;
};

MlTask* TPowerOnInitCreate(MlTask* parent);

// Runs the step and those it falls through to, prints the progress line and
// answers the step to run next frame, -1 when initialisation is complete.
int32_t AppPowerOnInitExec(int32_t step);
// The pixel row of the "SYSTEM INITIALIZING" line on a screen `height`
// high: 256, or below the shader build's progress screen where 256 would
// touch it (640 x 480).
int32_t PowerOnLineY(int32_t height);

constexpr int32_t POWER_ON_BANK_COUNT = 35;
// The resident banks in the order they are requested.
extern const int32_t g_PowerOnBanks[POWER_ON_BANK_COUNT];
