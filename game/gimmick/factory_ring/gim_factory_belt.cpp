// The factory's conveyor belt sections.
#include "game/gimmick/factory_ring/gim_factory_belt.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/see_through/gim_see_through_draw.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// Waits in Main for the data bank, makes this section's own copy of its model, lets one frame
// pass, and from then on calls Convey each frame. Convey leaves its results in two places: the z
// shift in m_beltOffset and the scroll in the model's texture offset. Draw combines that shift
// with the placement to build the matrix. A section without a model still runs through its states,
// but neither scrolls nor draws.
constexpr uint32_t kBeltParamBytes = 8;
constexpr int32_t kBeltLightSet = 3;

}  // namespace

CGimFactoryBelt::CGimFactoryBelt(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    const uint8_t* param = TakePlacementAndParam(kBeltParamBytes);
    if (param == nullptr) return;
    m_type = GIM_TYPE_FACTORY_BELT;
    m_bank = kBank;
    m_damageable = 0;
    // The two words at bytes 0 and 4 make up the 8 bytes asked for above.
    m_hp = m_maxHp = GimRecordWord(param, 0);
    m_beltIndex = GimRecordWord(param, 4);
}

CGimFactoryBelt::~CGimFactoryBelt() {
    ReleaseAll();
    delete m_drawObj;  // the belt's own copy
    m_drawObj = nullptr;
}

float CGimFactoryBelt::ShiftFor(int32_t index) {
    // Neighbouring sections share a count: 4 and 5 both read pair 2. With 4 parts and a count of 2
    // the shift is -(4 * 500 * 2) = -4000.
    const int32_t count = index >= 0 && index < kSections ? TBGCtrl::GetSectionCount(index / 2) : 0;
    return float(-(TBGCtrl::GetPartCount() * 500 * count));
}

// A speed of 36 gives 1000 after the multiplication, then 100, 1.667 and finally about 0.0417 per
// frame.
float CGimFactoryBelt::ScrollFor(float speed) { return speed / 3600.0f * 100000.0f / 10.0f / 60.0f / 40.0f; }

void CGimFactoryBelt::Main() {
    if (m_placement == nullptr) return;
    switch (m_beltState) {
    case 0:
        if (CheckDataReady() != 2) return;
        // Objects 4..11 for the eight sections; an object the bank lacks
        // gives no model.
        if (m_beltIndex >= -kFirstObject && m_beltIndex < DataBank_GetObjectCount(m_bank) - kFirstObject)
            m_drawObj = DataBank_NewObject(m_bank, kFirstObject + m_beltIndex);
        else
            PlErrorPrintf("CGimFactoryBelt: no belt model for section %d", m_beltIndex);
        // Set even when no model was made, so Convey and Draw each test m_drawObj themselves.
        m_ready = 1;
        m_beltState = 1;
        return;
    case 1:
        m_beltState = 2;
        return;
    default:
        Convey();
        return;
    }
}

void CGimFactoryBelt::Convey() {
    // Refreshed before the early return, so a stopped belt still follows its shift.
    m_beltOffset.z = ShiftFor(m_beltIndex);
    if (TBGCtrl::IsRunning() == 0 || m_drawObj == nullptr) return;
    const float scroll = ScrollFor(TBGCtrl::GetScrollSpeed()) * CFrameTimer::GetScaledStep();
    m_drawObj->AddTexOffset01(0.0f, GetAreaNo() == 1 ? scroll : -scroll);
}

void CGimFactoryBelt::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kBeltLightSet, 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    const QvVector at{m_pos.x, m_pos.y, m_pos.z}, by{m_beltOffset.x, m_beltOffset.y, m_beltOffset.z};
    qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &at);
    // Applied before the rotation, so the shift runs along the stage's z axis however the belt is
    // turned.
    qvMtxTranslateSelf(&m_matrix, &by);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    qvMtxScale(&m_matrix, &m_matrix, m_scale.x, m_scale.y, m_scale.z);
    context->LoadMatrix(m_matrix.m);
    if (m_seeThroughAlpha >= 1.0f) {
        ShadowMgr_SetReceive(context, 0);
        m_drawObj->Draw();
        ShadowMgr_ClearReceive(context);
    } else {
        GimDrawSeeThrough(context, m_drawObj, m_seeThroughAlpha, false);
    }
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
