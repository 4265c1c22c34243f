// The sink of the cue-sheet sound path: pulls rendered blocks from a render
// callback and plays them.
#pragma once

#include <cstdint>

// (user argument, channel count, channel buffers, frame count) -> frames written.
using SmpRenderCallback = int32_t (*)(void* argument, int32_t channels, float** buffers,
                                      int32_t frames);

class SmpSoundOutput {
public:
    virtual void Finalize() = 0;
    virtual void SetCallback(SmpRenderCallback callback, void* argument) = 0;
    virtual int Start() = 0;
    virtual void Stop() = 0;
    virtual void Update() = 0;
    virtual ~SmpSoundOutput() = default;
};
