// The boss's data: the tuning record of each difficulty level, the hover
// points and unit launch records of each variant, the choice rows of
// variant B, the probe points, the voice cues, and the motion set-up rows
// and type table the character part is built on.
#pragma once

#include <cstdint>

#include "game/chara/motion/motion_types.h"
#include "game/fighter/zp/zp.h"

// Forty words per difficulty level 0..15.
struct BossLevelParam {
    float path[3][4];   // per variant: path speed, wave amplitude, short step, long step
    float unit[3][4];   // per variant: unit speed, circling radius, shortest, longest circling
    float missileSpeed;           // 24
    float missileHomingStop;      // 25
    float missileWeights[3];      // 26..28
    float unitLaserFrames;        // 29
    float unitLaserLock;          // 30
    int32_t gunBurst;             // 31
    float unused32[3];            // 32..34
    float chargeSpeed;            // 35
    float chargeWait;             // 36
    float laserTracking;          // 37
    float laserChargeFrames;      // 38
    float unused39;               // 39

    float Word(int32_t n) const;  // words 0..39 as floats (31 converted)
};
static_assert(sizeof(BossLevelParam) == 40 * 4);

// A hover point: the boss flies to (x, y + r, z), r uniform in [0, range).
struct BossHomePoint {
    float x, y, z, range;
};

// How a remote weapon unit sits on the boss; the last three words are
// appended when a unit is made from it.
struct FunnelLaunchRecord {
    float offset[3];     // in the boss's frame
    float direction[3];
    int32_t angleX, angleY;
    float anchorHeight;  // added to every anchor the unit flies to
    int32_t anchorGroup; // occupancy mask 0 or 1
    int32_t firstState;
    int32_t homeState;
    int32_t slot;
};
static_assert(sizeof(FunnelLaunchRecord) == 13 * 4);

// Variant B's choice row: {life threshold in percent, w0, w1, w2, w3}.
struct BossStateChoiceRow {
    float lifePercent;
    float weights[4];
};

namespace BossData {

constexpr int32_t kVariants = 3;
constexpr int32_t kLevels = 16;
constexpr int32_t kModelBanks[kVariants] = {101, 102, 103};  // "boss_a", "boss_b", "boss_c"
constexpr int32_t kCommonBank = 104;                         // "boss_com"
constexpr int32_t kVoiceSheet = 19;

// Motions of bank 104.
constexpr int32_t kIdleMotion = 41;
constexpr int32_t kLaserStartMotion = 10, kLaserFireMotion = 12, kLaserChargeMotion = 13;
constexpr int32_t kHeadShotMotion = 14, kMiddleMotion = 15, kLoseMotion = 16, kRiseMotion = 40;

// The record of a level (clamped to 0..15).
const BossLevelParam& LevelParam(int32_t level);
// The hover points of a variant and their count.
const BossHomePoint* HomePoints(int32_t variant, int32_t* count);
// The launch records of a variant (2 for A and B, 4 for C).
const FunnelLaunchRecord* LaunchRecords(int32_t variant, int32_t* count);
// Variant B's rows of a level and their count.
const BossStateChoiceRow* ChoiceRows(int32_t level, int32_t* count);
// The sixteen probe points.
const ZpContactPoint* ProbePoints();
constexpr int32_t kProbePoints = 16;
// The voice cue of kind 0..5 (sheet 19), 0 outside.
int32_t VoiceCue(int32_t kind);
// Motion n of bank 104 as a play request: the idle, flight and laser
// charge motions loop, the others play once.
MotionRequest Motion(int32_t n);
// The motion set-up row of a variant; C carries its extra model part.
MotionSetupRecord SetupRow(int32_t variant);
// The boss row of the type table: hit shapes in bank 104, items
// kHitShapeItem.. (one per part).
const CZp::TypeTable* TypeTable();
constexpr int32_t kHitShapeItem = 44;

}  // namespace BossData
