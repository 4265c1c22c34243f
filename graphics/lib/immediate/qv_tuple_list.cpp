/*
 * Draws meshes stored as tuples of 16-bit indices, one index per vertex column, through
 * immediate-mode OpenGL calls. The list's kind is first turned into one or two blocks of strips or
 * faces, and a shared walker then visits each tuple in order, for the surface as well as for the
 * normal lines. Within a tuple the columns are taken from last to first, so attributes are set
 * before the position that completes the vertex. Blended columns are transformed here on the CPU
 * when a matrix list is given, with the model-view matrix set to identity.
 */
#include "graphics/lib/immediate/qv_tuple_list.h"

#include <GL/gl.h>

#include <cstring>

#include "graphics/lib/debug/qv_debug_color.h"
#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/immediate/qv_debug_lines.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {

// One block of primitives of a tuple list: strips (one length each) or
// faces of `corners` tuples.
struct TupleBlock {
    GLenum mode;
    int32_t count;             // strips or faces
    // The 0 is also the marker for strips: the walker then reads lengths, and the drawing opens a
    // new glBegin per primitive.
    int32_t corners;           // per face; 0 for strips
    const uint16_t* lengths;   // strips
    // Packed without gaps, tupleSize indices per corner.
    const uint16_t* tuples;
};

// The blocks of a list: one, or triangles then quads. Returns the count.
int Blocks(uint32_t kind, const QvTupleList* list, TupleBlock out[2]) {
    if (kind == QV_TUPLE_STRIPS_CW || kind == QV_TUPLE_STRIPS_CCW) {
        out[0] = {GL_TRIANGLE_STRIP, list->strips.stripCount, 0,
                  PlAddrWordGet<const uint16_t>(&list->strips.lengths),
                  PlAddrWordGet<const uint16_t>(&list->strips.tuples)};
        return 1;
    }
    if (kind == QV_TUPLE_TRIANGLES || kind == QV_TUPLE_QUADS) {
        const bool tri = kind == QV_TUPLE_TRIANGLES;
        out[0] = {GLenum(tri ? GL_TRIANGLES : GL_QUADS), list->faces.faceCount, tri ? 3 : 4,
                  nullptr, PlAddrWordGet<const uint16_t>(&list->faces.tuples)};
        return 1;
    }
    if (kind == QV_TUPLE_TRIANGLES_QUADS) {
        out[0] = {GL_TRIANGLES, list->mixed.triangleCount, 3, nullptr,
                  PlAddrWordGet<const uint16_t>(&list->mixed.triangles)};
        out[1] = {GL_QUADS, list->mixed.quadCount, 4, nullptr,
                  PlAddrWordGet<const uint16_t>(&list->mixed.quads)};
        return 2;
    }
    // An unknown kind yields no blocks, so the callers' loops draw nothing.
    return 0;
}

// Calls begin(block, primitive) before each primitive and tuple(t) for
// every tuple, in order.
template <class Begin, class Tuple>
void ForEachTuple(const TupleBlock& b, int32_t tupleSize, Begin begin, Tuple tuple) {
    // The pointer runs on through the whole block and is not reset per primitive. With tupleSize 3
    // and strip lengths 4 and 5, the second strip starts at index 4 * 3 = 12.
    const uint16_t* t = b.tuples;
    for (int32_t p = 0; p < b.count; ++p) {
        begin(p);
        const int32_t n = b.corners != 0 ? b.corners : b.lengths[p];
        for (int32_t k = 0; k < n; ++k, t += tupleSize) tuple(t);
    }
}

// Copying 12 bytes reads three floats without requiring the element to be aligned for float.
void Read3(float out[3], const uint8_t* p) { std::memcpy(out, p, 12); }

