// The voice-id table: for each spoken line its file in the voice archive,
// 1023 rows in ascending voice-id order.
#pragma once

#include <cstdint>

struct SoundVoiceIdRow {
    int32_t id;
    int32_t file;
};

constexpr int32_t kSoundVoiceIdRows = 1023;

// The rows, ascending by id.
const SoundVoiceIdRow* SoundVoiceIdTable();
// The file of a voice id by binary search, or -1 when the id has no row.
int32_t SoundVoiceFileOfId(int32_t id);
