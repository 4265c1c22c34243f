/*
 * Opens a table of named sub-tables and answers cue and waveform queries by linear search over
 * their rows. Open must succeed first; it fills one table and one presence flag per known part,
 * and the queries go by those flags. A waveform is reached through a chain of names: the cue gives
 * a synth, the synth's row gives an element, and the element's row holds the data.
 */
#include "platform/sound_formats/cue_sheet.h"

#include <cstring>

#include "framework/core/debug.h"

// Indexed by CueSheetPart, so the order has to match that enum.
const char* const kCueSheetPartNames[CUE_SHEET_PART_COUNT] = {
    "CUE", "SYNTH", "SOUND_ELEMENT", "ISAAC", "VOICE_LIMIT_GROUP",
};

namespace {

// Row of a table whose column holds exactly this string, or -1.
int32_t FindRow(const UtfTable& table, uint32_t column, const char* name) {
    for (uint32_t row = 0; row < table.RowCount(); ++row) {
        const char* text = table.GetString(row, column);
        if (text != nullptr && std::strcmp(text, name) == 0) return int32_t(row);
    }
    return -1;
}

}  // namespace

bool CueSheet::Open(const uint8_t* data, size_t size) {
    // A sheet opened again must not report parts of the previous one; the cleared flags hide
    // tables still left in m_parts.
    for (int p = 0; p < CUE_SHEET_PART_COUNT; ++p) {
        m_present[p] = false;
        m_values[p] = 0;
    }
    if (!m_top.Open(data, size)) return false;
    if (m_top.ColumnCount() < 3) {
        PlErrorPrintf("[UTF] cue sheet has fewer than 3 columns");
        return false;
    }
    for (int p = 0; p < CUE_SHEET_PART_COUNT; ++p) {
        const int32_t row = FindRow(m_top, 0, kCueSheetPartNames[p]);
        // A part may be absent: its flag stays false and Open can still succeed.
        if (row < 0) continue;
        const uint8_t* sub = nullptr;
        uint32_t subSize = 0;
        if (!m_top.GetData(uint32_t(row), 2, &sub, &subSize) || !m_parts[p].Open(sub, subSize)) {
            PlErrorPrintf("[UTF] cue sheet part %s is bad", kCueSheetPartNames[p]);
            return false;
        }
        m_values[p] = uint8_t(m_top.GetInteger(uint32_t(row), 1));
        m_present[p] = true;
    }
    return true;
}

uint32_t CueSheet::CueCount() const {
    return m_present[CUE_SHEET_CUE] ? m_parts[CUE_SHEET_CUE].RowCount() : 0;
}

bool CueSheet::GetCue(uint32_t index, CueEntry* cue) const {
    *cue = CueEntry{};
    if (index >= CueCount()) return false;
    const UtfTable& t = m_parts[CUE_SHEET_CUE];
    if (t.ColumnCount() < 3) return false;
    UtfValue id;
    // The id must be a 32-bit integer; with any other type the row is refused and the entry stays
    // empty.
    if (!t.Get(index, 1, &id) || (id.type != UTF_U32 && id.type != UTF_S32)) return false;
    cue->name = t.GetString(index, 0);
    cue->id = uint32_t(id.bits);
    cue->synth = t.GetString(index, 2);
    if (t.ColumnCount() > 3) cue->extra = t.GetString(index, 3);
    return true;
}

bool CueSheet::FindCue(uint32_t id, CueEntry* cue) const {
    for (uint32_t i = 0; i < CueCount(); ++i) {
        // Rows that GetCue refuses are skipped. It may have filled the entry with a cue of another
        // id, which is why the entry is cleared after the loop.
        if (GetCue(i, cue) && cue->id == id) return true;
    }
    *cue = CueEntry{};
    return false;
}

bool CueSheet::FindSynthWaveform(const char* synth, const uint8_t** data, uint32_t* size) const {
    *data = nullptr;
    *size = 0;
    if (synth == nullptr || !m_present[CUE_SHEET_SYNTH] || !m_present[CUE_SHEET_SOUND_ELEMENT])
        return false;
    const UtfTable& synths = m_parts[CUE_SHEET_SYNTH];
    const int32_t row = FindRow(synths, 0, synth);
    if (row < 0) return false;
    const char* element = synths.GetString(uint32_t(row), 1);
    if (element == nullptr) return false;
    const UtfTable& elements = m_parts[CUE_SHEET_SOUND_ELEMENT];
    const int32_t elementRow = FindRow(elements, 0, element);
    if (elementRow < 0) return false;
    // An empty waveform counts as missing.
    return elements.GetData(uint32_t(elementRow), 1, data, size) && *size != 0;
}
