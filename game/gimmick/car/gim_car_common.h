// What the car and its parts share: the car's bank, its sound cues, the
// scenes with a drive and small helpers for motions and frame steps.
#pragma once

#include <cstdint>

class HyMotion;
class HyObject;

inline constexpr int32_t GIM_CAR_BANK = 316;       // "obj_car"
inline constexpr int32_t GIM_CAR_COMMON_BANK = 466; // "stage_common"
inline constexpr int32_t GIM_CAR_DESERT_BANK = 467; // "stage_desert"
inline constexpr int32_t GIM_CAR_CHARGE_SCENE = 32;

// The car's cues: cue-sheet slot 7.
enum : int32_t {
    GIM_CAR_CUE_HIT = 30501,
    GIM_CAR_CUE_EXPLODE = 30502,
    GIM_CAR_CUE_WRECK = 30503,
    GIM_CAR_CUE_CRACK = 30504,
    GIM_CAR_CUE_BONNET = 30505,
    GIM_CAR_CUE_SHATTER = 30507,
    GIM_CAR_CUE_ENGINE = 30510,
    GIM_CAR_CUE_DRIVE = 30518,
};

namespace GimCar {

// The packed cue of slot 7.
uint32_t Cue(int32_t number);
// Not linked (player 0's versus byte is 0).
bool IsStory();
// Scenes 56 and 123: the one-time drive.
bool IsDriveScene(int32_t scene);
// The motion item of the car's bank, or null.
HyMotion* Motion(int32_t item);
// Sets the motion (null: none) on the object and answers its end frame - 1
// (-1 without a motion).
float PlayMotion(HyObject* object, int32_t item);
// Frame step x speed scale.
float Step();

}  // namespace GimCar
