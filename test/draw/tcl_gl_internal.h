// Helpers of the OpenGL drawing's sources.
#pragma once

#include <GL/gl.h>

#include <cstdint>

// Sets the current colour from a 0xRRGGBBAA word (three components).
inline void TclGlColour(uint32_t colour) {
    glColor3ub(GLubyte(colour >> 24), GLubyte(colour >> 16), GLubyte(colour >> 8));
}
