// The stage light task.
#include "game/stage/light/light_task.h"

#include "engine/light_fog/light_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/event/event_scene.h"
#include "game/stage/scene/scene_table.h"

namespace {

// LightMgr_CreateLights arguments of sets 0..10.
constexpr int32_t kLightParallel[TLight::kSets] = {2, 2, 2, 1, 1, 1, 2, 0, 1, 1, 2};
// Indexed by set like the parallel counts, so both tables must keep kSets entries: set 7 asks for
// no lights of either sort, set 10 for two of each.
constexpr int32_t kLightPoint[TLight::kSets] = {2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 2};

// Counted in scaled frame steps, not seconds.
constexpr float kFlashTime = 2.0f;

// Player 0's character specials of variant 0 on group g.
void LightCharaSpecials(StageLightConfig* c, int32_t stage, int32_t g, int32_t type) {
    StageLightParams* lights = c->groups[g];
    auto set = [](float* target, float x, float y, float z) {
        const float triple[3] = {x, y, z};
        StageLightPatchTriple(target, triple);
    };
    // At most one case applies. It runs after the table 0 patch and so overrides it: for stage 7
    // and type 3 light 1 gets the colour (1.5, 1.5, 0.5) but keeps the patched direction.
    if (stage == 7 && type == 6) {
        set(&lights[1].p[3], 0.371f, 0.615f, 0.696f);
    } else if (type == 1 && (stage == 0 || stage == 8) && EventSceneGetWinVariant() == 1) {
        set(&lights[1].p[3], -0.858f, 0.189f, 0.478f);
        set(&lights[2].p[3], -0.858f, 0.189f, 0.478f);
    } else if (stage == 7 && type == 3) {
        set(&lights[0].p[0], 0.2f, 0.2f, 0.5f);
        set(&lights[1].p[0], 1.5f, 1.5f, 0.5f);
    } else if (stage == 7 && (type == 0 || type == 2 || type == 5)) {
        set(&lights[0].p[0], 0.2f, 0.2f, 0.5f);
        set(&lights[1].p[0], 1.8f, 1.8f, 0.8f);
    }
}

}  // namespace

TLight::TLight(MlTask* parent) : ApTask(parent) {
    LightMgr_Reset();
    // The lights have to be created before LoadStageSet below writes their parameters.
    for (int32_t s = 0; s < kSets; ++s) LightMgr_CreateLights(s, kLightParallel[s], kLightPoint[s]);
    // Variant -1 matches no patch branch, so player 0 is not looked up here.
    LoadStageSet(this, 0, -1);
}

TLight::~TLight() { LightMgr_Reset(); }

void TLight::Main() {
    if (m_started == 0) {
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
        m_started = 1;
    }
    const float advance = CFrameTimer::GetScaledStep();
    for (int32_t n = 0; n < kSets; ++n) {
        if (m_flashActive[n] == 0) continue;
        m_flashCountdown[n] -= advance;
        // A countdown of exactly 0 still flashes: with a step of 1.0 it goes 2, 1, 0, -1 and the
        // light is restored in the third Main.
        if (m_flashCountdown[n] >= 0.0f) continue;
        LightMgr_RestoreLight(n, 1);
        m_flashActive[n] = 0;
    }
    // Applied after the loop, so a light restored in this frame already takes effect in it.
    LightMgr_Apply();
}

