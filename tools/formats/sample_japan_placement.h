// The sample placement files of the Japan stage ("stage_japan_01.mxe") and
// the boss stage ("stage_boss_01.mxe"), area 1 throughout:
// - Japan: a static model, then per set-up 0..5 a table at
//   (SampleJapanTableX(setup), 0, SAMPLE_JAPAN_TABLE_Z) with a hide
//   position beside it whose hide point lies on the table's near side
//   (hide type 13, which topples its table at once; the table of set-up
//   SAMPLE_JAPAN_STANDING_SETUP gets hide type 18 and stands until a
//   fighter taking that cover tips it), area 2's six hide positions
//   (sequences 1..6, hide type 1) at the same x across the room at
//   z = SAMPLE_JAPAN_AREA2_HIDE_Z, then three loose bottles (variants 6,
//   7, 8) in a row behind the tables.
// - Boss: a static model, the statue at (0, 0, SAMPLE_BOSS_STATUE_Z) with
//   SAMPLE_BOSS_STATUE_HP hit points and two hide positions leaning on it,
//   their hide points at x = -/+ SAMPLE_BOSS_HIDE_X on its near side.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr float SAMPLE_JAPAN_TABLE_Z = 200.0f;
inline constexpr int32_t SAMPLE_JAPAN_STANDING_SETUP = 5;
// The hide point lies this far in front of the table (toward -z), within
// the 25 at which a hide position leans on the table: at 15 the runs
// between the covers, which swing toward the room's far side, went through
// the toppled tables' tops and legs. The swing is the route planner's side
// offset (10) that a run takes when the fighter was out of cover.
inline constexpr float SAMPLE_JAPAN_HIDE_GAP = 24.0f;
inline constexpr float SAMPLE_JAPAN_AREA2_HIDE_Z = 330.0f;
inline constexpr int32_t SAMPLE_JAPAN_GIMMICKS = 6 + 6 + 6 + 3;
inline constexpr float SAMPLE_BOSS_STATUE_Z = 200.0f;
inline constexpr int32_t SAMPLE_BOSS_STATUE_HP = 30;
inline constexpr float SAMPLE_BOSS_HIDE_X = 10.0f;
inline constexpr int32_t SAMPLE_BOSS_GIMMICKS = 3;

inline float SampleJapanTableX(int32_t setup) { return -250.0f + 100.0f * float(setup); }

std::vector<uint8_t> SampleJapanPlacement();
std::vector<uint8_t> SampleBossPlacement();
