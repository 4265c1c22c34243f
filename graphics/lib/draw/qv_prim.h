// Simple primitives: screen primitives (vertices in screen pixels at an eye
// depth, placed exactly on their pixels) and polygon primitives (3-D under
// the library's view matrix), each with a state preset built from stored
// settings. Presets overwrite GL state without saving it; the end calls
// restore only the colour mask. Main thread, GL context current.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

struct QvTexList;

// Shared settings.
void qvDrawSetBlendMode(int32_t mode);  // 0 additive, 2 reverse-subtractive, else alpha
void qvDrawSetTexture(const QvTexList* list, int32_t index);  // index < 0 or no list: off
void qvDrawSetTexEnv(int32_t replace, int32_t envMap, int32_t clampS, int32_t clampT);

// Screen-primitive settings.
void qvDrawSetAlphaTest(GLenum function, float reference);
void qvDrawSetDepthFunc(GLenum function);
void qvDrawSetDepthWrite(int32_t on);
void qvDrawSetAlphaWrite(int32_t on);

// Polygon-primitive settings.
void qvPolySetAlphaTest(GLenum function, float reference);
void qvPolySetDepthFunc(GLenum function);
void qvPolySetDepthWrite(int32_t on);
void qvPolySetAlphaWrite(int32_t on);
void qvPolySetMaterial(const float diffuse[4], const float ambient[3], float level);
void qvPolySetMaterialFull(const float diffuse[4], const float ambient[4], const float specular[4],
                           float shininess, const float emission[4]);
void qvDrawSetViewMatrix(const QvMatrix* matrix);
void qvDrawLoadModelview(const QvMatrix* matrix);

// Screen layouts: 0 {x, y}, 1 {x, y, colour}, 2 {x, y, colour, u, v};
// colours packed red in the most significant byte.
void qvDrawSetState2D(int32_t layout, int32_t blend);
void qvDrawSetState2DColor(int32_t layout, const float* colour, int32_t blend);
void qvDrawBegin3D(const float colour[4], int32_t blend);
// Eye depth z (negative in front): nothing is drawn outside -far..-near.
// The eye-space X, Y at eye depth z that project onto the screen pixel
// (x, y) (origin top left) under the current view's projection.
void qvDrawScreenPoint(float x, float y, float z, float* outX, float* outY);
void qvDrawPrimitives(int32_t strip, const void* vertices, int32_t count, float depth);
void qvDrawLines(int32_t strip, const void* vertices, int32_t count, float depth);
void qvDrawPoints(const void* vertices, int32_t count, float depth);
void qvDrawPrimitivesMode(GLenum mode, const void* vertices, int32_t count, float depth);
// quads screen quads as one GL draw: four vertices of the current layout
// each, quad q at eye depth depths[q] (those outside -far..-near are left
// out), each placed as qvDrawPrimitivesMode places it.
void qvDrawScreenQuads(const void* vertices, const float* depths, int32_t quads);
void qvDrawEnd2D();
// Sets again what qvDrawEnd2D restored (the screen preset's colour mask):
// for primitives drawn right after others under the same preset, with
// nothing else drawn between, instead of setting the whole preset again.
void qvDrawResume2D();

// Polygon layouts: 0 {position}, 1 {position, normal}, 2 {position, colour},
// 3 {position, normal, u, v}, 4 {position, colour, u, v}. Lighting 0 off, 1
// ambient and diffuse, 2 all material terms. Cull 0 off, 1 back, 2 front.
void qvDrawSetPolyState(int32_t layout, int32_t blend, int32_t lighting, int32_t cull);
void qvPolyBegin(int32_t layout, int32_t blend, int32_t lighting);
void qvDrawSetColorState(const float colour[4], int32_t blend);
void qvPolyBeginLines(int32_t perVertexColour, const float* colour, int32_t blend);
void qvDrawTriangleArray(int32_t strip, const void* vertices, int32_t count);
void qvDrawLineArray(int32_t strip, const void* vertices, int32_t count);
void qvDrawPointArray(const void* vertices, int32_t count);
void qvDrawArrayMode(GLenum mode, const void* vertices, int32_t count);
void qvPolyEnd();
