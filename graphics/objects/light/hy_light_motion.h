// Light motions: a light's data with its light motion from a model-library
// chunk file, with a current frame that its user advances.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/objects/chunk_file/hy_chunk_file.h"
#include "graphics/objects/resource/hy_resource.h"

class HyLightMotion : public HyResource {
public:
    // Keeps the private copy and finds its light data and light motion. A
    // copy the reader refuses, or light data shorter than its type needs,
    // fails (error 78).
    HyLightMotion(const void* data, size_t size);
    ~HyLightMotion() override;
    HyLightMotion(const HyLightMotion&) = delete;
    HyLightMotion& operator=(const HyLightMotion&) = delete;

    void SetFrame(float frame) { m_frame = frame; }
    float GetFrame() const { return m_frame; }
    HyLightMotion* AddFrame(float delta) {
        m_frame += delta;
        return this;
    }
    // From the motion data; 0.0 without a holder or motion.
    float GetStartFrame() const;
    float GetEndFrame() const;
    const HyPairedHolder* GetPair() const { return m_pair; }
    bool IsValid() const { return m_pair != nullptr; }

private:
    HyPairedHolder* m_pair = nullptr;
    float m_frame = 0.0f;
};
