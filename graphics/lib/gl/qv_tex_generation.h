// The texture-content generation: a count of every change to the contents of
// a GL texture (uploads, copies from the frame buffer, drawing into a texture
// target), by which a frame knows its textures are as the last frame saw them.
#pragma once

#include <cstdint>

uint64_t qvTexGeneration();
// Called by every path that changes a texture's contents.
void qvTexContentChanged();
