// The thrown case: construction, its frame, the break and the draw.
#include "game/gimmick/ship_case/gim_case_box.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/see_through/gim_see_through_draw.h"
#include "game/gimmick/ship_case/gim_case_item.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr GimCaseItemRow kCaseRow = {0, 3, 204, -1, 101};
constexpr int32_t kCaseBlastDamage = 50;
constexpr int32_t kCaseLightSet = 3;
constexpr float kCaseTargetLife = 180.0f;
constexpr float kCaseSpillRise = 10.0f;

// -x-y, +x-y, -x+y, +x+y at the near z, then the same at the far z.
constexpr float kCaseHalfX = 4.784866f, kCaseHalfY = 3.534843f, kCaseNearZ = -1.0f, kCaseFarZ = 1.25f;

// Weights of 0..7 targets by scene.
constexpr float kSpillScene6[8] = {10.0f, 60.0f, 20.0f, 9.0f, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kSpillScene94[8] = {20.0f, 70.0f, 5.0f, 4.5f, 0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

// The bits of the index choose the corner: bit 0 the sign of x, bit 1 the sign of y, bit 2 the far
// end. Index 5 is therefore far, +x and -y, which for the case gives (4.784866, -3.534843, 1.25).
void GimCaseSetCorners(QvVector4* out, float nearX, float nearY, float nearZ, float farX, float farY, float farZ) {
    for (int32_t i = 0; i < GIM_CASE_CORNERS; ++i) {
        const bool far = i >= 4;
        const float hx = far ? farX : nearX, hy = far ? farY : nearY;
        out[i] = {(i & 1) != 0 ? hx : -hx, (i & 2) != 0 ? hy : -hy, far ? farZ : nearZ, 1.0f};
    }
}

int32_t GimCaseSpillCount(int32_t scene) {
    const float* weights = scene == 6 ? kSpillScene6 : scene == 94 ? kSpillScene94 : nullptr;
    if (weights == nullptr) return 0;
    float sum = 0.0f;
    for (int32_t i = 0; i < 8; ++i) sum += weights[i];
    // The draw is reduced by one weight after another, and the entry that brings it to zero or
    // below is the count. In scene 6 the weights add up to 99; a draw of 75 goes to 65, then 5,
    // then -15, so two targets are spilled.
    float r = qvRandomFloat(sum);
    for (int32_t i = 0; i < 8; ++i) {
        r -= weights[i];
        if (!(r > 0.0f)) return i;
    }
    // Reached when rounding leaves a small positive rest after the last weight.
    return 0;
}

CGimCaseBox::CGimCaseBox(CGimBase* owner, const GimCaseRecord& record, float life) : CGimBase(owner) {
    m_Owner = owner;
    m_Record = record;
    m_ItemRow = &kCaseRow;
    m_type = GIM_TYPE_CASE;
    m_bank = record.bank;
    m_pos = {record.x, record.y, record.z, record.w};
    m_rotY = m_rotZ = 0;
    // The hit points are copied once here, so later changes to the owner do not reach a case that
    // is already thrown.
    m_hp = m_maxHp = owner != nullptr ? owner->GetHp() : 0;
    m_visible = 1;
    m_Life = life;
    // The box is not centred in z: it reaches 1.0 to the near side and 1.25 to the far side of its
    // origin.
    GimCaseSetCorners(m_LocalCorners, kCaseHalfX, kCaseHalfY, kCaseNearZ, kCaseHalfX, kCaseHalfY, kCaseFarZ);
    // The own record: the owner's area, nothing active or alive, anchored
    // at the origin, blast damage 50.
    GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, owner != nullptr ? owner->GetAreaNo() : 0);
    GimRecordSetWord(m_placement, GIM_PLACEMENT_BLAST_DAMAGE, kCaseBlastDamage);
    const float one = 1.0f;
    if (m_placement != nullptr) std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR + 12, &one, sizeof one);
    // The draws, in this order.
    m_SlideFactor = qvRandomFloat(1.0f);
    const int32_t heading = int32_t(qvRandomInt(180));
    // Angles count 65536 to the full turn, so a heading of 90 degrees becomes 16384.
    m_RestYaw = heading * 65536 / 360;
    // The result is dropped, but the draw still takes its place in the random sequence; without it
    // the values drawn afterwards would shift. The same goes for the other unused draw below.
    qvRandomFloat(0.3f);
    m_FallSpeed = qvRandomFloat(3.0f) + 4.0f;
    qvRandomFloat(5.0f);
    m_rotX = int32_t(qvRandomInt(8192)) - 4096;
    m_seeThroughAlpha = 1.0f;
    qvMtxIdentity(&m_DebrisMatrix);
}

CGimCaseBox::~CGimCaseBox() {
    ReleaseAll();
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = nullptr;
    if (CGimmickMgr* mgr = GimMgrGet()) {
        // The case may stand in several of the manager's lists, so it is removed from each of them
        // before its memory goes away.
        for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) mgr->GetList(k).Remove(this);
    }
}

