// The rock wall: set-up, loading, building its pieces, damage, collapse and
// the draw.
#include "game/gimmick/rock_wall/gim_rock_wall.h"

#include <cstdlib>
#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/rock_wall/gim_rock_wall_piece.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs a wall of cover made of separate pieces that share one life total. Both constructors end in
// SetUp, which reads life and variant, and the variant row decides models, colliders and
// reactions. Main loads the model, builds the pieces in the next call and then handles damage.
// Life is lost through the wall's own colliders or through DamageFromPiece, but the collapse
// starts only in TakeDamage, so a wall emptied by a piece falls when Main next gets there. Draw
// copies the broken state of the pieces into the model's node flags.
constexpr int32_t kBlastCode = 13;
constexpr int32_t kCodeLife = 10;

}  // namespace

CGimRockWall::CGimRockWall(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimHideBase(loader, root, record) {
    m_param = TakeHideRecords(GIM_ROCK_PARAM_BYTES);
    if (m_param == nullptr) {
        m_inert = true;
        return;
    }
    m_classWord1 = 0;
    SetUp();
}

CGimRockWall::CGimRockWall(MlTask* parent) : CGimHideBase(parent) {
    m_classWord1 = 0;
    // A wall made this way has no loader data to point into, so its records are created first. If
    // one is still missing, the wall turns inert before SetUp could read through a null pointer.
    OwnRecords();
    if (m_placement == nullptr || m_hideRec == nullptr || m_param == nullptr) {
        m_inert = true;
        m_ready = 1;
        return;
    }
    SetUp();
}

CGimRockWall::~CGimRockWall() {
    // The drawn object comes from DataBank_NewObject and is released here, as in SwapModel. The
    // extra model was only looked up with DataBank_GetObject, so its pointer is just dropped.
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = nullptr;
    m_extraModel = nullptr;
    ReleaseAll();
    // Null for a placed wall, whose m_param points at a record it does not free; free accepts
    // null.
    std::free(m_ownParam);
}

void CGimRockWall::OwnRecords() {
    OwnHideRecord();
    // The zeroed block leaves the second word, the variant, at 0, so only the life has to be
    // written.
    m_ownParam = static_cast<uint8_t*>(std::calloc(1, GIM_ROCK_PARAM_BYTES));
    if (m_ownParam == nullptr) return;
    const int32_t life = kCodeLife;
    std::memcpy(m_ownParam, &life, sizeof life);
    m_param = m_ownParam;
}

void CGimRockWall::SetUp() {
    m_type = GIM_TYPE_ROCK_WALL;
    m_hideType = 0;
    m_lightPass = 0;
    // Read before the variant may clear the same word in the record further down; m_alive keeps
    // the value the record came with.
    m_alive = GimRecordWord(m_placement, GIM_PLACEMENT_ALIVE);
    m_collapseTimer = GIM_ROCK_COLLAPSE_FRAMES;
    m_collapsed = m_modelSwapped = m_wallState = 0;
    m_hp = m_maxHp = GimRecordWord(m_param, 0);
    const int32_t variant = GimRecordWord(m_param, 4);
    // Anything outside the table falls back to variant 0. This has to come before GetVariantRow,
    // which looks the row up by m_variant.
    m_variant = variant >= 0 && variant < GIM_ROCK_VARIANTS ? variant : 0;
    const GimRockVariant& v = GetVariantRow();
    m_bank = v.bank;
    m_pieceTable = GimRockPieceTable(m_variant);
    m_pieceCount = GimRockPieceCount(m_pieceTable);
    if (v.shiftsAnchor) {
        // Only the anchor in the record is moved up or down; m_pos, and with it the drawn wall,
        // stays where it is.
        const QvVector4 anchor{m_pos.x, m_pos.y + v.anchorShift, m_pos.z, m_pos.w};
        std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR, &anchor, sizeof anchor);
    }
    if (!v.damageable) m_damageable = 0;
    if (v.clearsAlive) GimRecordSetWord(m_placement, GIM_PLACEMENT_ALIVE, 0);
    UpdateMatrix();
}

// Combines translation, rotation and scale. Main calls it on each pass before UpdateParts, and
// Draw uses the stored result without rebuilding it.
void CGimRockWall::UpdateMatrix() {
    const QvVector at{m_pos.x, m_pos.y, m_pos.z};
    qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &at);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    qvMtxScale(&m_matrix, &m_matrix, m_scale.x, m_scale.y, m_scale.z);
}

void CGimRockWall::Main() {
    if (m_inert) return;
    switch (m_wallState) {
    case 0:
        if (CheckDataReady() == 2) Load();
        break;
    case 1:
        Build();
        break;
    default:
        TakeDamage();
        break;
    }
    UpdateMatrix();
    UpdateParts();
}

// A negative number in the variant row means the variant has no such item, here and in Build.
void CGimRockWall::Load() {
    const GimRockVariant& v = GetVariantRow();
    m_drawObj = DataBank_NewObject(m_bank, v.intactModel);
    if (v.loadHitBody >= 0) {
        LoadHitColl(v.loadHitBody);
        LoadBodyCollA(v.loadHitBody);
    }
    if (v.loadHitOnly >= 0) LoadHitColl(v.loadHitOnly);
    if (v.extraModel >= 0) m_extraModel = DataBank_GetObject(m_bank, v.extraModel);
    for (CGimRockWallPiece*& p : m_pieces) p = nullptr;
    m_ready = 1;
    m_wallState = 1;
}

