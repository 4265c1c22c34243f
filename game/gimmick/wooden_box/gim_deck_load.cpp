// Loads on the rolling deck.
#include "game/gimmick/wooden_box/gim_deck_load.h"

#include <cstring>

#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/angle/game_angle.h"
#include "game/gimmick/deck/gim_deck.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/hide/gim_hide_base.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// Works out how a load slides and where it stands on a tilting deck, and draws it there.
// GimDeckRoll yields the kind of angle that GimDeckSlide turns into a new z offset;
// GimDeckWorldMatrix takes an offset and builds a world matrix such as GimDeckDraw needs. The
// functions keep no state of their own, so the caller holds the offset between frames.
constexpr int32_t kDeckGamePrePass = 3;

}  // namespace

QvAngle GimDeckRoll(const QvMatrix* frame) {
    if (frame == nullptr) return 0;
    QvAngle x = 0, y = 0, z = 0;
    Math::MatrixToAnglesYXZ(frame, &x, &y, &z);
    return x;
}

float GimDeckSlide(float z, QvAngle roll, int32_t weight, float step, float limit) {
    const float push = float(GimDeckSlopeExcess(roll, float(weight)));
    if (push < 0.0f) return z;
    // From z 1.0 with step 1, push 0.5 and limit 1.2, a roll of 0 or more gives 1.5, cut to 1.2; a
    // negative roll gives 0.5.
    const float n = z + step * (roll >= 0 ? push : -push);
    if (-limit < n && n < limit) return n;
    if (n > limit) return limit;
    if (n < -limit) return -limit;
    return z;
}

void GimDeckWorldMatrix(QvMatrix* out, const QvMatrix* deck, const QvVector4& pos, const QvVector4& offset,
                        QvAngle x, QvAngle y, QvAngle z) {
    const QvVector at{pos.x, pos.y, pos.z}, by{offset.x, offset.y, offset.z};
    qvMtxTranslate(out, deck, &at);
    // Applied before the rotation, so the offset runs along the deck's axes and not the turned
    // load's.
    qvMtxTranslateSelf(out, &by);
    qvMtxRotateZYXSelf(out, x, y, z);
}

void GimDeckSetAnchor(uint8_t* placement, const QvVector& point) {
    if (placement != nullptr) std::memcpy(placement + GIM_PLACEMENT_ANCHOR, &point, sizeof point);
}

void GimDeckCarryHide(CGimBase* hide, const QvVector4& offset) {
    // A null or a gimmick of another type fails the cast and is passed over.
    if (auto* place = dynamic_cast<CGimHideBase*>(hide)) place->SetHideOffset(&offset);
}

void GimDeckDraw(CGimBase* gimmick, HyObject* model, const QvMatrix& world) {
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr || model == nullptr) return;
    const QvVector4 at{world.m[12], world.m[13], world.m[14], 1.0f};
    LightEnv_ApplyToPass(RENDER_PASS_GAME, TBGCtrl::ClassifyPoint(&at), 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    context->LoadMatrix(world.m);
    gimmick->DrawModel();
    if (TBGCtrl::IsShip() != 0) {
        // This switches the current pass, which is why the game pass is set again at the end.
        if (HyDrawContext* pre = RenderPassMgr_SetCurrent(kDeckGamePrePass)) {
            pre->PushMatrix();
            pre->LoadMatrix(world.m);
            model->Draw();
            pre->PopMatrix();
        }
    }
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
