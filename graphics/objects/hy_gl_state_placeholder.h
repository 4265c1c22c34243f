// The object layer's cached OpenGL state, as far as the graphics library's
// forwarders need it.
#pragma once

#include <cstdint>

#include "graphics/lib/view/qv_light.h"

constexpr int HY_GL_STATE_WORDS = 60;  // general record, 240 bytes
constexpr int HY_GL_STATE_LIGHTS = 11;

enum : uint32_t {
    HY_GL_STATE_GENERAL_VALID = 0x01,
    HY_GL_STATE_LIGHTS_VALID = 0x10,
};

// Clears the validity word, the general record and the light block, then
// writes the cache's defaults.
void HyGLStateInit();
// Applies the deferred groups (each only while invalid) and marks them valid.
void HyGLStateApply();
// Marks every group invalid (graphics shut-down).
void HyGLStateInvalidate();

uint32_t HyGLStateGetValidity();
uint32_t* HyGLStateGetGeneral();  // HY_GL_STATE_WORDS words
QvLight* HyGLStateGetLights();    // HY_GL_STATE_LIGHTS records
