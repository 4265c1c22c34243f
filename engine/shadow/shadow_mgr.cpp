/*
 * Owns the shadow slots behind g_shadowMgr and links them to the render passes. ShadowMgr_Create
 * fills in slot defaults and makes the targets; a slot then needs a light setup and
 * ShadowMgr_Enable before ShadowMgr_Update computes a matrix for it. Each update reads the game
 * camera, combines its inverse view with the light matrices and copies the results into the game
 * pass's projection units. Functions that need the manager check the pointer, because it is null
 * after a destroy.
 */
#include "engine/shadow/shadow_mgr.h"

#include "engine/maths/math_mtx4.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_internal.h"
#include "engine/view/pass_view_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

// Minimum x, y, z, then maximum x, y, z.
constexpr ShadowSceneBox kDefaultBounds = {-450.0f, -50.0f, -150.0f, 500.0f, 200.0f, 900.0f};

// x, y scaled by 0.5 and shifted by 0.5 w; z shifted by w.
constexpr QvMatrix kTextureBias = {{0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                    0.5f, 0.5f, 1.0f, 1.0f}};

ShadowManager g_staticManager = {};
ShadowManager* g_shadowMgr = &g_staticManager;

// At exit the static instance gives back the shadow targets.
struct ExitRelease {
    ~ExitRelease() {
        RenderPassMgr_ReleaseTargets(ShadowSlotPass(0));
        RenderPassMgr_ReleaseTargets(ShadowSlotPass(1));
        // Calls from destructors that run later find no manager and return early.
        g_shadowMgr = nullptr;
    }
};
ExitRelease g_exitRelease;

// Counts afresh from zero, so enabling a slot twice does not count it twice. The bits are summed,
// not ORed: one active slot gives 0x20000, two give 0x40000.
void Recount(ShadowManager* m) {
    m->activeCount = 0;
    m->receiveBits = 0;
    for (const ShadowSlot& s : m->slots) {
        if (s.active == 0) continue;
        ++m->activeCount;
        m->receiveBits += SHADOW_RECEIVE_BIT;
    }
}

int SetActive(int32_t slot, int32_t active) {
    if (g_shadowMgr == nullptr || slot < 0 || slot >= SHADOW_SLOTS) return 0;
    g_shadowMgr->slots[slot].active = active;
    Recount(g_shadowMgr);
    return 1;
}

// The targets must exist before their texture is asked for, and the slots must already hold their
// offset factor, which ShadowApplyOffset reads. A missing texture is stored as name 0.
void SetUpTargets(ShadowManager* m) {
    for (int32_t s = 0; s < SHADOW_SLOTS; ++s) {
        const int32_t pass = ShadowSlotPass(s);
        RenderPassMgr_CreateTargets(pass, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0);
        const HyTexSurface* depth = RenderPassMgr_GetTexture2(pass);
        m->slots[s].glTexture = depth != nullptr ? depth->GetGLName() : 0;
        ShadowApplyOffset(m, s);
    }
    m->bounds = kDefaultBounds;
}

}  // namespace

// Runs at creation and again after each light setup, since the setup may bring a new factor. The
// factor goes to two places that must agree; a pass without a context is skipped.
void ShadowApplyOffset(ShadowManager* m, int32_t slot) {
    HyDrawContext* context = RenderPassMgr_Get(ShadowSlotPass(slot));
    if (context == nullptr) return;
    const float factor = m->slots[slot].offsetFactor;
    HyRenderAttr* attr = context->WritableAttr();
    attr->polygonOffsetFactor = factor;
    attr->polygonOffsetUnits = 0.0f;
    context->SetViewRange(factor, 0.0f);
}

int ShadowMgr_Create() {
    if (g_shadowMgr != nullptr && g_shadowMgr != &g_staticManager) return 1;
    ShadowManager* m = new ShadowManager{};
    for (ShadowSlot& s : m->slots) {
        s.params[0] = s.params[1] = s.params[2] = 1.0f;
        s.lightView = s.lightProjection = s.textureMatrix = kQvMtxIdentity;
        s.offsetFactor = 4.0f;
    }
    g_shadowMgr = m;
    SetUpTargets(m);
    return 1;
}

