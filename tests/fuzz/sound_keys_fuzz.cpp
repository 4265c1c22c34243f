// Feeds arbitrary bytes to the sound-key reader as a key table: the count,
// the keys and the steps over them stay inside the bytes, whatever the count
// says. The first byte picks the step length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/debug.h"
#include "sound/manager/sound_key_track.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    if (size == 0) return 0;
    const float step = float(data[0]) / 16.0f;
    // An exact-size copy, so that a read past the table is caught.
    std::vector<uint8_t> bytes(data + 1, data + size);
    CSoundData keys(bytes.empty() ? nullptr : bytes.data(), uint32_t(bytes.size()));
    if (keys.KeyCount() > bytes.size() / 16) __builtin_trap();
    SoundKeyTrack::SetTime(&keys, -1.0f);
    for (int i = 0; i < 8; ++i) SoundKeyTrack::Step(&keys, step);
    return 0;
}
