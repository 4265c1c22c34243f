/*
 * Runs the information pages as a chain of timed states: fade in, hold, fade out, once for page A
 * and, on the first cycle, again for page B. After is the only clock; it resets itself when a
 * state's time is up, so each state starts counting from zero. The first-cycle flag lives outside
 * the task, so it outlasts each instance and decides both the fade colour and whether page B
 * follows. Draw picks the page from the state alone.
 */
#include "game/flow/info/advts_info.h"

#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/info/advts_board_id.h"
#include "game/sprite/list/spr_list.h"

namespace {

int32_t g_advtsFirstCycle = 1;

constexpr SSprListInfo kInfoPageA = {90, 6, 15, 19, 0, -1, 5000, 0};
constexpr SSprListInfo kInfoPageAOverseas = {90, 7, 15, 19, 0, -1, 5000, 0};
constexpr SSprListInfo kInfoPageB = {90, 3, 15, 19, 0, -1, 5000, 0};

CSprList* InfoBuildPage(const SSprListInfo& info) {
    CSprList* list = new CSprList;
    list->Build(info);
    return list;
}

}  // namespace

int32_t AdvtsInfoIsFirstCycle() { return g_advtsFirstCycle; }
void AdvtsInfoSetFirstCycle(int32_t first) { g_advtsFirstCycle = first; }

TAdvtsInfo::TAdvtsInfo(MlTask* parent) : ApTask(parent) {}

TAdvtsInfo::~TAdvtsInfo() {
    delete m_pageA;
    delete m_pageB;
}

bool TAdvtsInfo::After(float frames) {
    // The timer is tested before it advances: at 1.0 a call, a 30-frame wait returns false 30
    // times and true on the 31st call.
    if (m_timer >= frames) {
        m_timer = 0.0f;
        return true;
    }
    m_timer += AdvtsFrameAdvance();
    return false;
}

void TAdvtsInfo::MarkFinished() {
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
    // State 7 matches no case in Main and no page range in Draw, so the task stays inert from here
    // on.
    m_state = 7;
}

void TAdvtsInfo::Main() {
    switch (m_state) {
        case 0:
            m_pageA = InfoBuildPage(GetRegion() == 0 ? kInfoPageA : kInfoPageAOverseas);
            m_pageB = InfoBuildPage(kInfoPageB);
            m_boardId = new TAdvtsBoardId(this);
            m_state = 1;
            m_timer = 0.0f;
            Fade_Reset();
            // The zero-length fade comes first so that the fade in starts from black.
            Fade_OutToBlack(0);
            Fade_InFromBlack(int32_t(kFadeFrames));
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            return;
        case 1:
            if (After(kFadeFrames)) m_state = 2;
            return;
        case 2:
            if (!After(kPageFrames)) return;
            m_state = 3;
            Fade_Reset();
            // White leads on to page B, black ends the cycle. State 3 reads the same flag again to
            // choose the matching path, so it should not change between the two.
            if (g_advtsFirstCycle != 0) {
                Fade_OutToWhite(int32_t(kFadeFrames));
            } else {
                Fade_OutToBlack(int32_t(kFadeFrames));
            }
            return;
        case 3:
            if (!After(kFadeFrames)) return;
            if (g_advtsFirstCycle == 0) {
                MarkFinished();
                return;
            }
            // The switch of pages falls at the end of the fade to white, which hides it; Draw
            // shows page B from state 4 on.
            m_state = 4;
            Fade_Reset();
            Fade_InFromWhite(int32_t(kFadeFrames));
            return;
        case 4:
            if (!After(kFadeFrames)) return;
            m_state = 5;
            // Cleared only once page B has fully faded in, so a cycle cut short before this point
            // leaves page B due in the next one.
            g_advtsFirstCycle = 0;
            return;
        case 5:
            if (!After(kPageFrames)) return;
            m_state = 6;
            Fade_Reset();
            Fade_OutToBlack(int32_t(kFadeFrames));
            return;
        case 6:
            if (After(kFadeFrames)) MarkFinished();
            return;
        default:
            return;
    }
}

void TAdvtsInfo::Draw() {
    RenderPassMgr_SetCurrent(13);
    if (m_state >= 1 && m_state <= 3 && m_pageA != nullptr) m_pageA->Draw();
    if (m_state >= 4 && m_state <= 6 && m_pageB != nullptr) m_pageB->Draw();
}
