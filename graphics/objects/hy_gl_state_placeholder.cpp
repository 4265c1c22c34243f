// Stands in for the object layer's GL state cache until it is built: holds
// the record and its defaults; applying pushes nothing to OpenGL yet.
#include "graphics/objects/hy_gl_state_placeholder.h"

#include <cstring>

namespace {

struct HyGLState {
    uint32_t validity;
    uint32_t general[HY_GL_STATE_WORDS];
    QvLight lights[HY_GL_STATE_LIGHTS];
    uint32_t lightEnable[HY_GL_STATE_LIGHTS];
};
static_assert(sizeof(HyGLState::general) == 240, "general record is 240 bytes");

HyGLState g_state;

void SetFloat(int word, float value) { std::memcpy(&g_state.general[word], &value, 4); }

}  // namespace

void HyGLStateInit() {
    std::memset(&g_state, 0, sizeof g_state);
    // Words are numbered from 1 in the cache's table; index = number - 1.
    g_state.general[41] = 0x00FFFFFF;                       // 42 fog colour: white
    for (int i = 42; i <= 47; ++i) g_state.general[i] = 1;  // 43-48 depth flags
    SetFloat(48, 0.0f);                                     // 49 fog start
    SetFloat(49, 1000.0f);                                  // 50 fog end
    SetFloat(50, 0.0005f);                                  // 51 fog scale
    g_state.general[51] = 7;                                // 52 stencil function: always
    g_state.general[54] = 255;                              // 55 stencil mask
}

void HyGLStateApply() { g_state.validity |= HY_GL_STATE_GENERAL_VALID | HY_GL_STATE_LIGHTS_VALID; }

void HyGLStateInvalidate() { g_state.validity = 0; }

uint32_t HyGLStateGetValidity() { return g_state.validity; }
uint32_t* HyGLStateGetGeneral() { return g_state.general; }
QvLight* HyGLStateGetLights() { return g_state.lights; }
