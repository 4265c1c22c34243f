// The sample data set's Japan and boss stage banks for their furniture and
// statue: bank 472 "stage_japan" (the table standing, 45, and fallen, 13,
// with its loose pieces 14..16; bottles, dishes and chairs with their
// falling and broken models; their hit meshes 135..175 and motions) and
// bank 464 "stage_boss" (the statue 6, cracked 106 and broken 107, each a
// root and the three piece nodes 1..3; the pieces 94..96; hit meshes
// 409..412, the pieces' motions 198..200 and the stage's ground meshes 314 and 407;
// the Japan stage's ground meshes 136 and 176;
// with the boss stage's other
// banks as empty stand-ins). Models are boxes in their own
// frames; motions slide node 0 (lengths below).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/sample_stage_claims.h"

// The table's fall takes this many frames (motion 51); the falling and
// broken pieces' motions take SAMPLE_JAPAN_DEBRIS_FRAMES.
inline constexpr float SAMPLE_TABLE_FALL_FRAMES = 20.0f;
inline constexpr float SAMPLE_JAPAN_DEBRIS_FRAMES = 30.0f;
// The standing table: x in [-20, 20], y in [0, 10], z in [-10, 10].
inline constexpr float SAMPLE_TABLE_HALF_X = 20.0f, SAMPLE_TABLE_HEIGHT = 10.0f, SAMPLE_TABLE_HALF_Z = 10.0f;
// The fallen table's top, on its edge, stands this high: below a standing
// fighter's chest (13), so that a fighter behind it is seen, and sees, over
// it once he stands up, and is behind it to the chest while he crouches.
inline constexpr float SAMPLE_TABLE_FALLEN_HEIGHT = 11.0f;
// The fallen table's loose pieces 0..2, its legs: in the table's frame,
// centred at (SAMPLE_JAPAN_LEG_X[i], 2, -5), 4 wide, 4 high, 10 deep.
inline constexpr float SAMPLE_JAPAN_LEG_X[3] = {-15.0f, 0.0f, 15.0f};
// The statue: x in [-30, 30], y in [0, 60], z in [-15, 15].
inline constexpr float SAMPLE_STATUE_HALF_X = 30.0f, SAMPLE_STATUE_HEIGHT = 60.0f, SAMPLE_STATUE_HALF_Z = 15.0f;

bool SampleJapanBankWrite(const std::string& dataDir);
bool SampleBossStageBankWrite(const std::string& dataDir);
// Their items, for the claim table.
void SampleJapanBossClaims(std::vector<SampleStageClaim>& out);
