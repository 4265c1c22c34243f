/*
 * Finds a stage's drum resources by searching a fixed table; the returned row is static and is
 * never freed.
 */
#include "game/gimmick/drum/gim_drum_stage.h"

namespace {

constexpr GimDrumStage kDrumStages[] = {
    {0, 475, 300, 301, 5},
    {8, 475, 300, 301, 5},
    {3, 477, 235, 236, 0},
    {6, 476, 5, 6, 5},
};

}  // namespace

const GimDrumStage* GimDrumStageOf(int32_t stage) {
    for (const GimDrumStage& row : kDrumStages)
        if (row.stage == stage) return &row;
    return nullptr;
}
