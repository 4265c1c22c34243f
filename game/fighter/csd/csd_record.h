// One record of the character parameter table "csd.bin": 113 little-endian
// 32-bit words (452 bytes), integers and single floats. Times are in 60 Hz
// frames, angles in degrees, speeds are motion-track speed words (1.0 normal).
// Users name a parameter by its word index ("word 53"): the comments give it.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t CSD_RECORD_WORDS = 113;
constexpr int32_t CSD_RECORD_BYTES = 452;
constexpr int32_t CSD_RECORD_COUNT = 174;
constexpr int32_t CSD_TABLE_BYTES = CSD_RECORD_COUNT * CSD_RECORD_BYTES;  // 78,648
constexpr int32_t CSD_RANKS = 16;

struct CsdRecord {
    int32_t reserved0[4];        // 0-3
    float damageDivisor;         // 4: each hit's damage x 1/word 4
    int32_t reserved5;           // 5
    int32_t maxLife[CSD_RANKS];  // 6-21: by difficulty rank 0..15
    int32_t magazine;            // 22: bullets after a reload
    float quickZoomWindow;       // 23: frames a held pedal side zooms at once
    float aimRise;               // 24: aim-readiness rise divisor
    float moveStartSpeed;        // 25: track 0, move state 6 begins
    float moveLoopSpeed[2];      // 26, 27: track 0 in MoveLoop, [1] ready to fire
    int32_t reserved28;          // 28
    float moveTurnSpeed;         // 29: track 0, MoveTurn begins
    float reloadSpeed;           // 30: track 5 at a reload, every gun motion
    float approachOffset;        // 31: route offset, approach and zoom step-out
    float approachTurn;          // 32: route turn angle (degrees) with word 31
    float turnSpeedFar;          // 33: degrees a frame
    float turnSpeedNear;         // 34: degrees a frame, MoveLoop
    float nearDistance;          // 35: MoveLoop blend distance of words 33, 34
    float attackScale[3];        // 36-38: by situation code 1; 2, 3, 5; 4
    float damageScale[8];        // 39-46: by reaction code 1; 0, 8; 6; 7; 2; 3; 4; 5
    float downLength;            // 47: frames of the down state
    float downPedalFrames;       // 48: added a frame while a pedal side is held
    float goOffEndTime;          // 49: GoOffEnd track 0 time
    float vanishSpeed;           // 50: Vanish track 0 speed after word 51 frames
    float vanishDelay;           // 51
    float staggerDecay;          // 52: stagger gauge decay a frame
    float staggerCapacity;       // 53: stagger gauge capacity
    float damageCountLimit;      // 54: above it reaction 4 becomes 5
    float damageCountUnit;       // 55
    float staggerDivisor[4];     // 56-59: by body region of the hit part
    float jumpAttackSpeed;       // 60: track 0, JumpAttack begins
    float jumpAttackEndTimer;    // 61: JumpAttackEnd state timer start
    float jumpTurn;              // 62: route turn angle (degrees) of the jumps
    float jumpDefenseSpeed;      // 63: track 0, JumpDefense begins or switches
    int32_t reserved64;          // 64
    int32_t jumpDefenseWindow;   // 65: frames one side switch is allowed
    float partOffset[3][4];      // 66-77: x, y, z, w of offsets 0, 2 and 1, in that order
    float quickZoomLoopLength;   // 78: frames
    float quickZoomEndLength;    // 79: frames
    float weapon0Damage;         // 80
    float weapon1Damage;         // 81
    int32_t weapon1Interval;     // 82: frames between shots
    float weapon2Damage;         // 83: per pellet
    int32_t weapon2Pellets;      // 84: over a full turn
    int32_t weapon2SpreadMin;    // 85: pellet distance, screen units
    int32_t weapon2SpreadMax;    // 86
    float weapon3Damage;         // 87
    int32_t weapon3Interval;     // 88: frames between the burst's two shots
    float weapon5Damage;         // 89
    int32_t weapon5Interval;     // 90: frames between the burst's three shots
    float weapon4Damage;         // 91
    float weapon4Radius;         // 92: body-collider test radius along the shot
    float appearSpeed;           // 93: track 0, BaseAppear begins
    float hideSpeed;             // 94: track 0, BaseHide begins
    float hideOffset;            // 95: route offset of hiding routes
    float hideTurn;              // 96: route turn angle (degrees) with word 95
    int32_t doublePressWindow;   // 97: frames of a pedal double press
    float speechPosition;        // 98: from the base gimmick's point to part 2
    float speechScale;           // 99
    float noticeLength;          // 100: frames
    float fadeLoss;              // 101: opacity lost a frame while moving
    float fadeGain;              // 102: opacity regained a frame
    float fadeMinimum;           // 103: lowest opacity
    float fadeFrames;            // 104: frames of movement that fade
    int32_t bossVariant;         // 105: 0, 1, 2 variants A, B, C; others A
    int32_t bossUnitValue;       // 106: each remote weapon unit's start value
    float bossDamage[5];         // 107-111: attack damages
    float bossRate;              // 112: rate factor of one boss motion
};
static_assert(sizeof(CsdRecord) == CSD_RECORD_BYTES);
static_assert(offsetof(CsdRecord, maxLife) == 6 * 4);
static_assert(offsetof(CsdRecord, magazine) == 22 * 4);
static_assert(offsetof(CsdRecord, partOffset) == 66 * 4);
static_assert(offsetof(CsdRecord, weapon0Damage) == 80 * 4);
static_assert(offsetof(CsdRecord, bossVariant) == 105 * 4);
static_assert(offsetof(CsdRecord, bossRate) == 112 * 4);
