// The swinging test object.
#include "game/gimmick/test_gimmick/gim_swing_test.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/see_through/gim_see_through_draw.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

constexpr uint32_t kSwingParamBytes = 4;
constexpr int32_t kSwingLightSet = 7;

}  // namespace

CGimSwingTest::CGimSwingTest(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    m_type = GIM_TYPE_HK_BG_WALL;
    m_bank = kBank;
    const uint8_t* param = TakeRecord(1, kSwingParamBytes);
    if (TakePlacement() == 0) return;
    // The hit points come from this record, so a placed object without it goes inert and Main
    // returns at once.
    if (param == nullptr) {
        BecomeInert();
        return;
    }
    m_hp = m_maxHp = GimRecordWord(param, 0);
}

CGimSwingTest::CGimSwingTest(MlTask* parent) : CGimBase(parent) {
    m_type = GIM_TYPE_HK_BG_WALL;
    m_bank = kBank;
}

// Fetches the model in one call and the colliders in the next, then swings from the third on.
void CGimSwingTest::Main() {
    if (m_placement == nullptr) return;
    switch (m_testState) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_GetObject(m_bank, kModel);
        m_ready = 1;
        m_testState = 1;
        return;
    case 1:
        LoadHitColl(kHitItem);
        LoadWallColl(kWallItem, 0);
        m_testState = 2;
        return;
    default:
        break;
    }
    // Runs before the hit check and before the angle changes, so the new m_rotX reaches the parts
    // on the next call.
    UpdateParts();
    if (CheckHits(m_hitColl)) m_state = 1;
    // Undoes the line above while hit points remain, so state 1 lasts only once they are used up.
    if (m_hp > 0) m_state = 0;
    const int32_t limit = GimMgrGetRollLimit(), step = GimMgrGetRollStep();
    // The angle is compared before it moves, so it can overshoot by less than one step, and
    // turning round takes a call without movement. With limit 100 and step 30 it runs 0, 30, 60,
    // 90, 120, rests one call, then goes down to -120.
    if (m_swingDir == 0) {
        if (m_rotX < limit)
            m_rotX += step;
        else
            m_swingDir = 1;
    } else {
        if (m_rotX > -limit)
            m_rotX -= step;
        else
            m_swingDir = 0;
    }
}

void CGimSwingTest::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    // The model is drawn at the position plus m_swingOffset; the member m_pos itself is not
    // changed.
    const QvVector4 at{m_pos.x + m_swingOffset.x, m_pos.y + m_swingOffset.y, m_pos.z + m_swingOffset.z, 1.0f};
    GimTestDraw(this, m_drawObj, at, kSwingLightSet);
}

// Shared by the swing and poster tests. It builds a matrix of its own from the given point and the
// gimmick's angles and scale, and takes a fixed light set from the caller instead of choosing one
// by position.
void GimTestDraw(CGimBase* gimmick, HyObject* object, const QvVector4& at, int32_t lightSet) {
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    // Returning here, ahead of PushMatrix, keeps push and pop paired.
    if (context == nullptr || object == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, lightSet, 0.0f, 0.0f, 0.0f);
    QvMatrix m;
    const QvVector v{at.x, at.y, at.z};
    qvMtxTranslate(&m, &kQvMtxIdentity, &v);
    qvMtxRotateZYXSelf(&m, QvAngle(gimmick->GetRotX()), QvAngle(gimmick->GetRotY()), QvAngle(gimmick->GetRotZ()));
    const QvVector4& s = gimmick->GetScale();
    qvMtxScale(&m, &m, s.x, s.y, s.z);
    context->PushMatrix();
    context->LoadMatrix(m.m);
    // An alpha of 1 or more draws the object directly; 0.5, for example, goes through the
    // see-through draw with that alpha.
    if (gimmick->GetSeeThroughAlpha() >= 1.0f)
        object->Draw();
    else
        GimDrawSeeThrough(context, object, gimmick->GetSeeThroughAlpha(), false);
    context->PopMatrix();
}
