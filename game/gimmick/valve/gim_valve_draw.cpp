// The valve's and the valve pipe's draw.
#include "game/gimmick/valve/gim_valve_draw.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {
// Draws a valve-like object in the game pass at a pose built from position, angles and scale.
// GimValveDraw does the checks and pass set-up, and takes its world matrix from GimPosedMatrix.
constexpr int32_t kValveLightSet = 3;
}  // namespace

void GimPosedMatrix(QvMatrix* out, const QvVector4& pos, int32_t rotX, int32_t rotY, int32_t rotZ,
                    const QvVector4& scale) {
    qvMtxTranslateXYZ(out, &kQvMtxIdentity, pos.x, pos.y, pos.z);
    qvMtxRotateZYXSelf(out, QvAngle(rotX), QvAngle(rotY), QvAngle(rotZ));
    // Scaling stays the last step, because an uneven scale and a turn give a different matrix when
    // swapped.
    qvMtxScale(out, out, scale.x, scale.y, scale.z);
}

void GimValveDraw(const CGimBase* gimmick, HyObject* object, const QvVector4& pos, int32_t rotX, int32_t rotY,
                  int32_t rotZ, const QvVector4& scale) {
    if (gimmick->IsVisible() == 0 || !GimMgrIsDrawEnabled() || gimmick->IsBreakRequested() != 0 ||
        object == nullptr)
        return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    // All early returns come before PushMatrix, so the context's matrix stack is left as it was
    // found.
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kValveLightSet, 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    QvMatrix world;
    GimPosedMatrix(&world, pos, rotX, rotY, rotZ, scale);
    context->LoadMatrix(world.m);
    object->Draw();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
