// Settings and state presets of the simple primitives.
#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/draw/qv_prim_internal.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/view/qv_fog.h"
#include "graphics/lib/view/qv_tex_list.h"

namespace {

constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kBlack[4] = {0, 0, 0, 1};

// Alpha test, depth and alpha-write settings of one preset kind. Screen and polygon presets hold
// separate copies, so a change to one leaves the other alone. With the defaults a fragment of
// alpha 0 is dropped, because 0 > 0 is false.
struct Family {
    GLenum alphaFunc = GL_GREATER;
    float alphaRef = 0.0f;
    GLenum depthFunc = GL_LEQUAL;
    int32_t depthWrite = 1;
    int32_t alphaWrite = 1;
};

}  // namespace

QvPrimSettings g_qvPrim;

namespace {

Family g_screen, g_poly;

// Sets the state both preset kinds need. Culling, lighting and polygon mode are touched only for
// the screen kind; for polygons, PolyPreset or its callers decide them. Any blend value but 1
// turns blending off.
void Common(const Family& f, bool screen, int32_t blend) {
    glShadeModel(GL_SMOOTH);
    if (screen) glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glDisable(GL_VERTEX_PROGRAM_TWO_SIDE_ARB);
    if (screen) {
        glDisable(GL_LIGHTING);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(f.alphaFunc, f.alphaRef);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(f.depthFunc);
    glDepthMask(f.depthWrite ? GL_TRUE : GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, f.alphaWrite ? GL_TRUE : GL_FALSE);
    // While a buffer is bound, GL reads array and index pointers as offsets into it, so both
    // bindings are cleared to let client memory be used.
    if (qvgl::glBindBuffer != nullptr) {
        qvgl::glBindBuffer(GL_ARRAY_BUFFER, 0);
        qvgl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    if (!screen) {
        if (qvgl::glDisableVertexAttribArrayARB != nullptr) {
            for (GLuint a : {6u, 7u, 1u, 5u}) qvgl::glDisableVertexAttribArrayARB(a);
        }
        glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    }
    if (blend == 1) {
        glEnable(GL_BLEND);
        GLenum equation = GL_FUNC_ADD;
        if (g_qvPrim.blendMode == 0) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else if (g_qvPrim.blendMode == 2 && qvgl::glBlendFuncSeparate != nullptr) {
            // With the reverse subtract equation the result is destination minus source times
            // alpha: source 0.5 at alpha 0.5 over 0.8 leaves 0.55. The alpha factors ZERO and ONE
            // keep the destination's alpha.
            qvgl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            equation = GL_FUNC_REVERSE_SUBTRACT;
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        // Set for add and alpha blending too, so that a subtract equation from an earlier preset
        // does not carry over.
        if (qvgl::glBlendEquation != nullptr) qvgl::glBlendEquation(equation);
    } else {
        glDisable(GL_BLEND);
    }
    qvFogEnable(qvFogGetMode());
}

// Turns off the coordinate array of each listed unit. The client unit is a selector that later
// pointer calls depend on, so it ends at unit 0. Without the entry point nothing is changed, not
// even unit 0's array.
void ClientUnits(std::initializer_list<GLenum> units) {
    if (qvgl::glClientActiveTexture == nullptr) return;
    for (GLenum u : units) {
        qvgl::glClientActiveTexture(u);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    qvgl::glClientActiveTexture(GL_TEXTURE0);
}

// Unit 0 is selected before the bind because the bind, environment and wrap calls act on the
// active unit. Its coordinate array is left to the caller. The wrap modes are stored in the
// texture object and stay with it after the draw.
void Textured() {
    ClientUnits({GL_TEXTURE1, GL_TEXTURE2, GL_TEXTURE3});
    if (qvgl::glActiveTexture != nullptr) qvgl::glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g_qvPrim.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(g_qvPrim.envMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(g_qvPrim.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(g_qvPrim.wrapT));
}

void Untextured() { ClientUnits({GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE2, GL_TEXTURE3}); }

// Leaves GL_TEXTURE as the matrix mode, so both presets select the modelview again before they
// return.
void TextureMatrix(const float* m) {
    glMatrixMode(GL_TEXTURE);
    if (m != nullptr) glLoadMatrixf(m);
    else glLoadIdentity();
}

// Layout 2 is textured only while the textured switch is set and otherwise gets the untextured
// shader. The stored view matrix plays no part here: the modelview ends as identity.
void ScreenPreset(int32_t layout, int32_t blend) {
    Common(g_screen, true, blend);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kWhite);
    g_qvPrim.screenLayout = layout;
    if (layout == 2 && g_qvPrim.textured) {
        Textured();
        TextureMatrix(nullptr);
        qvShaderBindPrim(1);
    } else {
        Untextured();
        qvShaderBindPrim(0);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Lighting 0 is unlit, 2 takes specular, shininess and emission from the material, and other
// values are lit with those three at zero. The layout then picks the client arrays, texture setup
// and shader.
void PolyPreset(int32_t layout, int32_t blend, int32_t lighting) {
    Common(g_poly, false, blend);
    const QvPrimMaterial& m = g_qvPrim.material;
    if (lighting == 0) {
        glDisable(GL_LIGHTING);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kWhite);
        // Unlit, the current colour carries the material's diffuse colour; in the lit branch the
        // material calls carry it and the current colour is white.
        glColor4fv(m.diffuse);
    } else {
        glEnable(GL_LIGHTING);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, lighting == 2 ? m.specular : kBlack);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, lighting == 2 ? m.shininess : 0.0f);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, lighting == 2 ? m.emission : kBlack);
        glColor4fv(kWhite);
        if (qvgl::glSecondaryColor3fv != nullptr) qvgl::glSecondaryColor3fv(kBlack);
    }
    g_qvPrim.polyLayout = layout;
    const int32_t lit = lighting != 0;
    // Column by column, this maps t to 1 - t: t = 0.25 becomes -0.25 + 1 = 0.75.
    static const float kFlip[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    switch (layout) {
        case 1:
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
            if (g_qvPrim.envMap == 1) {
                if (qvgl::glClientActiveTexture != nullptr) qvgl::glClientActiveTexture(GL_TEXTURE0);
                // The environment variant supplies no coordinate array, and Textured clears only
                // units 1 to 3, so unit 0's array is turned off here.
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                Textured();
                TextureMatrix(kFlip);
                qvShaderBindLitPrim(lit, 1, 1);
            } else {
                Untextured();
                qvShaderBindLitPrim(lit, 0, 0);
            }
            break;
        // Layouts 2 and 4 do not switch the vertex, normal or colour arrays. They and the default
        // pass 0 as the shader's lit argument whatever the lighting value is.
        case 2:
            Untextured();
            qvShaderBindLitPrim(0, 0, 0);
            break;
        case 3:
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
            if (qvgl::glClientActiveTexture != nullptr) qvgl::glClientActiveTexture(GL_TEXTURE0);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            Textured();
            TextureMatrix(nullptr);
            qvShaderBindLitPrim(lit, 1, 0);
            break;
        case 4:
            Textured();
            TextureMatrix(nullptr);
            qvShaderBindLitPrim(0, 1, 0);
            break;
        default:
            glEnableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
            Untextured();
            qvShaderBindLitPrim(0, 0, 0);
            break;
    }
    // Comes after the switch because the texture matrix steps leave another matrix mode selected.
    qvDrawLoadModelview(&g_qvPrim.view);
}

}  // namespace

void qvDrawSetBlendMode(int32_t mode) { g_qvPrim.blendMode = mode; }

// A null list or an index outside 0..count - 1 clears only the switch; the old texture name stays
// stored. The switch matters to the screen preset, while PolyPreset chooses texturing by layout
// alone.
void qvDrawSetTexture(const QvTexList* list, int32_t index) {
    if (list != nullptr && index >= 0 && index < list->count) {
        g_qvPrim.texture = qvTexListEntries(list)[index].name;
        g_qvPrim.textured = 1;
    } else {
        g_qvPrim.textured = 0;
    }
}

// The replace and clamp arguments count as on only when they equal 1. Nothing reaches GL until
// Textured runs.
void qvDrawSetTexEnv(int32_t replace, int32_t envMap, int32_t clampS, int32_t clampT) {
    g_qvPrim.envMode = replace == 1 ? GL_REPLACE : GL_MODULATE;
    g_qvPrim.envMap = envMap;
    g_qvPrim.wrapS = clampS == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    g_qvPrim.wrapT = clampT == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

// Stored for the screen kind only; Common hands the values to GL at the next screen preset. The
// qvPoly setters below do the same for polygons.
void qvDrawSetAlphaTest(GLenum function, float reference) {
    g_screen.alphaFunc = function, g_screen.alphaRef = reference;
}
void qvDrawSetDepthFunc(GLenum function) { g_screen.depthFunc = function; }
void qvDrawSetDepthWrite(int32_t on) { g_screen.depthWrite = on; }
void qvDrawSetAlphaWrite(int32_t on) { g_screen.alphaWrite = on; }
void qvPolySetAlphaTest(GLenum function, float reference) {
    g_poly.alphaFunc = function, g_poly.alphaRef = reference;
}
void qvPolySetDepthFunc(GLenum function) { g_poly.depthFunc = function; }
void qvPolySetDepthWrite(int32_t on) { g_poly.depthWrite = on; }
void qvPolySetAlphaWrite(int32_t on) { g_poly.alphaWrite = on; }

// The single level becomes specular red, green and blue, so 0.5 gives 0.5, 0.5, 0.5, 1. Emission
// and shininess keep their earlier values.
void qvPolySetMaterial(const float diffuse[4], const float ambient[3], float level) {
    QvPrimMaterial& m = g_qvPrim.material;
    for (int i = 0; i < 4; ++i) m.diffuse[i] = diffuse[i];
    for (int i = 0; i < 3; ++i) m.ambient[i] = ambient[i], m.specular[i] = level;
    m.ambient[3] = 1.0f;
    m.specular[3] = 1.0f;
}

void qvPolySetMaterialFull(const float diffuse[4], const float ambient[4], const float specular[4],
                           float shininess, const float emission[4]) {
    QvPrimMaterial& m = g_qvPrim.material;
    for (int i = 0; i < 4; ++i) {
        m.diffuse[i] = diffuse[i], m.ambient[i] = ambient[i];
        m.specular[i] = specular[i], m.emission[i] = emission[i];
    }
    m.shininess = shininess;
}

// Takes a copy, so the caller's matrix may change afterwards. The pointer must not be null, and
// the copy is loaded when the next polygon preset runs.
void qvDrawSetViewMatrix(const QvMatrix* matrix) { g_qvPrim.view = *matrix; }

void qvDrawLoadModelview(const QvMatrix* matrix) {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(matrix->m);
}

void qvDrawSetState2D(int32_t layout, int32_t blend) { ScreenPreset(layout, blend); }

// The screen preset does not set a current colour, so a null colour keeps the one already in
// force.
void qvDrawSetState2DColor(int32_t layout, const float* colour, int32_t blend) {
    ScreenPreset(layout, blend);
    if (colour != nullptr) glColor4fv(colour);
}

// The texture switch is the same on return as on entry, so a texture chosen earlier still serves
// the next layout 2 preset. The modelview is left at identity; a caller that wants another must
// load it afterwards.
void qvDrawBegin3D(const float colour[4], int32_t blend) {
    const int32_t textured = g_qvPrim.textured;
    g_qvPrim.textured = 0;
    ScreenPreset(0, blend);
    g_qvPrim.textured = textured;
    glColor4fv(colour);
}

// Opens alpha writes again, so later clears and draws reach destination alpha even if the screen
// settings have them off. Other state stays as the preset left it.
void qvDrawEnd2D() { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }

// Puts back only the colour mask that qvDrawEnd2D opened; the rest of the preset must still be in
// force.
void qvDrawResume2D() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, g_screen.alphaWrite ? GL_TRUE : GL_FALSE);
}

// A cull value of 0 shows both sides, 1 drops back faces and 2 drops front faces; others keep the
// culling in force. Polygon mode is set here because Common sets it only for the screen kind.
void qvDrawSetPolyState(int32_t layout, int32_t blend, int32_t lighting, int32_t cull) {
    PolyPreset(layout, blend, lighting);
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
    } else if (cull == 1 || cull == 2) {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == 1 ? GL_BACK : GL_FRONT);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Unlike qvDrawSetPolyState, this leaves culling and polygon mode as they were.
void qvPolyBegin(int32_t layout, int32_t blend, int32_t lighting) {
    PolyPreset(layout, blend, lighting);
}

void qvDrawSetColorState(const float colour[4], int32_t blend) {
    PolyPreset(0, blend, 0);
    glDisable(GL_LIGHTING);
    // Must follow the preset, whose unlit branch makes the material's diffuse the current colour.
    glColor4fv(colour);
}

void qvPolyBeginLines(int32_t perVertexColour, const float* colour, int32_t blend) {
    PolyPreset(perVertexColour == 1 ? 2 : 0, blend, 0);
    glDisable(GL_LIGHTING);
    // With a null colour the lines use the material's diffuse, which the preset has just made
    // current.
    if (colour != nullptr) glColor4fv(colour);
}

void qvPolyEnd() { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }
