// Timed sound keys from data: a table of keys (effect ids and voice ids at
// times) played as a track's time passes them.
//
// Table layout (little-endian): bytes 4-7 the key count, keys from byte 16,
// 16 bytes each: time (float), kind (int: 0 effect, 1 voice), id (int), 4
// bytes not read. Only the keys that lie inside the table's size are read.
#pragma once

#include <cstdint>

// A plain handle on a key table; copied freely, owns nothing.
class CSoundData {
public:
    CSoundData() = default;
    // The sound-key item of a data bank: its payload when the bank is
    // loaded and referenced, else no table.
    CSoundData(int32_t bank, int32_t item);
    // A table in memory of `size` bytes (null: no table).
    CSoundData(const void* table, uint32_t size) : m_table(static_cast<const uint8_t*>(table)), m_size(table != nullptr ? size : 0) {}

    const uint8_t* Table() const { return m_table; }
    uint32_t Size() const { return m_size; }
    float Time() const { return m_time; }
    // The number of keys Step reads: the table's count, limited to the keys
    // that lie inside the table.
    uint32_t KeyCount() const;

private:
    friend class SoundKeyTrack;
    const uint8_t* m_table = nullptr;
    uint32_t m_size = 0;
    float m_time = 0.0f;
};

class SoundKeyTrack {
public:
    // Plays the keys whose time t satisfies time <= t < time + step (kind 0
    // through SoundPlaySeById, kind 1 through SoundPlayVoiceById), then
    // advances the time. 1, or 0 without a table (time unchanged).
    static int32_t Step(CSoundData* data, float step);
    // 1, or 0 without a table.
    static int32_t SetTime(CSoundData* data, float time);
};
