// The sample data set's boss banks: "boss_a", "boss_b", "boss_c" (101 to
// 103) each hold the body (object 0, the sample character's body on the
// characters' skeleton) and a material motion (1) for variant C's parts;
// "boss_com" (104) holds the shadow caster and second extra model (0), the
// model part (1), the remote weapon unit (3: a root and 37 quads on a grid
// facing +z, one per node), the missile (5), the boss's and the unit's
// motions at the items their states play (loops and one-shots of fixed
// lengths, below), the hit shapes of the boss's three parts (44 to 46) and
// the unit's gun-hit boxes (51 to 72, one around each collider's node;
// attribute 15, item 51 attribute 16), and the unit's and missile's effect
// scene at items 73 and 74 (sample_effect_scenes.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/lib/math/qv_vector.h"

// The bosses wear the body colour of this character type (violet).
inline constexpr int32_t SAMPLE_BOSS_BODY_COLOUR = 6;
inline constexpr int32_t SAMPLE_UNIT_HIT_FIRST = 51;
inline constexpr int32_t SAMPLE_UNIT_HIT_LAST = 72;
// The unit's and the missile's colour (red, green, blue).
inline constexpr float SAMPLE_UNIT_COLOUR[3] = {1.0f, 0.35f, 0.1f};
// Where node n of the unit model sits in the unit's frame.
QvVector4 SampleUnitNodeOffset(int32_t node);

// Length in frames of motion n of bank 104 (0: not written).
float SampleBossMotionFrames(int32_t n);
// The motion item of that length: the character stands, its chest sways.
std::vector<uint8_t> SampleBossMotion(float frames);

// Writes banks 101 to 104 into dataDir; false with a message when one
// cannot be written.
bool SampleBossBanksWrite(const std::string& dataDir);
