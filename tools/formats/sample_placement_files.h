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

// The missions whose third gimmick is the Hong Kong time bomb (x = 50,
// z = 300; scene 10) and the hostage group (x = 50, z = 200; scene 120).
inline constexpr const char* SAMPLE_BOMB_MISSION_FILE = "mid_2_02_zp01_ex.mxe";
inline constexpr const char* SAMPLE_HOSTAGE_MISSION_FILE = "mid_1_01_zp06.mxe";

std::vector<std::pair<std::string, std::vector<uint8_t>>> SamplePlacementFiles();
