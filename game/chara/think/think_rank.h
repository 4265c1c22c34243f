// The difficulty rank's tables of the computer player: aiming accuracy,
// reaction delay, waits by rank and shot jitter.
#pragma once

#include <cstdint>

namespace ThinkRank {

// The game flow's dynamic difficulty level; outside 0..15 it counts as 0.
int32_t Current();
float Accuracy(int32_t rank);
// The reaction delay's minimum and maximum (frames).
int32_t DelayMin(int32_t rank);
int32_t DelayMax(int32_t rank);
// Wait-by-rank table 0..7 at the rank; 0 for another table.
int32_t Wait(int32_t table, int32_t rank);
// Shot jitter (pixels) of a character type 0..10; the second set when
// player slot 0's play type is 1. 0 for another type.
int32_t Jitter(int32_t charaType, int32_t rank, bool playTypeOne);

}  // namespace ThinkRank
