// The dummy hiding place: set-up, loading, the hit check, the break and
// the draw.
#include "game/gimmick/dummy/gim_dummy.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

constexpr const char* kRequester = "CGimDummy";
constexpr int32_t kEffectBank = 466;  // "stage_common"
constexpr int32_t kHitEffect = 1;
constexpr int32_t kExplosionEffect = 18;
constexpr int32_t kBlastCode = 13;

// Model object and collider item of bank 490 by shape variant.
struct Shape {
    int32_t model, colliders;
};
constexpr Shape kShapes[3] = {{3, 21}, {4, 22}, {5, 23}};

float FloatAt(const uint8_t* r, uint32_t offset) { return GimRecordFloat(r, offset); }

void PutPoint(uint8_t* r, uint32_t offset, const QvVector4& p) { std::memcpy(r + offset, &p, sizeof p); }

}  // namespace

CGimDummy::CGimDummy(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimHideBase(loader, root, record) {
    // SetUp writes into the placement and hide records, so a dummy without its records must leave
    // before it. No bank is requested then, and m_bankHeld stays false for the destructor.
    m_param = TakeHideRecords(GIM_DUMMY_PARAM_BYTES);
    if (m_param == nullptr) {
        m_inert = true;
        return;
    }
    m_classWord1 = 0;
    SetUp();
    m_bankHeld = DataBank_RequestLoad(kRequester, GIM_DUMMY_MODEL_BANK) != 0;
}

// The model was fetched with DataBank_GetObject, not made as a new object, so it is only
// forgotten, not released. The colliders go before the bank they were loaded from.
CGimDummy::~CGimDummy() {
    ReleaseAll();
    m_drawObj = nullptr;
    if (m_bankHeld) DataBank_RequestRelease(kRequester, GIM_DUMMY_MODEL_BANK);
}

void CGimDummy::SetUp() {
    m_removeTimer = GIM_DUMMY_REMOVE_FRAMES;
    m_alive = GimRecordWord(m_placement, GIM_PLACEMENT_ALIVE);
    m_hideType = 0;
    m_seeThroughAlpha = 1.0f;
    m_lightPass = 0;
    m_drawObj = nullptr;
    m_bank = GIM_DUMMY_BANK;
    // Position, angles and scale came with the placement record.
    PutPoint(m_placement, GIM_PLACEMENT_ANCHOR, m_pos);
    PutPoint(m_hideRec, GIM_HIDE_BASE_POINT, m_pos);
    // Only the hide point is shifted, by 10 along z: at z 50, area 1 gives 40, area 2 gives 60 and
    // other areas keep 50.
    QvVector4 hide = m_pos;
    const int32_t area = GetAreaNo();
    if (area == 1) hide.z -= 10.0f;
    else if (area == 2) hide.z += 10.0f;
    PutPoint(m_hideRec, GIM_HIDE_HIDE_POINT, hide);
    // Seven 4-byte fields at offsets 0 to 24 fill the 28 bytes of the parameter record; the one at
    // 16 is read as a float.
    m_life = GimRecordWord(m_param, 0);
    const int32_t variant = GimRecordWord(m_param, 4);
    // The variant indexes kShapes without a further check, so a value outside 0..2 becomes 0 here.
    m_variant = variant >= 0 && variant < 3 ? variant : 0;
    m_lifeFromHits = GimRecordWord(m_param, 8);
    m_explodes = GimRecordWord(m_param, 12);
    m_blastSize = FloatAt(m_param, 16);
    m_type = GimRecordWord(m_param, 20) != 0 ? GIM_TYPE_DRUM : GIM_TYPE_ROCK_WALL;
    m_stays = GimRecordWord(m_param, 24);
    qvMtxIdentity(&m_matrix);
    const QvVector at{m_pos.x, m_pos.y, m_pos.z};
    qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &at);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
}

