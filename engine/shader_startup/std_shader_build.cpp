#include "engine/shader_startup/std_shader_build.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "engine/shader_startup/std_shader_variants.h"
#include "framework/app/screen_mode.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "graphics/objects/system/hy_debug_print.h"

namespace {

constexpr int32_t kStepSize = 18;
constexpr int32_t kProgressMarks = 10;
constexpr int32_t kProgressCell = 8;  // pixels

struct BuildState {
    int32_t built = 0;
    int32_t step = kStepSize;
    int32_t toggle = 0;
};
BuildState g_build;

// Makes the variant's programs current; answers whether ARB targets were enabled.
bool UseVariant(const QvShaderVariant& v) {
    if (v.kind == QV_VARIANT_ARB && qvgl::glBindProgramARB != nullptr) {
        if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
        qvgl::glBindProgramARB(GL_VERTEX_PROGRAM_ARB, v.vertexProgram);
        qvgl::glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, v.fragmentProgram);
        glEnable(GL_VERTEX_PROGRAM_ARB);
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
        return true;
    }
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(v.program);
    return false;
}

// Every built variant draws one triangle outside the screen.
void WarmUp() {
    static const float kTriangle[3][2] = {{-1.0f, -1.0f}, {-2.0f, -2.0f}, {-1.0f, 0.0f}};
    const QvShaderKey* keys = qvShaderKeyList();
    const int32_t count = qvShaderRegisteredCount();
    for (int32_t i = 0; keys != nullptr && i < count; ++i) {
        const QvShaderVariant* v = qvShaderFindVariant(keys[i]);
        if (v == nullptr) continue;
        qvDrawSetState2D(0, 0);
        const bool arb = UseVariant(*v);
        qvDrawPrimitivesMode(GL_TRIANGLES, kTriangle, 3, -1.0f);
        if (arb) {
            glDisable(GL_VERTEX_PROGRAM_ARB);
            glDisable(GL_FRAGMENT_PROGRAM_ARB);
        }
    }
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    qvShaderResetCurrentKey();
    qvDrawEnd2D();
}

}  // namespace

int32_t StdShader_StartBuild() {
    HyCompileShaderProgram();
    g_build = BuildState{};
    return 0;
}

int32_t StdShader_BuildStep() {
    const bool wasDone = StdShader_IsBuilt() != 0;
    if (g_build.built < kStdShaderVariantCount) {
        const QvShaderKey* table = StdShader_VariantTable();
        const int32_t end = std::min(g_build.built + g_build.step, kStdShaderVariantCount);
        for (; g_build.built < end; ++g_build.built) qvShaderRegisterKey(table[g_build.built]);
        HyCompileShaderProgram();
    }
    const int32_t done = StdShader_IsBuilt();
    if (done && !wasDone) WarmUp();
    return done;
}

int32_t StdShader_IsBuilt() { return g_build.built >= kStdShaderVariantCount ? 1 : 0; }

int32_t StdShader_GetBuiltCount() { return g_build.built; }

void StdShader_GetProgress(StdShaderProgress* progress) {
    if (progress == nullptr) return;
    progress->done = StdShader_IsBuilt();
    progress->fraction = float(g_build.built) / float(kStdShaderVariantCount);
}

void StdShader_DrawProgress() {
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    HyDebugPrintSetCellWidth(kProgressCell);
    HyDebugPrintSetCellHeight(kProgressCell);
    HyDebugPrintSetColor(0xFFFFFFFFu);
    qvDebugPrintAt(w / 2 - 104, h / 2, "Building Initial Shader");
    const bool done = StdShader_IsBuilt() != 0;
    const int32_t reached = g_build.built * kProgressMarks / kStdShaderVariantCount;
    for (int32_t k = 0; k < kProgressMarks; ++k) {
        qvDebugPrintAt(w / 2 - 80 + 16 * k, h / 2 + 24, "%s", done || reached >= k ? "O" : ".");
    }
    if (!done) {
        g_build.toggle = (g_build.toggle + 1) % 2;
        qvDebugPrintAt(w / 2 - 120, h / 2, "%s", g_build.toggle == 1 ? "*" : ".");
    }
}

int32_t StdShader_BuildNext() { return HyStdShader_LoadNext(); }
