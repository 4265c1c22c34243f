// The sample data set's placement files ("MxTestData/*.mxe"): every name the
// scene, mission and stage tables give, each placing a static model and a
// few gimmicks with their placement records (hiding places with their hide
// records).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The files that also place a desert car (the fourth gimmick, x = 150,
// z = 200): the desert's versus stage and the missions of scenes 32, 56 and
// 123.
inline constexpr const char* SAMPLE_CAR_FILES[4] = {"stage_desert_01.mxe", "mid_5_01_zp02.mxe",
                                                    "mid_5_02_zp03_ex.mxe", "mid_5_02_zp06_ex.mxe"};
inline constexpr int32_t SAMPLE_CAR_LIFE = 100;
inline constexpr int32_t SAMPLE_CAR_BLAST_DAMAGE = 30;

// The Hong Kong stage's signboards, after its wall, machines and drum: one
// of each variant 0..4 in area 1 (z = 200) and in area 2 (z = 300), 40
// units apart from x = 200, 10 units up, part hit points 10 and blast
// damage 20; then a background wall at (-150, 0, 300) without hit points.
inline constexpr float SAMPLE_HK_SIGN_X = 200.0f;
inline constexpr float SAMPLE_HK_SIGN_STEP = 40.0f;
inline constexpr float SAMPLE_HK_SIGN_Y = 10.0f;
inline constexpr float SAMPLE_HK_SIGN_Z[2] = {200.0f, 300.0f};
inline constexpr int32_t SAMPLE_HK_SIGN_HP = 10;
inline constexpr int32_t SAMPLE_HK_SIGN_BLAST_DAMAGE = 20;

std::vector<std::pair<std::string, std::vector<uint8_t>>> SamplePlacementFiles();