// The load calls take only an item number, so the bank is switched through m_bank while they run
// and put back before UpdateParts.
void CGimDummy::LoadColliders() {
    // Everything comes from bank 490, whatever bank the dummy reports.
    m_bank = GIM_DUMMY_MODEL_BANK;
    const int32_t item = kShapes[m_variant].colliders;
    LoadHitColl(item);
    LoadBodyCollB(item);
    LoadWallColl(item, 0);
    m_bank = GIM_DUMMY_BANK;
    UpdateParts();
}

void CGimDummy::Main() {
    if (m_inert) return;
    switch (m_dummyState) {
    case 0:
        // Both conditions are tried again each frame until they hold. A null model does not stop
        // the set-up: the colliders still load in the next frame and Draw returns early.
        if (CheckDataReady() == 2 && AwaitBank(GIM_DUMMY_MODEL_BANK)) {
            m_drawObj = DataBank_GetObject(GIM_DUMMY_MODEL_BANK, kShapes[m_variant].model);
            m_ready = 1;
            m_dummyState = 1;
        }
        break;
    case 1:
        LoadColliders();
        m_dummyState = 2;
        break;
    default:
        CheckHit();
        // The frame of the break already counts. With a step of 1, 360 falls to 359 in that frame
        // and reaches 0 in the 360th; state 3 then keeps this from running twice.
        if (m_state == 2) {
            m_removeTimer -= CFrameTimer::GetScaledStep();
            if (m_removeTimer <= 0.0f) {
                m_state = 3;
                if (m_stays == 0) RequestBreak();
            }
        }
        break;
    }
}

void CGimDummy::CheckHit() {
    if (m_state != 0 || m_hitColl == nullptr) return;
    UpdateParts();
    int32_t hits = 0;
    if (CollQuery::GetCount(m_hitColl, &hits) == 0 || hits <= 0) return;
    // Only the first hit of the frame is used, for the position as well as the damage.
    CollQuery::GetHitPoint(m_hitColl, 0, &m_hitPos);
    // Without life-from-hits the life never falls: a dummy with life 1 or more answers each hit
    // with the hit effect, and one with 0 breaks at the first.
    if (m_lifeFromHits != 0) {
        uint32_t word = 0;
        CollQuery::GetHitValue(m_hitColl, 0, &word);
        // The hit value is a 32-bit word that holds the bits of a float, so it is copied bit for
        // bit; a cast would convert the number instead.
        float damage;
        std::memcpy(&damage, &word, sizeof damage);
        m_life = GimLifeAfterDamage(m_life, damage);
    }
    if (m_life >= 1) {
        m_request = {m_hitPos, {0, 0, 0, 0}, nullptr, kEffectBank, kHitEffect, -1.0f};
        GimSpawnEffect(this, &m_request);
        return;
    }
    Break();
}

void CGimDummy::Break() {
    if (m_explodes != 0) {
        m_request = {m_pos, {0, 0, 0, 0}, nullptr, kEffectBank, kExplosionEffect, -1.0f};
        GimSpawnEffect(this, &m_request);
        // The explosion effect sits at the dummy's own position, but the blast is centred on the
        // hit point that CheckHit stored just before. A blast size of 2.5 becomes 25.
        const GimBlastRecord blast{m_hitPos, 0.0f, m_blastSize * 10.0f, 25.0f, 1.5f, 0, GetBlastDamage()};
        new TGimBlastTask(this, &blast, kBlastCode, 0, 1);
    }
    // State 2 ends the hit checks and starts the removal timer. Only the gun-hit collider goes
    // now; the wall collider stays until RequestBreak, so a dummy that stays keeps it.
    m_state = 2;
    m_visible = 0;  // the broken dummy is not drawn
    ReleaseHitColl();
}

void CGimDummy::RequestBreak() {
    SetActive(0);
    ReleaseHitColl();
    ReleaseWallColl();
    GimMgrSetBreakFlag();
}

void CGimDummy::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, float(m_lightPass), 0.0f, 0.0f);
    context->PushMatrix();
    context->LoadMatrix(m_matrix.m);
    m_drawObj->Draw();
    context->PopMatrix();
}