// The blended position and (withNormal) normal of a blended element.
void Blend(const uint8_t* e, uint32_t kind, const QvMatrix* matrices, float pos[3],
           float normal[3]) {
    const bool withNormal = kind == QV_COLUMN_BLEND2_NORMAL || kind == QV_COLUMN_BLEND4_NORMAL;
    float p[3], n[3] = {0, 0, 0};
    Read3(p, e);
    if (withNormal) Read3(n, e + 12);
    // An element starts with the position (12 bytes), then the normal if its kind has one (12
    // more), then the slots and weights.
    const uint8_t* pairs = e + (withNormal ? 24 : 12);
    uint32_t slots[4];
    float weights[4];
    int count;
    if (kind == QV_COLUMN_BLEND2 || kind == QV_COLUMN_BLEND2_NORMAL) {
        // Two slots are followed by a single weight; the second is the remainder, so a stored 0.25
        // gives 0.25 and 0.75.
        std::memcpy(slots, pairs, 8);
        std::memcpy(&weights[0], pairs + 8, 4);
        weights[1] = 1.0f - weights[0];
        count = 2;
    } else {
        // Four pairs of slot and weight, 8 bytes each. The weights are used as stored and not
        // rescaled to sum to 1.
        for (int k = 0; k < 4; ++k) {
            std::memcpy(&slots[k], pairs + 8 * k, 4);
            std::memcpy(&weights[k], pairs + 8 * k + 4, 4);
        }
        count = 4;
    }
    // Without matrices the stored position and normal pass through unblended, and the current
    // model-view matrix does the transform.
    if (matrices == nullptr) {
        std::memcpy(pos, p, 12);
        if (withNormal) std::memcpy(normal, n, 12);
        return;
    }
    // Both outputs are cleared here even for kinds without a normal, so the caller must pass valid
    // storage for normal too.
    for (int r = 0; r < 3; ++r) pos[r] = normal[r] = 0.0f;
    for (int k = 0; k < count; ++k) {
        const float* m = matrices[slots[k]].m;
        for (int r = 0; r < 3; ++r) {
            // The matrices are column-major with the translation in elements 12 to 14. If two
            // otherwise identity matrices move x by 4 and 8, weights 0.25 and 0.75 move it by 1 +
            // 6 = 7.
            pos[r] += weights[k] * (m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r]);
            if (withNormal) {
                // Normals take no translation, and the sum is not normalised afterwards.
                normal[r] += weights[k] * (m[r] * n[0] + m[4 + r] * n[1] + m[8 + r] * n[2]);
            }
        }
    }
}

bool IsBlended(uint32_t kind) { return (kind & QV_COLUMN_BLENDED_MASK) != 0; }

const uint8_t* Element(const QvVertexColumn& c, uint16_t index) {
    return PlAddrWordGet<const uint8_t>(&c.elements) + size_t(index) * size_t(c.elementSize);
}

// Both drawing functions call this before any glBegin, as matrix calls are not allowed inside one.
// Blended vertices leave the CPU fully transformed, hence the identity. Only column 0 is tested,
// so a blended column has to be the first. The identity stays loaded after drawing; a caller that
// needs its old model-view matrix must load it again.
void Prepare(const QvListEntry* vbEntry, const QvMatrix* matrices) {
    qvDisableVertexArrays(true);
    const auto* table = qvEntryRecord<QvVertexTable>(vbEntry);
    if (matrices != nullptr && IsBlended(table->columns[0].kind)) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
}

}  // namespace

void qvTupleVertexEmit(const QvVertexTable* table, int32_t tupleSize, const uint16_t* tuple,
                       const QvMatrix* matrices, uint32_t drawFlags) {
    // In a debug colour mode the stored colours are skipped, as they would replace the colour set
    // for the primitive.
    const bool colours = (drawFlags & QV_DRAW_DEBUG_MODE_MASK) == 0;
    // glVertex takes the normal, colour and texture coordinates current at that moment. Position
    // therefore belongs in column 0, which this loop reaches last; walking upwards would give each
    // vertex the attributes of the one before.
    for (int32_t c = tupleSize - 1; c >= 0; --c) {
        const QvVertexColumn& col = table->columns[c];
        const uint8_t* e = Element(col, tuple[c]);
        float v[4];
        switch (col.kind) {
            case QV_COLUMN_POSITION:
                Read3(v, e);
                glVertex3fv(v);
                break;
            case QV_COLUMN_NORMAL:
                Read3(v, e);
                glNormal3fv(v);
                break;
            case QV_COLUMN_POSITION_NORMAL:
                // The normal is stored after the position but must be sent first, since
                // glVertex3fv completes the vertex.
                Read3(v, e + 12);
                glNormal3fv(v);
                Read3(v, e);
                glVertex3fv(v);
                break;
            case QV_COLUMN_COLOR:
                if (!colours) break;
                std::memcpy(v, e, 16);
                glColor4fv(v);
                break;
            case QV_COLUMN_SECONDARY:
                // When the driver lacks the entry point the column is skipped and the rest of the
                // vertex is still sent.
                if (!colours || qvgl::glSecondaryColor3fv == nullptr) break;
                Read3(v, e);
                qvgl::glSecondaryColor3fv(v);
                break;
            case QV_COLUMN_TEXCOORD0:
            case QV_COLUMN_TEXCOORD1:
                if (qvgl::glMultiTexCoord2fv == nullptr) break;
                std::memcpy(v, e, 8);
                qvgl::glMultiTexCoord2fv(col.kind == QV_COLUMN_TEXCOORD0 ? GL_TEXTURE0 : GL_TEXTURE1,
                                         v);
                break;
            case QV_COLUMN_TEXCOORD01:
                if (qvgl::glMultiTexCoord2fv == nullptr) break;
                std::memcpy(v, e, 16);
                qvgl::glMultiTexCoord2fv(GL_TEXTURE0, v);
                // The element holds two coordinate pairs, the second starting at float 2.
                qvgl::glMultiTexCoord2fv(GL_TEXTURE1, v + 2);
                break;
            case QV_COLUMN_BLEND2:
            case QV_COLUMN_BLEND2_NORMAL:
            case QV_COLUMN_BLEND4:
            case QV_COLUMN_BLEND4_NORMAL: {
                float p[3], n[3];
                Blend(e, col.kind, matrices, p, n);
                if (col.kind == QV_COLUMN_BLEND2_NORMAL || col.kind == QV_COLUMN_BLEND4_NORMAL) {
                    glNormal3fv(n);
                }
                glVertex3fv(p);
                break;
            }
            default: break;
        }
    }
}

