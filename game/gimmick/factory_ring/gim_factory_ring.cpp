// The factory's ring.
#include "game/gimmick/factory_ring/gim_factory_ring.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/collision/body/body_collider.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Turns hits into a target yaw and eases the ring towards it. Main fetches the two models once the
// bank is ready, loads the colliders a frame later, and then calls Turn each frame. Turn gathers
// body and gun hits, moves m_targetYaw, steps m_rotY after it and reads the floor's z offset.
// BuildMatrix must follow Turn, since it puts both results into m_matrix, which Draw uses and the
// next frame's StepForHit inverts.
constexpr uint32_t kRingParamBytes = 4;

}  // namespace

CGimFactoryRing::CGimFactoryRing(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    const uint8_t* param = TakePlacementAndParam(kRingParamBytes);
    if (param == nullptr) return;
    m_type = GIM_TYPE_FACTORY_RING;
    m_bank = kBank;
    m_damageable = 0;
    m_holdsHide = 1;
    m_hp = m_maxHp = GimRecordWord(param, 0);
    // The target moves with the hits, while the base stays at the placed yaw as the centre of the
    // allowed range.
    m_targetYaw = m_baseYaw = m_rotY;
}

CGimFactoryRing::~CGimFactoryRing() {
    ReleaseAll();
    // Both are the bank's own objects.
    m_drawObj = nullptr;
    m_ringObj2 = nullptr;
}

void CGimFactoryRing::Main() {
    if (m_placement == nullptr) return;
    switch (m_ringState) {
    case 0:
        if (CheckDataReady() == 2) {
            m_drawObj = DataBank_GetObject(m_bank, kObject);
            m_ringObj2 = DataBank_GetObject(m_bank, kObject2);
            m_ready = 1;
            m_ringState = 1;
        }
        break;
    case 1:
        LoadHitColl(kColl);
        LoadBodyCollB(kColl);
        LoadWallColl(kWallColl, 0);
        LoadSightColl(kColl, 0);
        m_ringState = 2;
        break;
    default:
        Turn();
        break;
    }
    // Runs in every state, so the matrix is already valid for Draw and for the first hit test.
    BuildMatrix();
    UpdateParts();
}

bool CGimFactoryRing::CheckBodyHits() {
    CBodyCollider* c = m_bodyColl;
    SCollExchange x{};
    const int32_t contact = c != nullptr && c->Get(CBodyCollider::kGetHit, &x) != 0 ? x.value : 0;
    int32_t code = 0;
    // The code stays 0 for no contact and for the same contact as last frame, so both take the
    // rejecting branch below. A nonzero contact also proves that c is not null.
    if (contact != 0 && contact != m_lastBodyHit) c->GetHitKind(&code);
    if (code != 3 && code != 5 && code != 13) {
        m_lastBodyHit = 0;
        return false;
    }
    float damage = 0.0f;
    int32_t attacker = 0;
    float value = 0.0f;
    c->GetHitPower(&damage);
    c->GetHitSource(&attacker);
    c->GetHitPoint(&m_hitPos, &value);
    ApplyDamage(&m_hp, damage, attacker);
    m_lastBodyHit = contact;
    return true;
}

int32_t CGimFactoryRing::StepForHit(const QvVector4& world) const {
    QvMatrix inverse;
    qvMtxInverse(&inverse, &m_matrix);
    const QvVector4 flat{world.x, 0.0f, world.z, 1.0f};
    QvVector4 local{};
    qvMtxTransformPoint(&local, &inverse, &flat);
    QvVector v{local.x, local.y, local.z};
    qvVecNormalizeSelf(&v);
    // Normalizing keeps the signs, so only the quarter counts: a local point with x 3 and z -4
    // gives -2048, one with x -3 and z -4 gives +2048.
    return (v.x >= 0.0f) == (v.z >= 0.0f) ? kStep : -kStep;
}

void CGimFactoryRing::Turn() {
    const bool body = CheckBodyHits();
    const bool gun = CheckHits(m_hitColl);
    // A body hit and a gun hit in the same frame turn the target by one step only.
    if (body || gun) {
        m_state = 1;
        if (!body) SoundPlaySe(kCueHit);
        int32_t target = m_targetYaw + StepForHit(m_hitPos);
        // With a base of 0, four hits to the same side reach 8192; a fifth asks for 10240 and is
        // held at 8192.
        if (target < m_baseYaw - kLimit) target = m_baseYaw - kLimit;
        if (target > m_baseYaw + kLimit) target = m_baseYaw + kLimit;
        m_targetYaw = target;
    }
    // At a step of 1 this is 409, so a turn of 2048 takes six frames: five full ones make 2045 and
    // the last is cut to 3, because the comparisons below stop at the target.
    const int32_t delta = int32_t(CFrameTimer::GetScaledStep() * kTurnPerFrame);
    if (m_targetYaw > m_rotY) {
        m_rotY = m_rotY + delta < m_targetYaw ? m_rotY + delta : m_targetYaw;
    } else if (m_targetYaw < m_rotY) {
        m_rotY = m_rotY - delta > m_targetYaw ? m_rotY - delta : m_targetYaw;
    }
    if (m_hp > 0) m_state = 0;
    // Element 14 is the matrix's z translation; without a floor matrix the ring stays at its
    // placed z.
    const QvMatrix* floor = TBGCtrl::GetMatrix(GetAreaNo());
    m_bgOffsetZ = floor != nullptr ? floor->m[14] : 0.0f;
}

void CGimFactoryRing::BuildMatrix() {
    const QvVector at{m_pos.x, m_pos.y, m_pos.z + m_bgOffsetZ};
    qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &at);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    qvMtxScale(&m_matrix, &m_matrix, m_scale.x, m_scale.y, m_scale.z);
}

void CGimFactoryRing::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    // Taken from the built matrix, so the lighting is chosen for the place the ring has moved to
    // with the floor.
    const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    LightEnv_ApplyToPass(RENDER_PASS_GAME, TBGCtrl::ClassifyPoint(&at), 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    context->LoadMatrix(m_matrix.m);
    DrawModel();
    if (m_ringObj2 != nullptr) m_ringObj2->Draw();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