void CGimCaseBox::AttachColliders(int32_t row) {
    LoadHitColl(m_ItemRow[row].collider);
    LoadSightColl(m_ItemRow[row].collider, 0);
}

// Each set-up phase ends the frame, so loading, attaching the colliders and the first flight fall
// in different frames. In the running phase hits are handled before the movement, and the matrix
// is rebuilt after it so that drawing sees the new position.
void CGimCaseBox::Main() {
    switch (m_Phase) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_NewObject(m_bank, m_ItemRow->model);
        m_BrokenModel = DataBank_GetObject(m_bank, m_ItemRow->broken);
        m_BrokenMotion = dynamic_cast<HyMotion*>(DataBank_GetItem(m_bank, m_ItemRow->motion));
        if (m_BrokenModel != nullptr && m_BrokenMotion != nullptr) m_BrokenModel->SetMotion(m_BrokenMotion);
        m_ready = 1;
        m_Phase = 1;
        return;
    case 1:
        AttachColliders(0);
        m_Phase = 2;
        return;
    default: {
        const float dt = CFrameTimer::GetScaledStep();
        React();
        Fly(dt);
        BuildWorldMatrix();
        // CountLife keeps returning true once the fade has run out, so the request flag is tested
        // to ask for the break just once.
        if (CountLife(dt) && m_breakRequest == 0) RequestBreak();
        return;
    }
    }
}

// A hit that leaves at least one hit point only sets the state. The break sound and the break
// itself follow when the points have run out.
void CGimCaseBox::React() {
    if (!CheckHits(m_hitColl)) return;
    m_state = 1;
    if (m_hp >= 1) return;
    SoundPlaySe(kCueBreak);
    if (m_state == 1 && m_BrokenModel != nullptr) Break();
}

void CGimCaseBox::Break() {
    // Only the translation of the world matrix is taken over, so the debris starts upright where
    // the case was, whatever angle the case had.
    qvMtxTranslateXYZ(&m_DebrisMatrix, &kQvMtxIdentity, m_matrix.m[12], m_matrix.m[13], m_matrix.m[14]);
    // The request holds a pointer to the matrix, which is why both are members and not locals of
    // this method.
    m_Debris = {m_BrokenModel, &m_DebrisMatrix, 1, 1.0f};
    new TGimDebrisTask(this, &m_Debris, -1);
    ReleaseAll();
    m_visible = 0;
    // The targets copy m_pos and the bank from this case and become its children, so the case is
    // just hidden here and not deleted.
    SpillTargets();
    m_Effect = GimEffectRequest{};
    m_Effect.position = m_pos;
    m_Effect.bank = kCommonBank;
    m_Effect.number = 1;
    m_Effect.life = -1.0f;
    GimSpawnEffect(this, &m_Effect);
    m_state = 2;
}

void CGimCaseBox::SpillTargets() {
    GimCaseRecord record = {m_bank, m_pos.x, m_pos.y + qvRandomFloat(kCaseSpillRise), m_pos.z, m_pos.w, 1, 1.0f};
    const int32_t count = GimCaseSpillCount(GetSceneNo());
    if (count <= 0) return;
    SoundPlaySe(kCueSpill);
    for (int32_t i = 0; i < count; ++i) {
        // The height adds up from target to target, so each one starts at or above the one before
        // it and they do not all begin at one point.
        record.y += qvRandomFloat(kCaseSpillRise);
        new CGimCaseItem(this, record, kCaseTargetLife);
    }
}

// The lifetime is counted in scaled frames and the fade in calls. With a step of 1, a life of 1200
// lasts 1200 frames, and the fade from 1.0 in steps of 0.01 takes about 100 more. A life that
// starts at zero or below never expires, because m_Expired is set only inside the countdown.
bool CGimCaseBox::CountLife(float dt) {
    if (GetSceneResultArg() < 1) return false;
    if (m_Life > 0.0f) {
        m_Life -= dt;
        if (!(m_Life > 0.0f)) m_Expired = 1;
    }
    if (m_Expired == 0) return false;
    m_seeThroughAlpha -= 0.01f;
    return !(m_seeThroughAlpha > 0.0f);
}

void CGimCaseBox::DrawWorld(bool translucent) {
    // m_MatrixValid stays 0 until BuildWorldMatrix has run once, so nothing is drawn with an unset
    // matrix in the frames of loading.
    if (m_visible == 0 || m_MatrixValid == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr)
        return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    // The light is evaluated at the translation of the world matrix, which includes the deck's
    // motion, and not at m_pos.
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kCaseLightSet, m_matrix.m[12], m_matrix.m[13], m_matrix.m[14]);
    context->PushMatrix();
    context->LoadMatrix(m_matrix.m);
    if (translucent)
        GimDrawSeeThrough(context, m_drawObj, m_seeThroughAlpha, false);
    else
        m_drawObj->Draw();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}

void CGimCaseBox::Draw() { DrawWorld(false); }
