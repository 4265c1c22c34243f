// Placeholder for the attract cycle's game explanation until it lands: its
// game is ready at once (status bit 0x80) and it finishes 60 frames after
// the controller's go (bit 0x10). It shows nothing.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TAdvtsGameExpCtrl : public ApTask {
public:
    static constexpr float kPlayFrames = 60.0f;

    explicit TAdvtsGameExpCtrl(MlTask* parent);
    void Main() override;

private:
    float m_timer = 0.0f;
};
