/*
 * Loads the mission bank if needed, builds one of two arrow scenes and plays it. Main spends a
 * call on each stage: step 0 sees to the bank, step 1 builds the sprite, and step 2 runs PlayToEnd
 * every frame.
 */
#include "game/sprite/mission/tc_spr_mission_arrow.h"

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/sprite/mission/mission_spr_bank.h"

namespace {

constexpr int32_t kArrowTexList = 33, kArrowTexture = 40;

}  // namespace

TCSprMissionArrow::TCSprMissionArrow(MlTask* parent, const float placement[4], int32_t direction)
    : TCSpr(parent), m_direction(direction) {
    m_visible = 1;
    m_player.SetTimerOn(0);
    SetPlacement(placement);
    m_bank = SPR_MISSION_BANK;
}

void TCSprMissionArrow::Main() {
    if (m_step == 0) {
        if (!DataBank_IsReady(m_bank)) {
            DataBank_RequestLoad("void TCSprMissionArrow::Main()", m_bank);
            // Runs the queued jobs now instead of leaving the request for later.
            CJobQue::DoAllJobs();
        }
        m_step = 1;
        return;
    }
    if (m_step == 1) {
        // On failure m_step stays 1, so the build is tried again next frame.
        if (!BuildBase(m_bank, m_direction == 0 ? 26 : 25, kArrowTexList, kArrowTexture)) return;
        m_player.Setup(m_texList, m_scene, true, 1.0f, GetPriority());
        m_player.SetAnimation(0);
        m_player.SetFrame(0.0f);
        m_step = 2;
        return;
    }
    PlayToEnd();
}

void TCSprMissionArrow::Draw() {
    if (IsAllHidden() != 0 || m_visible == 0 || m_scene == nullptr) return;
    DrawAtPosition();
}
