// Looks at GLSL program objects from tests: whether an object lives, and the
// colour a program draws over the whole 64 x 64 viewport.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "tests/support/gl_graphics.h"

// Whether a shader or program object lives under the handle.
inline bool IsLiveObject(uint32_t handle) {
    GLint type = 0;
    while (glGetError() != GL_NO_ERROR) {
    }
    qvgl::glGetObjectParameterivARB(handle, GL_OBJECT_TYPE_ARB, &type);
    return glGetError() == GL_NO_ERROR && type != 0;
}

// The centre pixel (0xRRGGBBAA) after the program filled the cleared viewport.
inline uint32_t ProgramCentrePixel(uint32_t program) {
    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    qvgl::glUseProgramObjectARB(program);
    glRectf(-1, -1, 1, 1);
    qvgl::glUseProgramObjectARB(0);
    return GlGraphics::Pixel(32, 32);
}
