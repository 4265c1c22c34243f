// The units' attack rows: per variant and level, rows of a boss-life
// threshold and five groups of five weights {move, missile, laser, machine
// gun, charge}, one group per kind of state the unit comes from.
#include "game/bosses/boss/boss_tables.h"
#include "game/bosses/funnel/funnel.h"

namespace {

struct FunnelAttackRow {
    float threshold;
    float w[5][5];
};

constexpr float kFunnelAfterAttackMove[5] = {100, 0, 0, 0, 0};

constexpr FunnelAttackRow FunnelRowA(float move, float pick, float after, float afterPick) {
    return {0,
            {{move, pick, pick, 0, 0},
             {after, afterPick, afterPick, 0, 0},
             {after, afterPick, afterPick, 0, 0},
             {100, 0, 0, 0, 0},
             {100, 0, 0, 0, 0}}};
}

constexpr FunnelAttackRow kFunnelRowsA[5] = {
    FunnelRowA(40, 30, 90, 5), FunnelRowA(40, 30, 80, 10), FunnelRowA(40, 30, 70, 15),
    FunnelRowA(40, 30, 60, 20), FunnelRowA(30, 35, 60, 20)};

constexpr FunnelAttackRow kFunnelRowsB[2] = {
    {15, {{40, 0, 0, 40, 20}, {100, 0, 0, 0, 0}, {100, 0, 0, 0, 0}, {100, 0, 0, 0, 0}, {100, 0, 0, 0, 0}}},
    {0, {{0, 0, 0, 75, 25}, {100, 0, 0, 0, 0}, {100, 0, 0, 0, 0}, {100, 0, 0, 0, 0}, {100, 0, 0, 0, 0}}}};

constexpr FunnelAttackRow kFunnelRowC = {
    0, {{44, 14, 14, 14, 14}, {85, 0, 5, 5, 5}, {85, 5, 0, 5, 5}, {85, 5, 5, 0, 5}, {85, 5, 5, 5, 0}}};

// Variant A's row of a level.
const FunnelAttackRow& FunnelRowOfA(int32_t level) {
    if (level <= 4) return kFunnelRowsA[0];
    if (level <= 7) return kFunnelRowsA[1];
    if (level <= 9) return kFunnelRowsA[2];
    if (level <= 12) return kFunnelRowsA[3];
    return kFunnelRowsA[4];
}

// The weight group of the state number the unit comes from.
int32_t FunnelGroup(int32_t state) {
    if (state >= 2 && state <= 4) return 1;
    if (state == 5) return 2;
    if (state >= 6 && state <= 8) return 3;
    if (state == 9) return 4;
    return 0;
}

// One of three states by the level's weights words 26..28.
int32_t FunnelSubChoice(int32_t first, const BossLevelParam& level, float subDraw) {
    const float* w = level.missileWeights;
    const float sum = w[0] + w[1] + w[2];
    float x = subDraw * sum;
    for (int32_t i = 0; i < 2; ++i) {
        if (x < w[i]) return first + i;
        x -= w[i];
    }
    return first + 2;
}

}  // namespace

int32_t CFunnel::ChooseNext(int32_t variant, int32_t level, float lifePercent, int32_t state, float draw,
                            float subDraw) {
    const FunnelAttackRow* rows = &kFunnelRowC;
    int32_t count = 1;
    if (variant == 0) {
        rows = &FunnelRowOfA(level);
    } else if (variant == 1) {
        rows = kFunnelRowsB;
        count = 2;
    }
    const FunnelAttackRow* row = &rows[count - 1];
    for (int32_t i = 0; i < count; ++i) {
        if (!(rows[i].threshold > lifePercent)) {
            row = &rows[i];
            break;
        }
    }
    const float* w = row->w[FunnelGroup(state)];
    const float sum = w[0] + w[1] + w[2] + w[3] + w[4];
    float x = draw * sum;
    if (x <= w[0]) return variant == 1 ? kReqAim : kReqRound;
    x -= w[0];
    const BossLevelParam& words = BossData::LevelParam(level);
    if (x <= w[1]) return FunnelSubChoice(kReqMissile1, words, subDraw);
    x -= w[1];
    if (x <= w[2]) return kReqLaser;
    x -= w[2];
    if (x <= w[3]) return FunnelSubChoice(kReqGun0, words, subDraw);
    return kReqCharge;
}
