// The warehouse's rock wall in the sample warehouse bank (475 "stage_souko"),
// in the wall's own frame (y up, its face toward +z): a base slab (node 0)
// under eight rows of eight blocks (nodes 1..64, row by row from the bottom,
// left to right), the intact model (object 23) and the damaged one
// (object 24) in those nodes, a block as the falling debris (object 25) with
// its fall (item 444), the base slab's gun-hit and body mesh (item 379), the
// whole wall's stage wall (item 368, a little thinner than the blocks, so
// that shots strike the blocks) and each block's mesh (items 380..443).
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

// Piece `row`'s block (row i of the warehouse wall's piece table).
SampleBox SampleRockWallPiece(int32_t row);
// The point at the middle of the piece's front face, in the wall's frame.
void SampleRockWallPieceFront(int32_t row, float out[3]);
// Objects 23..25 as the next three models of the writer.
void SampleRockWallModels(BankWriter& w);
// Items 368, 379, 380..443 and 444 numbered from `first` to `last`; the
// writer is at an item below the first one added.
void SampleRockWallItems(BankWriter& w, int first = 0, int last = 1 << 30);
void SampleRockWallClaims(std::vector<SampleStageClaim>& out);
