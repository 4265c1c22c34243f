// Which writer claims which item of the sample stage banks. Objects are the
// banks' models by rank and take the item of the same number (the writers
// put them first; in bank 470 the light motions 3..9 come between objects
// 2 and 3); raw items (hit meshes) and motions take their number.
// Two claims on one item of a bank would overwrite each other: the table
// keeps every writer's items, and a test keeps it free of collisions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

enum class SampleItemKind { Object, Raw, Motion };

struct SampleStageClaim {
    int32_t bank;
    SampleItemKind kind;
    int32_t number;
    const char* writer;
};

// The gimmick items of the test stage (bank 490 "test_stage3"): a box model,
// its gun-hit, body and wall hit meshes and a debris motion.
inline constexpr int32_t SAMPLE_GIM_BANK = 490;
inline constexpr int32_t SAMPLE_GIM_BOX_OBJECT = 9;
inline constexpr int32_t SAMPLE_GIM_HIT_ITEM = 30;
inline constexpr int32_t SAMPLE_GIM_BODY_ITEM = 31;
inline constexpr int32_t SAMPLE_GIM_WALL_ITEM = 32;
inline constexpr int32_t SAMPLE_GIM_DEBRIS_MOTION = 33;
// The dummy hiding place's three shapes (objects 3..5) and their hit meshes
// (items 21..23).
inline constexpr int32_t SAMPLE_DUMMY_FIRST_OBJECT = 3;
inline constexpr int32_t SAMPLE_DUMMY_FIRST_COLLIDER = 21;
// The box: x and z in [-half, half], y in [0, height].
inline constexpr float SAMPLE_GIM_BOX_HALF = 20.0f;
inline constexpr float SAMPLE_GIM_BOX_HEIGHT = 60.0f;
// Dummy shape 0 is the box on its origin; shapes 1 and 2 are a low block
// of the box's width and depth (a fighter behind it shows above it),
// standing this far in front of (+z) and behind (-z) the origin, so that a
// dummy's base point (its position) and its hide point (10 along z) lie
// outside it and a fighter can reach them, and one stepping out at the hide
// point stays clear of it (15 left 5 beyond the hide point: the warehouse's
// rival stepped out with his legs into the block).
inline constexpr float SAMPLE_DUMMY_BLOCK_GAP = 25.0f;
inline constexpr float SAMPLE_DUMMY_LOW_HEIGHT = 10.0f;
// Dummy shape s's block: its shift along z from the origin and its height.
inline constexpr float SampleDummyShapeShift(int shape) {
    return shape == 1 ? SAMPLE_DUMMY_BLOCK_GAP + SAMPLE_GIM_BOX_HALF
                      : shape == 2 ? -(SAMPLE_DUMMY_BLOCK_GAP + SAMPLE_GIM_BOX_HALF) : 0.0f;
}
inline constexpr float SampleDummyShapeHeight(int shape) {
    return shape == 1 || shape == 2 ? SAMPLE_DUMMY_LOW_HEIGHT : SAMPLE_GIM_BOX_HEIGHT;
}

const std::vector<SampleStageClaim>& SampleStageClaims();
// The item a claim takes: its number, but for the stage banks' objects,
// which lie after their effect scene (items 0 and 1), and bank 470's
// objects from 1 on, which lie after the neon signs' light motions as well
// (items 3..9).
int32_t SampleStageClaimItem(const SampleStageClaim& claim);
// Index pairs of claims on the same item of the same bank.
std::vector<std::pair<size_t, size_t>> SampleStageClaimCollisions(const std::vector<SampleStageClaim>& claims);
