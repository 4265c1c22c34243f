// Sound-key tables (the payload of a data bank's sound-key item): a 16-byte
// header with the key count at bytes 4-7, then 16 bytes per key: time
// (float), kind (0 effect, 1 voice), id, 4 bytes not read. Little-endian.
#pragma once

#include <cstdint>
#include <vector>

struct SoundKeySpec {
    float time = 0.0f;
    int32_t kind = 0;
    int32_t id = 0;
};

// The table of the keys; the count field holds `count` when it is given
// (tests of a count that does not match the keys), else the number of keys.
std::vector<uint8_t> SoundKeyTableWrite(const std::vector<SoundKeySpec>& keys);
std::vector<uint8_t> SoundKeyTableWrite(const std::vector<SoundKeySpec>& keys, int32_t count);
