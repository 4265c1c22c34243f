// Stands in for the standard-shader binding until it is built: no variant is
// ever built, so binding selects the fixed pipeline.
#include "graphics/lib/gl/qv_shader_bind_placeholder.h"

#include "graphics/lib/gl/qv_gl_entry.h"

void qvShaderBindPrim(int32_t) {
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    if (qvgl::glBindProgramARB != nullptr) {
        glDisable(GL_VERTEX_PROGRAM_ARB);
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    }
}
