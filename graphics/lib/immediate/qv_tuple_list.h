// Immediate-form meshes: a QvVertexTable with a QvTupleList, issued vertex
// by vertex with glBegin/glEnd (blended columns through the matrix list),
// and their normals as lines.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/model/qv_object.h"

// Draws an immediate-form mesh. Strips wound clockwise (kind 0x10000) are
// drawn with glFrontFace(GL_CW), then GL_CCW is restored. A matrix list and a
// blended first column set the model-view matrix to identity. Draw-flag mode
// 3 gives every strip, triangle and quad its seeded colour.
void qvTupleListDraw(const QvListEntry* vbEntry, const QvListEntry* primEntry,
                     const QvMatrix* matrices, uint32_t drawFlags, uint32_t secondFlags);

// Issues one vertex: columns from the last to the first, so that column 0
// (the position) comes last. Colour columns only in draw-flag mode 0;
// blended columns through `matrices` (without one, unchanged).
void qvTupleVertexEmit(const QvVertexTable* table, int32_t tupleSize, const uint16_t* tuple,
                       const QvMatrix* matrices, uint32_t drawFlags);

// Draws the normals of an immediate-form mesh as lines (qvNormalLineEmit).
void qvTupleListDrawNormals(const QvListEntry* vbEntry, const QvListEntry* primEntry,
                            const QvMatrix* matrices);
