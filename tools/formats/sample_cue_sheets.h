// The effect cue sheets of the sample data set: banks 437 to 458 (but the
// English banks 444 and 450, which have no cue-sheet slot) hold every cue
// number of their slot's effect ids (slot 0: 10100 to 10299, slot 1: 11000
// to 11099, slot 2: 30000 to 30099, ..., slot 19: 21000 to 21099), each its
// own tone: the frequency tells the cue within its hundred, the length the
// sheet.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t SAMPLE_SOUKO_CUE_BANK = 446;

struct SampleSoukoCue {
    uint32_t number;
    double frequency;
};
// The warehouse props' cues keep tones of their own, below every other cue:
// wheel 30003, hiss 30004, burst 30005, drum shot 30014.
inline constexpr SampleSoukoCue SAMPLE_SOUKO_CUES[] = {
    {30003, 700.0}, {30004, 900.0}, {30005, 500.0}, {30014, 1100.0}};

// Cue waveforms: 16 kHz mono at 0.05 of full scale (the effect output
// carries a cue on both sides; see the levels in sample_data.h).
inline constexpr uint32_t SAMPLE_CUE_RATE = 16000;
inline constexpr double SAMPLE_CUE_AMPLITUDE = 1638.0;

// The tone of a cue number: 1200 Hz x 2^((number % 100) / 50), 24 cents
// apart (1200 to 4700 Hz), or the warehouse prop's own.
double SampleCueFrequency(uint32_t number);
// Its length: 0.12 s plus 5 ms a cue-sheet slot (0.12 to 0.215 s); the
// warehouse props' cues last half a second.
double SampleCueSeconds(int32_t sheetSlot);
double SampleCueSeconds(int32_t sheetSlot, uint32_t number);

// The twenty cue-sheet banks into dataDir; false with a message on standard
// error.
bool SampleCueSheetBanksWrite(const std::string& dataDir);
