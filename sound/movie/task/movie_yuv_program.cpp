/*
 * Loads the movie shader on demand, caches it for the process, and fills the parameter block that
 * movie drawing hands to its primitive lists.
 */
#include "sound/movie/task/movie_yuv_program.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "engine/shader_startup/shader_program.h"
#include "framework/core/debug.h"
#include "graphics/lib/gl/qv_gl_entry.h"

namespace {

uint32_t g_yuvProgram = 0;

int32_t YuvUniformLocation(uint32_t program, const char* name) {
    // Location -1 is ignored by GL when a uniform is set, so a missing program or entry point does
    // no harm here.
    if (program == 0 || qvgl::glGetUniformLocationARB == nullptr) return -1;
    return qvgl::glGetUniformLocationARB(GLhandleARB(program), name);
}

}  // namespace

uint32_t MovieYuvProgram() {
    if (g_yuvProgram == 0) {
        g_yuvProgram = Shader_LoadProgram("YUVCompose");
        if (g_yuvProgram == 0) {
            PlWarningPrintf("[mlsfd]war: no \"YUVCompose\" program: movies show only their backdrop.");
        }
    }
    return g_yuvProgram;
}

void MovieYuvFillParams(HyPrimParams* p) {
    std::memset(static_cast<void*>(p), 0, sizeof(*p));
    const uint32_t program = MovieYuvProgram();
    // 0 after a failed load, which DrawRow takes as backdrop only.
    p->program = int32_t(program);
    p->samplerLocation = YuvUniformLocation(program, "YTexture");
    p->intCount = 2;
    p->intLocations[0] = YuvUniformLocation(program, "CrTexture");
    p->intLocations[1] = YuvUniformLocation(program, "CbTexture");
    p->intValues[0] = 4;
    p->intValues[1] = 5;
    p->floatCount = 0;
}

// Blocks filled earlier keep the deleted program's number, so they must be filled again before
// drawing.
void MovieYuvReleaseProgram() {
    if (g_yuvProgram != 0 && qvgl::glDeleteObjectARB != nullptr) {
        qvgl::glDeleteObjectARB(GLhandleARB(g_yuvProgram));
    }
    g_yuvProgram = 0;
}
