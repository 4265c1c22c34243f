// The sample subway bank (477 "stage_subway"): the stage's shared effect
// scene at items 0 and 1 (sample_effect_scenes.h; the objects follow), the
// tunnel's background and
// ground, the train of either model with its path motions, hull and window
// colliders, broken windows, and the boards along the track with their break
// motions and colliders, at the object and item numbers the train and the
// boards read (see sample_stage_claims.cpp).
#pragma once

#include <string>

// The train hull box in the train's frame.
inline constexpr float SAMPLE_TRAIN_HALF_LENGTH = 85.0f;
inline constexpr float SAMPLE_TRAIN_HEIGHT = 25.0f;
inline constexpr float SAMPLE_TRAIN_HALF_WIDTH = 14.0f;
// The path motions: node 0 runs along x from -SAMPLE_TRAIN_PATH to
// +SAMPLE_TRAIN_PATH (area 1's from + to -) over SAMPLE_TRAIN_PATH_FRAMES,
// on the track at z = 0.
inline constexpr float SAMPLE_TRAIN_PATH = 600.0f;
inline constexpr float SAMPLE_TRAIN_PATH_FRAMES = 600.0f;
// Half the size of a window's collider box around its offset.
inline constexpr float SAMPLE_TRAIN_WINDOW_HALF = 3.0f;
// A board's box around its anchor point: half width (x), half height, half depth.
inline constexpr float SAMPLE_BOARD_HALF[3] = {12.0f, 6.0f, 1.0f};

// Writes the bank into dataDir; false with a message on standard error.
bool SampleSubwayBankWrite(const std::string& dataDir);
