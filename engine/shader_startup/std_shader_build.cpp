/*
 * Runs the power-on variant build in slices, all progress being kept in g_build.
 * StdShader_StartBuild resets it, then repeated StdShader_BuildStep calls first register the
 * table's keys and, once none are left, draw with the variants from the shader cache's own key
 * list. One StepTime is shared by both phases of a step, so they spend the same budget. The
 * progress functions only read the counters, except that drawing flips the blinking mark.
 */
#include "engine/shader_startup/std_shader_build.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "engine/shader_startup/std_shader_variants.h"
#include "framework/app/screen_mode.h"
#include "framework/core/clock.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "graphics/objects/system/hy_debug_print.h"

namespace {

// Without a budget the 372 keys take 21 steps: twenty of 18 (360 keys) and a last one of 12.
constexpr int32_t kStepSize = 18;
constexpr int32_t kProgressMarks = 10;
constexpr int32_t kProgressCell = 8;  // pixels

struct BuildState {
    int32_t built = 0;
    int32_t step = kStepSize;
    int32_t toggle = 0;
    int32_t warmed = 0;  // position in the generator's key list
    // Kept apart from the position because the length of the key list is only looked up in WarmUp.
    bool warmedAll = false;
};
BuildState g_build;
int64_t g_stepBudget = kStdShaderStepBudgetUsec;

// One step's time: the first piece of work always runs, each further one
// only while the budget lasts.
class StepTime {
public:
    StepTime() : m_start(PlClockNowUsec()) {}
    bool Limited() const { return g_stepBudget > 0; }
    // The first call uses up the free piece of work, so callers test their own end condition
    // first. The clock is read between pieces only: with the default 5561 microseconds, a piece
    // begun at 5560 still runs to its end.
    bool MayGoOn() {
        if (!m_started) {
            m_started = true;
            return true;
        }
        return !Limited() || PlClockNowUsec() - m_start < g_stepBudget;
    }

private:
    int64_t m_start;
    bool m_started = false;
};

// Makes the variant's programs current; answers whether ARB targets were enabled.
bool UseVariant(const QvShaderVariant& v) {
    if (v.kind == QV_VARIANT_ARB && qvgl::glBindProgramARB != nullptr) {
        // A program object in use would take precedence over the ARB programs, so it is unbound
        // first.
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

// The step's keys: with a budget each is built as soon as it is queued.
void BuildKeys(StepTime& time) {
    const QvShaderKey* table = StdShader_VariantTable();
    const int32_t end = std::min(g_build.built + g_build.step, kStdShaderVariantCount);
    while (g_build.built < end && time.MayGoOn()) {
        qvShaderRegisterKey(table[g_build.built++]);
        // Building after each key lets the next MayGoOn see what that key cost; without a limit
        // one call after the loop builds the whole batch.
        if (time.Limited()) HyCompileShaderProgram();
    }
    if (!time.Limited()) HyCompileShaderProgram();
}

// Built variants, from where the last step stopped, each draw one triangle
// outside the screen (the driver builds a variant's code at its first draw).
void WarmUp(StepTime& time) {
    static const float kTriangle[3][2] = {{-1.0f, -1.0f}, {-2.0f, -2.0f}, {-1.0f, 0.0f}};
    const QvShaderKey* keys = qvShaderKeyList();
    // A missing list counts as empty, which ends the warm-up at once.
    const int32_t count = keys != nullptr ? qvShaderRegisteredCount() : 0;
    bool drew = false;
    while (g_build.warmed < count && time.MayGoOn()) {
        // The position moves on before the lookup, so a key without a variant is passed over once
        // and cannot hold up the build.
        const QvShaderVariant* v = qvShaderFindVariant(keys[g_build.warmed++]);
        if (v == nullptr) continue;
        qvDrawSetState2D(0, 0);
        const bool arb = UseVariant(*v);
        qvDrawPrimitivesMode(GL_TRIANGLES, kTriangle, 3, -1.0f);
        if (arb) {
            glDisable(GL_VERTEX_PROGRAM_ARB);
            glDisable(GL_FRAGMENT_PROGRAM_ARB);
        }
        drew = true;
    }
    g_build.warmedAll = g_build.warmed >= count;
    if (!drew) return;
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    // UseVariant binds programs directly and not by key, so the current key is reset together with
    // the program.
    qvShaderResetCurrentKey();
    qvDrawEnd2D();
}

}  // namespace

void StdShader_SetStepBudget(int64_t usec) { g_stepBudget = usec > 0 ? usec : 0; }

int64_t StdShader_GetStepBudget() { return g_stepBudget; }

int32_t StdShader_StartBuild() {
    HyCompileShaderProgram();
    // Clears the warm-up position too, so every variant is drawn again; the budget lives outside
    // BuildState and survives.
    g_build = BuildState{};
    return 0;
}

int32_t StdShader_BuildStep() {
    if (StdShader_IsBuilt()) return 1;
    StepTime time;
    if (g_build.built < kStdShaderVariantCount) BuildKeys(time);
    // Not an else branch: the step that builds the last key goes straight on to the warm-up if
    // time is left.
    if (g_build.built >= kStdShaderVariantCount) WarmUp(time);
    return StdShader_IsBuilt();
}

int32_t StdShader_IsBuilt() {
    return g_build.built >= kStdShaderVariantCount && g_build.warmedAll ? 1 : 0;
}

int32_t StdShader_GetBuiltCount() { return g_build.built; }

int32_t StdShader_GetWarmedCount() { return g_build.warmed; }

void StdShader_GetProgress(StdShaderProgress* progress) {
    if (progress == nullptr) return;
    progress->done = StdShader_IsBuilt();
    // Covers building only: it already reads 1.0 during the warm-up, while done is still 0.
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
    // Rounded down, and the mark at that index is lit as well: 186 built gives 5, so marks 0 to 5
    // show "O", and mark 0 is lit from the start.
    const int32_t reached = g_build.built * kProgressMarks / kStdShaderVariantCount;
    for (int32_t k = 0; k < kProgressMarks; ++k) {
        qvDebugPrintAt(w / 2 - 80 + 16 * k, h / 2 + 24, "%s", done || reached >= k ? "O" : ".");
    }
    if (!done) {
        // Flips once per call, so the blink rate follows the drawing rate.
        g_build.toggle = (g_build.toggle + 1) % 2;
        qvDebugPrintAt(w / 2 - 120, h / 2, "%s", g_build.toggle == 1 ? "*" : ".");
    }
}

int32_t StdShader_BuildNext() { return HyStdShader_LoadNext(); }
