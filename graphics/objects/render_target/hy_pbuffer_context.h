// An off-screen GLX pbuffer with a GL context of its own that shares the main
// context's objects (textures).
#pragma once

#include <cstdint>

#include "framework/core/object.h"

typedef struct __GLXcontextRec* GLXContext;

class HyPbufferContext : public PlObject {
public:
    // A double-buffered RGBA configuration with a 16-bit depth buffer on the
    // display's default screen; pbuffer and context stay 0 / null on failure.
    HyPbufferContext(int32_t width, int32_t height);
    ~HyPbufferContext() override;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    unsigned long GetPbuffer() const { return m_pbuffer; }
    GLXContext GetContext() const { return m_context; }

private:
    int32_t m_width;
    int32_t m_height;
    unsigned long m_pbuffer = 0;
    GLXContext m_context = nullptr;
};

// Creates a pbuffer of the size with the depth size on the main display and a
// context sharing the main context; false (nothing made) on failure.
bool HyCreatePbuffer(int32_t width, int32_t height, int32_t depthBits, unsigned long* pbuffer,
                     GLXContext* context);
void HyDestroyPbuffer(unsigned long pbuffer, GLXContext context);
