// The manager's life: creation, build, uniform binding and destruction, and
// the switches and output pass the render passes read.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "engine/post_effect/post_effect.h"
#include "engine/post_effect/post_effect_slots.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shader_startup/shader_program.h"
#include "engine/view/pass_view_table.h"
#include "framework/app/screen_mode.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

// Null until PostEffect_Create and again after PostEffect_Destroy; the switches and getters below
// check it, so they may be called at either time.
PostEffectManager* g_postEffect = nullptr;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Corners (0, 0), (w, 0), (0, h), (w, h) at z -1 with the picture upright.
void BuildQuad(PostEffectQuad& q, float w, float h) {
    // v runs against y: corners at y = 0 take v = 1 and those at y = h take v = 0.
    q[0] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, kWhite};
    q[1] = {w, 0.0f, -1.0f, 1.0f, 1.0f, kWhite};
    q[2] = {0.0f, h, -1.0f, 0.0f, 0.0f, kWhite};
    q[3] = {w, h, -1.0f, 1.0f, 0.0f, kWhite};
}

int32_t UniformLocation(int32_t program, const char* name) {
    // -1 is also what GL reports for a name it does not find, and setting a uniform at location -1
    // is ignored, so a missing program or entry point needs no special handling later.
    if (program <= 0 || qvgl::glGetUniformLocationARB == nullptr) return -1;
    return qvgl::glGetUniformLocationARB(GLhandleARB(program), name);
}

// Turns the description's kind of start value into a number from the "Game" screen's size: at a
// width of 1280, InvW is 0.00078125 and Inv8W is 0.00625. A size of zero gives 0 instead of a
// division by zero.
float InitialValue(const PeValueDesc& v, float w, float h) {
    switch (v.init) {
        case PeInit::InvW: return w > 0.0f ? 1.0f / w : 0.0f;
        case PeInit::InvH: return h > 0.0f ? 1.0f / h : 0.0f;
        case PeInit::Inv8W: return w > 0.0f ? 8.0f / w : 0.0f;
        case PeInit::Inv8H: return h > 0.0f ? 8.0f / h : 0.0f;
        case PeInit::W: return w;
        case PeInit::H: return h;
        case PeInit::Const: break;
    }
    return v.value;
}

void ClearProgram(PostEffectProgram& p) {
    std::memset(&p, 0, sizeof p);
    // The locations must be reset to -1 after the zero fill, because 0 is a valid uniform location
    // and would address a real uniform.
    p.program = -1;
    p.samplerLocation = -1;
    for (int32_t& l : p.intLocations) l = -1;
    for (int32_t& l : p.floatLocations) l = -1;
}

bool FilterRuns(const PostEffectManager* m) {
    // The range check matters because PostEffect_SetMode accepts any mode that is not negative.
    return m->filterSwitch != 0 && m->mode >= 0 && m->mode <= PE_MODE_FOCUS_BLUR;
}

}  // namespace

// A second call keeps the existing manager. Building comes before binding, since uniform locations
// can only be asked of loaded programs.
int PostEffect_Create() {
    if (g_postEffect != nullptr) return 1;
    g_postEffect = new PostEffectManager{};
    PostEffect_Build(g_postEffect);
    PostEffect_BindUniforms(g_postEffect);
    return 1;
}

int PostEffect_Destroy() {
    PostEffectManager* m = g_postEffect;
    if (m == nullptr) return 1;
    // GL puts off deleting a program that is still in use, so none is left bound before the
    // deletions.
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    for (int32_t s = 0; s < POST_EFFECT_SLOTS; ++s) {
        const int32_t program = m->programs[s].program;
        // The flag keeps the shared programs of slots 4 and 5 from being deleted again through
        // their copies, and the id test skips slots whose load gave no program.
        if (m->enabled[s] != 0 && program > 0 && qvgl::glDeleteObjectARB != nullptr) {
            qvgl::glDeleteObjectARB(GLhandleARB(program));
        }
    }
    // Every target the build made (the glare passes' holders would otherwise
    // outlive the render passes).
    for (int32_t pass = 5; pass <= 11; ++pass) RenderPassMgr_ReleaseTargets(pass);
    delete m;
    g_postEffect = nullptr;
    return 1;
}

void PostEffect_LoadProgram(PostEffectManager* m, int32_t slot, const char* name) {
    if (m == nullptr || slot < 0 || slot >= POST_EFFECT_SLOTS || name == nullptr) return;
    // Uniform locations belong to one program, so PostEffect_BindUniforms has to run after a load
    // before the slot's values can reach it.
    m->programs[slot].program = int32_t(Shader_LoadProgram(name));
    m->enabled[slot] = 1;
}