void qvTupleListDraw(const QvListEntry* vbEntry, const QvListEntry* primEntry,
                     const QvMatrix* matrices, uint32_t drawFlags, uint32_t /*secondFlags*/) {
    Prepare(vbEntry, matrices);
    const auto* table = qvEntryRecord<QvVertexTable>(vbEntry);
    const auto* list = qvEntryRecord<QvTupleList>(primEntry);
    const uint32_t kind = primEntry->flags;
    const int32_t tupleSize = list->head.tupleSize;
    const bool cw = kind == QV_TUPLE_STRIPS_CW;
    // Has to be set outside glBegin. The end of the function sets GL_CCW rather than a saved
    // value, so counter-clockwise is taken to be the normal state.
    if (cw) glFrontFace(GL_CW);
    const bool debugColours = (drawFlags & QV_DRAW_DEBUG_MODE_MASK) == QV_DRAW_DEBUG_RANDOM_COLOURS;
    const QvMeshDrawState* state = qvMeshDrawStateCurrent();
    TupleBlock blocks[2];
    const int n = Blocks(kind, list, blocks);
    for (int b = 0; b < n; ++b) {
        const TupleBlock& block = blocks[b];
        const bool strips = block.corners == 0;
        // Faces of a block share one glBegin, while each strip needs its own or it would join up
        // with the next.
        if (!strips) glBegin(block.mode);
        ForEachTuple(
            block, tupleSize,
            [&](int32_t p) {
                if (strips) {
                    // Each strip closes the one before it, which leaves the last one open for the
                    // glEnd after the walk.
                    if (p > 0) glEnd();
                    glBegin(block.mode);
                }
                // Set before the primitive's first vertex, so it colours the whole primitive. The
                // number p starts again at 0 in each block.
                if (debugColours) qvDebugRandomColor(p, state->meshInGroup, state->group);
            },
            [&](const uint16_t* t) { qvTupleVertexEmit(table, tupleSize, t, matrices, drawFlags); });
        // A strip block with no strips never called glBegin, so it must not call glEnd. A face
        // block always did, even with a count of 0.
        if (!strips || block.count > 0) glEnd();
    }
    if (cw) glFrontFace(GL_CCW);
}

void qvTupleListDrawNormals(const QvListEntry* vbEntry, const QvListEntry* primEntry,
                            const QvMatrix* matrices) {
    Prepare(vbEntry, matrices);
    const auto* table = qvEntryRecord<QvVertexTable>(vbEntry);
    const auto* list = qvEntryRecord<QvTupleList>(primEntry);
    const int32_t tupleSize = list->head.tupleSize;
    TupleBlock blocks[2];
    const int n = Blocks(primEntry->flags, list, blocks);
    // One glBegin covers all blocks, because each line is an independent pair of vertices. The
    // lines take the current colour.
    glBegin(GL_LINES);
    for (int b = 0; b < n; ++b) {
        ForEachTuple(blocks[b], tupleSize, [](int32_t) {}, [&](const uint16_t* t) {
            // Reset for each tuple, so a normal never carries over to the next vertex.
            bool haveNormal = false;
            float normal[3] = {0, 0, 0};
            for (int32_t c = tupleSize - 1; c >= 0; --c) {
                const QvVertexColumn& col = table->columns[c];
                const uint8_t* e = Element(col, t[c]);
                float p[3], own[3];
                switch (col.kind) {
                    case QV_COLUMN_NORMAL:
                        Read3(normal, e);
                        haveNormal = true;
                        break;
                    case QV_COLUMN_POSITION:
                        Read3(p, e);
                        // A separate normal column has already been read here if its column number
                        // is higher than the position's. A position with no normal draws no line.
                        if (haveNormal) qvNormalLineEmit(p, normal);
                        break;
                    case QV_COLUMN_POSITION_NORMAL:
                        Read3(p, e);
                        Read3(own, e + 12);
                        qvNormalLineEmit(p, own);
                        break;
                    case QV_COLUMN_BLEND2:
                    case QV_COLUMN_BLEND4:
                        // These kinds carry no normal of their own, so the line uses the separate
                        // column's normal as stored, while the position is blended.
                        Blend(e, col.kind, matrices, p, own);
                        if (haveNormal) qvNormalLineEmit(p, normal);
                        break;
                    case QV_COLUMN_BLEND2_NORMAL:
                    case QV_COLUMN_BLEND4_NORMAL:
                        Blend(e, col.kind, matrices, p, own);
                        qvNormalLineEmit(p, own);
                        break;
                    default: break;
                }
            }
        });
    }
    glEnd();
}
