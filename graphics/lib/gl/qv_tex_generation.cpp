/*
 * Keeps one counter that each reported texture change raises by one.
 */
#include "graphics/lib/gl/qv_tex_generation.h"

namespace {

uint64_t g_texGeneration = 0;

}  // namespace

uint64_t qvTexGeneration() { return g_texGeneration; }

void qvTexContentChanged() { ++g_texGeneration; }
