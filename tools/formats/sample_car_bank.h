// The sample car bank (316 "obj_car"): the desert car's body, wreck, shadow
// and parts as boxes, their motions and their hit meshes, at the object and
// item numbers the car reads (see sample_stage_claims.cpp).
#pragma once

#include <string>

// The intact body box in the car's frame: x in [-half width, half width],
// y in [low, high], z in [back, front].
inline constexpr float SAMPLE_CAR_HALF_WIDTH = 7.5f;
inline constexpr float SAMPLE_CAR_LOW = 2.0f;
inline constexpr float SAMPLE_CAR_HIGH = 9.0f;
inline constexpr float SAMPLE_CAR_BACK = -20.0f;
inline constexpr float SAMPLE_CAR_FRONT = 18.0f;
// The body's colour (red, green, blue) and the wreck's.
inline constexpr float SAMPLE_CAR_COLOUR[3] = {0.8f, 0.1f, 0.1f};
inline constexpr float SAMPLE_CAR_WRECK_COLOUR[3] = {0.15f, 0.15f, 0.15f};
// Motion lengths in frames: the explosion (crosses frame 126), the charge
// and drive runs, the blow-off and shatter motions.
inline constexpr float SAMPLE_CAR_WRECK_FRAMES = 140.0f;
inline constexpr float SAMPLE_CAR_RUN_FRAMES = 60.0f;
inline constexpr float SAMPLE_CAR_PART_FRAMES = 30.0f;
// How far the one-time drive carries the body along its z axis: it drives
// in from that far behind the car's place and stops at it.
inline constexpr float SAMPLE_CAR_DRIVE_DISTANCE = 100.0f;
// How far the doors blow off sideways.
inline constexpr float SAMPLE_CAR_BLOW_OFF = 20.0f;

// The body's window panes (colliders and glass) in the car's frame, above
// the body's box where shots from outside reach them: the windscreen
// (window 0), the rear window (1), the left and the right rear side windows
// (4, 5). `thin` is the axis across the pane.
struct SampleCarPane {
    int window;
    float min[3], max[3];
    int thin;
};
inline constexpr SampleCarPane SAMPLE_CAR_BODY_PANES[4] = {
    {0, {-6.0f, 10.0f, 9.0f}, {6.0f, 13.0f, 10.0f}, 2},
    {1, {-6.0f, 10.0f, -14.0f}, {6.0f, 13.0f, -13.0f}, 2},
    {4, {-8.0f, 10.0f, -11.0f}, {-7.0f, 13.0f, -3.0f}, 0},
    {5, {7.0f, 10.0f, -11.0f}, {8.0f, 13.0f, -3.0f}, 0},
};

// Writes the bank into dataDir; false with a message on standard error.
bool SampleCarBankWrite(const std::string& dataDir);
