// Cue sheet of the cue-sheet side: loaded from a caller's memory, it keeps
// copies of what it plays: its cues (sorted by id, first row first) and each
// cue's waveform decoded to 16-bit PCM, all in the middleware heap.
#pragma once

#include <cstdint>

#include "platform/sound_middleware/cri_heap.h"

struct CriWaveform {
    const int16_t* samples = nullptr;  // interleaved
    uint32_t frames = 0;
    uint32_t channels = 0;
    uint32_t rate = 0;
};

struct CriCue {
    uint32_t id = 0;
    uint32_t row = 0;
    const char* name = nullptr;
    const char* extra = nullptr;
    const CriWaveform* waveform = nullptr;  // null: its synth is missing, it does not play
};

class CriAuCueSheet {
public:
    static CriAuCueSheet* Create(CriHeap heap);
    void Destroy();

    // Replaces what the sheet holds; false (reported through the error
    // callback) when the data is not a cue sheet or the heap is exhausted.
    bool LoadFromMemory(const char* name, const void* data, uint32_t size);

    // The first cue with the id, or null.
    const CriCue* FindCue(uint32_t id) const;
    uint32_t CueCount() const { return m_cueCount; }
    const char* Name() const { return m_name; }
    bool OwnsWaveform(const CriWaveform* waveform) const;

    explicit CriAuCueSheet(CriHeap heap) : m_heap(heap) {}
    ~CriAuCueSheet();

private:
    void Release();
    char* CopyText(const char* text);

    CriHeap m_heap;
    char* m_name = nullptr;
    CriCue* m_cues = nullptr;
    uint32_t m_cueCount = 0;
    CriWaveform* m_waveforms = nullptr;
    uint32_t m_waveformCount = 0;
    // Copied strings and sample blocks, freed together.
    void** m_blocks = nullptr;
    uint32_t m_blockCount = 0;
    uint32_t m_blockCapacity = 0;
};
