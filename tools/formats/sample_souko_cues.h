// The warehouse's effect cue sheet (bank 446 "se2_souko", cue-sheet slot 2):
// the warehouse props' cues, each a half-second tone of its own frequency.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t SAMPLE_SOUKO_CUE_BANK = 446;

struct SampleSoukoCue {
    uint32_t number;
    double frequency;
};
// Wheel 30003, hiss 30004, burst 30005, drum shot 30014.
inline constexpr SampleSoukoCue SAMPLE_SOUKO_CUES[] = {
    {30003, 700.0}, {30004, 900.0}, {30005, 500.0}, {30014, 1100.0}};

// Bank 446 into dataDir; false with a message on standard error.
bool SampleSoukoCueBankWrite(const std::string& dataDir);
