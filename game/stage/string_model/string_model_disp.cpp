// The text model's display task: a billboard facing pass 4's camera.
#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "game/collision/angle/game_angle.h"
#include "game/stage/string_model/string_model.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

constexpr int32_t kDispLightEnv = 3;

}  // namespace

// The angles come from the camera's line of sight and not from the text's own position, so all
// texts under one camera are turned alike wherever they stand. The scale is applied last, so it
// sizes the model about its own origin and leaves the position alone.
QvMatrix StringModelBillboard(const QvVector4& eye, const QvVector4& target, const QvVector4& p, float s) {
    QvAngle pitch = 0, yaw = 0;
    Math::DirToYawPitch(eye.x - target.x, eye.y - target.y, eye.z - target.z, &pitch, &yaw);
    QvMatrix m;
    qvMtxTranslateXYZ(&m, &kQvMtxIdentity, p.x, p.y, p.z);
    qvMtxRotateZYX(&m, &m, pitch, yaw, 0);
    qvMtxScale(&m, &m, s, s, s);
    return m;
}

TStringModelDisp::TStringModelDisp(MlTask* parent, CStringModel* owner) : ApTask(parent), m_owner(owner) {}

// Lets go of the owner once it is killed; Main and Draw both test the pointer, so neither reads
// the owner after that.
void TStringModelDisp::Prepare() {
    if (m_owner != nullptr && m_owner->IsKilled()) {
        m_owner = nullptr;
        m_state = STATE_ORPHAN;
    }
}

// Fetches the object once. With an index outside 0..3 the state stays STATE_FETCH, and Draw then
// stops before the model.
void TStringModelDisp::Main() {
    if (m_state != STATE_FETCH || m_owner == nullptr) return;
    const StringModelText text = StringModelTextOf(m_owner->GetKind());
    if (text.object == -1) return;
    m_object = DataBank_GetObject(text.bank, text.object);
    m_state = STATE_READY;
}

// Priority, current pass and lighting are set for a visible owner even before the object is
// fetched; only the matrix and the model wait for STATE_READY.
void TStringModelDisp::Draw() {
    if (m_owner == nullptr || m_owner->IsVisible() == 0) return;
    HyDrawContext* pass = RenderPassMgr_Get(RENDER_PASS_GAME);
    if (pass == nullptr) return;
    pass->WritableAttr()->priority = kPriority;
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kDispLightEnv, float(m_lightParam), 0.0f, 0.0f);
    // The state is tested first, so no matrix is pushed on a path that returns without popping it.
    if (m_state != STATE_READY || pass->PushMatrix() == nullptr) return;
    // Without a camera both points stay at the origin, and the billboard gets a zero direction.
    QvVector4 eye{0.0f, 0.0f, 0.0f, 1.0f}, target{0.0f, 0.0f, 0.0f, 1.0f};
    if (const HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME)) {
        camera->GetPosition(&eye);
        camera->GetTarget(&target);
    }
    // Position and scale are read from the owner at each draw, so a derived class that moves the
    // text needs no call to this task.
    const QvMatrix m = StringModelBillboard(eye, target, m_owner->GetPos(), m_owner->GetScale());
    pass->LoadMatrix(m.m);
    // STATE_READY only says the fetch was made, so the object is still tested. The pop below runs
    // either way to balance the push.
    if (m_object != nullptr) {
        m_object->Draw();
        ++m_draws;
    }
    pass->PopMatrix();
}
