/*
 * Synthesizes a short tone for each effect cue and packs the tones into one bank file per
 * cue-sheet slot. The bank loop asks the sound manager which slot a bank feeds, and WriteSheet
 * then gathers the id hundreds that the same manager assigns to that slot. Frequency and length
 * are computed from the cue number and slot alone, so no state passes from one bank to the next.
 */
#include "tools/formats/sample_cue_sheets.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "sound/manager/sound_manager.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/utf_writer.h"

namespace {

constexpr int32_t kFirstCueBank = 437;
constexpr int32_t kLastCueBank = 458;
// Hundreds parts of the effect ids (101 to 307 cover every slot).
constexpr int32_t kFirstHundred = 101;
constexpr int32_t kLastHundred = 307;

std::vector<uint8_t> CueTone(uint32_t number, int32_t sheetSlot) {
    const size_t frames = size_t(SampleCueSeconds(sheetSlot, number) * SAMPLE_CUE_RATE);
    // Two-millisecond ramps at both ends: a cue starts and ends without a click.
    const std::vector<int16_t> pcm = AdxTestSineRamped(SampleCueFrequency(number), SAMPLE_CUE_AMPLITUDE,
                                                       SAMPLE_CUE_RATE, frames, SAMPLE_CUE_RATE / 500);
    AdxEncodeOptions options;
    options.sampleRate = SAMPLE_CUE_RATE;
    return AdxEncode(pcm.data(), frames, options);
}

bool WriteSheet(const std::string& dataDir, int32_t bank, int32_t slot) {
    CueSheetBuilder sheet;
    for (int32_t hundred = kFirstHundred; hundred <= kLastHundred; ++hundred) {
        // The first id decides for its whole hundred: 30000 places 30000 to 30099.
        if (SoundEffectSlotOfId(hundred * 100) != slot) continue;
        for (uint32_t n = uint32_t(hundred * 100); n < uint32_t(hundred * 100 + 100); ++n) {
            const std::string name = "se" + std::to_string(n);
            // Cue, synth and waveform are linked by name only, so the suffixes must match across
            // these three calls.
            sheet.AddCue(n, name, name + "_synth");
            sheet.AddSynth(name + "_synth", name + "_wave");
            sheet.AddElement(name + "_wave", CueTone(n, slot));
        }
    }
    BankWriter w;
    w.AddRaw(0, "HSND", sheet.Build());
    if (w.WriteFile(dataDir + "/" + DataBankStem(bank) + ".bnk")) return true;
    std::fprintf(stderr, "sample data: cannot write bank %d\n", bank);
    return false;
}

}  // namespace

double SampleCueFrequency(uint32_t number) {
    for (const SampleSoukoCue& c : SAMPLE_SOUKO_CUES) {
        if (c.number == number) return c.frequency;
    }
    // Cue 30050 gives 1200 x 2^(50/50) = 2400 Hz; the next hundred starts again at 1200.
    return 1200.0 * std::pow(2.0, double(number % 100) / 50.0);
}

double SampleCueSeconds(int32_t sheetSlot) { return 0.12 + 0.005 * sheetSlot; }

double SampleCueSeconds(int32_t sheetSlot, uint32_t number) {
    for (const SampleSoukoCue& c : SAMPLE_SOUKO_CUES) {
        // The number alone selects this length, whatever the slot: 8000 frames at the cue rate.
        if (c.number == number) return 0.5;
    }
    return SampleCueSeconds(sheetSlot);
}

bool SampleCueSheetBanksWrite(const std::string& dataDir) {
    bool ok = true;
    for (int32_t bank = kFirstCueBank; bank <= kLastCueBank; ++bank) {
        const int32_t slot = SoundCueSheetSlotOfBank(bank);
        // WriteSheet stands before ok so that a failed bank does not keep the later ones from
        // being written.
        if (slot >= 0) ok = WriteSheet(dataDir, bank, slot) && ok;
    }
    return ok;
}
