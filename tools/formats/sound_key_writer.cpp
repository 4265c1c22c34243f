/*
 * Turns sound keys into a table in a zeroed buffer, the shorter overload passing the real key
 * count on to the longer one.
 */
#include "tools/formats/sound_key_writer.h"

#include <cstring>

namespace {

void PutWord(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

}  // namespace

std::vector<uint8_t> SoundKeyTableWrite(const std::vector<SoundKeySpec>& keys) {
    return SoundKeyTableWrite(keys, int32_t(keys.size()));
}

std::vector<uint8_t> SoundKeyTableWrite(const std::vector<SoundKeySpec>& keys, int32_t count) {
    std::vector<uint8_t> bytes(16 + 16 * keys.size(), 0);
    // Only this field takes `count`; the buffer and the loop follow keys.size().
    PutWord(&bytes[4], uint32_t(count));
    for (size_t i = 0; i < keys.size(); ++i) {
        uint32_t time = 0;
        // Copies the float's bits: 1.0f is stored as 0x3F800000.
        std::memcpy(&time, &keys[i].time, 4);
        uint8_t* key = &bytes[16 + 16 * i];
        PutWord(key, time);
        PutWord(key + 4, uint32_t(keys[i].kind));
        PutWord(key + 8, uint32_t(keys[i].id));
    }
    return bytes;
}
