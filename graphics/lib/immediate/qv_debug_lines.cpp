/*
 * Draws vertex normals, tangents and binormals as immediate-mode lines, using lengths and colours
 * kept in one shared settings record. For a mesh, the vertex and index data are mapped when they
 * live in OpenGL buffers, each vertex is decoded and transformed on the CPU, and a line is emitted
 * from the result. The OpenGL model-view matrix is set to identity meanwhile, so the transform is
 * not applied twice. The setters affect lines emitted after them.
 */
#include "graphics/lib/immediate/qv_debug_lines.h"

#include <GL/gl.h>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/math/qv_vector.h"
#include "graphics/lib/model/qv_vertex_decode.h"
#include "graphics/lib/skin/qv_skin.h"
#include "graphics/lib/skin/qv_skin_blend.h"

namespace {

// The row number is the line kind: 0 normal, 1 tangent, 2 binormal. The mesh drawing uses the same
// numbering for the source arrays and the default vectors, so the orders must stay in step.
struct LineSettings {
    float length[3] = {1.0f, 1.0f, 1.0f};  // normal, tangent, binormal
    float colour[3][4] = {{1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    float wire[4] = {1, 1, 1, 1};
};
LineSettings g_lines;

void Set4(float* out, float r, float g, float b, float a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// position + normalise(v) * length.
void EndPoint(float out[3], const float p[3], const float v[3], float length) {
    // Normalising a copy leaves the caller's vector alone and makes the line length independent of
    // the stored vector's length.
    QvVector n{v[0], v[1], v[2]};
    qvPointNormalize(&n, &n);
    out[0] = p[0] + n.x * length;
    out[1] = p[1] + n.y * length;
    out[2] = p[2] + n.z * length;
}

// A line from p along v with the colour and length of line kind k.
void LineFrom(const float p[3], const float v[3], int k) {
    float end[3];
    EndPoint(end, p, v, g_lines.length[k]);
    glColor4fv(g_lines.colour[k]);
    glVertex3fv(p);
    glVertex3fv(end);
}

}  // namespace

void qvDebugSetNormalLength(float length) { g_lines.length[0] = length; }
void qvDebugSetTangentLength(float length) { g_lines.length[1] = length; }
void qvDebugSetBinormalLength(float length) { g_lines.length[2] = length; }
void qvDebugSetNormalColor(float r, float g, float b, float a) { Set4(g_lines.colour[0], r, g, b, a); }
void qvDebugSetTangentColor(float r, float g, float b, float a) {
    Set4(g_lines.colour[1], r, g, b, a);
}
void qvDebugSetBinormalColor(float r, float g, float b, float a) {
    Set4(g_lines.colour[2], r, g, b, a);
}
void qvDebugSetWireColor(float r, float g, float b, float a) { Set4(g_lines.wire, r, g, b, a); }
void qvDebugApplyWireColor() { glColor4fv(g_lines.wire); }

// Sets no colour, so the line takes the current OpenGL colour; the normal colour setting is not
// used here.
void qvNormalLineEmit(const float position[3], const float normal[3]) {
    float end[3];
    EndPoint(end, position, normal, g_lines.length[0]);
    glVertex3fv(end);
    glVertex3fv(position);
}

void qvVertexBufferDrawNormals(const QvListEntry* vbEntry, const QvListEntry* primEntry,
                               const QvMatrix* matrices, uint32_t drawFlags) {
    qvDisableVertexArrays(true);
    const auto* vb = qvEntryRecord<QvVertexBuffer>(vbEntry);
    const auto* list = qvEntryRecord<QvPrimList>(primEntry);
    const bool vbInGl = (vbEntry->flags & QV_VB_ENTRY_IN_GL) != 0;
    const uint8_t* vertices =
        vbInGl ? qvSkinMapBuffer(GL_ARRAY_BUFFER, vb->glBuffer, GL_READ_ONLY) : nullptr;
    // The index buffer is not mapped yet at this point, so leaving early has nothing to unmap.
    if (vbInGl && vertices == nullptr) return;
    QvSkinSource src;
    qvSkinSourceFind(&src, vb, vertices);
    const bool constFrame = (vb->flags & QV_VB_CONSTANT_FRAME) != 0;
    const bool normals =
        (drawFlags & QV_DRAW_SHOW_NORMALS) && (constFrame || src.vectors[0].data != nullptr);
    // One of the two arrays is enough. If only tangents are stored, binormals are still drawn,
    // from the default (0, 1, 0).
    const bool tangents =
        (drawFlags & QV_DRAW_SHOW_TANGENTS) &&
        (constFrame || src.vectors[1].data != nullptr || src.vectors[2].data != nullptr);
    const bool listInGl = (primEntry->flags & QV_PRIM_ENTRY_IN_GL) != 0;
    // Mapped only when there are lines to draw. A null map is therefore a failure only if the list
    // lives in OpenGL, which is what the condition below tells apart.
    const uint8_t* indexMap =
        normals || tangents
            ? (listInGl ? qvSkinMapBuffer(GL_ELEMENT_ARRAY_BUFFER, list->glBuffer, GL_READ_ONLY)
                        : nullptr)
            : nullptr;
    if (src.position.data != nullptr && (normals || tangents) && (!listInGl || indexMap != nullptr)) {
        QvMatrix modelview;
        glMatrixMode(GL_MODELVIEW);
        // Must be read before the identity is loaded, because the unskinned path transforms the
        // vertices with this matrix itself.
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
        glPushMatrix();
        glLoadIdentity();
        const bool skinned = vb->paletteLength > 0 && matrices != nullptr && src.boneCount > 0;
        QvSkinPalette pal;
        QvSkinBlend blend;
        if (skinned) {
            qvSkinPaletteBuild(&pal, vb, matrices, false);
        } else {
            // The cofactor matrix keeps normals perpendicular to the surface under uneven scaling.
            // The scale it brings in drops out when EndPoint normalises. This one blend serves the
            // whole unskinned mesh.
            QvMatrix cof = kQvMtxIdentity;
            qvMtxCofactor3(&cof, &modelview);
            qvSkinBlendFrom(&blend, &modelview, &cof);
        }
        const float tangentDefault = (vb->flags & QV_VB_NEGATIVE_TANGENT) ? -1.0f : 1.0f;
        const float defaults[3][3] = {{0, 0, 1}, {tangentDefault, 0, 0}, {0, 1, 0}};
        const int32_t* counts = qvPrimListCounts(list);
        for (int32_t i = 0; i < list->primCount; ++i) {
            const uint8_t* idx = qvPrimListIndexData(list, i, indexMap);
            glBegin(GL_LINES);
            for (int32_t j = 0; j < counts[i]; ++j) {
                // Lines are drawn per index, not per vertex, so a vertex shared by four triangles
                // of a triangle list gets its lines four times.
                const int32_t v = int32_t(qvPrimIndexAt(idx, list->indexType, j));
                // A skinned vertex has its own bones and weights, so the blend is rebuilt before
                // the position and vectors use it.
                if (skinned) {
                    uint8_t bones[4];
                    float weights[4];
                    const int32_t n = qvSkinVertexWeights(&src, v, bones, weights);
                    qvSkinBlendMatrices(&blend, &pal, bones, weights, n, true);
                }
                float p[3], out[3];
                // The offset is computed in 64 bits, so a large index times the step does not
                // overflow 32 bits.
                qvDecodePosition(p, src.position.data + int64_t(v) * src.position.step,
                                 src.position.type);
                qvSkinApplyPoint(out, &blend, p);
                for (int k = 0; k < 3; ++k) {
                    // The normals flag governs kind 0 and the tangents flag kinds 1 and 2.
                    if (k == 0 ? !normals : !tangents) continue;
                    const QvSkinArray& a = src.vectors[k];
                    float d[3] = {defaults[k][0], defaults[k][1], defaults[k][2]};
                    if (a.data != nullptr) qvDecodeVector(d, a.data + int64_t(v) * a.step, a.type);
                    float dv[3];
                    qvSkinApplyVector(dv, &blend, d);
                    LineFrom(out, dv, k);
                }
            }
            glEnd();
        }
        glPopMatrix();
    }
    // Each pointer is non-null only if its buffer was mapped above, so this also covers the path
    // that drew nothing.
    if (indexMap != nullptr) qvSkinUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER, list->glBuffer);
    if (vertices != nullptr) qvSkinUnmapBuffer(GL_ARRAY_BUFFER, vb->glBuffer);
}
