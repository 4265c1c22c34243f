// The chair.
#include "game/gimmick/tableware/gim_chair.h"

#include "game/collision/body/body_collider.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "sound/manager/sound_manager.h"

namespace {

// model, broken model, collider, wall, broken motion
constexpr GimTablewareRow kChairRows[GIM_CHAIR_VARIANTS] = {
    {26, 7, 154, 137, 53, -1, -1},
    {27, 8, 155, 138, 54, -1, -1},
    {28, 9, 156, 139, 55, -1, -1},
};

}  // namespace

// No range check here: the caller must pass 0 to 2.
const GimTablewareRow& GimChairRow(int32_t variant) { return kChairRows[variant]; }

CGimChair::CGimChair(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimTableware(loader, root, record, GIM_TYPE_CHAIR, kChairRows, GIM_CHAIR_VARIANTS) {}

// Models come in the first ready call and colliders in the one after, so hits count from the third
// call on.
void CGimChair::Main() {
    if (Inert()) return;
    switch (m_phase) {
    case 0:
        if (CheckDataReady() != 2) return;
        NewModel(Row().model);
        LoadFall(Row().fallModel, Row().motion0);
        m_ready = 1;
        m_phase = 1;
        return;
    case 1:
        LoadWallColl(Row().wall, 0);
        LoadColliders(Row().collider);
        m_phase = 2;
        return;
    default:
        break;
    }
    if (CheckHits(m_hitColl)) {
        if (m_hp > 0) {
            m_state = 1;
        } else {
            // The crash sounds only if there is a broken model to play. State 2 follows in either
            // case.
            if (m_fallModel != nullptr) {
                m_state = 1;
                FallApart();
                SoundPlaySe(GimCue(2, 30005));
            }
            m_state = 2;
        }
    }
    // Refreshes m_matrix before the touch test, because debris started by a touch is handed a
    // pointer to that matrix.
    Place();
    if (CheckBodyHits()) {
        // With the hit points at zero CheckBodyHits returns false from then on, so a touch breaks
        // the chair once. The same test keeps a chair that was just shot down from falling apart
        // twice.
        m_hp = 0;
        FallApart();
    }
}

// Without a broken model StartDebris does nothing, but the chair is still released and hidden.
void CGimChair::FallApart() {
    StartDebris(m_fallModel);
    ReleaseAll();
    m_visible = 0;
}

bool CGimChair::CheckBodyHits() {
    if (m_hp <= 0 || m_bodyColl == nullptr) return false;
    SCollExchange x{};
    // x starts zeroed, so a touch needs both a nonzero result from Get and a nonzero value written
    // into x.
    return m_bodyColl->Get(CBodyCollider::kGetHit, &x) != 0 && x.value != 0;
}
