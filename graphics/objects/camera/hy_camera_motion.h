// Camera motions: an animated camera from a model-library chunk file (its
// camera record with its camera motion), with a current frame that its user
// advances.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/objects/chunk_file/hy_chunk_file.h"
#include "graphics/objects/resource/hy_resource.h"

struct QvCamera;
struct QvCameraRecord;

class HyCameraMotion : public HyResource {
public:
    // Keeps the private copy and finds its camera and camera motion. A copy
    // the reader refuses, or one without a camera record, fails (error 76).
    HyCameraMotion(const void* data, size_t size);
    ~HyCameraMotion() override;
    HyCameraMotion(const HyCameraMotion&) = delete;
    HyCameraMotion& operator=(const HyCameraMotion&) = delete;

    void SetFrame(float frame) { m_frame = frame; }
    float GetFrame() const { return m_frame; }
    HyCameraMotion* AddFrame(float delta) {
        m_frame += delta;
        return this;
    }
    // Words 1 and 2 of the motion; 0.0 without a holder or motion.
    float GetStartFrame() const;
    float GetEndFrame() const;
    // The camera record {form word, address word of its data}; null without
    // a holder. (The private copy is HyResource::GetData.)
    void* GetData() const { return m_pair != nullptr ? m_pair->record : nullptr; }
    const HyPairedHolder* GetPair() const { return m_pair; }

    // The camera at the current frame into out (kind and its own data);
    // false without a holder.
    bool Sample(QvCameraRecord* out) const;

private:
    HyPairedHolder* m_pair = nullptr;
    float m_frame = 0.0f;
};
