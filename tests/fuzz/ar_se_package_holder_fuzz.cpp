// Feeds fuzzed SE packages to the audio-port layer's package holder: the
// input is split into up to four images; each is set, the packages are
// selected and released in an order the input picks, and voices are
// allocated from the current package.
#include <cstdint>
#include <vector>

#include "framework/core/debug.h"
#include "sound/port/ar_se_packages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlDebugSetLevel(0);
    if (size < 4) return 0;
    const uint8_t* control = data;
    data += 4;
    size -= 4;
    ArSePackageHolder holder;
    holder.SetVoiceLimit(control[0] % 8);
    std::vector<uint32_t> ids;
    const size_t parts = 1 + control[1] % 4;
    const size_t part = size / parts;
    for (size_t i = 0; i < parts; ++i) {
        // Each image in a buffer of its own, so that a read past it is caught.
        std::vector<uint8_t> image(data + i * part, data + (i + 1 == parts ? size : (i + 1) * part));
        const uint32_t id = holder.Set(image.data(), image.size());
        if (id != 0) ids.push_back(id);
    }
    uint32_t serial = 1;
    for (size_t i = 0; i < ids.size(); ++i) {
        holder.Select(ids[(control[2] + i) % ids.size()]);
        for (int slot = 0; slot < 4; ++slot) {
            for (uint16_t key = 0; key < 40; key += 1 + control[3] % 7) {
                ArSeVoiceRequest request{-1, serial++, uint16_t(slot), key};
                holder.AllocateVoice(&request);
                holder.VoiceStatus(request);
                holder.VoicePriority(request.voice);
                uint32_t count = 0;
                const uint8_t* extra = holder.ExtraTable(uint16_t(slot), &count);
                volatile uint8_t sink = 0;
                for (uint32_t k = 0; extra != nullptr && k < count * 4; ++k) sink = sink + extra[k];
            }
        }
        if ((control[2] >> i) & 1) holder.StopVoices(control[3]);
        holder.Release(ids[i]);
    }
    holder.Release(0);
    return 0;
}
