// Where the sample Hong Kong bank (470) puts the signboards' signs, the lamp
// boxes and the background wall: models are boxes in the piece's own frame
// (signs hanging SAMPLE_SIGN_HANG over their origin, lamps centred on it, the
// wall standing on y = 0 with its face toward +z), hit meshes are boxes of the
// same extent. The neon signs' light motions are material motions of 180
// frames that cycle the colour; the signs' drop-and-fall motions move node 0
// down, 5 units by frame 9 and 40 by their end at frame 210.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/formats/sample_cover_layout.h"

class BankWriter;

inline constexpr float SAMPLE_SIGN_LOOP_FRAMES = 180.0f;
inline constexpr float SAMPLE_SIGN_FALL_FRAMES = 210.0f;
inline constexpr float SAMPLE_SIGN_DROP_AT_9 = -5.0f;
// How far a sign's box hangs over its origin: the part's position, where its
// drop blast and the light a fighter takes from it centre. A fighter at a
// signboard stands under the signboard's position (its base point), so the
// signs hang over his head, not through his body, while he stands within the
// blast's and the light's reach of 20; the fall's 40 brings a sign hung from
// the stage's signboards (10 up) down to the street.
inline constexpr float SAMPLE_SIGN_HANG = 30.0f;
// The light motions' items (3..9): they sit between objects 2 and 3.
inline constexpr int32_t SAMPLE_SIGN_LOOP_FIRST = 3;
inline constexpr int32_t SAMPLE_SIGN_LOOP_LAST = 9;
// Bank 470's objects before the light motions (after its effect scene's
// items 0 and 1).
inline constexpr int32_t SAMPLE_HONGKONG_FIRST_OBJECTS = SAMPLE_SIGN_LOOP_FIRST - 2;
// The first object past the Hong Kong bank's last model.
inline constexpr int32_t SAMPLE_HONGKONG_OBJECTS = 241;

// The Hong Kong signboards' and wall's objects: number, box, colour, and
// whether it blends by its alpha (the wall's, drawn see-through).
struct SampleSignObject {
    int32_t object;
    SampleBox box;
    float colour[3];
    bool blended;
};
const std::vector<SampleSignObject>& SampleSignObjects();
// The box of a collider item of the signs, lamps or wall; false for another item.
bool SampleSignColliderBox(int32_t item, SampleBox* out);
// Whether the motion item is a sign's drop-and-fall motion (251..258, 260..267).
bool SampleSignFallMotionItem(int32_t item);
// The motion images.
std::vector<uint8_t> SampleSignLoopMotion(int32_t item);
std::vector<uint8_t> SampleSignFallMotion();
// The sign's box (intact objects and their meshes; the broken ones are a
// smaller box about its middle), the lamp's, the wall's two.
SampleBox SampleSignBox();
SampleBox SampleLampBox();
SampleBox SampleHKWallBox(int32_t which);
