/*
 * Synthesises one ramped sine tone per key, gathers them in a single slot and returns the built
 * package image.
 */
#include "tools/formats/sample_se_package.h"

#include <cmath>

#include "tools/formats/adx_encoder.h"
#include "tools/formats/se_package_writer.h"

// Keys rise by semitones: key 7 gives about 7492 Hz, under half the 24 kHz rate, so the tone does
// not alias.
double SampleSeFrequency(uint16_t key) { return 5000.0 * std::pow(2.0, key / 12.0); }

std::vector<uint8_t> SampleSePackage() {
    SePackageSlotSpec slot;
    slot.id = SAMPLE_SE_SLOT;
    slot.bankKey = 1;
    const size_t frames = size_t(SAMPLE_SE_RATE * SAMPLE_SE_SECONDS);
    for (uint16_t key = 0; key < SAMPLE_SE_ENTRIES; ++key) {
        SePackageEntrySpec entry;
        entry.key = key;
        entry.word = 0x40u << 24;
        // The ramp is 24000 / 200 = 120 samples out of 6000.
        entry.samples = AdxTestSineRamped(SampleSeFrequency(key), SAMPLE_SE_AMPLITUDE, SAMPLE_SE_RATE,
                                          frames, SAMPLE_SE_RATE / 200);
        entry.sampleRate = SAMPLE_SE_RATE;
        slot.entries.push_back(std::move(entry));
    }
    SePackageWriter writer("sample");
    writer.AddSlot(std::move(slot));
    return writer.Build();
}
