// A frame-buffer object with 18 attachment slots: colour attachments 0 to 15,
// depth (16) and stencil (17). Bind attaches what changed; cube-map faces
// are always attached again.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

class HyTexSurface;

constexpr int32_t HY_FBO_SLOTS = 18;
constexpr int32_t HY_FBO_DEPTH_SLOT = 16;
constexpr int32_t HY_FBO_STENCIL_SLOT = 17;
constexpr int32_t HY_FBO_FACE_2D = 6;  // Bind face for 2-D textures

class HyFBOFrameBuffer : public PlObject {
public:
    // Slot 0 holds the texture; the two values are only stored.
    HyFBOFrameBuffer(HyTexSurface* texture, int32_t valueA, int32_t valueB);
    ~HyFBOFrameBuffer() override;

    // A colour slot at or above the driver's colour attachment count prints
    // the invalid-attachment message and changes nothing.
    void SetAttachment(int32_t slot, HyTexSurface* texture);
    void ClearAttachment(int32_t slot);
    HyTexSurface* GetAttachment(int32_t slot) const;
    // Binds the object and attaches its textures: face 0 to 5 a cube-map
    // face, 6 and above 2-D. 1.
    int Bind(int32_t face);
    uint32_t GetName() const { return m_name; }
    // The largest width and height among the attached textures.
    void GetLargestSize(int32_t* width, int32_t* height) const;

    // The driver's colour attachment count, read at the first construction.
    static int32_t MaxColourAttachments();

private:
    int32_t m_attachedNames[HY_FBO_SLOTS];
    HyTexSurface* m_textures[HY_FBO_SLOTS];
    // The two construction values, kept as given; nothing reads them.
    [[maybe_unused]] int32_t m_valueA;
    [[maybe_unused]] int32_t m_valueB;
    uint32_t m_name = 0;
    int32_t m_changed = 0;
    int32_t m_drawBufferCount = 0;
    uint32_t m_drawBuffers[16] = {};
};

// Binds the window's frame buffer again.
void HyFBOUnbind();
