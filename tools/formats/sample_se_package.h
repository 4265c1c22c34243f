// The sample SE package: slot 1 (bank key 1) holds eight entries, keys 0 to
// 7 (groups 0 to 7, priority 0x40), each a quarter second of its own tone at
// 24 kHz at 0.1 of full scale (as loud as a cue on a mono device), fading
// in and out over 5 ms: 5000 Hz x 2^(key / 12), above every cue, music piece
// and voice line of the sample set.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr uint16_t SAMPLE_SE_SLOT = 1;
inline constexpr uint16_t SAMPLE_SE_ENTRIES = 8;
inline constexpr uint32_t SAMPLE_SE_RATE = 24000;
inline constexpr double SAMPLE_SE_SECONDS = 0.25;
inline constexpr double SAMPLE_SE_AMPLITUDE = 3277.0;

double SampleSeFrequency(uint16_t key);
// The package image ("sample").
std::vector<uint8_t> SampleSePackage();
