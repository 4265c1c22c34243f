// The rock wall in the sample warehouse bank (475 "stage_souko") and in the
// tutorial's lesson bank (197 "gametutorial2", the opponent's cover):
// in the wall's own frame (y up, its face toward +z): a base slab (node 0)
// under eight rows of eight blocks (nodes 1..64, row by row from the bottom,
// left to right), the intact model (object 23) and the damaged one
// (object 24) in those nodes, a block as the falling debris (object 25) with
// its fall (item 444), the base slab's gun-hit and body mesh (item 379), the
// whole wall's stage wall (item 368, a little thinner than the blocks, so
// that shots strike the blocks) and each block's mesh (items 380..443). The
// tutorial's wall has the same shapes at its variant's numbers: objects
// 11..13, the fall 14, the base slab 260, the stage wall 261, the blocks
// 270..333.
#pragma once

#include <cstdint>
#include <vector>

#include "game/gimmick/rock_wall/gim_rock_wall_table.h"
#include "tools/formats/sample_cover_layout.h"
#include "tools/formats/sample_stage_claims.h"

class BankWriter;

inline constexpr int32_t SAMPLE_ROCK_WALL_OBJECT = 23;  // intact; 24 damaged
inline constexpr int32_t SAMPLE_ROCK_WALL_WALL_MESH = 368;
inline constexpr int32_t SAMPLE_ROCK_WALL_BASE_MESH = 379;
inline constexpr int32_t SAMPLE_ROCK_WALL_COLUMNS = 8;
inline constexpr int32_t SAMPLE_ROCK_WALL_ROWS = 8;
inline constexpr float SAMPLE_ROCK_WALL_BLOCK = 10.0f;      // width (x)
inline constexpr float SAMPLE_ROCK_WALL_BLOCK_HIGH = 8.0f;  // height (y)
inline constexpr float SAMPLE_ROCK_WALL_BASE_HIGH = 4.0f;
inline constexpr float SAMPLE_ROCK_WALL_HALF_DEPTH = 5.0f;
inline constexpr float SAMPLE_ROCK_WALL_DEBRIS_DROP = 30.0f;  // over 30 frames

// A wall's blocks: columns x rows of them over a base slab, each
// `block` wide and `blockHigh` high, the wall 2 x halfDepth deep.
struct SampleRockWallShape {
    int32_t columns, rows;
    float block, blockHigh, baseHigh, halfDepth;
    // Above 0: the stage wall also holds a floor at y = 0 reaching this far
    // round the wall, where fighters blown off their feet land (a stage
    // without ground meshes of its own).
    float floorHalf = 0.0f;
};
inline constexpr SampleRockWallShape SAMPLE_ROCK_WALL_SOUKO_SHAPE = {
    SAMPLE_ROCK_WALL_COLUMNS, SAMPLE_ROCK_WALL_ROWS, SAMPLE_ROCK_WALL_BLOCK, SAMPLE_ROCK_WALL_BLOCK_HIGH,
    SAMPLE_ROCK_WALL_BASE_HIGH, SAMPLE_ROCK_WALL_HALF_DEPTH};
// The tutorial's: a long wall, on the lesson room's floor, that covers a
// fighter waiting behind it up to his neck: his head (body part 2, 16.5
// up) shows over it, so that the lessons that have him shot there can be
// played, and shots a little below his head strike the wall, so that the
// lesson that has the wall shot down plays itself (its auto-aim at his
// head, with its jitter, in every display mode). A fighter hiding behind it
// (14 up) is covered.
inline constexpr SampleRockWallShape SAMPLE_ROCK_WALL_TUTORIAL_SHAPE = {16, 4, 2.0f, 3.5f, 1.0f, 1.0f, 600.0f};

// Where a wall's hit meshes and debris motion lie in its bank.
struct SampleRockWallItemsAt {
    int32_t wallMesh, baseMesh, firstCollider, debrisMotion;
};
inline constexpr SampleRockWallItemsAt SAMPLE_ROCK_WALL_SOUKO_ITEMS = {
    SAMPLE_ROCK_WALL_WALL_MESH, SAMPLE_ROCK_WALL_BASE_MESH, GIM_ROCK_SOUKO_FIRST_COLLIDER, GIM_ROCK_SOUKO_DEBRIS_MOTION};
inline constexpr SampleRockWallItemsAt SAMPLE_ROCK_WALL_TUTORIAL_ITEMS = {261, 260, 270, 14};

// Piece `row`'s block (row i of the warehouse wall's piece table).
SampleBox SampleRockWallPiece(int32_t row, const SampleRockWallShape& shape = SAMPLE_ROCK_WALL_SOUKO_SHAPE);
// The point at the middle of the piece's front face, in the wall's frame.
void SampleRockWallPieceFront(int32_t row, float out[3],
                              const SampleRockWallShape& shape = SAMPLE_ROCK_WALL_SOUKO_SHAPE);
// Objects 23..25 as the next three models of the writer.
void SampleRockWallModels(BankWriter& w, const SampleRockWallShape& shape = SAMPLE_ROCK_WALL_SOUKO_SHAPE);
// The wall's hit meshes and debris motion numbered from `first` to `last`,
// in the order of their numbers; the writer is at an item below the first
// one added.
void SampleRockWallItems(BankWriter& w, int first = 0, int last = 1 << 30,
                         const SampleRockWallItemsAt& at = SAMPLE_ROCK_WALL_SOUKO_ITEMS,
                         const SampleRockWallShape& shape = SAMPLE_ROCK_WALL_SOUKO_SHAPE);
void SampleRockWallClaims(std::vector<SampleStageClaim>& out);
