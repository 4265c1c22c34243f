// The car: set-up from its records, the body made once bank 316 is ready,
// and the frame rebuilt every frame.
#include "game/gimmick/car/gim_car.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/gimmick/car/gim_car_common.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

constexpr float kBaseRaise = 5.0f;
constexpr float kHideShift = 10.0f;

// Writes four floats at a byte offset into a raw record; a null record is skipped.
void PutPoint(uint8_t* record, uint32_t offset, const QvVector4& p) {
    if (record == nullptr) return;
    const float words[4] = {p.x, p.y, p.z, p.w};
    std::memcpy(record + offset, words, sizeof words);
}

}  // namespace

// The hide record is taken before SetUpCar, which writes the base and hide points into it. Without
// a placement neither step runs.
CGimCar::CGimCar(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimHideBase(loader, root, record) {
    m_placed = 1;
    if (TakePlacement() == 0) return;  // inert
    TakeHideRecord();
    SetUpCar();
}

// The car is taken out of all the manager's lists, so that none keeps a pointer to a destroyed
// object. The manager itself may already be gone.
CGimCar::~CGimCar() {
    ReleaseWallColl();
    if (CGimmickMgr* mgr = GimMgrGet()) {
        for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) mgr->GetList(k).Remove(this);
    }
}

void CGimCar::SetUpCar() {
    qvMtxIdentity(&m_carFrame);
    m_type = GIM_TYPE_CAR;
    m_bank = GIM_CAR_BANK;
    m_body = nullptr;
    m_keepTask = 1;
    m_lightPass = 0;
    m_drawObj = nullptr;
    m_carState = 0;
    // m_hideType keeps the 0 of a fresh object: hide type 0.
    PutPoint(m_placement, GIM_PLACEMENT_ANCHOR, m_pos);
    if (m_hideRec != nullptr) {
        // The base point lies 5 above the car, and the hide point moves 10 along x depending on
        // the area. A car at (20, 0, 30) in area 1 gets base (20, 5, 30) and hide (10, 0, 30);
        // outside areas 1 and 2 the hide point is the car's own position.
        const QvVector4 base{m_pos.x, m_pos.y + kBaseRaise, m_pos.z, m_pos.w};
        QvVector4 hide = m_pos;
        const int32_t area = GetAreaNo();
        if (area == 1) hide.x -= kHideShift;
        else if (area == 2) hide.x += kHideShift;
        PutPoint(m_hideRec, GIM_HIDE_BASE_POINT, base);
        PutPoint(m_hideRec, GIM_HIDE_HIDE_POINT, hide);
    }
    const uint8_t* param = TakeRecord(2, GIM_CAR_PARAM_BYTES);
    if (param != nullptr) {
        m_hp = m_maxHp = GimRecordWord(param, 0);
        m_noBody = GimRecordWord(param, 4);
    } else {
        // Without its life the car is a hiding place only.
        PlErrorPrintf("%s: entity without its parameter record", GetClassName());
        m_hp = m_maxHp = 0;
        m_noBody = 1;
    }
    // The alive flag is cleared in the record as well as in the object, so the two agree.
    GimRecordSetWord(m_placement, GIM_PLACEMENT_ALIVE, 0);
    m_alive = 0;
    if (GimCar::IsStory() && GimCar::IsDriveScene(GetSceneNo())) {
        const float at[4] = {-10.0f, 10.0f, 80.0f, 1.0f};
        SceneSetTargetPos(at);
    }
}

// The body is made once, when the data is ready, and the car becomes ready even if it has none.
// The frame is rebuilt on each call, also while loading, so it is valid before a body reads it.
void CGimCar::Main() {
    if (m_placement == nullptr) return;
    if (m_carState == 0) {
        if (CheckDataReady() == 2) {
            if (m_noBody == 0) {
                m_drawObj = DataBank_GetObject(m_bank, 0);
                m_body = new CGimCarBody(this, m_maxHp, 0);
            }
            m_ready = 1;
            m_carState = 1;
        }
    } else if (m_carState == 1) {
        m_carState = 2;
    }
    BuildFrame();
}

// Built from position and angles from scratch each time, so no rounding error piles up.
void CGimCar::BuildFrame() {
    const QvVector v{m_pos.x, m_pos.y, m_pos.z};
    qvMtxTranslate(&m_carFrame, &kQvMtxIdentity, &v);
    qvMtxRotateZYXSelf(&m_carFrame, m_rotX, m_rotY, m_rotZ);
}

// Only stores the values; the frame follows when Main next calls BuildFrame.
void CGimCar::MoveTo(const QvVector4& position, int32_t rotX, int32_t rotY, int32_t rotZ) {
    m_pos = {position.x, position.y, position.z, 1.0f};
    m_rotX = rotX;
    m_rotY = rotY;
    m_rotZ = rotZ;
}

// The life that counts is the body's; the car's own m_maxHp only supplies its starting value.
// Until Main has made the body this returns 0 too.
int32_t CGimCar::GetHp() const { return m_body != nullptr ? m_body->GetHp() : 0; }

int32_t CGimCar::GetMaxHp() const { return m_body != nullptr ? m_body->GetMaxHp() : 0; }
