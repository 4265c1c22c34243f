// The record shapes of a character type's parameter getters: motions and
// the records the action states read them from.
#pragma once

#include <cstdint>

#include "game/chara/motion/motion_types.h"

// A motion with its length in frames; for move starts word 4 selects the
// second run motion.
struct ZpTimedMotion {
    MotionRequest motion;
    float frames;
    int32_t runVariant;
};

// A run motion: word 3 the movement controller's second turn parameter.
struct ZpRunRecord {
    MotionRequest motion;
    int32_t turnParam;
    int32_t spare;
};

// Six words: the motion to play, two words kept, and the three phase
// boundaries in frames.
struct ZpPhaseRecord {
    const MotionRequest* motion;
    int32_t kept[2];
    float bounds[3];
};

// A type's phase records of a blow-off, from the front or from behind.
struct ZpBlowOffSet {
    ZpPhaseRecord start;
    ZpPhaseRecord landing;
    ZpPhaseRecord recovery;
    ZpPhaseRecord wall;
};

// Word 0 enables the win slow motion; word 4 the frame of the fall sound.
struct ZpHeadShotRecord {
    int32_t winSlowMotion;
    MotionRequest motion;
    float soundFrame;
};

// Played one after the other.
struct ZpMotionPair {
    MotionRequest motions[2];
};

// Start, loop and end (slides, the detonator).
struct ZpMotionTriple {
    MotionRequest motions[3];
};

// Defence motions 0-2, attack 3-5, damage by reaction 1 at 6-8, by any
// other reaction at 9-11.
struct ZpCraneRecord {
    MotionRequest motions[12];
};

// Played on track 5 over the listed nodes.
struct ZpReloadRecord {
    float blend;
    MotionRequest motion;
    int32_t nodeCount;
    const int32_t* nodes;
};

// The aim tracks' motions: track 1 the gun raise, track 2 by the sign of the
// yaw, track 3 by the sign of the pitch, track 4 by both; the weight limits
// and angle additions; the nodes the aim tracks leave out; the firing rows
// used while the firing pose runs (when `firing` is 1).
struct ZpAimRows {
    MotionRequest raise;
    MotionRequest yaw[2];    // negative, positive
    MotionRequest pitch[2];  // negative, positive
    MotionRequest both[4];   // pitch sign x 2 + yaw sign
};
struct ZpAimRecord {
    ZpAimRows rows;
    float pitchLimitNegative;  // word 27
    int32_t pitchAdd;          // word 28
    float pitchLimitPositive;  // word 29
    float yawLimitNegative;    // word 30
    float yawLimitPositive;    // word 31
    int32_t yawAdd;            // word 32
    int32_t nodeCount;         // word 33
    const int32_t* nodes;      // word 34
    int32_t firing;            // word 35
    ZpAimRows firingRows;      // words 36-62
};

// A ground contact point: a skeleton node and an offset in its frame.
struct ZpContactPoint {
    int32_t node;
    QvVector4 offset;
};

// An effect task's set-up: bank, effect number, fade-in and fade-out frames.
struct ZpEffectSetup {
    int32_t bank;
    int32_t effect;
    float fadeIn;
    float fadeOut;
};
