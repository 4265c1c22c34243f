// A car door.
#include "game/gimmick/car/gim_car_door.h"

#include "engine/data_bank/data_bank.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/gimmick/car/gim_car_common.h"
#include "game/gimmick/car/gim_car_window.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs either door from one set of tables, picked by side and by area. While the door hangs on the
// car its hits go to the body's life word; when the body explodes it changes to the broken model
// and plays its blow-off. The door owns a window made in its loading state, and its own exploded
// and visible flags are what a part hung on it reads.
constexpr GimCarPieceSpec kDoor[2] = {
    {15, {-8.2666f, 7.1845f, 6.2802f}, {0, -32768, 0}, false, false},
    {15, {8.2666f, 7.1845f, 6.2802f}, {0, 0, 0}, false, false},
};
constexpr int32_t kDoorIntact[2][2] = {{12, 11}, {39, 38}};  // area 1, other areas
// Indexed like the intact table: the row is 0 for area 1 and 1 elsewhere, the column is the side.
constexpr int32_t kDoorBroken[2][2] = {{5, 4}, {36, 35}};
constexpr int32_t kDoorBlowOff[2] = {78, 77};
constexpr int32_t kDoorCollider[2] = {149, 148};

// Any index but 1 counts as side 0, which keeps the table lookups in range.
int32_t DoorSide(int32_t index) { return index == 1 ? 1 : 0; }

}  // namespace

CGimCarDoor::CGimCarDoor(CGimCarPart* owner, int32_t hp, int32_t index) : CGimCarPart(owner) {
    SetUpPiece(owner, kDoor[DoorSide(index)], hp, index);
}

void CGimCarDoor::Main() {
    const int32_t side = DoorSide(m_partIndex);
    const int32_t row = GetAreaNo() == 1 ? 0 : 1;
    if (m_state == 0) {
        m_drawObj = DataBank_GetObject(m_bank, kDoorIntact[row][side]);
        LoadHitColl(kDoorCollider[side]);
        LoadBodyCollB(kDoorCollider[side]);
        m_ready = 1;
        // Made with the door as its owner, so it hangs on the door's matrix and not on the body's.
        m_window = new CGimCarWindow(this, 5, side == 0 ? 2 : 3);
        SetPartState(1);
    } else if (m_state == 1) {
        if (m_hitColl != nullptr) {
            UpdateParts();
            // The hit check works on a copy, so the door's own life stays as it was; the damage
            // goes to the body below.
            int32_t scratch = m_hp;
            uint32_t count = 0;
            if (CheckHitsPosed(m_hitColl, &scratch, &count)) {
                auto* body = dynamic_cast<CGimCarBody*>(m_owner);
                if (body != nullptr) PassDamage(body, body->HpWord(), m_hitColl, count);
                CollQuery::GetPosition(m_hitColl, &m_hitPos);
                StartEffect(m_hitPos, GIM_CAR_COMMON_BANK, 13);
                SoundPlaySe(GimCar::Cue(GIM_CAR_CUE_HIT));
                m_motionFrame = 0.0f;
            }
        }
        if (OwnerExploded()) {
            m_drawObj = DataBank_GetObject(m_bank, kDoorBroken[row][side]);
            m_motionLast = GimCar::PlayMotion(m_drawObj, kDoorBlowOff[side]);
            m_motionFrame = 0.0f;
            m_offset = {0.0f, 0.0f, 0.0f, 1.0f};
            // Side 0 hangs with a Y turn of -32768, and the draw applies the angles in state 2 as
            // well, so they must be zero before the blow-off plays.
            m_rotX = m_rotY = m_rotZ = 0;
            m_exploded = 1;
            SetPartState(2);  // the blow-off carries the door from the body's origin
        }
    } else if (m_state == 2) {
        UpdateParts();
        AdvanceMotion(GimCar::Step());
    }
}

void CGimCarDoor::Draw() {
    // Copying the body's visibility into the door hides the window too, as OwnerVisible looks only
    // one owner up.
    if (const auto* owner = dynamic_cast<const CGimCarPart*>(m_owner)) m_partVisible = owner->IsPartVisible();
    DrawPart();
}
