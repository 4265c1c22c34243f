// Type 23: the current cube texture unfolded as a cross inside each quad:
// -X, +Z, +X, -Z in the middle row, +Y above and -Y below the +Z cell.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <initializer_list>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/prim_list/hy_prim_list_records.h"

namespace {

// Draws the six faces of a cube texture as flat cells of an unfolded cross, stretched over each
// quad of a batch. A table gives every cell corner its place as a fraction of the quad and its
// direction into the cube. HyPrimDrawCross first brings GL to a plain fixed-function state, then
// reads the leading fields of the stored vertices, which are laid out alike in textured and
// coloured batches, and sends the cells in immediate mode.
struct Corner {
    float fx, fy;
    float dx, dy, dz;
};

// The row fractions are the single-precision 0.333 and 0.666.
constexpr float kA = 0.333f, kB = 0.666f;
// Neighbouring cells carry the same direction along a shared edge, so the picture runs on across
// it: +Z and +X both use (1, 1, 1) at (0.5, kA).
constexpr Corner kFaces[6][4] = {
    {{0.75f, kB, 1, -1, -1}, {0.5f, kB, 1, -1, 1}, {0.5f, kA, 1, 1, 1}, {0.75f, kA, 1, 1, -1}},        // +X
    {{0.25f, kB, -1, -1, 1}, {0.0f, kB, -1, -1, -1}, {0.0f, kA, -1, 1, -1}, {0.25f, kA, -1, 1, 1}},    // -X
    {{0.25f, 0.0f, -1, 1, -1}, {0.5f, 0.0f, 1, 1, -1}, {0.5f, kA, 1, 1, 1}, {0.25f, kA, -1, 1, 1}},    // +Y
    {{0.25f, kB, -1, -1, 1}, {0.5f, kB, 1, -1, 1}, {0.5f, 1.0f, 1, -1, -1}, {0.25f, 1.0f, -1, -1, -1}},  // -Y
    {{0.5f, kB, 1, -1, 1}, {0.25f, kB, -1, -1, 1}, {0.25f, kA, -1, 1, 1}, {0.5f, kA, 1, 1, 1}},        // +Z
    {{1.0f, kB, -1, -1, -1}, {0.75f, kB, 1, -1, -1}, {0.75f, kA, 1, 1, -1}, {1.0f, kA, -1, 1, -1}},    // -Z
};

void PlainState() {
    // Entry points are looked up at run time and may be null, hence the tests here and below.
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    if (qvgl::glActiveTexture != nullptr) qvgl::glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Leaves the modelview matrix current and at identity, so the vertices sent later meet the
    // projection alone.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    // One and zero replace the target's pixels, so the vertex alpha does not mix the cross with
    // what lies behind it.
    glBlendFunc(GL_ONE, GL_ZERO);
    static const float kWhite[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kWhite);
    for (GLenum g : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) glDisable(g);
    if (qvgl::glClientActiveTexture != nullptr) {
        // The coordinate array switch belongs to the selected client unit, so it is turned off
        // unit by unit, ending back on unit 0.
        for (GLenum u : {GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE2, GL_TEXTURE3}) {
            qvgl::glClientActiveTexture(u);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        qvgl::glClientActiveTexture(GL_TEXTURE0);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// x, y, z and colour lead both stored vertex records.
struct Lead {
    float x, y, z;
    uint32_t colour;
};

}  // namespace

// Expects non-null vertices, which HyPrimDrawBatch checks beforehand; it also restores the common
// state afterwards through EndBatch.
void HyPrimDrawCross(const HyPrimBatch* b) {
    if (b->perPrimitive != 4) return;
    PlainState();
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, qvTexStateCurrent()->extraSamplers[4]);
    const uint32_t stride = b->textured ? sizeof(HyPrimStoredVertex) : sizeof(HyPrimStoredColorVertex);
    const uint8_t* bytes = static_cast<const uint8_t*>(b->vertices);
    // Integer division leaves out an incomplete last quad.
    for (int32_t q = 0; q < b->count / 4; ++q) {
        Lead v[4];
        // The stride steps over u and v in textured records, while the copy takes just the shared
        // leading fields.
        for (int i = 0; i < 4; ++i) std::memcpy(&v[i], bytes + (uint32_t(q) * 4 + uint32_t(i)) * stride, sizeof(Lead));
        // Vertices 0, 1 and 2 fix the rectangle; vertex 3 adds only its colour, and the depth is
        // that of vertex 0. With x0 100, w 400, y0 50 and h 300, the +Z cell spans x 200 to 300
        // and y 149.9 to 249.8.
        const float x0 = v[0].x, y0 = v[0].y, w = v[1].x - v[0].x, h = v[2].y - v[0].y, z = v[0].z;
        for (const auto& face : kFaces) {
            glBegin(GL_QUADS);
            for (int c = 0; c < 4; ++c) {
                // The quad's corner colours are repeated on each cell, not spread over the whole
                // cross.
                const uint32_t k = v[c].colour;
                glColor4ub(GLubyte(k >> 24), GLubyte(k >> 16), GLubyte(k >> 8), GLubyte(k));
                glTexCoord3f(face[c].dx, face[c].dy, face[c].dz);
                float X, Y;
                qvDrawScreenPoint(x0 + w * face[c].fx, y0 + h * face[c].fy, z, &X, &Y);
                glVertex3f(X, Y, z);
            }
            glEnd();
        }
    }
    // An enabled cube map takes precedence over a 2-D texture on the same unit, so later textured
    // draws would be affected if it stayed on.
    glDisable(GL_TEXTURE_CUBE_MAP);
}
