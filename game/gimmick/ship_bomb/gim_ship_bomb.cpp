// The ship's bomb dispenser.
#include "game/gimmick/ship_bomb/gim_ship_bomb.h"

#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/ship_bomb/gim_ship_bomb_body.h"
#include "game/gimmick/deck/gim_deck.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// Keeps a bomb in play on the ship's deck. Main waits for the bank's data, then follows the deck
// each frame, removes a bomb whose task is marked finished and throws the next.
constexpr uint32_t kDispenserParamBytes = 4;

}  // namespace

CGimShipBomb::CGimShipBomb(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    m_type = GIM_TYPE_CHAIR;
    m_bank = kBank;
    m_keepTask = 1;
    m_Param = TakeRecord(1, kDispenserParamBytes);
    if (TakePlacement() == 0) return;
    // Tested before the hit points are read from the record; without one the dispenser goes inert.
    if (m_Param == nullptr) {
        BecomeInert();
        return;
    }
    m_hp = m_maxHp = GimRecordWord(m_Param, 0);
}

CGimShipBomb::~CGimShipBomb() {
    ReleaseAll();
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = nullptr;
}

void CGimShipBomb::Main() {
    if (m_placement == nullptr) return;
    if (m_Phase == 0) {
        if (CheckDataReady() != 2) return;
        m_ready = 1;
        m_Phase = 1;
        return;
    }
    // Must come before the throw, which takes its start point from this matrix.
    qvMtxTranslateXYZ(&m_matrix, GimDeckMatrix(), m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    // The bomb sets this bit itself when its linger time is over. Clearing the pointer lets the
    // block below throw a new one in the same frame.
    if (m_Bomb != nullptr && (m_Bomb->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) {
        m_Bomb->Kill();
        m_Bomb = nullptr;
    }
    if (m_Bomb == nullptr) {
        // Thrown up at the dispenser's own place: the world matrix already
        // carries its position.
        const QvVector4 start = {m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
        m_Bomb = new CGimShipBombBody(this, start, CGimShipBombBody::kFuse);
    }
}
