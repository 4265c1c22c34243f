// The cover of the sample warehouse stage ("stage_souko_01.mxe", after its
// props): player 0's side (area 1) a chain of three hide positions across
// the back at z = SAMPLE_SOUKO_HIDE_Z (sequences 1..3 from -x to +x); player
// 1's side (area 2) the rock wall facing player 0 (sequence 1), a dummy
// hiding place (sequence 2, its block in front of its base point) and a
// hide position (sequence 3) in the open at SAMPLE_SOUKO_RIVAL_HIDE_X,
// beside the wall: both sides of the versus stage start at their base 3.
// Area 2's base points stand on one line behind the wall
// (SAMPLE_SOUKO_BACK_Z), so that no link of its chain runs through the wall,
// the dummy's block or the crate (x 100..200, z -100..0), and none lies
// inside them.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/gimmick_records.h"

inline constexpr int32_t SAMPLE_SOUKO_HIDES = 3;
inline constexpr float SAMPLE_SOUKO_HIDE_X[SAMPLE_SOUKO_HIDES] = {-100.0f, 0.0f, 100.0f};
inline constexpr float SAMPLE_SOUKO_HIDE_Z = 300.0f;
inline constexpr float SAMPLE_SOUKO_WALL_X = 0.0f, SAMPLE_SOUKO_WALL_Z = -100.0f;
inline constexpr float SAMPLE_SOUKO_WALL_HIDE_GAP = 10.0f;  // base and hide point behind the wall (-z)
inline constexpr float SAMPLE_SOUKO_BACK_Z = SAMPLE_SOUKO_WALL_Z - SAMPLE_SOUKO_WALL_HIDE_GAP;
inline constexpr int32_t SAMPLE_SOUKO_WALL_LIFE = 60;
inline constexpr int32_t SAMPLE_SOUKO_WALL_BLAST_DAMAGE = 30;
inline constexpr float SAMPLE_SOUKO_DUMMY_X = -100.0f;
inline constexpr int32_t SAMPLE_SOUKO_DUMMY_SHAPE = 1;  // a low block in front (+z)
inline constexpr float SAMPLE_SOUKO_RIVAL_HIDE_X = -60.0f;

std::vector<GimEntityDesc> SampleWarehouseCover();
