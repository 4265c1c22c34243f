// Cue sheet: one "@UTF" table whose rows name sub-tables (column 0 the name,
// column 1 a small integer, column 2 the sub-table as data). The "CUE"
// sub-table lists cues by id with the synth each plays.
//
// Our sheets' synth and waveform tables: "SYNTH" rows are {name (string),
// element (string: a "SOUND_ELEMENT" row's name)}; "SOUND_ELEMENT" rows are
// {name (string), waveform (data: an ADX stream)}.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sound_formats/utf_table.h"

enum CueSheetPart : int {
    CUE_SHEET_CUE = 0,
    CUE_SHEET_SYNTH,
    CUE_SHEET_SOUND_ELEMENT,
    CUE_SHEET_ISAAC,
    CUE_SHEET_VOICE_LIMIT_GROUP,
    CUE_SHEET_PART_COUNT,
};

// The sub-table names, in lookup order.
extern const char* const kCueSheetPartNames[CUE_SHEET_PART_COUNT];

struct CueEntry {
    const char* name = nullptr;
    uint32_t id = 0;
    const char* synth = nullptr;
    const char* extra = nullptr;  // column 3, when the table has it
};

class CueSheet {
public:
    // False with a message when the sheet or one of its sub-tables is bad.
    bool Open(const uint8_t* data, size_t size);

    bool HasPart(int part) const { return m_present[part]; }
    const UtfTable& Part(int part) const { return m_parts[part]; }
    // The small integer of the part's row (its low byte).
    uint8_t PartValue(int part) const { return m_values[part]; }

    uint32_t CueCount() const;
    bool GetCue(uint32_t index, CueEntry* cue) const;
    // The first cue row with the id; false when there is none.
    bool FindCue(uint32_t id, CueEntry* cue) const;
    // The waveform a synth plays, through its sound element; false when the
    // synth or its element is missing.
    bool FindSynthWaveform(const char* synth, const uint8_t** data, uint32_t* size) const;

private:
    UtfTable m_top;
    UtfTable m_parts[CUE_SHEET_PART_COUNT];
    bool m_present[CUE_SHEET_PART_COUNT] = {};
    uint8_t m_values[CUE_SHEET_PART_COUNT] = {};
};
