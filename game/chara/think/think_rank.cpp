// The rank tables.
#include "game/chara/think/think_rank.h"

#include "game/flow/rank/rank.h"

namespace {

using Row = int32_t[16];

// Accuracy rises with the rank or stays level from one rank to the next, from 0.76 at rank 0 to
// 0.99 at rank 15, and stays below 1.
constexpr float kAccuracy[16] = {0.76f, 0.76f, 0.80f, 0.80f, 0.84f, 0.87f, 0.90f, 0.91f,
                                 0.92f, 0.93f, 0.94f, 0.96f, 0.98f, 0.98f, 0.99f, 0.99f};
// Serves twice: as the reaction delay and as the base of every wait table but 6, so a change here
// shifts those waits too.
constexpr Row kDelay = {60, 60, 55, 55, 50, 50, 45, 45, 40, 40, 35, 35, 30, 30, 25, 25};
// Lies 90 frames above kDelay up to rank 5 but 80 from rank 6 on, so no single extra could produce
// it.
constexpr Row kWait6 = {150, 150, 145, 145, 140, 140, 125, 125, 120, 120, 115, 115, 110, 110, 105, 105};
// Table 0 plus this for tables 0..7 (6 has its own row).
constexpr int32_t kWaitExtra[8] = {0, 15, 30, 45, 60, 75, 0, 105};

// Shot jitter by character type; the play-type-1 set holds the same rows.
constexpr Row kJitter[11] = {
    {40, 40, 35, 35, 30, 30, 25, 25, 20, 20, 15, 15, 10, 10, 5, 1},
    {50, 50, 45, 45, 40, 40, 35, 35, 30, 30, 25, 25, 20, 20, 15, 10},
    {80, 80, 80, 80, 80, 75, 70, 65, 60, 55, 50, 50, 50, 50, 50, 45},
    {60, 60, 55, 55, 50, 50, 45, 45, 40, 40, 35, 35, 30, 30, 25, 20},
    {60, 60, 55, 55, 50, 50, 45, 45, 40, 40, 35, 35, 30, 30, 25, 20},
    {70, 70, 65, 65, 60, 60, 55, 55, 50, 50, 45, 45, 40, 40, 35, 30},
    {70, 70, 65, 65, 60, 60, 55, 55, 50, 50, 45, 45, 40, 40, 35, 30},
    {60, 60, 55, 55, 50, 50, 45, 45, 40, 40, 35, 35, 30, 30, 25, 20},
    {80, 75, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 10},
    {80, 75, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 10},
    {80, 75, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 10},
};
constexpr const Row* kJitterSets[2] = {kJitter, kJitter};

// A rank off either end becomes 0, not the nearest end: 16 gives the slowest, least accurate row,
// not that of 15.
int32_t Clamp(int32_t rank) { return rank >= 0 && rank <= 15 ? rank : 0; }

}  // namespace

int32_t ThinkRank::Current() { return Clamp(RankGetLevel()); }

float ThinkRank::Accuracy(int32_t rank) { return kAccuracy[Clamp(rank)]; }
int32_t ThinkRank::DelayMin(int32_t rank) { return kDelay[Clamp(rank)]; }
// Reads the same row as DelayMin, so the delay has no spread: rank 8 gives 40 for both.
int32_t ThinkRank::DelayMax(int32_t rank) { return kDelay[Clamp(rank)]; }

int32_t ThinkRank::Wait(int32_t table, int32_t rank) {
    if (table < 0 || table > 7) return 0;
    if (table == 6) return kWait6[Clamp(rank)];
    // Table 3 at rank 10 gives 35 + 45 = 80 frames.
    return kDelay[Clamp(rank)] + kWaitExtra[table];
}

int32_t ThinkRank::Jitter(int32_t charaType, int32_t rank, bool playTypeOne) {
    if (charaType < 0 || charaType > 10) return 0;
    return kJitterSets[playTypeOne ? 1 : 0][charaType][Clamp(rank)];
}
