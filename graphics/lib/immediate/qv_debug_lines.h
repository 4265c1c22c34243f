// Debug display of normals, tangents and binormals as coloured lines, and
// the line settings (three lengths; normal, tangent, binormal and wireframe
// colours).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_object.h"

void qvDebugSetNormalLength(float length);
void qvDebugSetTangentLength(float length);
void qvDebugSetBinormalLength(float length);
void qvDebugSetNormalColor(float r, float g, float b, float a);
void qvDebugSetTangentColor(float r, float g, float b, float a);
void qvDebugSetBinormalColor(float r, float g, float b, float a);
void qvDebugSetWireColor(float r, float g, float b, float a);
// glColor4fv of the wireframe colour (draw-flag mode 1).
void qvDebugApplyWireColor();

// One normal line of a tuple list, inside glBegin(GL_LINES): the end point
// position + normalise(normal) * normal length first, then the position.
void qvNormalLineEmit(const float position[3], const float normal[3]);

// Draws the normals (draw flag 0x100) and/or the tangents and binormals
// (0x200) of an array-form mesh as lines from each vertex, under the current
// model-view matrix or, for a skinned buffer with a matrix list, through its
// palette. A mesh with neither the arrays asked for nor the constant frame
// draws nothing.
void qvVertexBufferDrawNormals(const QvListEntry* vbEntry, const QvListEntry* primEntry,
                               const QvMatrix* matrices, uint32_t drawFlags);
