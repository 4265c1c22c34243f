// The red flash over the whole screen when the player is hit: 30 frames of
// the render passes' composite colour (255, b, b, 255); one at a time.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TScreenFlash : public ApTask {
public:
    TScreenFlash(MlTask* parent, float level);
    ~TScreenFlash() override;
    void Main() override;

    int32_t GetFrame() const { return m_frame; }
    float GetLevel() const { return m_level; }

private:
    int32_t m_frame = 0;
    float m_level = 0.0f;
};

// Kill the running flash (if any), then a new one of level 255 or the level.
TScreenFlash* ScreenFlashStart(MlTask* parent);
TScreenFlash* ScreenFlashStartLevel(MlTask* parent, float level);
// The running flash, or null.
TScreenFlash* ScreenFlashGet();