void CGimRockWall::Build() {
    const GimRockVariant& v = GetVariantRow();
    if (v.buildWall >= 0) LoadWallColl(v.buildWall, 0);
    if (v.buildHit >= 0) LoadHitColl(v.buildHit);
    // Each piece gets the wall and its own index, which is also its row in m_pieceTable. The piece
    // count must not exceed GIM_ROCK_MAX_PIECES, the size of m_pieces.
    for (int32_t i = 0; i < m_pieceCount; ++i) m_pieces[i] = new CGimRockWallPiece(this, i);
    m_wallState = 2;
}

void CGimRockWall::SwapModel(int32_t before, int32_t damagedModel) {
    // The third is cut to a whole number and raised by a half, so whole life values never land on
    // the limit. With a maximum of 10 it is 3.5: the step from 4 to 3 swaps the model, and a later
    // step from 3 to 2 does not.
    const float t = float(m_maxHp / 3) + 0.5f;
    if (damagedModel < 0 || !(float(before) > t && float(m_hp) <= t)) return;
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = DataBank_NewObject(m_bank, damagedModel);
    m_modelSwapped = 1;
}

void CGimRockWall::TakeDamage() {
    const int32_t before = m_hp;
    const bool contact = CGimBase::CheckBodyHits();
    const bool shot = CheckHits(m_hitColl);
    if (contact || shot) {
        m_state = 1;
        if (m_hp > 0 && !contact) SoundPlaySe(GimCue(0, 10103));
        const GimRockVariant& v = GetVariantRow();
        SwapModel(before, v.swapsOnHit ? v.damagedModel : -1);
    }
    // Outside the hit branch on purpose of order: life taken by a piece brings the wall here
    // without any hit in this call. Contact is then false, so the near blast is included.
    // m_collapsed limits this to one collapse.
    if (m_hp <= 0 && m_collapsed == 0) {
        Collapse(m_hitPos, this, !contact);
        m_collapsed = 1;
    }
    // State 2 lasts until the 60-frame timer runs out, then state 3 stays. A later hit sets the
    // state back to 1, but the timer is already spent, so the same call returns it to 3.
    if (m_state != 3 && m_hp <= 0) {
        m_state = 2;
        m_collapseTimer -= CFrameTimer::GetScaledStep();
        if (m_collapseTimer <= 0.0f) m_state = 3;
    }
}

// The near blast sits at the hit point, the wide one on height 0 below it. Both carry the same
// damage value and hang under `parent`, which need not be the wall.
void CGimRockWall::Collapse(const QvVector4& hit, MlTask* parent, bool withNearBlast) {
    SoundPlaySe(GimCue(2, 30002));
    const int32_t damage = GetBlastDamage();
    if (withNearBlast) {
        const GimBlastRecord near{hit, 15.0f, 15.0f, 25.0f, 2.0f, 2, damage};
        new TGimBlastTask(parent, &near, kBlastCode, 0, 1);
    }
    QvVector4 point{hit.x, 0.0f, hit.z, hit.w};
    const QvVector4* hide = GetHidePos();
    if (m_bank == GIM_ROCK_SOUKO_BANK && hide != nullptr) {
        // Beyond the wall, away from its hide point.
        const QvVector4 p = *GetPosition();
        // Mirrors the hide point through the wall's position: with the wall at x = 10 and the hide
        // point at x = 8, the blast goes to x = 12. The height is the wall's own.
        point = {p.x + (p.x - hide->x), p.y, p.z + (p.z - hide->z), p.w};
    }
    const GimBlastRecord far{point, 30.0f, 30.0f, 30.0f, 10.0f, 1, damage};
    new TGimBlastTask(parent, &far, kBlastCode, 0, 1);
}

void CGimRockWall::DamageFromPiece(int32_t damage, int32_t attacker) {
    const CZp* chara = CCharaMgr::FindChara(attacker);
    // The hit is thrown away whole, not cut down: at life 3 a damage of 3 changes nothing, while 2
    // leaves 1. An attacker that is not found skips this test and can empty the wall.
    if (chara != nullptr && chara->GetAreaNo() == GetAreaNo() && damage >= m_hp) return;
    if (m_hp <= 0) return;
    const int32_t before = m_hp;
    m_hp -= damage;
    if (m_hp <= 0) m_alive = 0;
    const GimRockVariant& v = GetVariantRow();
    // Variants 0 to 3 and 5 may change model through piece damage; the others pass -1, which
    // SwapModel ignores. This choice is separate from swapsOnHit in TakeDamage.
    SwapModel(before, m_variant <= 3 || m_variant == 5 ? v.damagedModel : -1);
}

void CGimRockWall::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    context->PushMatrix();
    const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    LightEnv_ApplyToPass(RENDER_PASS_GAME, TBGCtrl::ClassifyPoint(&at), 0.0f, 0.0f, 0.0f);
    // Set on every draw, so an object newly put in by SwapModel also gets the flags of pieces
    // broken earlier. Rows with node -1 have no part in the model to switch.
    for (int32_t i = 0; i < m_pieceCount; ++i) {
        const CGimRockWallPiece* piece = m_pieces[i];
        if (piece != nullptr && m_pieceTable[i].node != -1)
            m_drawObj->SetNodeFlag(m_pieceTable[i].node, piece->IsBroken());
    }
    context->LoadMatrix(m_matrix.m);
    // The half models of variant 0 never come: their pieces never reach
    // the state the halves wait for.
    if (m_extraModel != nullptr) m_extraModel->Draw();
    DrawModel();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
