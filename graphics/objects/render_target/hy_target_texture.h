// What the render targets read of a texture surface: its GL name and size.
#pragma once

#include <cstdint>

class HyTexSurface;

// The GL name of the surface's texture; 0 for none.
uint32_t HyTargetTextureName(const HyTexSurface* texture);
// The texture's width and height; false (0, 0) for none.
bool HyTargetTextureSize(const HyTexSurface* texture, int32_t* width, int32_t* height);