void PostEffect_Build(PostEffectManager* m) {
    if (m == nullptr) return;
    ScreenModeGetVirtualSize(&m->layoutWidth, &m->layoutHeight);
    m->outputPass = RENDER_PASS_GAME;
    for (int32_t s = 0; s < POST_EFFECT_SLOTS; ++s) {
        // Every slot starts as an owner; PostEffect_BindUniforms later clears the flag for the
        // copied slots 12 to 17.
        m->enabled[s] = 1;
        ClearProgram(m->programs[s]);
    }
    PeSetUpPasses(m, 1, 5, 11);
    for (int32_t s = 0; s < PE_LOADED_SLOTS; ++s) {
        PostEffect_LoadProgram(m, s, PeSlotDescription(s).program);
    }
    BuildQuad(m->quadA, float(PE_SMALL), float(PE_SMALL));
    BuildQuad(m->quadB, float(m->layoutWidth), float(m->layoutHeight));
    BuildQuad(m->quadC, float(m->layoutWidth), float(m->layoutHeight));
    m->filterSwitch = 0;
    // Must be set explicitly: -1 is the off value, and the 0 left by the manager's zeroed
    // allocation would count as glare switched on.
    m->glareWord = -1;
    m->monoFade.active = 0;
    m->afterimage = 0.0f;
    PeSetUpPasses(m, 0, 5, 8);
}

void PostEffect_BindUniforms(PostEffectManager* m) {
    if (m == nullptr) return;
    // Stays 0 x 0 when the "Game" pass has no screen, in which case the values derived from the
    // size start at 0.
    float w = 0.0f, h = 0.0f;
    if (const HyScreen* game = ViewMgr_GetPassScreen(RENDER_PASS_GAME)) game->GetSize(&w, &h);
    for (int32_t s = 0; s < PE_LOADED_SLOTS; ++s) {
        const PeSlotDesc& d = PeSlotDescription(s);
        PostEffectProgram& p = m->programs[s];
        p.samplerLocation = UniformLocation(p.program, d.firstSampler);
        p.intCount = d.samplerCount;
        for (int32_t i = 0; i < d.samplerCount; ++i) {
            p.intLocations[i] = UniformLocation(p.program, d.samplers[i].name);
            p.intValues[i] = d.samplers[i].unit;
        }
        p.floatCount = d.valueCount;
        for (int32_t i = 0; i < d.valueCount; ++i) {
            p.floatLocations[i] = UniformLocation(p.program, d.values[i].name);
            p.floatValues[i] = InitialValue(d.values[i], w, h);
        }
    }
    // The copies share the programs of slots 4 and 5 and never delete them.
    for (int32_t s = PE_LOADED_SLOTS; s < POST_EFFECT_SLOTS; ++s) {
        // Copies the whole record, so it must follow the loop above to pick up the locations and
        // start values. Afterwards each copy holds its own values, which lets one program blur
        // with different factors.
        m->programs[s] = m->programs[PeSlotSource(s)];
        m->enabled[s] = 0;
    }
}

int32_t PostEffect_ComputeOutputPass() {
    const PostEffectManager* m = g_postEffect;
    if (m == nullptr) return RENDER_PASS_GAME;
    // The filter is asked first because it already takes the glare picture as its source, so pass
    // 11 includes both.
    if (FilterRuns(m)) return 11;
    if (m->glareWord != -1) return 8;
    return RENDER_PASS_GAME;
}

int32_t PostEffect_GetOutputPass() {
    // The value stored by the last PostEffect_Execute, not a fresh choice: a mode set in between
    // shows here only after the next execute.
    return g_postEffect != nullptr ? g_postEffect->outputPass : RENDER_PASS_GAME;
}

int PostEffect_IsActive() {
    const PostEffectManager* m = g_postEffect;
    // The afterimage does not count, since it changes the "Game" picture in place and leaves the
    // output pass as it was.
    return m != nullptr && (m->filterSwitch != 0 || m->glareWord != -1) ? 1 : 0;
}

PostEffectManager* PostEffect_Get() { return g_postEffect; }

PostEffectProgram* PostEffect_GetProgram(int32_t slot) {
    if (g_postEffect == nullptr || slot < 0 || slot >= POST_EFFECT_SLOTS) return nullptr;
    // Points into the manager, so the pointer is good only until PostEffect_Destroy.
    return &g_postEffect->programs[slot];
}

void PostEffect_On() {
    // Resumes with whatever mode was set last; on a new manager that is 0, monochrome.
    if (g_postEffect != nullptr) g_postEffect->filterSwitch = 1;
}

void PostEffect_Off() {
    if (g_postEffect == nullptr) return;
    // Stops the screen filter and its fade only; the mode, the glare and the afterimage stay as
    // they are.
    g_postEffect->filterSwitch = 0;
    g_postEffect->monoFade.active = 0;
}

void PostEffect_SetMode(int32_t mode) {
    PostEffectManager* m = g_postEffect;
    if (m == nullptr) return;
    if (mode < 0) {
        PostEffect_Off();
        return;
    }
    m->filterSwitch = 1;
    m->mode = mode;
    // Choosing a mode ends a running monochrome fade, even when the new mode is monochrome again.
    m->monoFade.active = 0;
}

void PostEffect_SetAfterimage(float weight) {
    // Stored as given, without clamping; 0 or less keeps the afterimage list from being queued.
    if (g_postEffect != nullptr) g_postEffect->afterimage = weight;
}

void PostEffect_ClearAfterimage() { PostEffect_SetAfterimage(0.0f); }
