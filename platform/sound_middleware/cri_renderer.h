// The software sound renderer: mixes the voices of every sound object made
// on it into channels 0 and 1 (left, right) of float buffers; the other
// channels are cleared.
#pragma once

#include <cstdint>

#include "platform/sound_middleware/cri_heap.h"

class CriAuObj;

class CriSoundRendererBasic {
public:
    // rate: the output rate (48000.0); parameter: the largest block in frames.
    static CriSoundRendererBasic* Create(CriHeap heap, float rate, int32_t parameter);
    void Destroy();
    void SetMasterOutput(int32_t setting) { m_masterOutput = setting; }

    // Fills `channels` buffers of `frames` floats; answers the frames
    // written. err (may be null) is set to 0.
    int32_t Render(int32_t channels, int32_t frames, float** buffers, int32_t* err);

    float Rate() const { return m_rate; }
    int32_t Parameter() const { return m_parameter; }
    int32_t MasterOutput() const { return m_masterOutput; }
    void Link(CriAuObj* object);
    void Unlink(CriAuObj* object);

    CriSoundRendererBasic(CriHeap heap, float rate, int32_t parameter)
        : m_heap(heap), m_rate(rate), m_parameter(parameter) {}

private:
    CriHeap m_heap;
    float m_rate;
    int32_t m_parameter;
    int32_t m_masterOutput = 0;
    CriAuObj* m_objects = nullptr;
};
