// Graphics library start-up: the capability probe of the OpenGL
// implementation, the unit-sphere line table of debug drawing, and the reset
// of the current view for a screen size.
#pragma once

#include <cstdint>

// What the probe found; all 0 (shininess limit 128) until it has run.
struct QvLibraryCaps {
    int32_t textureUnits;      // GL_MAX_TEXTURE_IMAGE_UNITS
    int32_t lightMaxExponent;  // "GL_NV_light_max_exponent"
    float maxShininess;        // GL_MAX_SHININESS_NV with that extension, else 128
    int32_t halfFloat;         // "GL_NV_half_float"
    int32_t vertexProgram3;    // "GL_NV_vertex_program3"
    int32_t fragmentProgram2;  // "GL_NV_fragment_program2"
};

// Points of the unit-sphere line table: three great circles of radius 1 (XY,
// YZ, XZ planes), 20 segments each, stored as point pairs.
inline constexpr int kQvSphereLinePoints = 120;

// Starts the library for a screen size; needs the OpenGL context current.
// The first call that finds a context probes the implementation, checks the
// loaded entry points against it (qvGlCheckEntryPoints) and builds the sphere
// table. Every call resets the view: size, centre, rectangle (0, 0, width - 1,
// height - 1) with its offsets, far 10000 and near 1 (both copies), screen
// factor 1; the projection, its kind and the planes stay as they are.
void qvLibraryInit(int32_t width, int32_t height);

const QvLibraryCaps* qvLibraryGetCaps();
// kQvSphereLinePoints points of 3 floats (x, y, z); zeros before start-up.
const float* qvLibrarySphereLines();

// 1 when name is a whole entry of the space-separated extension list: a match
// counts only with a space or the list's start before it and a space or the
// list's end after it. 0 otherwise, also for a null list or name.
int32_t qvExtensionInList(const char* list, const char* name);
