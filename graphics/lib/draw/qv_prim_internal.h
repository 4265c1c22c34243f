// Settings shared by the simple-primitive presets and draw calls.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

struct QvPrimMaterial {
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    float specular[4] = {0, 0, 0, 1};
    float emission[4] = {0, 0, 0, 1};
    float shininess = 16;
};

// A blendMode of 0 adds, 2 subtracts from the destination and other values blend by source alpha.
// The presets read these fields when they run, so a setter called afterwards shows only from the
// next preset on.
struct QvPrimSettings {
    int32_t blendMode = 1;
    uint32_t texture = 0;
    int32_t textured = 0;
    GLenum envMode = GL_MODULATE;
    int32_t envMap = 0;
    GLenum wrapS = GL_REPEAT, wrapT = GL_REPEAT;
    int32_t screenLayout = 0;
    int32_t polyLayout = 0;
    QvMatrix view = kQvMtxIdentity;
    QvPrimMaterial material;
};

extern QvPrimSettings g_qvPrim;
