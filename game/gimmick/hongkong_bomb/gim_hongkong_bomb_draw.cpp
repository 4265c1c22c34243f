// The Hong Kong time bomb's drawing: the body, the timer display and each
// part as intact, cut or flashing.
#include "engine/render_pass/render_pass_mgr.h"
#include "game/gimmick/hongkong_bomb/gim_hongkong_bomb.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

// Draws the bomb at its placement, choosing one of three models for each part. Draw composes the
// matrix and draws the body and timer slots, then asks PartLook, which reads m_intactMask and the
// front step of m_sequence. Parts of the current step go through DrawFlashing, which changes the
// pass's render attributes around the draw and takes its colour from FlashColour.
constexpr uint8_t kBombFlashMode = 4;
constexpr uint8_t kBombPlainMode = 3;
constexpr uint32_t kBombFlashFlags = HY_ATTR_STAGE1_MODE2 | HY_ATTR_BLEND_STAGE | HY_ATTR_STAGE3;

}  // namespace

int32_t CGimHongkongBomb::PartLook(int32_t part) const {
    const uint32_t bit = 1u << part;
    if ((m_intactMask & bit) == 0) return kLookCut;
    // The order exists from construction, so the first step's parts already take this look in the
    // waiting state; m_shownMs is still 0 then, and their colour stands still.
    if (!m_sequence.IsEmpty() && (m_sequence.Current() & bit) != 0) return kLookFlashing;
    return kLookIntact;
}

void CGimHongkongBomb::FlashColour(int32_t shownMs, float out[4]) {
    // One turn every 500 ms.
    const QvAngle a = QvAngle(float(shownMs % 500) * 131.072f);
    out[0] = -0.3f;
    out[1] = -0.3f;
    // The third value swings between -1.0 and -0.3 and the fourth between 0.3 and 1.0. At 125 ms
    // the angle is 16384, a quarter turn, giving -1.0 and 0.65.
    out[2] = -0.3f - 0.35f * (qvSin(a) + 1.0f);
    out[3] = 0.3f + 0.35f * (qvCos(a) + 1.0f);
}

void CGimHongkongBomb::DrawFlashing(HyObject* model) const {
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (pass == nullptr) return;
    HyRenderAttr* attr = pass->WritableAttr();
    float colour[4];
    FlashColour(m_shownMs, colour);
    attr->colour[0] = colour[0];
    attr->colour[1] = colour[1];
    attr->colour[2] = colour[2];
    attr->stageValue = colour[3];
    attr->blendMode = kBombFlashMode;
    attr->SetFlags(~0u, kBombFlashFlags);
    const uint8_t savedFirst = attr->depthWriteOffOpaque, savedThird = attr->depthWriteOffTranslucent;
    attr->depthWriteOffOpaque = 1;
    attr->depthWriteOffThird = 1;
    attr->depthWriteOffTranslucent = 0;
    model->Draw();

    attr = pass->WritableAttr();
    // Colour, stage value and blend mode go back to fixed plain values, not to what they were
    // before, so later draws don't inherit the flash.
    attr->colour[0] = attr->colour[1] = attr->colour[2] = 0.0f;
    attr->stageValue = 1.0f;
    attr->blendMode = kBombPlainMode;
    attr->SetFlags(~kBombFlashFlags, 0);
    attr->depthWriteOffOpaque = attr->depthWriteOffThird = savedFirst != 0 ? 1 : 0;
    attr->depthWriteOffTranslucent = savedThird != 0 ? 1 : 0;
}

void CGimHongkongBomb::Draw() {
    if (m_bombState != kWaiting && m_bombState != kCounting && m_bombState != kDisarmed) return;
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    // A failed push returns before anything is loaded or drawn, so PopMatrix below stays paired
    // with a successful push.
    if (pass == nullptr || pass->PushMatrix() == nullptr) return;
    QvMatrix world;
    qvMtxTranslateXYZ(&world, pass->GetMatrix(), m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYXSelf(&world, QvAngle(m_rotX), QvAngle(m_rotY), QvAngle(m_rotZ));
    pass->LoadMatrix(world.m);
    // Slots 0 to 6 are consecutive: the body, the five timer cells and the second body.
    for (int32_t slot = kModelBody; slot <= kModelSecondBody; ++slot)
        if (m_models[slot] != nullptr) m_models[slot]->Draw();
    for (int32_t part = 0; part < kParts; ++part) {
        const int32_t look = PartLook(part);
        HyObject* model = m_models[PartModel(part, look)];
        if (model == nullptr) continue;
        if (look == kLookFlashing)
            DrawFlashing(model);
        else
            model->Draw();
    }
    pass->PopMatrix();
}
