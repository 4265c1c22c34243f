// Drawing into textures: the begin and end steps around a draw-context
// execution for a context's own pbuffer or the current frame buffer, and for
// a pbuffer context object.
#pragma once

#include <cstdint>

typedef struct __GLXcontextRec* GLXContext;
class HyTexSurface;
class HyPbufferContext;

// 0 without a colour texture or when it has no GL name; mode 0 makes the
// pbuffer current; 1.
int HyRenderTargetBegin(HyTexSurface* colour, HyTexSurface* depth, unsigned long pbuffer,
                        GLXContext context, int32_t mode);
// Copies the result into the textures: mode 0 from the pbuffer (then back
// to the main context), other modes from the current frame buffer.
void HyRenderTargetEnd(HyTexSurface* colour, HyTexSurface* depth, int32_t mode);
// Makes the pbuffer object current when one is given: 1, or 0 when its
// context cannot be made current.
int HyPbufferTargetBegin(HyPbufferContext* pbuffer);
// Copies into each given texture from the pbuffer (the pbuffer stays
// current), or, without a pbuffer object, the colour texture from the
// current frame buffer.
void HyPbufferTargetEnd(HyTexSurface* colour, HyTexSurface* depth, HyPbufferContext* pbuffer);
// Copies the current read buffer's rectangle from (0, 0) into level 0 of the
// texture at (0, 0), the whole texture size.
void HyCopyToTexture(HyTexSurface* texture);
// Allocates level 0 of a depth texture (GL_DEPTH_COMPONENT, unsigned int)
// with the shadow-map parameters, and of a colour texture (GL_RGBA).
void HyAllocDepthTexture(HyTexSurface* depth);
void HyAllocColourTexture(HyTexSurface* colour, int32_t width, int32_t height);
