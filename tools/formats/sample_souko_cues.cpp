/*
 * Makes a sine tone for each table entry, links it into one cue sheet by name and writes the sheet
 * as the bank's only item.
 */
#include "tools/formats/sample_souko_cues.h"

#include <cstdio>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/utf_writer.h"

bool SampleSoukoCueBankWrite(const std::string& dataDir) {
    constexpr size_t kFrames = 24000;  // half a second at 48 kHz
    CueSheetBuilder sheet;
    for (const SampleSoukoCue& c : SAMPLE_SOUKO_CUES) {
        const std::string name = "souko" + std::to_string(c.number);
        // Names chain the parts, as in souko30003, souko30003_synth, souko30003_wave; a suffix
        // changed in one call must change in the other that uses it.
        sheet.AddCue(c.number, name, name + "_synth");
        sheet.AddSynth(name + "_synth", name + "_wave");
        const std::vector<int16_t> pcm = AdxTestSine(c.frequency, 8000.0, 48000, kFrames, 1);
        sheet.AddElement(name + "_wave", AdxEncode(pcm.data(), kFrames, AdxEncodeOptions{}));
    }
    BankWriter w;
    w.AddRaw(0, "HSND", sheet.Build());
    if (w.WriteFile(dataDir + "/" + DataBankStem(SAMPLE_SOUKO_CUE_BANK) + ".bnk")) return true;
    std::fprintf(stderr, "sample data: cannot write bank %d\n", SAMPLE_SOUKO_CUE_BANK);
    return false;
}
