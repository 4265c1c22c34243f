// The ship scenery's breakable fittings.
#include "game/gimmick/ship_break/gim_ship_break.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/task/task.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Builds the ship's fittings and runs each one from loading to bursting. The set waits for the
// bank, creates its pieces as child tasks and then idles. A piece loads its model and looping
// effect in one frame and its hit collider in the next, then checks for shots and follows the
// deck. A burst hides the model and the loop but keeps the collider, so the piece goes on reacting
// to shots.
constexpr int32_t kShipBreakHp = 5;
constexpr int32_t kShipBreakLightSet = 3;

}  // namespace

// ---- The set ---------------------------------------------------------------------

CGimShipBreakSet::CGimShipBreakSet(MlTask* parent) : CGimBase(parent) {
    // The base drew the position and owns a zero-filled record of area 0.
    m_classWord0 = 0;
    m_keepTask = 1;
    m_lightPass = 0;
    m_drawObj = nullptr;
    m_type = kType;
    m_bank = kBank;
    m_setState = 0;
    m_hp = m_maxHp = kShipBreakHp;
    m_alive = GimRecordWord(m_placement, GIM_PLACEMENT_ALIVE);
}

CGimShipBreakSet::~CGimShipBreakSet() { ReleaseAll(); }

void CGimShipBreakSet::Main() {
    switch (m_setState) {
    case 0:
        if (CheckDataReady() != 2) return;
        // The pointers aren't kept: the pieces hang under the set as tasks, and the set doesn't
        // call them again.
        for (int32_t i = 0; i < kPieces; ++i) new CGimShipBreakPiece(this, {m_bank, i});
        m_ready = 1;
        m_setState = 1;
        return;
    case 1:
        m_setState = 2;
        return;
    default:
        return;
    }
}

// ---- A piece -----------------------------------------------------------------------

CGimShipBreakPiece::CGimShipBreakPiece(MlTask* set, const Request& request) : CGimBase(set) {
    m_bank = request.bank;
    // An index outside 0 to 5 falls back to the first fitting, so the row lookup stays in range.
    m_pieceIndex = request.index >= 0 && request.index < CGimShipBreakSet::kPieces ? request.index : 0;
    m_hp = m_maxHp = kShipBreakHp;
    m_alive = 0;
    // Built in the frame of the background.
    m_pos = {0.0f, 0.0f, 0.0f, 1.0f};
}

CGimShipBreakPiece::~CGimShipBreakPiece() {
    ReleaseAll();
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = nullptr;
}

void CGimShipBreakPiece::Main() {
    const Row& row = RowOf(m_pieceIndex);
    switch (m_pieceState) {
    case 0: {
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_NewObject(m_bank, row.model);
        m_effectRequest = GimEffectRequest{};
        m_effectRequest.position = {0.0f, 0.0f, 0.0f, 1.0f};
        m_effectRequest.bank = m_bank;
        m_effectRequest.number = row.loopEffect;
        m_effectRequest.life = -1.0f;
        // Kept through a handle that reads null once the effect has ended, which is why later uses
        // test it first.
        m_loopEffect.Set(new TGimEffectTask(this, &m_effectRequest, 1));
        m_ready = 1;
        m_pieceState = 1;
        return;
    }
    case 1:
        LoadHitColl(row.collider);
        m_pieceState = 2;
        return;
    default:
        break;
    }
    // Shots are tested before the matrix is rebuilt, so they meet the collider where the previous
    // frame left it.
    if (CheckHits(m_hitColl)) Burst();
    const QvMatrix* deck = TBGCtrl::GetMatrix(1);
    // Without a deck matrix the piece is placed in the world frame by its own position and angles.
    qvMtxTranslateXYZ(&m_matrix, deck != nullptr ? deck : &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    UpdateParts();
    // The collider and the loop effect are moved by hand to this frame's matrix, to stay with the
    // model on the moving deck.
    if (m_hitColl != nullptr) CollQuery::SetMatrix(m_hitColl, &m_matrix);
    if (TGimEffectTask* loop = m_loopEffect.Get()) loop->SetMatrix(&m_matrix);
}

// Runs again for each later hit: the sound and burst effect repeat at the new hit point, while
// hiding the model and the loop a second time changes nothing.
void CGimShipBreakPiece::Burst() {
    m_hp = 0;
    m_state = 1;
    SoundPlaySe(kCueBurst);
    CollQuery::GetHitPoint(m_hitColl, 0, &m_hitPos);
    m_effectRequest = GimEffectRequest{};
    m_effectRequest.position = m_hitPos;
    m_effectRequest.bank = CGimShipBreakSet::kBank;
    m_effectRequest.number = kBurstEffect;
    m_effectRequest.life = -1.0f;
    new TGimEffectTask(this, &m_effectRequest, 1);
    // The draw pass skips the looping effect from now on.
    if (TGimEffectTask* loop = m_loopEffect.Get()) loop->SetFlags(loop->GetFlags() | ML_TASK_DRAW_MARKER);
    m_visible = 0;
    m_state = 2;
}

void CGimShipBreakPiece::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    // Lit for the origin and not for the piece's own place, so the light set is applied alike for
    // all the pieces.
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kShipBreakLightSet, 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    context->LoadMatrix(m_matrix.m);
    m_drawObj->Draw();
    context->PopMatrix();
}
