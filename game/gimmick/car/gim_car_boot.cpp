// The car's boot lid.
#include "game/gimmick/car/gim_car_boot.h"

#include "engine/data_bank/data_bank.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/car/gim_car_common.h"
#include "sound/manager/sound_manager.h"

namespace {

// Takes the boot lid through loading, living on the car and blowing off, like the bonnet, but its
// hits end in sparks and a sound and no damage is passed on. The change to the blow-off hangs on
// the owner's exploded flag alone.
constexpr GimCarPieceSpec kBoot = {14, {0.0f, 9.3613f, -18.4234f}, {0, 0, 0}, false, true};
constexpr int32_t kBootCollider = 158;
constexpr int32_t kBootBlowOff = 83;

}  // namespace

CGimCarBoot::CGimCarBoot(CGimCarPart* owner, int32_t hp, int32_t index) : CGimCarPart(owner) {
    SetUpPiece(owner, kBoot, hp, index);
}

void CGimCarBoot::Main() {
    const bool intactArea = GetAreaNo() == 1;
    if (m_state == 0) {
        m_drawObj = DataBank_GetObject(m_bank, intactArea ? 18 : 40);
        LoadHitColl(kBootCollider);
        LoadBodyCollB(kBootCollider);
        m_ready = 1;
        SetPartState(1);
    } else if (m_state == 1) {
        if (m_hitColl != nullptr) {
            UpdateParts();
            // Only asks whether hits exist; no life word is involved, so the lid cannot be shot
            // off.
            if (HasHits(m_hitColl)) {
                CollQuery::GetPosition(m_hitColl, &m_hitPos);
                StartEffect(m_hitPos, GIM_CAR_COMMON_BANK, 13);
                SoundPlaySe(GimCar::Cue(GIM_CAR_CUE_HIT));
                m_motionFrame = 0.0f;
            }
        }
        if (OwnerExploded()) {
            m_drawObj = DataBank_GetObject(m_bank, intactArea ? 10 : 37);
            m_motionLast = GimCar::PlayMotion(m_drawObj, kBootBlowOff);
            SetPartState(2);
            m_exploded = 1;
        }
    } else if (m_state == 2) {
        UpdateParts();
        // The flying lid still takes hits, tested at its own moving matrix; the answer is not
        // used.
        CheckHitsAt(m_hitColl, &m_matrix);
        AdvanceMotion(GimCar::Step());
    }
}
