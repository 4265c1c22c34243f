// The factory's lift board.
#include "game/gimmick/lift_board/gim_lift_board.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/deck/gim_deck.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/wooden_box/gim_deck_load.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// Keeps a board fixed to the moving deck matrix and draws it there. The constructor takes the hit
// points, and Main steps m_liftState from waiting for the bank, through making the colliders, to
// Ride on every later call. Ride rebuilds m_matrix, which Draw then uses both to place the model
// and to pick its lighting.
constexpr uint32_t kLiftParamBytes = 4;

}  // namespace

CGimLiftBoard::CGimLiftBoard(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    const uint8_t* param = TakePlacementAndParam(kLiftParamBytes);
    // Without both records the type, bank and hit points stay unset.
    if (param == nullptr) return;
    m_type = GIM_TYPE_LIFT_BOARD;
    m_bank = kBank;
    m_holdsHide = 1;
    m_keepTask = 1;
    m_lightPass = 0;
    m_hp = m_maxHp = GimRecordWord(param, 0);
}

CGimLiftBoard::~CGimLiftBoard() {
    // The body collider, when one was made, goes with the others.
    ReleaseAll();
    m_drawObj = nullptr;
}

void CGimLiftBoard::Main() {
    if (m_placement == nullptr) return;
    switch (m_liftState) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_GetObject(m_bank, kObject);
        m_ready = 1;
        m_liftState = 1;
        return;
    // Reached one Main call after the bank came in, and Ride starts one call later still, so hits
    // are not checked before the colliders have been requested.
    case 1:
        LoadWallColl(kWallColl, 0);
        LoadHitColl(kColl);
        LoadSightColl(kColl, 0);
        m_liftState = 2;
        return;
    default:
        Ride();
        return;
    }
}

void CGimLiftBoard::Ride() {
    if (CheckHits(m_hitColl)) m_state = 1;
    // Nothing in this class assigns m_liftOffset, so it starts at zero and the board's motion
    // comes from the deck matrix.
    GimDeckWorldMatrix(&m_matrix, GimDeckMatrix(), m_pos, m_liftOffset, m_rotX, m_rotY, m_rotZ);
    UpdateParts();
    GimDeckCarryHide(m_attachedHide, m_liftOffset);
}

void CGimLiftBoard::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
    // The lighting follows the board's current world position, so it can change as the lift
    // travels.
    LightEnv_ApplyToPass(RENDER_PASS_GAME, TBGCtrl::ClassifyPoint(&at), 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    // LoadMatrix replaces the current matrix instead of multiplying it, which suits m_matrix as a
    // full world transform; the push and pop give the old one back.
    context->LoadMatrix(m_matrix.m);
    m_drawObj->Draw();
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
