/*
 * Turns a ShadowParam record into a slot's light camera, matrices and pass settings. The light
 * camera is aimed first, because the later steps read their view matrix from it; the kind then
 * decides whether the projection is fitted to the game camera, a plain perspective, or left to the
 * stored direction and range. The results stay in the slot, where ShadowMgr_Update picks up the
 * matrices each frame.
 */
#include "engine/maths/math_mtx4.h"
#include "engine/maths/shadow_focus.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_internal.h"
#include "engine/shadow/shadow_mgr.h"
#include "engine/view/pass_view_table.h"
#include "framework/core/debug.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

constexpr uint32_t kFittedPassFlags = 0x10000;

// The record holds a direction, not a target, so the target is one direction step from the
// position: position (100, 200, 0) with direction (0, -1, 0) looks at (100, 199, 0).
void AimLightCamera(HyCamera* light, const ShadowParam& r) {
    const QvVector position{r.position[0], r.position[1], r.position[2]};
    const QvVector direction{r.direction[0], r.direction[1], r.direction[2]};
    const QvVector target{position.x + direction.x, position.y + direction.y, position.z + direction.z};
    // Perpendicular to the direction even when the position is parallel to it.
    QvVector up;
    MathVecUnitCross(&up, &position, &direction);
    light->SetAspect(1.0f);
    light->SetPosition(&position);
    light->SetTarget(&target);
    light->SetUpVector(&up);
    light->SetFovy(r.fov);
    light->SetNear(r.nearZ);
    light->SetFar(r.farZ);
    light->GetHolder()->roll = 0;
}

void FitToGameCamera(ShadowManager* m, int32_t slot, HyCamera* light, HyCamera* game, HyScreen* screen,
                     const ShadowParam& r) {
    ShadowSlot& s = m->slots[slot];
    // Taken before the fit so that the slot holds the aimed view even if the fit fails.
    light->GetViewMatrix(&s.lightView);
    const QvVector direction{r.direction[0], r.direction[1], r.direction[2]};
    if (ShadowFocus_Compute(&s.lightProjection, light, screen, game, &direction, &m->bounds, 1) == 1) {
        if (HyDrawContext* context = RenderPassMgr_Get(ShadowSlotPass(slot))) {
            // The pass draws through the slot's own matrix, so the slot must outlive this setting;
            // ShadowMgr_Destroy clears it.
            context->SetUserProjection(s.lightProjection.m);
            // Assigned, not merged: all earlier attribute flags of the pass are dropped.
            context->WritableAttr()->flags = kFittedPassFlags;
        }
        // Read again because the fit is handed the light camera and may have changed its view.
        light->GetViewMatrix(&s.lightView);
    }
    // Replaces the record's angle on both paths; it stays last so that the fit still gets the
    // camera with that angle.
    light->SetFovy(0);
}

}  // namespace

int ShadowMgr_SetParam(const ShadowParam* param, int32_t slot) {
    // Checked here as well as in ShadowMgr_SetupProjection because the log line already reads the
    // record.
    if (param == nullptr || slot < 0 || slot >= SHADOW_SLOTS) return 0;
    PlWarningPrintf("ShadowMgr_SetParam %f %f %f ", double(param->direction[0]), double(param->direction[1]),
                    double(param->direction[2]));
    return ShadowMgr_SetupProjection(slot, param);
}

// Every check that can fail comes before the first change, so a 0 leaves camera and slot as they
// were. The active flag is not touched; enabling the slot is a separate call.
int ShadowMgr_SetupProjection(int32_t slot, const ShadowParam* param) {
    ShadowManager* m = ShadowMgr_Get();
    if (m == nullptr || param == nullptr || slot < 0 || slot >= SHADOW_SLOTS) return 0;
    const int32_t pass = ShadowSlotPass(slot);
    HyCamera* light = ViewMgr_GetPassCamera(pass);
    HyCamera* game = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
    if (light == nullptr || game == nullptr) return 0;
    const ShadowParam& r = *param;
    AimLightCamera(light, r);
    HyScreen* screen = ViewMgr_GetPassScreen(pass);
    if (screen != nullptr) {
        screen->SetViewport(0.0f, 0.0f, float(SHADOW_MAP_SIZE), float(SHADOW_MAP_SIZE));
        screen->SetCenter(SHADOW_MAP_SIZE / 2.0f, SHADOW_MAP_SIZE / 2.0f);
    }
    ShadowSlot& s = m->slots[slot];
    s.kind = r.kind;
    s.offsetFactor = r.offsetFactor;
    switch (r.kind) {
        case SHADOW_KIND_FITTED:
            FitToGameCamera(m, slot, light, game, screen, r);
            break;
        case SHADOW_KIND_PERSPECTIVE:
            light->GetViewMatrix(&s.lightView);
            // Aspect 1.0 matches the square map and the aspect given to the light camera.
            MathMtxPerspective(&s.lightProjection, r.fov, 1.0f, r.nearZ, r.farZ);
            break;
        default:
            s.farZ = r.farZ;
            s.nearZ = r.nearZ;
            for (int32_t k = 0; k < 4; ++k) s.direction[k] = r.direction[k];
            break;
    }
    for (int32_t k = 0; k < 3; ++k) s.params[k] = r.params[k];
    // Must follow the store of offsetFactor above, since it reads the factor from the slot.
    ShadowApplyOffset(m, slot);
    return 1;
}
