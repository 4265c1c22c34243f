/*
 * Lays out the counter panel as child tasks and feeds its digits. Main uses its first call only to
 * move to step 2, builds the children in the second, and from the third on copies the crowd's two
 * counts into the digits if the mode is 0. In other modes the digits change only through SetCountA
 * and SetCountB.
 */
#include "game/sprite/mission/tc_spr_mission_counter.h"

#include <cstring>

#include "board/backup/backup_mgr.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/mission/tc_spr_mission_parts.h"

namespace {

// Only the last two decimal places are shown: 37 gives 7 and 3, and so does 137.
void MissionCounterSet(TCSprMissionDigit* const (&digits)[2], int32_t n) {
    if (digits[0] != nullptr) digits[0]->SetDigit(n % 10);
    if (digits[1] != nullptr) digits[1]->SetDigit(n / 10 % 10);
}

}  // namespace

TCSprMissionCounter::TCSprMissionCounter(MlTask* parent, const float placement[4], int32_t mode)
    : TCSpr(parent), m_mode(mode) {
    SetPlacement(placement);
}

void TCSprMissionCounter::SetCountA(int32_t n) { MissionCounterSet(m_digitsA, n); }
void TCSprMissionCounter::SetCountB(int32_t n) { MissionCounterSet(m_digitsB, n); }

void TCSprMissionCounter::BuildChildren() {
    const float step = CBackupMgr::IsNarrowScreen() != 0 ? 15.5f : 31.0f;
    const float right = CBackupMgr::IsNarrowScreen() != 0 ? 45.5f : 91.0f;
    float p[4] = {m_position[0], m_position[1], m_position[2], 0.0f};
    // Copies the raw bits of the fourth placement word, since a plain assignment would convert its
    // value.
    std::memcpy(&p[3], &m_placementWord, sizeof p[3]);
    new TCSprMissionFrame(this, p);
    new TCSprMissionLabel(this, p, m_mode);
    m_digitsA[0] = new TCSprMissionDigit(this, p, 0);
    p[0] -= step;
    m_digitsA[1] = new TCSprMissionDigit(this, p, 0);
    // Starts again from the panel's x, as p[0] was moved for A's tens. On a wide screen A's digits
    // stand at x and x - 31, B's at x + 91 and x + 60.
    p[0] = m_position[0] + right;
    m_digitsB[0] = new TCSprMissionDigit(this, p, m_initialB % 10);
    p[0] -= step;
    m_digitsB[1] = new TCSprMissionDigit(this, p, m_initialB / 10 % 10);
}

void TCSprMissionCounter::Main() {
    if (m_step < 2) {
        m_step = 2;
        return;
    }
    if (m_step == 2) {
        BuildChildren();
        m_step = 3;
        return;
    }
    if (m_mode != 0) return;
    if (auto* crowd = dynamic_cast<CGimEnemys*>(GimMgrFindByType(GIM_TYPE_ENEMYS))) {
        int32_t a = 0, b = 0;
        crowd->GetCounts(&a, &b);
        SetCountA(a);
        SetCountB(b);
    }
}