void TLight::LoadStageSet(TLight*, int32_t stage, int32_t variant) {
    const StageLightConfig* source = StageLightGetConfig(stage);
    if (source == nullptr) return;
    // Patched as a copy, because the source is the shared table that later loads start from again.
    StageLightConfig c = *source;
    if (variant == 0) {
        // The built configurations carry header 1, so a patched load sets the manager's mode to 0
        // and an unpatched one to 1.
        c.header = 0;
        const CZp* chara = CCharaMgr::GetPlayerChara(0);
        // Without player 0 group 0 is patched, and type -1 below matches no special.
        const int32_t g = chara != nullptr ? chara->GetAreaSubNo() : 0;
        // The dereference relies on the null check above: a configuration exists only for stages 0
        // to 10, where each patch table has an entry too.
        StageLightApplyPatch(&c, g, *StageLightGetPatch(0, stage));
        LightCharaSpecials(&c, stage, g, chara != nullptr ? chara->GetCharaType() : -1);
    } else if (variant == 1 || variant == 2) {
        c.header = 0;
        StageLightApplyPatch(&c, 0, *StageLightGetPatch(1, stage));
        StageLightApplyPatch(&c, 1, *StageLightGetPatch(2, stage));
    }
    ApplyConfig(c);
}

void TLight::LoadStageDefault(TLight*, int32_t scene) {
    const int32_t kind = SceneGetKindAny(scene);
    // -1 means no fixed configuration: kind 9 gives 1, kind 5 gives -1 and so falls back to the
    // scene's stage.
    const int32_t fixed = kind == 0 ? 0 : kind >= 8 && kind <= 10 ? 1 : kind == 26 ? 2 : -1;
    const StageLightConfig* config =
        fixed >= 0 ? StageLightGetFixedConfig(fixed) : StageLightGetConfig(SceneGetStageNo(scene));
    // A scene whose stage has no configuration leaves the current lights as they are.
    if (config != nullptr) ApplyConfig(*config);
}

void TLight::ApplyConfig(const StageLightConfig& config) {
    LightMgr_SetMode(config.header);
    for (int32_t g = 0; g < STAGE_LIGHT_GROUPS; ++g) {
        for (int32_t k = 0; k < STAGE_LIGHT_LIGHTS; ++k) {
            const StageLightParams& l = config.groups[g][k];
            if (l.enable != 0) {
                LightMgr_EnableLight(g, k);
                if (k == 0) {
                    LightMgr_SetAmbient(g, l.p[0], l.p[1], l.p[2]);
                } else if (k <= 2) {
                    // Parallel lights use the first six parameters; only the point lights, 3 and
                    // 4, take all eight.
                    LightMgr_SetParallel(g, k, l.p[0], l.p[1], l.p[2], l.p[3], l.p[4], l.p[5]);
                } else {
                    LightMgr_SetPoint(g, k, l.p[0], l.p[1], l.p[2], l.p[3], l.p[4], l.p[5], l.p[6], l.p[7]);
                }
            } else {
                LightMgr_DisableLight(g, k);
            }
            // Saved whether enabled or not; this is the state of light 1 that Main goes back to
            // after a flash.
            LightMgr_SaveLight(g, k);
        }
    }
}

void TLight::SetChannel(int32_t mode, int32_t set, const float* triple) {
    if (g_CtrlGenerate == nullptr || g_CtrlGenerate->light == nullptr) return;
    g_CtrlGenerate->light->Flash(mode, set, triple);
}

void TLight::Flash(int32_t mode, int32_t set, const float* triple) {
    if (set < 0 || set >= kSets) return;
    if (mode == 2) {
        const LightSet* stored = LightMgr_GetSet(set);
        const float zero[3] = {};
        const float* d = stored != nullptr ? stored->vector : zero;
        LightMgr_SetParallel(set, 1, 5.0f, 5.0f, 5.0f, d[0], d[1], d[2]);
    } else {
        // Only this branch needs the triple, so mode 2 may pass null; here null leaves the light
        // and any running flash alone.
        if (triple == nullptr) return;
        LightMgr_SetParallel(set, 1, 3.0f, 3.0f, 3.0f, triple[0], triple[1], triple[2]);
    }
    // The flash colour is not saved, so the restore still finds the loaded light. A second flash
    // during the first simply restarts the countdown.
    m_flashActive[set] = 1;
    m_flashCountdown[set] = kFlashTime;
}

void TLight::SetLightParam(int32_t pass, int32_t set, float x, float y, float z) {
    LightMgr_ApplyToPass(pass, set, x, y, z);
}