int ShadowMgr_Destroy() {
    if (g_shadowMgr == nullptr) return 0;
    for (int32_t s = 0; s < SHADOW_SLOTS; ++s) {
        const int32_t pass = ShadowSlotPass(s);
        RenderPassMgr_ReleaseTargets(pass);
        // The pass must not keep drawing through a deleted slot's projection.
        if (HyDrawContext* context = RenderPassMgr_Get(pass)) context->SetUserProjection(nullptr);
    }
    // The static instance was not allocated and must not be deleted. It does not come back
    // afterwards: only ShadowMgr_Create sets a manager again.
    if (g_shadowMgr != &g_staticManager) delete g_shadowMgr;
    g_shadowMgr = nullptr;
    return 1;
}

ShadowManager* ShadowMgr_Get() { return g_shadowMgr; }

int ShadowMgr_Enable(int32_t slot) { return SetActive(slot, 1); }
int ShadowMgr_Disable(int32_t slot) { return SetActive(slot, 0); }

int ShadowMgr_IsActive(int32_t slot) {
    if (g_shadowMgr == nullptr || slot < 0 || slot >= SHADOW_SLOTS) return 0;
    return g_shadowMgr->slots[slot].active;
}

int32_t ShadowMgr_GetActiveCount() { return g_shadowMgr != nullptr ? g_shadowMgr->activeCount : 0; }
uint32_t ShadowMgr_GetReceiveBits() { return g_shadowMgr != nullptr ? g_shadowMgr->receiveBits : 0; }

void ShadowMgr_Update() {
    ShadowManager* m = g_shadowMgr;
    if (m == nullptr) return;
    HyCamera* game = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    QvMatrix inverseGame;
    // Without an inverse game view every slot keeps its last matrix.
    if (game != nullptr && MathMtxInverse4(&inverseGame, game->GetViewMatrixPtr()) == 1) {
        for (ShadowSlot& s : m->slots) {
            if (s.active == 0) continue;
            QvMatrix t;
            // Read right to left: game view space back to world space, then into the light's view,
            // then through its projection.
            MathMtxMul(&t, &s.lightView, &inverseGame);
            // The destination is also an operand here, so MathMtxMul has to allow that.
            MathMtxMul(&t, &s.lightProjection, &t);
            // The bias turns x and y from -w..w into 0..w: with w = 1, x = -1 gives 0 and x = 1
            // gives 1.
            MathMtxMul(&s.textureMatrix, &kTextureBias, &t);
        }
    }
    HyDrawContext* context = RenderPassMgr_Get(RENDER_PASS_GAME);
    if (context == nullptr) return;
    // Both records are written even when a slot is inactive or the matrices were kept; an inactive
    // slot hands over 1.0 for its three parameters.
    for (int32_t i = 0; i < SHADOW_SLOTS; ++i) {
        HyProjUnit* unit = context->GetProjUnit(i);
        if (unit == nullptr) continue;
        const ShadowSlot& s = m->slots[i];
        const HyTexSurface* map = RenderPassMgr_GetTexture2(ShadowSlotPass(i));
        unit->texture = map != nullptr ? map->GetGLName() : 0;
        unit->matrix = s.textureMatrix;
        for (int32_t k = 0; k < 3; ++k) unit->params[k] = s.active != 0 ? s.params[k] : 1.0f;
    }
}

// The default box would be passed as (200, -50, -450, 500, 900, -150). ShadowMgr_Create puts the
// default bounds back, so call this after it; a fitted slot takes up new bounds at its next setup.
void ShadowMgr_SetDefaults(float a0, float a1, float a2, float a3, float a4, float a5) {
    if (g_shadowMgr == nullptr) return;
    g_shadowMgr->bounds = {a2, a1, a5, a3, a0, a4};
}
