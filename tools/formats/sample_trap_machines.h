// The factory's arm-trap controllers and the Japan bomb thrower of the
// sample placement files: a controller of each mode on the factory's files
// (mode 0 on "mid_8_01_zp01.mxe", scene 17; 1 on "mid_8_01_zp02.mxe"; 3 on
// "mid_8_02_zp02_ex.mxe"; 2 on the versus stage "stage_factory_01.mxe") and
// a thrower on each Japan bomb mission: "mid_1_02_zp02_ex.mxe" (scene 27) and
// "mid_1_02_zp04_ex.mxe" (scene 73).
#pragma once

#include <string>
#include <vector>

#include "tools/formats/gimmick_records.h"

// The thrower stands where the player's view of the mission looks, so that
// his bombs fly in that view toward the player: in scene 27 the mission
// controller's aim, toward (-100, 5, -100) from the player's base at
// (-150, 0, 202); in scene 73 between area 2's first and second hiding
// places, at which its mission controller aims by the player's base (the
// second, (70, -100), from his first base, the first, (-100, -100), from
// the others): in the view from each of his bases (standing at the second
// place, it was out of the view once a pedal step had taken him on).
inline constexpr float SAMPLE_BOMBER_X = -100.0f, SAMPLE_BOMBER_Y = 20.0f, SAMPLE_BOMBER_Z = -100.0f;
inline constexpr float SAMPLE_SECOND_BOMBER_X = -15.0f;

// The file's controllers and throwers; none for other files.
std::vector<GimEntityDesc> SampleTrapMachines(const std::string& file);
// The controller's mode on the file, or -1 without one.
int32_t SampleTrapMode(const std::string& file);
