// The screen overlay task of the game sequence: advances and draws the
// engine's screen overlay and releases it when deleted.
#pragma once

#include "framework/task/task.h"

class TScreenOverlayTask : public ApTask {
public:
    // Builds the overlay's sprite.
    explicit TScreenOverlayTask(MlTask* parent);
    ~TScreenOverlayTask() override;
    static TScreenOverlayTask* Create(MlTask* parent);

    void Main() override;
    void Draw() override;
};
