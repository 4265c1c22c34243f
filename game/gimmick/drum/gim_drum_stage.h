// The drum's resources by stage: its bank, the collider items and the
// rolling drum's model, chosen by player 0's stage byte.
#pragma once

#include <cstdint>

struct GimDrumStage {
    int32_t stage;
    int32_t bank;
    int32_t firstCollider, secondCollider;
    int32_t rollerModel;
};

// The row of the stage number, or null when the stage has no drums.
const GimDrumStage* GimDrumStageOf(int32_t stage);
