/*
 * Turns a cue sheet in memory into a table of playable cues. Loading drops the old contents, then
 * for each readable row copies the texts, looks up the synth's ADX data and decodes data not met
 * before to PCM. Cues point into a separate waveform array, so the closing sort by id, on which
 * FindCue's binary search relies, can move them freely. Release undoes all of it on a reload, a
 * failed load or destruction.
 */
#include "platform/sound_middleware/cri_cue_sheet.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sound_formats/adx_decoder.h"
#include "platform/sound_formats/cue_sheet.h"

CriAuCueSheet* CriAuCueSheet::Create(CriHeap heap) { return CriHeapNew<CriAuCueSheet>(heap, heap); }

void CriAuCueSheet::Destroy() { CriHeapDelete(m_heap, this); }

CriAuCueSheet::~CriAuCueSheet() { Release(); }

// m_name and the cues' texts are entries of m_blocks, so they are not freed on their own, and the
// table goes after its entries. The cleared fields leave a repeated call nothing to free.
void CriAuCueSheet::Release() {
    for (uint32_t i = 0; i < m_blockCount; ++i) criHeap_Free(m_heap, m_blocks[i]);
    criHeap_Free(m_heap, m_blocks);
    criHeap_Free(m_heap, m_cues);
    criHeap_Free(m_heap, m_waveforms);
    m_blocks = nullptr;
    m_blockCount = m_blockCapacity = 0;
    m_cues = nullptr;
    m_cueCount = 0;
    m_waveforms = nullptr;
    m_waveformCount = 0;
    m_name = nullptr;
}

char* CriAuCueSheet::CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    const uint32_t n = uint32_t(std::strlen(text)) + 1;
    char* copy = static_cast<char*>(criHeap_Alloc(m_heap, n));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, n);
    m_blocks[m_blockCount++] = copy;
    return copy;
}

bool CriAuCueSheet::LoadFromMemory(const char* name, const void* data, uint32_t size) {
    // The old contents go before the data is looked at, so a failed load leaves the sheet empty,
    // and pointers got earlier from FindCue or Name end here.
    Release();
    CueSheet sheet;
    if (data == nullptr || !sheet.Open(static_cast<const uint8_t*>(data), size)) {
        criErr_Notify("E_CRIAUCUESHEET: not a cue sheet");
        return false;
    }
    const uint32_t cues = sheet.CueCount();  // at most the sheet's size in bytes
    // Blocks: the name, two strings and one sample block per cue.
    if (uint64_t(cues) * 3 + 1 > 0xFFFFFFFFu / sizeof(void*)) {
        criErr_Notify("E_CRIAUCUESHEET: too many cues");
        return false;
    }
    // CopyText and the sample step append without checking this capacity: 10 cues give 31 slots.
    // Another block per cue needs a larger factor here and in the check above.
    m_blockCapacity = 1 + cues * 3;
    m_blocks = static_cast<void**>(criHeap_Alloc(m_heap, m_blockCapacity * sizeof(void*)));
    m_cues = static_cast<CriCue*>(criHeap_Alloc(m_heap, std::max(1u, cues) * sizeof(CriCue)));
    m_waveforms =
        static_cast<CriWaveform*>(criHeap_Alloc(m_heap, std::max(1u, cues) * sizeof(CriWaveform)));
    bool ok = m_blocks != nullptr && m_cues != nullptr && m_waveforms != nullptr;
    if (ok) m_name = CopyText(name != nullptr ? name : "");

    std::vector<int16_t> pcm;
    // Cues that play the same waveform share its samples.
    std::vector<std::pair<const uint8_t*, const CriWaveform*>> seen;
    for (uint32_t i = 0; ok && i < cues; ++i) {
        CueEntry entry;
        if (!sheet.GetCue(i, &entry)) continue;
        CriCue& cue = m_cues[m_cueCount++];
        // The array is raw heap memory; this also sets the waveform to null, which the early
        // continues below leave in place.
        cue = CriCue{};
        cue.id = entry.id;
        cue.row = i;
        cue.name = CopyText(entry.name);
        cue.extra = CopyText(entry.extra);
        const uint8_t* adx = nullptr;
        uint32_t adxSize = 0;
        if (!sheet.FindSynthWaveform(entry.synth, &adx, &adxSize)) continue;
        // Sharing goes by the address of the ADX data, not by its content.
        const auto known = std::find_if(seen.begin(), seen.end(),
                                        [adx](const auto& s) { return s.first == adx; });
        if (known != seen.end()) {
            cue.waveform = known->second;
            continue;
        }
        AdxHeader header;
        if (!AdxDecodeAll(adx, adxSize, &header, &pcm) || pcm.empty()) {
            // Remembered as null, so later cues on the same data do not decode it again.
            seen.emplace_back(adx, nullptr);
            continue;
        }
        if (pcm.size() > 0x7FFFFFFFu / sizeof(int16_t)) continue;
        const uint32_t bytes = uint32_t(pcm.size() * sizeof(int16_t));
        int16_t* samples = static_cast<int16_t*>(criHeap_Alloc(m_heap, bytes));
        if (samples == nullptr) {
            ok = false;
            break;
        }
        std::memcpy(samples, pcm.data(), bytes);
        m_blocks[m_blockCount++] = samples;
        CriWaveform& w = m_waveforms[m_waveformCount++];
        w.samples = samples;
        w.channels = header.channels;
        w.frames = uint32_t(pcm.size() / header.channels);
        w.rate = header.sampleRate;
        cue.waveform = &w;
        seen.emplace_back(adx, &w);
    }
    if (!ok) {
        Release();
        criErr_Notify("E_CRIAUCUESHEET: out of memory");
        return false;
    }
    // Stability keeps equal ids in row order: ids 7, 3, 7 in rows 0 to 2 end as rows 1, 0, 2, and
    // FindCue(7) answers row 0.
    std::stable_sort(m_cues, m_cues + m_cueCount,
                     [](const CriCue& a, const CriCue& b) { return a.id < b.id; });
    return true;
}

const CriCue* CriAuCueSheet::FindCue(uint32_t id) const {
    const CriCue* begin = m_cues;
    const CriCue* end = m_cues + m_cueCount;
    const CriCue* it = std::lower_bound(begin, end, id,
                                        [](const CriCue& c, uint32_t v) { return c.id < v; });
    return it != end && it->id == id ? it : nullptr;
}

// Compares addresses without reading through the pointer; an empty sheet has an empty range and
// answers false even for null.
bool CriAuCueSheet::OwnsWaveform(const CriWaveform* waveform) const {
    return waveform >= m_waveforms && waveform < m_waveforms + m_waveformCount;
}
