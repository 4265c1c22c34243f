// Feeds arbitrary bytes to the "@UTF" reader as a cue sheet: the sheet, its
// sub-tables, every value of every row and the cue lookups stay inside the
// bytes; a sheet that opens is also loaded by the middleware's cue sheet.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/core/debug.h"
#include "platform/sound_middleware/cri_cue_sheet.h"
#include "platform/sound_formats/cue_sheet.h"

namespace {

void Touch(const UtfTable& t) {
    volatile size_t sink = 0;
    for (uint32_t r = 0; r < t.RowCount() && r < 4096; ++r) {
        for (uint32_t c = 0; c < t.ColumnCount(); ++c) {
            UtfValue v;
            if (!t.Get(r, c, &v)) continue;
            if (v.text != nullptr) sink = sink + std::strlen(v.text);
            if (v.data != nullptr && v.dataSize != 0) sink = sink + v.data[v.dataSize - 1];
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    std::vector<uint8_t> bytes(data, data + size);
    UtfTable table;
    if (table.Open(bytes.data(), bytes.size())) Touch(table);
    CueSheet sheet;
    if (!sheet.Open(bytes.data(), bytes.size())) return 0;
    for (int p = 0; p < CUE_SHEET_PART_COUNT; ++p) {
        if (sheet.HasPart(p)) Touch(sheet.Part(p));
    }
    for (uint32_t i = 0; i < sheet.CueCount() && i < 256; ++i) {
        CueEntry cue;
        if (!sheet.GetCue(i, &cue)) continue;
        const uint8_t* wave = nullptr;
        uint32_t waveSize = 0;
        sheet.FindSynthWaveform(cue.synth, &wave, &waveSize);
    }
    // One middleware heap for the whole run: every load must give back all it took.
    static std::unique_ptr<uint8_t[]> area(new uint8_t[4 << 20]);
    static CriHeap heap = criHeap_Create(area.get(), 4 << 20);
    CriAuCueSheet* loaded = CriAuCueSheet::Create(heap);
    loaded->LoadFromMemory("data", bytes.data(), uint32_t(bytes.size()));
    loaded->FindCue(0);
    loaded->Destroy();
    if (criHeap_GetUsedCount(heap) != 0) __builtin_trap();
    return 0;
}
