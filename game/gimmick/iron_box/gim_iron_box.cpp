// The ship's iron box.
#include "game/gimmick/deck/gim_deck.h"
#include "game/gimmick/iron_box/gim_iron_box.h"

#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/wooden_box/gim_deck_load.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

// Takes a sliding box from its placement data to its drawn position. The constructor reads hit
// points and slide bias, then Main steps m_phase: wait for the bank, make the colliders, run. Run
// turns the deck's roll into m_offset.z, builds m_matrix from it and hands the result to the
// anchor and the attached hiding place. Draw uses the matrix Run left behind.
constexpr uint32_t kIronParamBytes = 8;

}  // namespace

CGimIronBox::CGimIronBox(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    m_classWord1 = 0;
    m_param = TakeRecord(1, kIronParamBytes);
    if (TakePlacement() == 0) return;
    if (m_param == nullptr) {
        BecomeInert();
        return;
    }
    m_type = GIM_TYPE_IRON_BOX;
    m_bank = kBank;
    m_holdsHide = 1;
    m_keepTask = 1;
    m_hp = m_maxHp = GimRecordWord(m_param, 0);
    m_slideBias = GimRecordWord(m_param, 4);
    m_alive = GimRecordWord(m_placement, GIM_PLACEMENT_ALIVE);
    // The byte is read as signed: 1 to 127 hide the box, while 0 and 128 to 255 leave it visible.
    if (int8_t(GimMgrGetPlayerStatusByte(2)) > 0) m_visible = 0;
    // The identity stands in for the deck here, so the box has a matrix at its placed pose before
    // the first Run.
    GimDeckWorldMatrix(&m_matrix, &kQvMtxIdentity, m_pos, m_offset, m_rotX, m_rotY, m_rotZ);
}

CGimIronBox::~CGimIronBox() {
    // The base destructor releases the colliders, the body collider with them.
    ReleaseAll();
    m_drawObj = nullptr;
}

void CGimIronBox::Main() {
    if (m_placement == nullptr) return;
    switch (m_phase) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_GetObject(m_bank, kObject);
        m_ready = 1;
        m_phase = 1;
        return;
    case 1:
        LoadWallColl(kColl, 0);
        LoadHitColl(kColl);
        LoadSightColl(kColl, 0);
        m_phase = 2;
        return;
    default:
        Run();
        return;
    }
}

void CGimIronBox::Run() {
    if (CheckHits(m_hitColl)) m_state = 1;
    const QvMatrix* deck = GimDeckMatrix();
    if (TBGCtrl::IsRunning() != 0)
        m_offset.z =
            GimDeckSlide(m_offset.z, GimDeckRoll(deck), m_slideBias, CFrameTimer::GetScaledStep(), kSlideLimit);
    // Rebuilt even while the deck is still, when m_offset.z just keeps its last value. The anchor
    // below reads elements 12 to 14, so this must come first.
    GimDeckWorldMatrix(&m_matrix, deck, m_pos, m_offset, m_rotX, m_rotY, m_rotZ);
    UpdateParts();
    GimDeckSetAnchor(m_placement, {m_matrix.m[12], m_matrix.m[13], m_matrix.m[14]});
    GimDeckCarryHide(m_attachedHide, m_offset);
}

void CGimIronBox::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    GimDeckDraw(this, m_drawObj, m_matrix);
}
