// Bank 430's art for the result pages that do not count: the captions, the
// stage title, the grades, the banners, the total frame, the background and
// the mission point gauge with its marks. Places are full-size scene pixels
// of the wide screens; the 640 x 480 variant is drawn at half size between
// the screen's black bands (ResultArtY).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/spr_scene_writer.h"

// The stage result's background (item 0): a box in this colour over the
// wide screen, on the 640 x 480 display between its black bands (sprites
// draw in front of the bands).
constexpr SprColour RESULT_BACKGROUND_COLOUR = {20, 40, 90, 255};
// The 640 x 480 display's top band: the wide screen, halved, stands below
// it, as the layout record's places on that display do.
constexpr float RESULT_NARROW_BAND = 48.0f;
// Where a full-size place on the screen stands in the art of the scale.
inline float ResultArtY(float y, float scale) { return y * scale + (scale < 1.0f ? RESULT_NARROW_BAND : 0.0f); }
// The total frame's first element (item 29), where the big total's digits go.
constexpr float RESULT_TOTAL_X = 100.0f;
constexpr float RESULT_TOTAL_Y = 600.0f;
// The 3000 banner's animation B (item 42): its first element.
constexpr float RESULT_BONUS_X = 400.0f;
constexpr float RESULT_BONUS_Y = 200.0f;
// The gauge's slots: slot i at this x + i x the step, at this y.
constexpr float RESULT_SLOT_X = 420.0f;
constexpr float RESULT_SLOT_STEP = 70.0f;
constexpr float RESULT_SLOT_Y = 400.0f;
// Frames of the lost-point animation (item 8) and of the gain (item 10's
// animation 0).
constexpr uint32_t RESULT_LOST_FRAMES = 45;
constexpr uint32_t RESULT_GAIN_FRAMES = 20;

// The item's scene at the scale; empty for an item this art does not make.
// `lostFrames`: the lost-point animation's length.
std::vector<uint8_t> ResultPageArtItem(int item, float scale, uint32_t lostFrames = RESULT_LOST_FRAMES);
