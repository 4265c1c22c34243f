// Type 21: screen primitives drawn with the GLSL program and uniforms of the
// batch's parameter block.
#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/draw_command/hy_prim_texture.h"
#include "graphics/objects/prim_list/hy_prim_list_records.h"

namespace {

int32_t Bounded(int32_t count, int32_t most) { return count < 0 ? 0 : count > most ? most : count; }

void UseProgram(GLhandleARB program) {
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(program);
}

}  // namespace

void HyPrimDrawProgram(const HyPrimBatch* b) {
    const HyPrimSettings& s = b->settings;
    const HyPrimParams& p = s.params;
    // The drawer's state first: it selects a program of its own.
    qvDrawSetState2D(b->textured ? 2 : 1, 1);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    UseProgram(GLhandleARB(p.program < 0 ? 0 : p.program));
    if (p.program >= 0 && qvgl::glUniform1iARB != nullptr && qvgl::glUniform1fARB != nullptr) {
        if (p.samplerLocation >= 0) qvgl::glUniform1iARB(p.samplerLocation, 0);
        // At most the block's 4 integer and 32 float entries, whatever its
        // counts say.
        for (int32_t i = 0; i < Bounded(p.intCount, 4); ++i) {
            qvgl::glUniform1iARB(p.intLocations[i], p.intValues[i]);
        }
        for (int32_t i = 0; i < Bounded(p.floatCount, 32); ++i) {
            qvgl::glUniform1fARB(p.floatLocations[i], p.floatValues[i]);
        }
    }
    if (qvgl::glActiveTexture != nullptr) {
        for (int32_t k = 0; k < s.slotCount && k < 8; ++k) {
            qvgl::glActiveTexture(GL_TEXTURE4 + GLenum(k));
            glBindTexture(GL_TEXTURE_2D, HyPrimTextureName(s.slots[k]));
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        qvgl::glActiveTexture(GL_TEXTURE0);
    }
    HyPrimDrawScreen(b, 0);
    UseProgram(0);
}
