// The GL state cache's one instance, shared by its setters and appliers.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/objects/gl_state/hy_gl_state.h"

// Holds both state groups in one plain record. Integers and floats share the general words, and
// the inline helpers copy floats by memcpy, which keeps their bit pattern without breaking the
// aliasing rules.
struct HyGLState {
    uint32_t validity;
    uint32_t general[HY_GL_STATE_WORDS];
    QvLight lights[HY_GL_STATE_LIGHTS];
    uint32_t lightEnable[HY_GL_STATE_LIGHTS];
};
static_assert(sizeof(HyGLState::general) == 240, "general record is 240 bytes");

extern HyGLState g_hyGLState;

inline float HyGLStateFloat(int word) {
    float value;
    std::memcpy(&value, &g_hyGLState.general[word], 4);
    return value;
}

inline void HyGLStateStoreFloat(int word, float value) {
    std::memcpy(&g_hyGLState.general[word], &value, 4);
}
