// The sample data set's boss banks: "boss_a", "boss_b", "boss_c" (101 to
// 103) each hold the body (object 0, the sample character's body on the
// characters' skeleton) and a material motion (1) for variant C's parts;
// "boss_com" (104) holds the shadow caster and second extra model (0), the
// model part (1), the unit model (3), the boss's motions at the items its
// states play (loops and one-shots of fixed lengths, below) and the hit
// shapes of its three parts (44 to 46).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Length in frames of motion n of bank 104 (0: not written).
float SampleBossMotionFrames(int32_t n);
// The motion item of that length: the character stands, its chest sways.
std::vector<uint8_t> SampleBossMotion(float frames);

// Writes banks 101 to 104 into dataDir; false with a message when one
// cannot be written.
bool SampleBossBanksWrite(const std::string& dataDir);
