// Feeds arbitrary bytes to the ADX header reader and the block decoder: a
// refused header must be refused without reading outside the bytes, and an
// accepted one decodes only whole groups inside them.
#include <cstdint>
#include <vector>

#include "framework/core/debug.h"
#include "platform/sound_formats/adx_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    // A private copy, so that reads past the end are caught.
    std::vector<uint8_t> bytes(data, data + size);
    AdxHeader header;
    std::vector<int16_t> pcm;
    if (AdxDecodeAll(bytes.data(), bytes.size(), &header, &pcm)) {
        if (pcm.size() > size_t(header.totalSamples) * header.channels) __builtin_trap();
    }
    return 0;
}
