/*
 * Plays sounds from a table of timed keys. A CSoundData points at the table and holds the current
 * time; SoundKeyTrack::Step moves that time on and starts the keys it passes. Each step scans all
 * usable keys, so they need no sorting. The table is read in place and must outlive the handle.
 */
#include "sound/manager/sound_key_track.h"

#include <cstring>

#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr uint32_t kKeysAt = 16;
constexpr uint32_t kKeyBytes = 16;

int32_t ReadInt(const uint8_t* p) {
    // Built byte by byte, so neither the alignment of the table nor the host's byte order matters.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

float ReadFloat(const uint8_t* p) {
    const uint32_t bits = uint32_t(ReadInt(p));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

CSoundData::CSoundData(int32_t bank, int32_t item) {
    if (!DataBank_IsReady(bank)) return;
    // An item of another type casts to null and leaves the handle without a table.
    const auto* data = dynamic_cast<const CBankData*>(DataBank_GetItem(bank, item));
    if (data == nullptr || data->GetData() == nullptr) return;
    m_table = static_cast<const uint8_t*>(data->GetData());
    m_size = data->GetDataSize();
}

uint32_t CSoundData::KeyCount() const {
    if (m_table == nullptr || m_size < 8) return 0;
    const int32_t count = ReadInt(m_table + 4);
    // The size test must precede the subtraction below, which would wrap around in unsigned
    // arithmetic.
    if (count <= 0 || m_size < kKeysAt) return 0;
    // Whole keys only: a size of 60 leaves 44 bytes, room for 2 keys, even if the count says 5.
    const uint32_t room = (m_size - kKeysAt) / kKeyBytes;
    return uint32_t(count) < room ? uint32_t(count) : room;
}

int32_t SoundKeyTrack::Step(CSoundData* data, float step) {
    if (data == nullptr || data->m_table == nullptr) return 0;
    const float from = data->m_time;
    const float to = from + step;
    const uint32_t keys = data->KeyCount();
    for (uint32_t i = 0; i < keys; ++i) {
        const uint8_t* key = data->m_table + kKeysAt + i * kKeyBytes;
        const float t = ReadFloat(key);
        // The end is excluded because the next step starts there: with steps of 0.5, a key at 1.0
        // plays once, in the step from 1.0.
        if (!(from <= t && t < to)) continue;
        const int32_t kind = ReadInt(key + 4);
        const int32_t id = ReadInt(key + 8);
        if (kind == 0) {
            SoundPlaySeById(id, 1.0f);
        } else if (kind == 1) {
            SoundPlayVoiceById(id);
        }
    }
    data->m_time = to;
    return 1;
}

int32_t SoundKeyTrack::SetTime(CSoundData* data, float time) {
    if (data == nullptr || data->m_table == nullptr) return 0;
    // Keys jumped over are not played; one exactly at the new time plays in the next forward step.
    data->m_time = time;
    return 1;
}
